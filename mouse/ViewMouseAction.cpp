/*
 * Supplies the defaults of a mouse action bound to a view: hit testing through a cast to IHitTest,
 * and moving or resizing by direct calls on the view.
 */
#include "ViewMouseAction.h"

#include "HitTest.h"
#include "View.h"

CViewMouseAction::CViewMouseAction(BView* givenView) : view(givenView) {}

CViewMouseAction::~CViewMouseAction() = default;

int32 CViewMouseAction::HitTest(BPoint where) {
    auto* hitTest = dynamic_cast<IHitTest*>(view);
    return hitTest != nullptr ? hitTest->HitTest(where) : HIT_NONE;
}

void CViewMouseAction::MoveControledTo(float x, float y) {
    view->MoveTo(x, y);
}

void CViewMouseAction::ResizeControledTo(float width, float height) {
    view->ResizeTo(width, height);
}
