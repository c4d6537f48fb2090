// A mouse action bound to one view, which it hit-tests and moves or resizes. The view is
// given at construction and never changes; the action does not own it.
#pragma once

#include "MouseAction.h"

class BView;

class CViewMouseAction : public IMouseAction {
public:
    explicit CViewMouseAction(BView* view);
    virtual ~CViewMouseAction();

    // The view's own hit test (it must implement IHitTest); HIT_NONE when it has none.
    virtual int32 HitTest(BPoint where);
    // The view's MoveTo and ResizeTo.
    virtual void MoveControledTo(float x, float y);
    virtual void ResizeControledTo(float width, float height);

protected:
    BView* view;
};
