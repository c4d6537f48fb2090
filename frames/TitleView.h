// A z-ordered view that follows one titled view, its target, which it attaches itself to
// when built. The protocol hooks do nothing here; a title bar overrides them to react.
#pragma once

#include "ZOrderedView.h"

class CTitledView;

class CTitleView : public CZOrderedView {
public:
    // Attaches itself to `target` and is named "TitleView:" followed by the target's title
    // as it is now.
    CTitleView(BRect frame, CTitledView* target, uint32 resizingMode, uint32 flags);

    virtual void Activate(bool active);
    virtual void TargetTitleChanged();
    virtual void TargetResized(float width, float height);
    virtual void TargetMoved(BPoint where);

protected:
    CTitledView* target;  // not owned, never changed
};
