// The default close box: a bevelled square whose face is painted with diagonal strokes,
// turned by 180 degrees while pressed.
#pragma once

#include "ShadedButton.h"

class CCloseButton : public CShadedButton {
public:
    explicit CCloseButton(BView* view);

protected:
    std::span<const Line> Lines() const override;
};
