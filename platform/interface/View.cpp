#include "View.h"

#include "AppDefs.h"
#include "Backend.h"
#include "Message.h"
#include "ScrollBar.h"
#include "Window.h"

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name),
      frameRect(frame),
      followMode(resizingMode),
      flagBits(flags),
      viewColor(ui_color(B_PANEL_BACKGROUND_COLOR)),
      highColor(make_color(0, 0, 0)),
      // The same colour, read once: the colours are looked up under a lock.
      lowColor(viewColor),
      currentFont(*be_plain_font) {}

BView::~BView() {
    for (BScrollBar* bar : {horizontalScrollBar, verticalScrollBar}) {
        if (bar != nullptr)
            bar->SetTarget(nullptr);
    }
    RemoveSelf();
    // Children are detached with us, so they only need destroying; each is unlinked first
    // so that its own destructor finds no parent.
    for (BView* child : children) {
        child->parentView = nullptr;
        delete child;
    }
}

void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::AllDetached() {}
void BView::Draw(BRect) {}
void BView::FrameMoved(BPoint) {}
void BView::FrameResized(float, float) {}
void BView::WindowActivated(bool) {}
void BView::MouseDown(BPoint) {}
void BView::MouseUp(BPoint) {}
void BView::MouseMoved(BPoint, uint32, const BMessage*) {}
// A key the focus view leaves alone goes up the tree, where an enclosing view (a scroll
// view paging, say) may take it.
void BView::KeyDown(const char* bytes, int32 numBytes) {
    if (BView* parent = Parent())
        parent->KeyDown(bytes, numBytes);
}
void BView::KeyUp(const char* bytes, int32 numBytes) {
    if (BView* parent = Parent())
        parent->KeyUp(bytes, numBytes);
}
void BView::TargetedByScrollView(BScrollView*) {}
void BView::MessageReceived(BMessage* message) {
    // A wheel turned over a view goes to the nearest view up the tree that has scroll bars.
    if (message->what == B_MOUSE_WHEEL_CHANGED) {
        if (horizontalScrollBar != nullptr || verticalScrollBar != nullptr) {
            for (BScrollBar* bar : {horizontalScrollBar, verticalScrollBar}) {
                if (bar != nullptr)
                    bar->MessageReceived(message);
            }
            return;
        }
        if (BView* parent = Parent()) {
            parent->MessageReceived(message);
            return;
        }
    }
    BHandler::MessageReceived(message);
}

void BView::MakeFocus(bool focus) {
    if (ownerWindow == nullptr)
        return;
    if (focus)
        ownerWindow->SetFocus(this);
    else if (ownerWindow->CurrentFocus() == this)
        ownerWindow->SetFocus(nullptr);
}

bool BView::IsFocus() const {
    return ownerWindow != nullptr && ownerWindow->CurrentFocus() == this;
}

status_t BView::SetMouseEventMask(uint32 mask, uint32 options) {
    if (ownerWindow == nullptr)
        return B_NO_INIT;
    eventMask = mask;
    eventOptions = options;
    // A pointer mask set while a button is down captures the pointer until the release;
    // one without pointer events lets a capture this view holds go at once.
    if ((mask & B_POINTER_EVENTS) && ownerWindow->buttonsHeld != 0) {
        ownerWindow->captureView = this;
        ownerWindow->captureInside = true;
    } else if (!(mask & B_POINTER_EVENTS) && ownerWindow->captureView == this) {
        ownerWindow->captureView = nullptr;
    }
    return B_OK;
}

void BView::GetMouse(BPoint* outLocation, uint32* buttons, bool) {
    if (ownerWindow == nullptr) {
        if (outLocation != nullptr)
            *outLocation = BPoint();
        if (buttons != nullptr)
            *buttons = 0;
        return;
    }
    backend::PointerState::Snapshot state = ownerWindow->pointer->Get();
    if (outLocation != nullptr)
        *outLocation = ConvertFromWindow(state.where);
    if (buttons != nullptr)
        *buttons = state.buttons;
}
