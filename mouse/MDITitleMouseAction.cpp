/*
 * Adds held close and maximize boxes to the frame's mouse handling. A press on a box stores its
 * hit code in action, from which HeldBox finds the button to draw; other presses, and the moves
 * and releases that follow them, go to the base class. MDIView() gives the title bar's target
 * while view stays the bar itself, so the inherited code hit-tests and measures moves on the bar
 * but acts on the frame.
 */
#include "MDITitleMouseAction.h"

#include "ButtonDecoration.h"
#include "HitTest.h"
#include "MDIClientView.h"
#include "MDITitleView.h"
#include "MDIView.h"

CMDITitleMouseAction::CMDITitleMouseAction(BView* givenView) : CMDIMouseAction(givenView) {}

CMDITitleView* CMDITitleMouseAction::TitleView() const {
    return dynamic_cast<CMDITitleView*>(view);
}

CMDIView* CMDITitleMouseAction::MDIView() {
    CMDITitleView* title = TitleView();
    return title != nullptr ? dynamic_cast<CMDIView*>(title->Target()) : nullptr;
}

IButtonDecoration* CMDITitleMouseAction::HeldBox() const {
    CMDITitleView* title = TitleView();
    if (title == nullptr)
        return nullptr;
    if (action == HIT_CLOSE_BOX)
        return title->CloseButton();
    if (action == HIT_MAXIMIZE_BOX)
        return title->MaximizeButton();
    return nullptr;
}

void CMDITitleMouseAction::HandleMouseDown(BPoint where, int32 hitCode, int32 buttons,
                                           int32 clicks) {
    // A box is held whatever the buttons and the click count.
    if (hitCode != HIT_CLOSE_BOX && hitCode != HIT_MAXIMIZE_BOX) {
        CMDIMouseAction::HandleMouseDown(where, hitCode, buttons, clicks);
        return;
    }
    action = hitCode;
    if (IButtonDecoration* box = HeldBox())
        box->SetPressed(true);
}

void CMDITitleMouseAction::HandleMouseMove(BPoint where, BPoint screenWhere, float dx,
                                           float dy) {
    if (IButtonDecoration* box = HeldBox()) {
        // Compared with the held code, so that with the close box held, passing over the maximize
        // box draws the close box unpressed.
        box->SetPressed(HitTest(where) == action);
        return;
    }
    CMDIMouseAction::HandleMouseMove(where, screenWhere, dx, dy);
}

void CMDITitleMouseAction::MoveControledTo(float x, float y) {
    CMDIClientView* client = ClientView();
    CMDIView* frame = MDIView();
    // Height() is bottom minus top, one less than the number of rows. A bar with rows 0 to 19
    // moved to y 60 puts the frame at 79, the bar's own last row.
    if (client != nullptr && frame != nullptr)
        client->MoveViewTo(frame, BPoint(x, y + view->Bounds().Height()));
}

void CMDITitleMouseAction::MouseUp(BPoint where) {
    CMDIClientView::mouseRedirect = true;
    // Kept in a local because ReleaseHeldBox makes action idle before the choice between closing
    // and maximizing.
    int32 held = action;
    if (held != HIT_CLOSE_BOX && held != HIT_MAXIMIZE_BOX) {
        HandleMouseUp(where);
        action = HIT_NONE;
        return;
    }
    bool overBox = HitTest(where) == held;
    CMDIClientView* client = ClientView();
    CMDIView* frame = MDIView();
    // Everything this action keeps is reset first: closing deletes the title bar and this
    // action with it, so the call to the client view is the last thing the release does.
    ReleaseHeldBox();
    if (!overBox || client == nullptr || frame == nullptr)
        return;
    if (held == HIT_CLOSE_BOX)
        client->CloseView(frame);
    else
        client->MaximizeView(frame);
}

void CMDITitleMouseAction::ReleaseHeldBox() {
    if (IButtonDecoration* box = HeldBox())
        box->SetPressed(false);
    action = HIT_NONE;
}

void CMDITitleMouseAction::StopTracking() {
    // Has to precede the base call, which resets action and would leave HeldBox nothing to find.
    if (IButtonDecoration* box = HeldBox())
        box->SetPressed(false);
    CMDIMouseAction::StopTracking();
}
