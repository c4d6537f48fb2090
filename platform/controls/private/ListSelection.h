// Which rows of a list are selected, and the row the keyboard is at (the caret), as a list
// that allows several rows (or only one) changes them on clicks and arrow keys. The anchor
// is where a range chosen with Shift starts. Private to the kit.
#pragma once

#include <vector>

#include "SupportDefs.h"

class ListSelection {
public:
    enum class Multiple { Allowed, NotAllowed };

    explicit ListSelection(Multiple multiple = Multiple::Allowed);

    // Forgets the selection, caret and anchor, for a list of `count` rows.
    void Reset(int32 count);
    int32 CountRows() const { return int32(selected.size()); }

    // A click on a row: alone, the row alone is selected; `toggle` (Ctrl) adds or removes
    // it; `extend` (Shift) selects the range from the anchor to it. Without multiple
    // selection every click selects the row alone. A row out of range clears the selection.
    void Click(int32 row, bool toggle, bool extend);
    // Moves the caret by `delta` rows, clamped into the list (from before the first row when
    // there is no caret, from after the last one going up), and selects it alone or, with
    // `extend`, the range from the anchor.
    void MoveCaret(int32 delta, bool extend);
    void MoveCaretTo(int32 row, bool extend);
    // Selects `row` alone, with the caret and the anchor on it; a row out of range changes
    // nothing.
    void SelectAlone(int32 row);
    void SelectAll();
    // Selects exactly `rows` (those in range), with the caret and anchor at `caret`.
    void Restore(const std::vector<int32>& rows, int32 caret);

    bool IsSelected(int32 row) const;
    // The selected rows in list order.
    std::vector<int32> Selected() const;
    // The caret row, or -1.
    int32 Caret() const { return caret; }

private:
    void SelectOnly(int32 row);
    void SelectRange(int32 from, int32 to);
    bool IsInRange(int32 row) const { return row >= 0 && row < CountRows(); }
    bool AllowsMultiple() const { return multiple == Multiple::Allowed; }

    Multiple multiple;
    std::vector<bool> selected;
    int32 caret = -1;
    int32 anchor = -1;
};
