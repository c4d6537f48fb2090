/*
 * Turns a view's mouse events into moving, resizing, minimizing or sending back its frame, through
 * the client view that is the view's parent. A press stores what it started in action and the
 * pointer's screen position in dragPoint; later moves apply the distance from dragPoint to the
 * current size or position and then carry dragPoint along, so a drag is a chain of small steps. A
 * release, or a move that finds no button down, calls the matching end hook and goes back to idle.
 * The static mouseRedirect is shared by all actions: it turns false when a press starts something
 * and true again when that ends.
 */
#include "MDIMouseAction.h"

#include "HitTest.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "Message.h"
#include "Window.h"

CMDIMouseAction::CMDIMouseAction(BView* givenView)
    : CViewMouseAction(givenView), action(HIT_NONE), dragPoint(0, 0), clickRect(0, 0, -1, -1) {}

CMDIMouseAction::~CMDIMouseAction() {
    if (action != HIT_NONE)
        CMDIClientView::mouseRedirect = true;
}

// Null when the view has no parent or its parent is another kind of view; the callers then leave
// the frame alone.
CMDIClientView* CMDIMouseAction::ClientView() const {
    return view != nullptr ? dynamic_cast<CMDIClientView*>(view->Parent()) : nullptr;
}

CMDIView* CMDIMouseAction::MDIView() {
    return dynamic_cast<CMDIView*>(view);
}

CMDIMouseAction::Press CMDIMouseAction::ReadPress() const {
    // A press without a click count is a single click; one without its buttons is read as
    // the buttons held now.
    Press press = {0, 1};
    BMessage* message = view->Window() != nullptr ? view->Window()->CurrentMessage() : nullptr;
    if (message != nullptr)
        message->FindInt32("clicks", 0, &press.clicks);
    if (message == nullptr || message->FindInt32("buttons", 0, &press.buttons) != B_OK) {
        BPoint ignored;
        uint32 held = 0;
        view->GetMouse(&ignored, &held, false);
        press.buttons = int32(held);
    }
    return press;
}

// A point in window coordinates stays right while the drag moves the view, whereas a view-local
// one holds only for the place the view had when the point was computed.
BPoint CMDIMouseAction::PointerOnScreen(BPoint where) const {
    BWindow* window = view->Window();
    BMessage* message = window != nullptr ? window->CurrentMessage() : nullptr;
    BPoint inWindow;
    if (message != nullptr && message->FindPoint("where", &inWindow) == B_OK)
        return window->ConvertToScreen(inWindow);
    // Without a position in the message the hook's own point stands in.
    return view->ConvertToScreen(where);
}

void CMDIMouseAction::MouseDown(BPoint where) {
    BPoint screenWhere = view->ConvertToScreen(where);
    CMDIClientView* client = ClientView();
    CMDIView* frame = MDIView();
    Press press = ReadPress();
    if (client != nullptr && frame != nullptr)
        client->ActivateView(frame);
    int32 hit = HitTest(where);
    // A reported double click counts only near the previous press. After a press at screen (100,
    // 50) clickRect spans 99 to 101 by 49 to 51: a second click at (101, 50) stays double, one at
    // (102, 50) becomes single.
    if (press.clicks > 1 && !clickRect.Contains(screenWhere))
        press.clicks = 1;
    HandleMouseDown(where, hit, press.buttons, press.clicks);
    // Replaced only after the press has been judged, so that the test above compares with the
    // previous press and not with this one.
    clickRect = BRect(screenWhere.x - dblClickWidth / 2, screenWhere.y - dblClickHeight / 2,
                      screenWhere.x + dblClickWidth / 2, screenWhere.y + dblClickHeight / 2);
    // A press that left the action idle, such as a minimizing double click, needs neither a drag
    // origin nor the pointer.
    if (action == HIT_NONE)
        return;
    dragPoint = screenWhere;
    CMDIClientView::mouseRedirect = false;
    // Brings in pointer events from outside the view too, so the drag goes on when the pointer
    // outruns the frame. Skipped intermediate moves do no harm, since distances are measured from
    // dragPoint.
    view->SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
}

// Buttons are compared as whole values, not bit by bit, so two buttons held together match no
// branch. A primary double click never starts a drag, even on the resize corner or on a frame that
// may not be minimized.
void CMDIMouseAction::HandleMouseDown(BPoint, int32 hitCode, int32 buttons, int32 clicks) {
    CMDIClientView* client = ClientView();
    CMDIView* frame = MDIView();
    if (client == nullptr || frame == nullptr)
        return;
    uint32 flags = frame->MDIFlags();
    bool onBorder = hitCode == HIT_BORDER || hitCode == HIT_TITLE;
    if (buttons == B_PRIMARY_MOUSE_BUTTON && clicks > 1) {
        if (onBorder && !(flags & MDI_NOT_MINIMIZABLE))
            client->MinimizeView(frame);
    } else if (buttons == B_PRIMARY_MOUSE_BUTTON) {
        if (hitCode == HIT_SIZE_EDGE && !(flags & MDI_NOT_RESIZABLE)) {
            action = HIT_SIZE_EDGE;
            client->BeginViewResize(frame);
        } else if (onBorder && !(flags & MDI_NOT_MOVABLE)) {
            action = HIT_BORDER;
            client->BeginViewMove(frame);
        }
    } else if (buttons == B_SECONDARY_MOUSE_BUTTON && onBorder) {
        client->SendToBack(frame);
    }
}

void CMDIMouseAction::MouseMoved(BPoint where, uint32) {
    if (action == HIT_NONE)
        return;
    BPoint pointer;
    uint32 buttons = 0;
    // With false the message queue is passed over, so buttons tells what is held now, possibly
    // later than the move being handled.
    view->GetMouse(&pointer, &buttons, false);
    if (buttons == 0) {
        // The release went elsewhere or is still queued behind this move: end as a release
        // away from the boxes would, so that neither the routing nor a box stays held.
        HandleMouseUp(where);
        // Must follow HandleMouseUp, which reads action to choose the end hook; this call resets
        // it.
        StopTracking();
        return;
    }
    BPoint screenWhere = PointerOnScreen(where);
    HandleMouseMove(where, screenWhere, screenWhere.x - dragPoint.x, screenWhere.y - dragPoint.y);
}

void CMDIMouseAction::HandleMouseMove(BPoint, BPoint screenWhere, float dx, float dy) {
    if (action == HIT_SIZE_EDGE) {
        if (CMDIView* frame = MDIView())
            DragResize(frame, screenWhere, dx, dy);
    } else if (action == HIT_BORDER) {
        DragMove(screenWhere, dx, dy);
    }
}

void CMDIMouseAction::DragResize(CMDIView* frame, BPoint screenWhere, float dx, float dy) {
    float width = frame->Bounds().Width() + dx;
    float height = frame->Bounds().Height() + dy;
    BPoint origin = view->ConvertToScreen(BPoint(0, 0));
    float minWidth, maxWidth, minHeight, maxHeight;
    frame->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
    // The limits are worked out here, before ResizeViewTo sees the size, because dragPoint depends
    // on which direction was stopped.
    bool widthStopped = false, heightStopped = false;
    // The minimum first, unlike ResizeViewTo, which applies the maximum first.
    if (width < minWidth) {
        width = minWidth;
        widthStopped = true;
    }
    if (width > maxWidth) {
        width = maxWidth;
        widthStopped = true;
    }
    if (height < minHeight) {
        height = minHeight;
        heightStopped = true;
    }
    if (height > maxHeight) {
        height = maxHeight;
        heightStopped = true;
    }
    // Take a frame at screen x 100, 300 wide, with a maximum of 320 and dragPoint.x at 400. A
    // pointer at 450 asks for 350, gets 320, and dragPoint.x becomes 100 + 320 = 420. Coming back
    // to 430 still asks for 330 and changes nothing; only left of 420 does the frame shrink.
    if (!widthStopped && !heightStopped)
        dragPoint = screenWhere;
    else if (!heightStopped)
        dragPoint = BPoint(origin.x + width, screenWhere.y);
    else if (!widthStopped)
        dragPoint = BPoint(screenWhere.x, origin.y + height);
    ResizeControledTo(width, height);
}

// Starts from the position of the action's own view, which for a title bar is the bar and not the
// frame; the virtual MoveControledTo turns the result into a frame position.
void CMDIMouseAction::DragMove(BPoint screenWhere, float dx, float dy) {
    BRect frame = view->Frame();
    MoveControledTo(frame.left + dx, frame.top + dy);
    dragPoint = screenWhere;
}

void CMDIMouseAction::MoveControledTo(float x, float y) {
    CMDIClientView* client = ClientView();
    CMDIView* frame = MDIView();
    if (client != nullptr && frame != nullptr)
        client->MoveViewTo(frame, BPoint(x, y));
}

void CMDIMouseAction::ResizeControledTo(float width, float height) {
    CMDIClientView* client = ClientView();
    CMDIView* frame = MDIView();
    if (client != nullptr && frame != nullptr)
        client->ResizeViewTo(frame, width, height);
}

void CMDIMouseAction::MouseUp(BPoint where) {
    // Comes before the reset, since the end hook is chosen by action.
    HandleMouseUp(where);
    action = HIT_NONE;
    CMDIClientView::mouseRedirect = true;
}

void CMDIMouseAction::HandleMouseUp(BPoint) {
    CMDIClientView* client = ClientView();
    CMDIView* frame = MDIView();
    if (client == nullptr || frame == nullptr)
        return;
    if (action == HIT_SIZE_EDGE)
        client->EndViewResize(frame);
    else if (action == HIT_BORDER)
        client->EndViewMove(frame);
}

void CMDIMouseAction::StopTracking() {
    if (action == HIT_NONE)
        return;
    action = HIT_NONE;
    CMDIClientView::mouseRedirect = true;
    // Gives up the extra pointer events that MouseDown asked for.
    view->SetMouseEventMask(0, 0);
}
