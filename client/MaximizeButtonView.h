// The restore button that stands at the right end of the menu bar while a frame is maximized:
// a bevelled square with the maximize glyph in its middle, drawn by a decoration from the
// global factory. A release on the glyph sends the control's message (MDI_MSG_RESTORE to the
// client view). Owns its decoration.
#pragma once

#include <memory>

#include "Color.h"
#include "Control.h"

class IButtonDecoration;

class CMaximizeButtonView : public BControl {
public:
    // `name` is the label too; takes ownership of `message`.
    CMaximizeButtonView(BRect frame, const char* name, BMessage* message, uint32 resizingMode,
                        uint32 flags);
    ~CMaximizeButtonView() override;

    // The view is not erased before Draw, which paints all of it. The target stays as the
    // creator sets it.
    void AttachedToWindow() override;
    // The whole view, whatever `updateRect` says.
    void Draw(BRect updateRect) override;
    // A press on the glyph shows it pressed and holds the pointer until the release.
    void MouseDown(BPoint where) override;
    // A release on the glyph invokes, wherever the press was.
    void MouseUp(BPoint where) override;
    // While a press is held the glyph looks pressed exactly while the pointer is on it.
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    // Repaints in the colour of the new state, only when the state changed.
    void WindowActivated(bool active) override;

    // The title bar's yellow while the window is active, grey otherwise.
    virtual CColor BackgroundColor();
    // The glyph's rectangle: centred, one pixel right of and one pixel above the middle.
    virtual BRect MaximizeButtonRect();

protected:
    std::unique_ptr<IButtonDecoration> decoration;
    bool tracking;      // from a press on the glyph until the next release
    bool windowActive;  // as last reported to WindowActivated
};
