// The default maximize box, also the face of the restore button: two overlapping bevelled
// squares, the small one in front, whose inner bevels swap shades while pressed.
#pragma once

#include "ShadedButton.h"

class CMaximizeButton : public CShadedButton {
public:
    explicit CMaximizeButton(BView* view);

protected:
    std::span<const Line> Lines() const override;
};
