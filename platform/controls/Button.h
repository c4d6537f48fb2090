// A push button: a bevelled grey face with a centred label that invokes its message when
// the user presses it and lets go over it. A default button (the one Enter stands for in
// its window) is drawn with a dark ring; the window decides what Enter does.
#pragma once

#include "Control.h"

class BButton : public BControl {
public:
    // Takes ownership of `message`, which may be null.
    BButton(BRect frame, const char* name, const char* label, BMessage* message,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);

    void MakeDefault(bool isDefault);
    bool IsDefault() const { return isDefault; }

    // Wide enough for the label with some air, and never narrower than kMinimumWidth.
    void GetPreferredSize(float* width, float* height) override;

    void Draw(BRect updateRect) override;
    // Pressing holds the pointer; the face looks pressed while the pointer is over the
    // button, and letting go over it invokes. A disabled button ignores the pointer.
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;

    static constexpr float kMinimumWidth = 75;

private:
    void SetPressed(bool pressed);
    void DrawFace(BRect face);
    void DrawLabel(BRect face);

    bool isDefault = false;
    bool tracking = false;
    bool pressed = false;
};
