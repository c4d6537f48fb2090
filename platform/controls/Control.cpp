/*
 * Holds the label, value and enabled state shared by controls and sends the control's message. A
 * setter that changes something calls Invalidate, which leads to the subclass's Draw. Joining a
 * window supplies the colours and, if needed, a target; Invoke then adds the control's details and
 * hands over to BInvoker.
 */
#include "Control.h"

#include "Message.h"
#include "Window.h"

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), BInvoker(message, nullptr) {
    // During construction this call reaches BControl's own SetLabel, even if a subclass overrides
    // it.
    SetLabel(label);
}

void BControl::AttachedToWindow() {
    if (BView* parent = Parent()) {
        SetViewColor(parent->ViewColor());
        SetLowColor(parent->ViewColor());
    }
    if (!HasTarget())
        SetTarget(Window());
}

void BControl::SetLabel(const char* label) {
    if (label != nullptr)
        labelText = label;
    else
        labelText.reset();
    Invalidate();
}

void BControl::SetValue(int32 value) {
    if (value == controlValue)
        return;
    controlValue = value;
    Invalidate();
}

void BControl::SetEnabled(bool enabled) {
    if (enabled == enabledState)
        return;
    enabledState = enabled;
    Invalidate();
}

status_t BControl::Invoke(BMessage* message) {
    const BMessage* source = message != nullptr ? message : Message();
    if (source == nullptr)
        return B_BAD_VALUE;
    // Fields go into a copy; otherwise "source" and "be:value" would pile up in the control's own
    // message with each invocation.
    BMessage copy(*source);
    copy.AddPointer("source", this);
    copy.AddInt32("be:value", controlValue);
    return BInvoker::Invoke(&copy);
}
