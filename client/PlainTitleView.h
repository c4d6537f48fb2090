// A title bar without decorations, the client view's default until the decorated one exists:
// a strip as wide as its frame and as high as the bold font (in whole pixels) plus 6, in the
// title-bar colour while its frame is active and in grey otherwise, with the frame's title at its
// left. It keeps its size in step with the frame through the client view that holds both.
#pragma once

#include "TitleView.h"

class CPlainTitleView : public CTitleView {
public:
    CPlainTitleView(BRect frame, CTitledView* target);

    void Draw(BRect updateRect) override;
    // As wide as the frame; as high as the bold font's ascent and descent, rounded up, plus 6.
    void GetPreferredSize(float* width, float* height) override;

    void Activate(bool active) override;
    void TargetTitleChanged() override;
    void TargetResized(float width, float height) override;

private:
    // Asks the client view to resize this title view to its preferred size; outside a
    // client view it keeps its size.
    void FollowTarget();

    bool active = false;
};
