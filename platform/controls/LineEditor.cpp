/*
 * Edits a line of UTF-8 bytes while keeping the caret and anchor on character boundaries.
 * CharacterLength decides what counts as one character, and the boundary functions build on it by
 * walking from the start of the text. Movements go through MoveCaretTo, and edits go through
 * DeleteRange or Insert, which place the caret again after the bytes have changed. The selection
 * is whatever lies between anchor and caret, in either order.
 */
#include "LineEditor.h"

#include <algorithm>

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xc0) == 0x80;
}

// The length of the well-formed character at `offset`, or 1 for a stray byte.
int32 CharacterLength(const std::string& text, int32 offset) {
    const unsigned char lead = text[size_t(offset)];
    // ASCII, continuation bytes and the leads 0xc0 and 0xc1 all fall below 0xc2 and count as one
    // byte; so do leads from 0xf5 up.
    int32 length = lead < 0xc2 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf5 ? 4 : 1;
    if (offset + length > int32(text.size()))
        return 1;
    for (int32 i = 1; i < length; i++) {
        if (!IsContinuation(text[size_t(offset + i)]))
            return 1;
    }
    return length;
}

}  // namespace

void LineEditor::SetText(std::string newText) {
    text = std::move(newText);
    caret = anchor = int32(text.size());
}

int32 LineEditor::SelectionStart() const {
    return std::min(caret, anchor);
}
int32 LineEditor::SelectionEnd() const {
    return std::max(caret, anchor);
}

int32 LineEditor::NextBoundary(int32 offset) const {
    if (offset >= int32(text.size()))
        return int32(text.size());
    // An offset inside a character first drops back to its start. In the bytes 61 c3 a9, offset 2
    // goes to 1 and the result is 3.
    const int32 start = BoundaryAtOrBefore(std::max(offset, int32(0)));
    return start + CharacterLength(text, start);
}

int32 LineEditor::PreviousBoundary(int32 offset) const {
    return offset <= 0 ? 0 : BoundaryAtOrBefore(offset - 1);
}

// Walks from the start, since a byte alone cannot tell whether it ends a well-formed
// character; lines are short.
int32 LineEditor::BoundaryAtOrBefore(int32 offset) const {
    offset = std::clamp(offset, int32(0), int32(text.size()));
    int32 boundary = 0;
    while (boundary < int32(text.size())) {
        const int32 next = boundary + CharacterLength(text, boundary);
        // The character reaching past the offset is not entered, so its start is the answer. An
        // offset equal to the size yields the size.
        if (next > offset)
            break;
        boundary = next;
    }
    return boundary;
}

// Bytes joined by an edit may form one character around the caret; it then goes after it.
int32 LineEditor::BoundaryAtOrAfter(int32 offset) const {
    const int32 boundary = BoundaryAtOrBefore(offset);
    return boundary == offset ? boundary : NextBoundary(boundary);
}

void LineEditor::MoveCaretTo(int32 offset, Selection selection) {
    caret = BoundaryAtOrBefore(offset);
    if (selection == Selection::Drop)
        anchor = caret;
}

void LineEditor::MoveLeft(Selection selection) {
    // Dropping a selection only collapses it to its near edge; the caret takes no further step.
    if (HasSelection() && selection == Selection::Drop) {
        MoveCaretTo(SelectionStart(), Selection::Drop);
        return;
    }
    MoveCaretTo(PreviousBoundary(caret), selection);
}

void LineEditor::MoveRight(Selection selection) {
    if (HasSelection() && selection == Selection::Drop) {
        MoveCaretTo(SelectionEnd(), Selection::Drop);
        return;
    }
    MoveCaretTo(NextBoundary(caret), selection);
}

void LineEditor::SelectAll() {
    anchor = 0;
    caret = int32(text.size());
}

void LineEditor::Insert(const std::string& bytes) {
    DeleteRange(SelectionStart(), SelectionEnd());
    // Inserts at the caret that DeleteRange left, which may lie beyond the old selection start if
    // the deletion joined bytes into a character.
    text.insert(size_t(caret), bytes);
    caret = anchor = BoundaryAtOrAfter(caret + int32(bytes.size()));
}

void LineEditor::DeleteBackward() {
    // At the start of the text the range is empty and nothing is erased.
    if (HasSelection())
        DeleteRange(SelectionStart(), SelectionEnd());
    else
        DeleteRange(PreviousBoundary(caret), caret);
}

void LineEditor::DeleteForward() {
    if (HasSelection())
        DeleteRange(SelectionStart(), SelectionEnd());
    else
        DeleteRange(caret, NextBoundary(caret));
}

void LineEditor::DeleteRange(int32 start, int32 end) {
    text.erase(size_t(start), size_t(end - start));
    // Deleting the middle byte of c3 78 a9 leaves c3 a9, one character; start 1 is now inside it,
    // so the caret goes to 2.
    caret = anchor = BoundaryAtOrAfter(start);
}
