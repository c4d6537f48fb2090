/*
 * Sorts the window's messages by code, turning some keys and wheel turns into View commands.
 * Filter hands key and wheel messages to a method for each, which either posts a command and skips
 * the original or lets it be dispatched. Only the wheel keeps state between messages: the fraction
 * of a notch not yet spent.
 */
#include "ViewInputFilter.h"

#include <cmath>

#include "AppDefs.h"
#include "InterfaceDefs.h"
#include "MDIClientView.h"
#include "MDIMessages.h"
#include "MDIView.h"
#include "Message.h"
#include "TitleView.h"
#include "TitledView.h"
#include "Window.h"

namespace {

// The frame under a point in screen coordinates: the frame itself or its title bar.
CMDIView* FrameUnder(CMDIClientView* clientView, BPoint screenPoint) {
    CZOrderedView* hit = nullptr;
    clientView->ViewFromPoint(screenPoint, &hit);
    if (auto* frame = dynamic_cast<CMDIView*>(hit))
        return frame;
    // A title bar is a view of its own in the client view, so a hit on one is traced back to its
    // frame by comparing title views.
    for (CMDIView* frame = clientView->GetNextMDIView(nullptr); frame != nullptr;
         frame = clientView->GetNextMDIView(frame)) {
        if (hit != nullptr && frame->TitleView() == hit)
            return frame;
    }
    return nullptr;
}

}  // namespace

CViewInputFilter::CViewInputFilter(BWindow* givenWindow, CMDIClientView* givenClientView)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE),
      window(givenWindow),
      clientView(givenClientView) {}

filter_result CViewInputFilter::Filter(BMessage* message, BHandler**) {
    switch (message->what) {
        case B_KEY_DOWN:
            return FilterKey(*message);
        case B_MOUSE_WHEEL_CHANGED:
            return FilterWheel(*message);
        default:
            return B_DISPATCH_MESSAGE;
    }
}

filter_result CViewInputFilter::FilterKey(const BMessage& key) {
    const char* bytes = key.GetString("bytes", "");
    const uint32 modifiers = uint32(key.GetInt32("modifiers", 0));
    if (modifiers & (B_COMMAND_KEY | B_OPTION_KEY | B_SHIFT_KEY))
        return B_DISPATCH_MESSAGE;
    // The function keys share one byte, so the key code has to tell F11 from the rest.
    const bool f11 = bytes[0] == B_FUNCTION_KEY && key.GetInt32("key", 0) == B_F11_KEY;
    const bool escape = bytes[0] == B_ESCAPE && bytes[1] == '\0' && window->IsFullScreen();
    if (!f11 && !escape)
        return B_DISPATCH_MESSAGE;
    window->PostMessage(MSG_VIEW_FULL_SCREEN);
    return B_SKIP_MESSAGE;
}

filter_result CViewInputFilter::FilterWheel(const BMessage& wheel) {
    const uint32 modifiers = uint32(wheel.GetInt32("modifiers", 0));
    if (!(modifiers & B_COMMAND_KEY)) {
        // Turning without Ctrl drops the fraction, so that a later zoom starts from nothing.
        wheelTurned = 0;
        return B_DISPATCH_MESSAGE;
    }
    BPoint where;
    uint32 buttons;
    clientView->GetMouse(&where, &buttons, false);
    CMDIView* frame = FrameUnder(clientView, clientView->ConvertToScreen(where));
    if (frame == nullptr)
        return B_DISPATCH_MESSAGE;
    wheelTurned += wheel.GetFloat("be:wheel_delta_y", 0);
    // Three turns of -0.4 add up to -1.2: one zoom in is posted and -0.2 is kept. A single turn of
    // 2.5 posts two zooms out and keeps 0.5.
    while (std::fabs(wheelTurned) >= 1) {
        const bool away = wheelTurned < 0;
        wheelTurned += away ? 1 : -1;
        BMessage zoom(away ? MSG_VIEW_ZOOM_IN : MSG_VIEW_ZOOM_OUT);
        zoom.AddPointer(MDI_MSG_DATA_VIEW, frame);
        window->PostMessage(&zoom);
    }
    return B_SKIP_MESSAGE;
}
