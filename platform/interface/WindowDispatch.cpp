// How a window routes its messages: to open menus first, then mouse messages to the view
// under the pointer (or the one holding it), keys to shortcuts, F10 and the focus view.
#include "Window.h"

#include <cctype>
#include <cstring>

#include "AppDefs.h"
#include "Application.h"
#include "Backend.h"
#include "Message.h"
#include "View.h"
#include "WindowMenus.h"

namespace {

// Replacing comes first because AddPoint on an existing name would append a second value, and
// readers would still find the old one. Replacing fails when the field is absent, and then it is
// added.
void SetPoint(BMessage* message, const char* name, BPoint point) {
    if (message->ReplacePoint(name, point) != B_OK)
        message->AddPoint(name, point);
}

void SetInt32(BMessage* message, const char* name, int32 value) {
    if (message->ReplaceInt32(name, value) != B_OK)
        message->AddInt32(name, value);
}

}  // namespace

void BWindow::ProcessMessage(BMessage* message, BHandler* target) {
    // While this is set, RequestUpdate posts nothing: whatever the handlers invalidate or draw is
    // picked up by the UpdatePass below.
    processingMessage = true;
    if (!PassToMenuTracker(message))
        RouteMessage(message, target);
    UpdatePass();
    processingMessage = false;
}

// While menus are open their tracker takes the input, before the common filters: those
// might retarget a press to a view under the menus.
bool BWindow::PassToMenuTracker(BMessage* message) {
    if (menuTracker == nullptr)
        return false;
    bool taken = menuTracker->HandleMessage(message);
    // DispatchMouse does not see a message the menus took, so the button state is kept up to date
    // here.
    if (taken && (message->what == B_MOUSE_DOWN || message->what == B_MOUSE_UP))
        buttonsHeld = uint32(message->GetInt32("buttons", 0));
    // The tracker is destroyed only after its HandleMessage has returned, never from inside it.
    if (menuTracker->IsFinished())
        menuTracker.reset();
    return taken;
}

void BWindow::RouteMessage(BMessage* message, BHandler* target) {
    switch (message->what) {
        case kUpdateMessage:
            // The message carries no work of its own, as ProcessMessage runs the update pass after
            // every message. Clearing the flag lets a later request post again.
            updateRequested = false;
            break;
        case kActivateRequest:
            Activate();
            break;
        case B_MOUSE_DOWN:
        case B_MOUSE_UP:
        case B_MOUSE_MOVED:
            DispatchMouse(message);
            break;
        case B_KEY_DOWN:
        case B_KEY_UP:
            DispatchKey(message);
            break;
        case B_MOUSE_WHEEL_CHANGED:
            FilterAndDispatch(message, WheelTarget());
            break;
        case B_WINDOW_RESIZED:
            HandleBackendResize(message->GetInt32("width", 0), message->GetInt32("height", 0));
            break;
        case B_WINDOW_MOVED:
            // Without a "where" field the present corner is used, which SetFrameFromBackend treats
            // as no move.
            SetFrameFromBackend(
                frameRect.OffsetToCopy(message->GetPoint("where", frameRect.LeftTop())));
            break;
        default:
            FilterAndDispatch(message, target);
            break;
    }
}

void BWindow::DispatchMessage(BMessage* message, BHandler* handler) {
    BView* view = dynamic_cast<BView*>(handler);
    // A view may have left this window since the message was addressed to it, and must not get its
    // events then.
    if (view != nullptr && view->Window() != this)
        return;
    switch (message->what) {
        case B_MOUSE_DOWN:
        case B_MOUSE_UP:
        case B_MOUSE_MOVED: {
            if (view == nullptr)
                return;
            // The routing code puts the view's own coordinates in "be:view_where". Plain "where"
            // serves messages that did not pass through it.
            BPoint where = message->GetPoint("be:view_where", message->GetPoint("where", BPoint()));
            if (message->what == B_MOUSE_DOWN)
                view->MouseDown(where);
            else if (message->what == B_MOUSE_UP)
                view->MouseUp(where);
            else
                view->MouseMoved(where, uint32(message->GetInt32("be:transit", B_INSIDE_VIEW)),
                                 nullptr);
            return;
        }
        case B_KEY_DOWN:
        case B_KEY_UP: {
            if (view == nullptr)
                return;
            const char* bytes = message->GetString("bytes", "");
            // Counts bytes, not characters: a key that yields a two-byte UTF-8 character gives 2,
            // and one without text gives 0.
            int32 length = int32(std::strlen(bytes));
            if (message->what == B_KEY_DOWN)
                view->KeyDown(bytes, length);
            else
                view->KeyUp(bytes, length);
            return;
        }
        case B_WINDOW_ACTIVATED:
            if (handler == this) {
                // The state is set before the hooks run, so IsActive() already agrees with their
                // argument. The window hears first, then its views from the root down.
                windowActive = message->GetBool("active", true);
                WindowActivated(windowActive);
                NotifyActivated(root, windowActive);
                return;
            }
            break;
        case B_QUIT_REQUESTED:
            if (handler == this) {
                if (QuitRequested()) {
                    // Reached only once QuitRequested has agreed, so a refused close does not ask
                    // the application to quit either.
                    if ((flagBits & B_QUIT_ON_WINDOW_CLOSE) && be_app != nullptr)
                        be_app->PostMessage(B_QUIT_REQUESTED);
                    Quit();
                }
                return;
            }
            break;
        default:
            break;
    }
    BLooper::DispatchMessage(message, handler);
}

void BWindow::DispatchMouse(BMessage* message) {
    BPoint where;
    // A mouse message without a position cannot be matched to a view and goes to the window.
    if (message->FindPoint("where", &where) != B_OK) {
        FilterAndDispatch(message, this);
        return;
    }
    uint32 buttons = uint32(message->GetInt32("buttons", 0));
    if (message->what == B_MOUSE_MOVED) {
        DispatchMouseMoved(message, where);
        return;
    }
    // A press updates buttonsHeld before the view hears of it, a release only afterwards, so
    // MouseUp still runs with the earlier state.
    if (message->what == B_MOUSE_DOWN)
        buttonsHeld = buttons;
    BView* view = captureView ? captureView : FindView(where);
    if (view != nullptr) {
        BPoint local = view->ConvertFromWindow(where);
        // Both fields become local for presses and releases. Moves differ: SendMouseMoved leaves
        // "where" in window coordinates.
        SetPoint(message, "where", local);
        SetPoint(message, "be:view_where", local);
    }
    FilterAndDispatch(message, view ? static_cast<BHandler*>(view) : this);
    if (message->what == B_MOUSE_UP) {
        buttonsHeld = buttons;
        // The capture lasts until the last button is up: going from buttons 3 to 1 keeps it,
        // reaching 0 ends it. captureView is tested again because MouseUp may have detached the
        // view and cleared it.
        if (buttons == 0 && captureView != nullptr) {
            captureView->eventMask = 0;
            captureView->eventOptions = 0;
            captureView = nullptr;
        }
    }
}

void BWindow::DispatchMouseMoved(BMessage* message, BPoint where) {
    BView* target = captureView ? captureView : FindView(where);
    // Only the newest position matters to a view that asked for no history.
    if (target != nullptr && (target->eventOptions & B_NO_POINTER_HISTORY) &&
        HasQueuedMessage(B_MOUSE_MOVED))
        return;
    if (captureView != nullptr) {
        bool inside = captureView->FrameInWindow().Contains(where);
        // Compares this position with the previous one. Dragging out of the view and back gives
        // exited, then outside for each further move, then entered.
        uint32 transit = inside ? (captureInside ? B_INSIDE_VIEW : B_ENTERED_VIEW)
                                : (captureInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
        captureInside = inside;
        SendMouseMoved(message, captureView, where, transit);
        return;
    }
    // Also true when both are null: the pointer stays outside every view and the window gets the
    // move.
    if (target == mouseView) {
        if (target != nullptr)
            SendMouseMoved(message, target, where, B_INSIDE_VIEW);
        else
            FilterAndDispatch(message, this);
        return;
    }
    if (mouseView != nullptr) {
        // A copy, because SendMouseMoved writes the old view's position and transit into the
        // message, which is still needed for the view being entered.
        BMessage exited(*message);
        SendMouseMoved(&exited, mouseView, where, B_EXITED_VIEW);
    }
    // The exit may have changed the tree; ask again who is under the pointer.
    mouseView = FindView(where);
    if (mouseView != nullptr)
        SendMouseMoved(message, mouseView, where, B_ENTERED_VIEW);
    else
        FilterAndDispatch(message, this);
}

void BWindow::SendMouseMoved(BMessage* message, BView* view, BPoint where, uint32 transit) {
    SetPoint(message, "be:view_where", view->ConvertFromWindow(where));
    SetInt32(message, "be:transit", int32(transit));
    FilterAndDispatch(message, view);
}

void BWindow::DispatchKey(BMessage* message) {
    // Only the press is tested for shortcuts, so the release of a shortcut key still reaches the
    // focus view.
    if (message->what == B_KEY_DOWN && (HandleShortcut(message) || OpenKeyMenuBar(message)))
        return;
    FilterAndDispatch(message, focus ? static_cast<BHandler*>(focus) : this);
}

// F10 opens the key menu bar's first menu, as in most desktop programs.
bool BWindow::OpenKeyMenuBar(BMessage* message) {
    const char* bytes = message->GetString("bytes", "");
    uint32 modifiers = uint32(message->GetInt32("modifiers", 0));
    // F10 with the command key held is not taken and goes on to the focus view, as does any F10
    // when the window has no key menu bar.
    if (keyMenu == nullptr || bytes[0] != B_FUNCTION_KEY ||
        message->GetInt32("key", 0) != B_F10_KEY || (modifiers & B_COMMAND_KEY))
        return false;
    keyMenu->OpenFromKeyboard();
    return true;
}

// The wheel scrolls what the pointer is over (views pass it up to the nearest scroll bar),
// else the focus.
BHandler* BWindow::WheelTarget() {
    if (captureView != nullptr)
        return captureView;
    // The position comes from the pointer state shared with the backend, not from the wheel
    // message.
    if (BView* view = FindView(pointer->Get().where))
        return view;
    if (focus != nullptr)
        return focus;
    return this;
}

namespace {

// The modifiers that tell shortcuts apart besides the command key itself.
constexpr uint32 kShortcutModifiers = B_SHIFT_KEY | B_OPTION_KEY;

uint32 NormalizedKey(uint32 key) {
    // Makes 'S' (83) and 's' (115) the same shortcut. Larger codes are left alone because tolower
    // is defined only for unsigned char values and EOF.
    return key < 128 ? uint32(std::tolower(static_cast<int>(key))) : key;
}

}  // namespace

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target) {
    if (message == nullptr)
        return;
    // Keeps at most one entry for a key and its modifiers, so a new shortcut replaces the old one.
    // A null message returns earlier and leaves the old one in place.
    RemoveShortcut(key, modifiers);
    // Masking drops the command key and the lock keys, so passing them makes no difference. A null
    // target is stored as it is and becomes the window when the key is pressed.
    shortcuts.push_back({NormalizedKey(key), modifiers & kShortcutModifiers,
                         std::unique_ptr<BMessage>(message), target});
}

void BWindow::RemoveShortcut(uint32 key, uint32 modifiers) {
    std::erase_if(shortcuts, [&](const Shortcut& shortcut) {
        // Both sides are normalized as in AddShortcut, so a shortcut added with 'S' can be removed
        // with 's'.
        return shortcut.key == NormalizedKey(key) &&
               shortcut.modifiers == (modifiers & kShortcutModifiers);
    });
}

bool BWindow::HandleShortcut(BMessage* message) {
    uint32 modifiers = uint32(message->GetInt32("modifiers", 0));
    const char* bytes = message->GetString("bytes", "");
    // Only a key that yields exactly one byte can match; empty text and multi-byte characters are
    // left to the focus view.
    if (!(modifiers & B_COMMAND_KEY) || bytes[0] == '\0' || bytes[1] != '\0')
        return false;
    // Without the uint8 cast a byte such as 0xE9 could be a negative char and turn into a huge key
    // code instead of 233.
    uint32 key = NormalizedKey(static_cast<uint8>(bytes[0]));
    for (const Shortcut& shortcut : shortcuts) {
        if (shortcut.key == key && shortcut.modifiers == (modifiers & kShortcutModifiers)) {
            // Posted rather than dispatched here, so the command runs later as a message of its
            // own, with its own update pass if the target is in this window.
            PostMessage(shortcut.message.get(), shortcut.target ? shortcut.target : this);
            return true;
        }
    }
    // The window's own shortcuts win over the menu bar's, which is asked only when none matched
    // and gets the modifiers unmasked.
    return keyMenu != nullptr && keyMenu->ChooseShortcut(key, modifiers);
}
