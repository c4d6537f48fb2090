/*
 * Shows a label and an editable one-line text box, and turns keys and pointer input into edits.
 * The text, caret and selection live in the LineEditor, and this class adds geometry, drawing and
 * event handling. Handlers change the editor and then call TextChanged, which adjusts scrollX to
 * keep the caret in view and asks for a redraw. Drawing and hit testing share TextLeft and CaretX,
 * so a click lands on the caret position that was drawn. Enter sends the control's message.
 */
#include "TextControl.h"

#include <algorithm>
#include <cmath>

#include "Message.h"
#include "TextRenderer.h"
#include "Window.h"

namespace {

// Between the box's edge and the text.
constexpr float kTextInset = 4;
// Between the label and the box.
constexpr float kLabelGap = 6;

// Judges by the first byte alone: a multi-byte character passes through its high lead byte, while
// control codes, Delete and an empty key do not.
bool IsTyped(const std::string& bytes) {
    const unsigned char first = bytes.empty() ? 0 : bytes[0];
    return first >= 0x20 && first != B_DELETE;
}

}  // namespace

BTextControl::BTextControl(BRect frame, const char* name, const char* label, const char* text,
                           BMessage* message, uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags | B_WILL_DRAW) {
    editor.SetText(text ? text : "");
    // Called again because the call in BControl's constructor cannot reach this override, which
    // measures the label to set the divider.
    SetLabel(label);
}

void BTextControl::SetText(const char* text) {
    editor.SetText(text ? text : "");
    TextChanged();
}

void BTextControl::Select(int32 start, int32 end) {
    // The first call puts the anchor at start and the second moves only the caret, so an end
    // before start gives a selection with the caret on its left. Offsets inside a character move
    // back to its beginning.
    editor.MoveCaretTo(start, LineEditor::Selection::Drop);
    editor.MoveCaretTo(end, LineEditor::Selection::Extend);
    TextChanged();
}

void BTextControl::GetSelection(int32* start, int32* end) const {
    if (start != nullptr)
        *start = editor.SelectionStart();
    if (end != nullptr)
        *end = editor.SelectionEnd();
}

void BTextControl::SetDivider(float newDivider) {
    divider = std::max(newDivider, 0.0f);
    // From now on SetLabel leaves the divider alone, even when the new label is wider.
    dividerSet = true;
    TextChanged();
}

void BTextControl::SetLabel(const char* label) {
    BControl::SetLabel(label);
    // A label 30.4 wide gives 31 + 6 = 37; a null or empty label gives 0, so the box takes the
    // full width.
    if (!dividerSet)
        divider =
            label != nullptr && *label != '\0' ? std::ceil(StringWidth(label)) + kLabelGap : 0;
}

BRect BTextControl::TextRect() const {
    BRect box = Bounds();
    // Clamped so that a divider beyond the view yields a box of zero width, not an inverted one.
    box.left = std::min(box.left + divider, box.right);
    return box;
}

void BTextControl::GetPreferredSize(float* width, float* height) {
    font_height metrics;
    GetFontHeight(&metrics);
    // The width has no natural size here, so the current one is reported; the height fits one line
    // of text plus an inset above and below.
    if (width != nullptr)
        *width = Bounds().Width();
    if (height != nullptr)
        *height = std::ceil(metrics.ascent + metrics.descent) + 2 * kTextInset;
}

void BTextControl::MakeFocus(bool focus) {
    BWindow* window = Window();
    // Read before the base call changes the focus. Both views need a redraw because the one losing
    // the focus may still show its ring.
    BView* previous = window != nullptr ? window->CurrentFocus() : nullptr;
    BControl::MakeFocus(focus);
    if (previous != nullptr && previous != this)
        previous->Invalidate();
    Invalidate();
}

float BTextControl::TextLeft() const {
    // The view x of the text's start, which falls left of the box once scrolled. With a box left
    // of 37 and scrollX 10 it is 37 + 4 - 10 = 31.
    return TextRect().left + kTextInset - scrollX;
}

float BTextControl::TextBaseline() const {
    font_height metrics;
    GetFontHeight(&metrics);
    const BRect box = TextRect();
    // Centres the span from ascent to descent and rounds to a whole pixel. A box from 0 to 20 with
    // ascent 10 and descent 3 gives (20 + 10 - 3) / 2 + 0.5 = 14.
    return std::floor((box.top + box.bottom + metrics.ascent - metrics.descent) / 2 + 0.5f);
}

// Measured from the start of the text, without scrolling; callers add TextLeft to get a view
// coordinate.
float BTextControl::CaretX(int32 offset) const {
    BFont font;
    GetFont(&font);
    const std::string& text = editor.Text();
    return CaretPosition(font, text.c_str(), int32(text.size()), offset);
}

// The boundary whose caret is nearest: right-to-left text has its carets in falling order.
int32 BTextControl::OffsetAt(float x) const {
    const float target = x - TextLeft();
    const int32 size = int32(editor.Text().size());
    int32 nearest = 0;
    float nearestDistance = std::fabs(CaretX(0) - target);
    // Every boundary is tried, since caret positions need not rise with the offset and an early
    // stop could miss the nearest.
    for (int32 offset = 0; offset < size;) {
        offset = editor.NextBoundary(offset);
        const float distance = std::fabs(CaretX(offset) - target);
        // On a tie the earlier offset stays.
        if (distance < nearestDistance) {
            nearest = offset;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void BTextControl::KeepCaretVisible() {
    // Scrolls no further than needed. With room 100, a caret at 130 and text 180 wide, scrollX
    // goes from 0 to 30, within the limit of 80. If the text shrinks to 90, the limit becomes 0
    // and the text returns to the left edge.
    const float room = std::max(TextRect().Width() - 2 * kTextInset, 0.0f);
    const float caret = CaretX(editor.Caret());
    const float whole = StringWidth(editor.Text().c_str(), int32(editor.Text().size()));
    if (caret - scrollX > room)
        scrollX = caret - room;
    if (caret < scrollX)
        scrollX = caret;
    // Do not leave empty room on the right while text is hidden on the left.
    scrollX = std::clamp(scrollX, 0.0f, std::max(whole - room, 0.0f));
}

void BTextControl::TextChanged() {
    KeepCaretVisible();
    Invalidate();
}

// A new width changes the room for text, so the scroll offset must be worked out again.
void BTextControl::FrameResized(float, float) {
    TextChanged();
}

uint32 BTextControl::CurrentModifiers() const {
    BWindow* window = Window();
    BMessage* message = window != nullptr ? window->CurrentMessage() : nullptr;
    // The message holds the modifiers that went with the event, which may differ from the keys
    // held by the time it is handled; the live state serves only when no message is being
    // dispatched.
    return message != nullptr ? uint32(message->GetInt32("modifiers", 0)) : modifiers();
}

void BTextControl::Draw(BRect) {
    if (const char* label = Label()) {
        SetHighColor(IsEnabled() ? ui_color(B_PANEL_TEXT_COLOR)
                                 : tint_color(ViewColor(), B_DISABLED_LABEL_TINT));
        DrawString(label, BPoint(0, TextBaseline()));
    }
    const BRect box = TextRect();
    // The bevel and the focus ring take two pixels on each side, so in a narrower box the inner
    // rectangles would be inverted.
    if (!box.IsValid() || box.Width() < 4)
        return;
    DrawBox(box);
    DrawText(box);
}

void BTextControl::DrawBox(BRect box) {
    const rgb_color panel = ViewColor();
    BeginLineArray(4);
    AddLine(box.LeftBottom(), box.LeftTop(), tint_color(panel, B_DARKEN_1_TINT));
    AddLine(box.LeftTop(), box.RightTop(), tint_color(panel, B_DARKEN_1_TINT));
    AddLine(box.RightTop() + BPoint(0, 1), box.RightBottom(),
            tint_color(panel, B_LIGHTEN_MAX_TINT));
    AddLine(box.LeftBottom() + BPoint(1, 0), box.RightBottom(),
            tint_color(panel, B_LIGHTEN_MAX_TINT));
    EndLineArray();
    // The inner ring shows the focus in the keyboard navigation colour.
    const BRect ring = box.InsetByCopy(1, 1);
    SetHighColor(IsFocus() ? ui_color(B_KEYBOARD_NAVIGATION_COLOR)
                           : tint_color(panel, B_DARKEN_3_TINT));
    StrokeRect(ring);
    SetHighColor(IsEnabled() ? ui_color(B_DOCUMENT_BACKGROUND_COLOR) : panel);
    // Filling the inside erases the old text, so this must run before DrawText.
    FillRect(ring.InsetByCopy(1, 1));
}

void BTextControl::DrawText(BRect box) {
    const BRect inside = box.InsetByCopy(2, 2);
    BRegion clip(inside);
    // Scrolled text may start left of the box or run past its right edge; the clip keeps it off
    // the label and the ring.
    ConstrainClippingRegion(&clip);
    const float baseline = TextBaseline();
    font_height metrics;
    GetFontHeight(&metrics);
    const float top = baseline - std::ceil(metrics.ascent);
    const float bottom = baseline + std::ceil(metrics.descent) - 1;
    if (editor.HasSelection()) {
        SetHighColor(
            tint_color(ui_color(B_DOCUMENT_BACKGROUND_COLOR), B_HIGHLIGHT_BACKGROUND_TINT));
        const float start = CaretX(editor.SelectionStart());
        const float end = CaretX(editor.SelectionEnd());
        // Right-to-left text can put the start caret to the right of the end caret, hence min and
        // max. The right edge of a BRect is inclusive, so carets at 10 and 18 fill columns 10 to
        // 17.
        FillRect(BRect(TextLeft() + std::min(start, end), top,
                       TextLeft() + std::max(start, end) - 1, bottom));
    }
    SetHighColor(IsEnabled() ? ui_color(B_DOCUMENT_TEXT_COLOR)
                             : tint_color(ViewColor(), B_DISABLED_LABEL_TINT));
    DrawString(editor.Text().c_str(), int32(editor.Text().size()), BPoint(TextLeft(), baseline));
    // The caret is drawn only with focus and no selection, in the text colour set above.
    if (IsFocus() && !editor.HasSelection()) {
        const float x = std::floor(TextLeft() + CaretX(editor.Caret()));
        StrokeLine(BPoint(x, top), BPoint(x, bottom));
    }
    // Lifts the clip, which would otherwise cut off the label in the next Draw.
    ConstrainClippingRegion(nullptr);
}

void BTextControl::MouseDown(BPoint where) {
    if (!IsEnabled() || !TextRect().Contains(where))
        return;
    MakeFocus(true);
    BMessage* message = Window()->CurrentMessage();
    // A double click selects everything and does not start tracking, so a small movement before
    // release cannot change that selection.
    if (message != nullptr && message->GetInt32("clicks", 1) >= 2) {
        editor.SelectAll();
    } else {
        editor.MoveCaretTo(OffsetAt(where.x),
                           LineEditor::ExtendingWhen((CurrentModifiers() & B_SHIFT_KEY) != 0));
        // Keeps pointer events coming while the button is down, even outside the view, so a drag
        // can go on past the box and its release is seen.
        SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
        tracking = true;
    }
    TextChanged();
}

void BTextControl::MouseMoved(BPoint where, uint32, const BMessage*) {
    if (!tracking)
        return;
    // The anchor stays where MouseDown left it, so dragging back across it flips the selection to
    // the other side.
    editor.MoveCaretTo(OffsetAt(where.x), LineEditor::Selection::Extend);
    TextChanged();
}

void BTextControl::MouseUp(BPoint) {
    tracking = false;
}

void BTextControl::KeyDown(const char* bytes, int32 numBytes) {
    if (!IsEnabled())
        return;
    // Built with an explicit length, so the bytes need no terminator; a negative count becomes an
    // empty key.
    const std::string key(bytes, size_t(std::max(numBytes, int32(0))));
    if (key.size() == 1 && key[0] == B_ENTER) {
        Invoke();
        return;
    }
    if (Edit(key, CurrentModifiers()))
        TextChanged();
}

// Returns whether the key was acted on, which makes KeyDown refresh the view. A movement at the
// end of the text still returns true although nothing changes.
bool BTextControl::Edit(const std::string& key, uint32 modifiers) {
    const LineEditor::Selection selection =
        LineEditor::ExtendingWhen((modifiers & B_SHIFT_KEY) != 0);
    const bool command = (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0;
    // Checked before typing, so that a letter held with Command or Control is not inserted as
    // text.
    if (command) {
        if (key != "a" && key != "A")
            return false;
        editor.SelectAll();
        return true;
    }
    if (IsTyped(key)) {
        editor.Insert(key);
        return true;
    }
    // The cases below are single control bytes; a longer key that did not count as typed is
    // refused.
    if (key.size() != 1)
        return false;
    switch (uint8(key[0])) {
        case B_BACKSPACE:
            editor.DeleteBackward();
            return true;
        case B_DELETE:
            editor.DeleteForward();
            return true;
        case B_LEFT_ARROW:
            editor.MoveLeft(selection);
            return true;
        case B_RIGHT_ARROW:
            editor.MoveRight(selection);
            return true;
        case B_HOME:
            editor.MoveToStart(selection);
            return true;
        case B_END:
            editor.MoveToEnd(selection);
            return true;
        default:
            return false;
    }
}
