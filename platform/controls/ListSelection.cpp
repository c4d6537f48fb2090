/*
 * Tracks which rows of a list are selected as clicks and keys arrive, with one flag per row. The
 * caret is the row that keyboard movement starts from, and the anchor is the fixed end of an
 * extended range; -1 means there is none. Plain selection sets both to the same row, while
 * extending moves only the caret, so repeated extensions pivot on one row.
 */
#include "ListSelection.h"

#include <algorithm>

ListSelection::ListSelection(Multiple givenMultiple) : multiple(givenMultiple) {}

void ListSelection::Reset(int32 count) {
    selected.assign(size_t(std::max(count, int32(0))), false);
    caret = -1;
    anchor = -1;
}

void ListSelection::Click(int32 row, bool toggle, bool extend) {
    if (!IsInRange(row)) {
        // A click outside the rows clears the selection, the caret and the anchor but keeps the
        // row count.
        Reset(CountRows());
        return;
    }
    if (!AllowsMultiple() || (!toggle && !extend)) {
        SelectOnly(row);
        return;
    }
    // Extending wins when toggle is also asked for, and SelectRange drops rows selected outside
    // the new range.
    if (extend) {
        SelectRange(anchor < 0 ? row : anchor, row);
        caret = row;
        return;
    }
    selected[size_t(row)] = !selected[size_t(row)];
    caret = anchor = row;
}

void ListSelection::MoveCaret(int32 delta, bool extend) {
    if (CountRows() == 0)
        return;
    int32 from = caret;
    // Without a caret, movement enters from the edge. With 5 rows, a delta of 1 gives -1 + 1 = row
    // 0, and a delta of -1 gives 5 - 1 = row 4.
    if (from < 0)
        from = delta > 0 ? -1 : CountRows();
    MoveCaretTo(std::clamp(from + delta, int32(0), CountRows() - 1), extend);
}

void ListSelection::MoveCaretTo(int32 row, bool extend) {
    if (!IsInRange(row))
        return;
    if (extend && AllowsMultiple() && anchor >= 0) {
        SelectRange(anchor, row);
        caret = row;
        return;
    }
    SelectOnly(row);
}

void ListSelection::SelectAlone(int32 row) {
    if (IsInRange(row))
        SelectOnly(row);
}

void ListSelection::SelectAll() {
    if (!AllowsMultiple())
        return;
    std::fill(selected.begin(), selected.end(), true);
}

void ListSelection::Restore(const std::vector<int32>& rows, int32 givenCaret) {
    Reset(CountRows());
    for (int32 row : rows) {
        // Rows that are no longer in range are skipped, so an old selection can be restored to a
        // shorter list.
        if (IsInRange(row))
            selected[size_t(row)] = true;
    }
    if (IsInRange(givenCaret))
        caret = anchor = givenCaret;
}

bool ListSelection::IsSelected(int32 row) const {
    return IsInRange(row) && selected[size_t(row)];
}

std::vector<int32> ListSelection::Selected() const {
    std::vector<int32> rows;
    for (int32 row = 0; row < CountRows(); row++) {
        if (selected[size_t(row)])
            rows.push_back(row);
    }
    return rows;
}

// The row must be in range; callers check it first.
void ListSelection::SelectOnly(int32 row) {
    std::fill(selected.begin(), selected.end(), false);
    selected[size_t(row)] = true;
    caret = anchor = row;
}

void ListSelection::SelectRange(int32 from, int32 to) {
    std::fill(selected.begin(), selected.end(), false);
    for (int32 row = std::min(from, to); row <= std::max(from, to); row++)
        selected[size_t(row)] = true;
}
