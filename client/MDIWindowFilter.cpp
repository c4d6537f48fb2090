#include "MDIWindowFilter.h"

#include "AppDefs.h"
#include "InterfaceDefs.h"
#include "MDIView.h"
#include "Message.h"
#include "Window.h"

namespace {

// The screen position of the last mouse-moved message any window filter looked at; one for
// the whole process, as the system has one client view per window, all on window threads.
BPoint lastPoint(-1, -1);

void SetPoint(BMessage* message, const char* name, BPoint point) {
    if (message->ReplacePoint(name, point) != B_OK)
        message->AddPoint(name, point);
}

}  // namespace

CMDIClientView::CMDIWindowFilter::CMDIWindowFilter(CMDIClientView* givenClientView)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE), clientView(givenClientView) {}

CMDIClientView::CMDIWindowFilter::~CMDIWindowFilter() = default;

filter_result CMDIClientView::CMDIWindowFilter::Filter(BMessage* message, BHandler** target) {
    if (!CMDIClientView::mouseRedirect || PointerCaptured())
        return B_DISPATCH_MESSAGE;
    switch (message->what) {
        case B_MOUSE_DOWN:
        case B_MOUSE_UP:
            RoutePress(message, target);
            break;
        case B_MOUSE_MOVED:
            RouteMove(message, target);
            break;
        default:
            break;
    }
    return B_DISPATCH_MESSAGE;
}

// A view that captured the pointer, a scroll bar's thumb for one, must go on receiving it
// wherever the pointer goes, as a frame's drag does while mouseRedirect is off.
bool CMDIClientView::CMDIWindowFilter::PointerCaptured() const {
    auto* window = dynamic_cast<BWindow*>(Looper());
    return window != nullptr && window->PointerCaptureView() != nullptr;
}

void CMDIClientView::CMDIWindowFilter::RoutePress(BMessage* message, BHandler** target) {
    auto* addressed = dynamic_cast<BView*>(*target);
    BPoint where;
    if (addressed == nullptr || message->FindPoint("where", &where) != B_OK)
        return;
    BPoint screenPoint = addressed->ConvertToScreen(where);
    CZOrderedView* hitChild = nullptr;
    BView* found = clientView->ViewFromPoint(screenPoint, &hitChild);
    // A hit below the z-ordered child is a press on a frame's content; presses on a frame's
    // border and on title views activate through their own mouse actions.
    auto* frame = dynamic_cast<CMDIView*>(hitChild);
    if (message->what == B_MOUSE_DOWN && frame != nullptr && found != frame && !frame->Active())
        clientView->ActivateView(frame);
    if (found == nullptr || found == addressed)
        return;
    *target = found;
    BPoint local = found->ConvertFromScreen(screenPoint);
    SetPoint(message, "where", local);
    SetPoint(message, "be:view_where", local);
}

void CMDIClientView::CMDIWindowFilter::RouteMove(BMessage* message, BHandler** target) {
    auto* window = dynamic_cast<BWindow*>(Looper());
    BPoint where;
    int32 transit = 0;
    if (window == nullptr || message->FindPoint("where", &where) != B_OK ||
        message->FindInt32("be:transit", &transit) != B_OK)
        return;
    BPoint screenPoint = window->ConvertToScreen(where);
    BPoint probe = transit == B_EXITED_VIEW ? lastPoint : screenPoint;
    lastPoint = screenPoint;
    if (dynamic_cast<BView*>(*target) == nullptr)
        return;
    BView* found = clientView->ViewFromPoint(probe, nullptr);
    if (found == nullptr || found == *target)
        return;
    SetPoint(message, "be:view_where", found->ConvertFromScreen(screenPoint));
    *target = found;
}
