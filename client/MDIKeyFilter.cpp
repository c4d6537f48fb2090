/*
 * Turns key-down messages into frame commands for the client view, or lets them pass. Filter
 * offers Escape to a running drag first, passes other keys on while mouseRedirect is off, and
 * otherwise asks CommandFor for a command. A command is handed to the client view and the key is
 * consumed; without one the key is dispatched, perhaps to a target changed by
 * RouteUnfocusedPaging. The client view pointer is the filter's one field, so a key is judged by
 * the frames as they stand when it arrives.
 */
#include "MDIKeyFilter.h"

#include <cctype>
#include <cstring>

#include "AppDefs.h"
#include "InterfaceDefs.h"
#include "MDIMessages.h"
#include "MDIView.h"
#include "Window.h"

namespace {

// The one byte a key message carries, or 0 for text of another length.
uint8 KeyByte(const BMessage& key) {
    // A missing field reads as empty text and gives 0 as well, as does a UTF-8 character of
    // several bytes.
    const char* bytes = key.GetString("bytes", "");
    if (std::strlen(bytes) != 1)
        return 0;
    // Lower case lets one case label serve with and without Shift: 'W' (0x57) becomes 'w' (0x77).
    // The cast keeps bytes above 127 within the range tolower accepts.
    return uint8(std::tolower(static_cast<unsigned char>(bytes[0])));
}

bool IsPagingKey(uint8 key) {
    return key == B_PAGE_UP || key == B_PAGE_DOWN || key == B_HOME || key == B_END;
}

}  // namespace

CMDIKeyFilter::CMDIKeyFilter(CMDIClientView* givenClientView)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, B_KEY_DOWN), clientView(givenClientView) {}

filter_result CMDIKeyFilter::Filter(BMessage* message, BHandler** target) {
    // This stands before the mouseRedirect test because a drag switches that off; after it, Escape
    // could never cancel one.
    if (KeyByte(*message) == B_ESCAPE)
        return clientView->CancelDrag() ? B_SKIP_MESSAGE : B_DISPATCH_MESSAGE;
    // A frame closed, hidden or stepped away from under a drag would leave the drag without
    // its release, and the routing switched off.
    if (!CMDIClientView::mouseRedirect)
        return B_DISPATCH_MESSAGE;
    std::optional<BMessage> command = CommandFor(*message);
    if (!command) {
        RouteUnfocusedPaging(*message, target);
        return B_DISPATCH_MESSAGE;
    }
    // A direct call, so the command reaches the client view before Filter returns; the optional
    // keeps ownership of the message.
    clientView->MessageReceived(&*command);
    return B_SKIP_MESSAGE;
}

void CMDIKeyFilter::RouteUnfocusedPaging(const BMessage& key, BHandler** target) const {
    if (*target == clientView->Window() && IsPagingKey(KeyByte(key)))
        *target = clientView;
}

std::optional<BMessage> CMDIKeyFilter::CommandFor(const BMessage& key) const {
    const uint32 modifiers = uint32(key.GetInt32("modifiers", 0));
    if (!(modifiers & B_COMMAND_KEY) || (modifiers & B_OPTION_KEY))
        return std::nullopt;
    const bool shift = modifiers & B_SHIFT_KEY;
    switch (KeyByte(key)) {
        case B_TAB:
            return StepCommand(shift);
        case B_FUNCTION_KEY:
            // The function keys share one byte, so the key code has to tell F6 from the others.
            if (key.GetInt32("key", 0) != B_F6_KEY)
                return std::nullopt;
            return StepCommand(shift);
        case 'w':
            // With Shift too, as the menus take Ctrl+Shift+W for a Ctrl+W item.
            if (ActiveFrameAllowing(MDI_NOT_CLOSABLE) == nullptr)
                return std::nullopt;
            return BMessage(MDI_MSG_CLOSE_ACTIVE);
        case 'm':
            if (!shift)
                return FrameCommand(MDI_MSG_MINIMIZE, ActiveFrameAllowing(MDI_NOT_MINIMIZABLE));
            // Tested before the flag, so a maximized view can be restored even when the active
            // frame has MDI_NOT_MAXIMIZABLE set.
            if (clientView->SomeViewMaximized())
                return BMessage(MDI_MSG_RESTORE);
            return FrameCommand(MDI_MSG_MAXIMIZE, ActiveFrameAllowing(MDI_NOT_MAXIMIZABLE));
        default:
            return std::nullopt;
    }
}

std::optional<BMessage> CMDIKeyFilter::StepCommand(bool backwards) const {
    if (clientView->CountMDIViews() == 0)
        return std::nullopt;
    return BMessage(backwards ? MDI_MSG_ACTIVATE_PREVIOUS : MDI_MSG_ACTIVATE_NEXT);
}

CMDIView* CMDIKeyFilter::ActiveFrameAllowing(uint32 refusingFlag) const {
    CMDIView* active = clientView->ActiveView();
    if (active == nullptr || (active->MDIFlags() & refusingFlag))
        return nullptr;
    return active;
}

std::optional<BMessage> CMDIKeyFilter::FrameCommand(uint32 what, CMDIView* frame) {
    if (frame == nullptr)
        return std::nullopt;
    BMessage command(what);
    command.AddPointer(MDI_MSG_DATA_VIEW, frame);
    return command;
}
