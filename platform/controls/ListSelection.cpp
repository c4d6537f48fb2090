#include "ListSelection.h"

#include <algorithm>

ListSelection::ListSelection(Multiple givenMultiple) : multiple_(givenMultiple) {}

void ListSelection::Reset(int32 count) {
    selected_.assign(size_t(std::max(count, int32(0))), false);
    caret_ = -1;
    anchor_ = -1;
}

void ListSelection::Click(int32 row, bool toggle, bool extend) {
    if (!IsInRange(row)) {
        Reset(CountRows());
        return;
    }
    if (!AllowsMultiple() || (!toggle && !extend)) {
        SelectOnly(row);
        return;
    }
    if (extend) {
        SelectRange(anchor_ < 0 ? row : anchor_, row);
        caret_ = row;
        return;
    }
    selected_[size_t(row)] = !selected_[size_t(row)];
    caret_ = anchor_ = row;
}

void ListSelection::MoveCaret(int32 delta, bool extend) {
    if (CountRows() == 0)
        return;
    int32 from = caret_;
    if (from < 0)
        from = delta > 0 ? -1 : CountRows();
    MoveCaretTo(std::clamp(from + delta, int32(0), CountRows() - 1), extend);
}

void ListSelection::MoveCaretTo(int32 row, bool extend) {
    if (!IsInRange(row))
        return;
    if (extend && AllowsMultiple() && anchor_ >= 0) {
        SelectRange(anchor_, row);
        caret_ = row;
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
    std::fill(selected_.begin(), selected_.end(), true);
}

void ListSelection::Restore(const std::vector<int32>& rows, int32 givenCaret) {
    Reset(CountRows());
    for (int32 row : rows) {
        if (IsInRange(row))
            selected_[size_t(row)] = true;
    }
    if (IsInRange(givenCaret))
        caret_ = anchor_ = givenCaret;
}

bool ListSelection::IsSelected(int32 row) const {
    return IsInRange(row) && selected_[size_t(row)];
}

std::vector<int32> ListSelection::Selected() const {
    std::vector<int32> rows;
    for (int32 row = 0; row < CountRows(); row++) {
        if (selected_[size_t(row)])
            rows.push_back(row);
    }
    return rows;
}

void ListSelection::SelectOnly(int32 row) {
    std::fill(selected_.begin(), selected_.end(), false);
    selected_[size_t(row)] = true;
    caret_ = anchor_ = row;
}

void ListSelection::SelectRange(int32 from, int32 to) {
    std::fill(selected_.begin(), selected_.end(), false);
    for (int32 row = std::min(from, to); row <= std::max(from, to); row++)
        selected_[size_t(row)] = true;
}
