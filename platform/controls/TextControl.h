// A labelled one-line text field: the label on the left, an editable white box on the
// right from the divider on. It invokes its message when the user presses Enter in it.
// Editing: typing replaces the selection, Backspace and Delete, Left and Right, Home and
// End (with Shift they select), Ctrl+A selects everything; a click places the caret, a
// drag selects, a double click selects everything. The box scrolls sideways to keep the
// caret in view. The caret does not blink.
#pragma once

#include <string>

#include "Control.h"
#include "LineEditor.h"

class BTextControl : public BControl {
public:
    // Takes ownership of `message`, which may be null.
    BTextControl(BRect frame, const char* name, const char* label, const char* text,
                 BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                 uint32 flags = B_WILL_DRAW | B_NAVIGABLE);

    // Replaces the text, with the caret at its end.
    void SetText(const char* text);
    const char* Text() const { return editor.Text().c_str(); }
    // Selects the bytes [start, end), moved onto character boundaries.
    void Select(int32 start, int32 end);
    void GetSelection(int32* start, int32* end) const;

    // Where the box starts, in local coordinates; by default just right of the label.
    void SetDivider(float divider);
    float Divider() const { return divider; }
    // The box in local coordinates.
    BRect TextRect() const;

    void SetLabel(const char* label) override;
    void GetPreferredSize(float* width, float* height) override;
    // Focus changes redraw the box, and the view that had the focus before.
    void MakeFocus(bool focus = true) override;

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void FrameResized(float newWidth, float newHeight) override;

private:
    // Edits by a key; false for keys the field leaves alone.
    bool Edit(const std::string& bytes, uint32 modifiers);
    void TextChanged();
    void KeepCaretVisible();
    // The byte offset of the boundary nearest to a local x coordinate.
    int32 OffsetAt(float x) const;
    // Where the caret before byte `offset` stands, right of the text's start.
    float CaretX(int32 offset) const;
    float TextLeft() const;
    float TextBaseline() const;
    void DrawBox(BRect box);
    void DrawText(BRect box);
    uint32 CurrentModifiers() const;

    LineEditor editor;
    float divider = 0;
    bool dividerSet = false;
    // How far the text is scrolled to the left inside the box.
    float scrollX = 0;
    bool tracking = false;
};
