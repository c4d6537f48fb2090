// The base of views that hold a value and tell a target when the user changes it: a label,
// an int32 value, an enabled state, and the invoker that sends the control's message.
// Subclasses draw the control and handle its input.
#pragma once

#include <optional>
#include <string>

#include "Invoker.h"
#include "View.h"

class BControl : public BView, public BInvoker {
public:
    // Takes ownership of `message`, which may be null.
    BControl(BRect frame, const char* name, const char* label, BMessage* message,
             uint32 resizingMode, uint32 flags);

    // Takes the parent's view and low colour; without a target set, targets the window.
    void AttachedToWindow() override;

    // Null for a control without a label.
    virtual void SetLabel(const char* label);
    const char* Label() const { return labelText ? labelText->c_str() : nullptr; }

    // Changing the value or the enabled state redraws the control.
    virtual void SetValue(int32 value);
    int32 Value() const { return controlValue; }
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabledState; }

    // BInvoker's Invoke with "source" (this control) and "be:value" (int32) added.
    status_t Invoke(BMessage* message = nullptr) override;

private:
    std::optional<std::string> labelText;
    int32 controlValue = 0;
    bool enabledState = true;
};
