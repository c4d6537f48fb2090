// The text of a one-line editor with its caret and selection, changed as the keys of such an
// editor change it. Offsets are in bytes and always lie on character boundaries of the
// UTF-8 text; a byte that is not part of a well-formed character counts as a character of
// its own, so that any bytes can be edited without losing the others. Private to the kit.
#pragma once

#include <string>

#include "SupportDefs.h"

class LineEditor {
public:
    // Replaces the text and puts the caret at its end, with nothing selected.
    void SetText(std::string text);
    const std::string& Text() const { return text; }

    int32 Caret() const { return caret; }
    // The selected bytes are [SelectionStart, SelectionEnd); empty when they are equal.
    int32 SelectionStart() const;
    int32 SelectionEnd() const;
    bool HasSelection() const { return anchor != caret; }

    // What a caret movement does to the selection: with Extend the anchor stays and the
    // selection grows or shrinks (as with Shift held), with Drop the selection goes.
    enum class Selection { Drop, Extend };
    static Selection ExtendingWhen(bool shift) {
        return shift ? Selection::Extend : Selection::Drop;
    }

    // Moves the caret to the boundary at or before `offset`.
    void MoveCaretTo(int32 offset, Selection selection);
    void MoveLeft(Selection selection);
    void MoveRight(Selection selection);
    void MoveToStart(Selection selection) { MoveCaretTo(0, selection); }
    void MoveToEnd(Selection selection) { MoveCaretTo(int32(text.size()), selection); }
    void SelectAll();

    // Replaces the selection (or inserts at the caret) with `bytes`.
    void Insert(const std::string& bytes);
    // Delete the selection, or else the character before or after the caret.
    void DeleteBackward();
    void DeleteForward();

    // The boundary before and after `offset`.
    int32 PreviousBoundary(int32 offset) const;
    int32 NextBoundary(int32 offset) const;

private:
    int32 BoundaryAtOrBefore(int32 offset) const;
    int32 BoundaryAtOrAfter(int32 offset) const;
    void DeleteRange(int32 start, int32 end);

    std::string text;
    int32 caret = 0;
    int32 anchor = 0;
};
