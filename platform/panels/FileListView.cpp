/*
 * Draws a folder's entries as rows of equal height and turns clicks and keys into changes of the
 * selection. Drawing, hit testing, paging and the scroll bar all work from `rowHeight`, so they
 * agree on where a row lies. SetEntries swaps in a new listing and starts the selection afresh;
 * the input handlers change `selection` and then call SelectionChanged, which scrolls to the caret
 * and redraws. Opening an entry or going to the parent is left to the window, which is told by
 * posted messages.
 */
#include "FileListView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Message.h"
#include "ScrollBar.h"
#include "Window.h"

namespace {

// The marker's box, and the text's distance from the row's left edge.
constexpr float kMarkerLeft = 4;
constexpr float kMarkerWidth = 14;
constexpr float kMarkerHeight = 12;
// 4 + 14 + 6: names start 24 pixels in, 6 past the marker's box.
constexpr float kNameLeft = kMarkerLeft + kMarkerWidth + 6;
constexpr float kRowPadding = 4;

constexpr rgb_color kFolderFace = {236, 200, 110, 255};
constexpr rgb_color kFolderEdge = {140, 104, 36, 255};

bool HasCommand(uint32 modifiers) {
    return (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0;
}

// The message being handled tells which keys were down at the click or key press; the live state
// may have changed since, so it serves only when there is no current message.
uint32 CurrentModifiers(const BWindow* window) {
    const BMessage* message = window != nullptr ? window->CurrentMessage() : nullptr;
    return message != nullptr ? uint32(message->GetInt32("modifiers", 0)) : modifiers();
}

}  // namespace

FileListView::FileListView(BRect frame, const char* name, ListSelection::Multiple multiple)
    : BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS), selection(multiple) {
    SetViewColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
    SetLowColor(ViewColor());
    font_height metrics;
    GetFontHeight(&metrics);
    // Rounded up so that rows start on whole pixels: an ascent of 11.2 and a descent of 2.9 give
    // 15, plus 4 makes rows of 19, with the baseline at round(2 + 11.2) = 13.
    rowHeight = std::ceil(metrics.ascent + metrics.descent) + kRowPadding;
    baselineOffset = std::round(kRowPadding / 2 + metrics.ascent);
}

void FileListView::SetEntries(std::vector<FolderEntry> newEntries, Selection newSelection) {
    // Taken before `entries` is replaced, because the selection holds row numbers that only make
    // sense in the old listing.
    const NamedSelection kept =
        newSelection == Selection::KeepByName ? SelectionByName() : NamedSelection();
    entries = std::move(newEntries);
    rowsGeneration++;
    selection.Reset(CountRows());
    // Forgotten so that a press on the old listing and one on the new cannot pair up as a double
    // click on whatever entry now has that row number.
    pressedRow = -1;
    if (newSelection == Selection::KeepByName)
        RestoreSelection(kept);
    else
        ScrollTo(0, 0);
    UpdateScrollBar();
    Invalidate();
}

FileListView::NamedSelection FileListView::SelectionByName() const {
    NamedSelection named;
    for (int32 row : selection.Selected())
        named.selected.insert(entries[size_t(row)].name);
    // With no caret the name stays empty, which RestoreSelection turns back into -1.
    if (Caret() >= 0)
        named.caret = entries[size_t(Caret())].name;
    return named;
}

// Names missing from the new listing drop out of the selection, and a caret whose name is gone
// becomes -1.
void FileListView::RestoreSelection(const NamedSelection& named) {
    std::vector<int32> rows;
    for (int32 row = 0; row < CountRows(); row++) {
        if (named.selected.count(entries[size_t(row)].name) != 0)
            rows.push_back(row);
    }
    selection.Restore(rows, named.caret.empty() ? -1 : RowNamed(named.caret));
}

void FileListView::SelectRow(int32 row) {
    selection.SelectAlone(row);
    SelectionChanged();
}

BRect FileListView::RowFrame(int32 row) const {
    const float top = row * rowHeight;
    // The edges of a BRect are inclusive, hence the - 1: with rows of 19, row 2 covers 38 to 56
    // and row 3 starts at 57.
    return BRect(0, top, Bounds().Width(), top + rowHeight - 1);
}

// Gives -1 above the first row and below the last one.
int32 FileListView::RowAt(BPoint where) const {
    if (where.y < 0)
        return -1;
    const int32 row = int32(std::floor(where.y / rowHeight));
    return row < CountRows() ? row : -1;
}

int32 FileListView::RowNamed(const std::string& name) const {
    for (int32 row = 0; row < CountRows(); row++) {
        if (entries[size_t(row)].name == name)
            return row;
    }
    return -1;
}

int32 FileListView::RowsPerPage() const {
    // Height() is one less than the number of pixels: 189 means 190, or 10 rows of 19. The minimum
    // of 1 keeps the page step, one row less, from going negative and reversing the direction.
    return std::max(int32((Bounds().Height() + 1) / rowHeight), int32(1));
}

// The bar arrives with the scroll view; it gets the list's extent at once.
void FileListView::TargetedByScrollView(BScrollView*) {
    UpdateScrollBar();
}

void FileListView::MakeFocus(bool focus) {
    BWindow* window = Window();
    // Read before the base class moves the focus; the view losing it must redraw as well.
    BView* previous = window != nullptr ? window->CurrentFocus() : nullptr;
    BView::MakeFocus(focus);
    if (previous != nullptr && previous != this)
        previous->Invalidate();
    Invalidate();
}

void FileListView::FrameResized(float, float) {
    // The range comes first, since the new height changes how far the list may scroll.
    UpdateScrollBar();
    KeepCaretVisible();
}

void FileListView::UpdateScrollBar() {
    BScrollBar* bar = ScrollBar(B_VERTICAL);
    if (bar == nullptr)
        return;
    // 20 rows of 19 make 380; with 190 visible the range is 0 to 190, the proportion 0.5, and the
    // steps 19 and 171, so a page keeps one row of overlap.
    const float whole = CountRows() * rowHeight;
    const float visible = Bounds().Height() + 1;
    bar->SetRange(0, std::max(whole - visible, 0.0f));
    bar->SetProportion(whole > 0 ? std::min(visible / whole, 1.0f) : 1.0f);
    bar->SetSteps(rowHeight, std::max(visible - rowHeight, rowHeight));
}

// Scrolls no further than needed: row 12 ends at 246, so a view with Height() 189 scrolls to 57.
void FileListView::KeepCaretVisible() {
    if (Caret() < 0)
        return;
    const BRect row = RowFrame(Caret());
    const BRect visible = Bounds();
    if (row.top < visible.top)
        ScrollTo(0, row.top);
    else if (row.bottom > visible.bottom)
        ScrollTo(0, row.bottom - visible.Height());
}

void FileListView::SelectionChanged() {
    KeepCaretVisible();
    Invalidate();
}

void FileListView::PostToWindow(BMessage* message) {
    if (Window() != nullptr)
        Window()->PostMessage(message);
}

void FileListView::MouseDown(BPoint where) {
    MakeFocus(true);
    const BMessage* message = Window()->CurrentMessage();
    const uint32 modifiers = CurrentModifiers(Window());
    const bool toggle = HasCommand(modifiers);
    const bool extend = (modifiers & B_SHIFT_KEY) != 0;
    const int32 row = RowAt(where);
    // `pressedRow` still holds the previous press here, so both presses must have hit the same
    // row; it is updated only afterwards.
    const bool doubleClick = message != nullptr && message->GetInt32("clicks", 1) >= 2 &&
                             row >= 0 && row == pressedRow && !toggle && !extend;
    pressedRow = row;
    selection.Click(row, toggle, extend);
    SelectionChanged();
    if (doubleClick) {
        BMessage invoked(FILE_LIST_INVOKED);
        invoked.AddInt32("index", row);
        // The window compares this with the current generation and ignores the message if the
        // listing was replaced in between.
        invoked.AddInt32("rows", rowsGeneration);
        PostToWindow(&invoked);
    }
}

void FileListView::KeyDown(const char* bytes, int32 numBytes) {
    const uint32 modifiers = CurrentModifiers(Window());
    if (numBytes != 1) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    const uint8 key = uint8(bytes[0]);
    // Other keys pressed with Command or Control go on to the branches below as if pressed alone.
    if (HasCommand(modifiers) && (key == 'a' || key == 'A')) {
        selection.SelectAll();
        SelectionChanged();
    } else if (key == B_ENTER) {
        // Carries no row: the window reads the selection itself when the message arrives.
        BMessage open(FILE_LIST_OPEN);
        PostToWindow(&open);
    } else if (key == B_BACKSPACE) {
        BMessage parent(FILE_LIST_PARENT);
        PostToWindow(&parent);
    } else if (MoveByKey(key, (modifiers & B_SHIFT_KEY) != 0)) {
        SelectionChanged();
    } else {
        BView::KeyDown(bytes, numBytes);
    }
}

// Returns whether the key was a movement key; KeyDown hands the others to BView.
bool FileListView::MoveByKey(uint8 key, bool extend) {
    switch (key) {
        case B_UP_ARROW:
            selection.MoveCaret(-1, extend);
            return true;
        case B_DOWN_ARROW:
            selection.MoveCaret(1, extend);
            return true;
        case B_PAGE_UP:
            selection.MoveCaret(-(RowsPerPage() - 1), extend);
            return true;
        case B_PAGE_DOWN:
            selection.MoveCaret(RowsPerPage() - 1, extend);
            return true;
        case B_HOME:
            selection.MoveCaretTo(0, extend);
            return true;
        case B_END:
            selection.MoveCaretTo(CountRows() - 1, extend);
            return true;
        default:
            return false;
    }
}

void FileListView::Draw(BRect updateRect) {
    if (CountRows() == 0)
        return;
    // Only rows touching the update area are drawn: 40 to 100 with rows of 19 gives rows 2 to 5.
    // The clamps matter when the area reaches past the list.
    const int32 first = std::max(int32(std::floor(updateRect.top / rowHeight)), int32(0));
    const int32 last = std::min(int32(std::floor(updateRect.bottom / rowHeight)), CountRows() - 1);
    for (int32 row = first; row <= last; row++)
        DrawRow(row);
}

void FileListView::DrawRow(int32 row) {
    const BRect frame = RowFrame(row);
    const FolderEntry& entry = entries[size_t(row)];
    // The highlight goes under the marker and name, the caret's outline over them.
    if (selection.IsSelected(row)) {
        SetHighColor(tint_color(ViewColor(), B_HIGHLIGHT_BACKGROUND_TINT));
        FillRect(frame);
    }
    DrawMarker(entry, frame);
    DrawName(entry, frame);
    if (row == Caret() && IsFocus()) {
        SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
        StrokeRect(frame);
    }
}

void FileListView::DrawMarker(const FolderEntry& entry, BRect row) {
    const float left = row.left + kMarkerLeft;
    // Centred on a whole pixel: (19 - 12) / 2 = 3.5 puts the marker 3 below the row's top.
    const float top = std::floor(row.top + (rowHeight - kMarkerHeight) / 2);
    if (entry.isFolder) {
        // A folder: a tab on the left of its top edge.
        const BRect tab(left + 1, top, left + 6, top + 2);
        const BRect body(left, top + 2, left + kMarkerWidth - 1, top + kMarkerHeight - 1);
        SetHighColor(kFolderFace);
        FillRect(tab);
        FillRect(body);
        SetHighColor(kFolderEdge);
        StrokeRect(tab);
        StrokeRect(body);
        return;
    }
    // A page with its top right corner folded.
    const BRect page(left + 2, top, left + kMarkerWidth - 3, top + kMarkerHeight - 1);
    const float fold = 3;
    SetHighColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
    FillRect(page);
    const rgb_color edge = tint_color(ViewColor(), B_DARKEN_4_TINT);
    // The count must cover each AddLine up to EndLineArray: five for the outline with its cut
    // corner, one for the fold.
    BeginLineArray(6);
    AddLine(page.LeftTop(), BPoint(page.right - fold, page.top), edge);
    AddLine(BPoint(page.right - fold, page.top), BPoint(page.right, page.top + fold), edge);
    AddLine(BPoint(page.right, page.top + fold), page.RightBottom(), edge);
    AddLine(page.RightBottom(), page.LeftBottom(), edge);
    AddLine(page.LeftBottom(), page.LeftTop(), edge);
    AddLine(BPoint(page.right - fold, page.top), BPoint(page.right - fold, page.top + fold), edge);
    EndLineArray();
}

void FileListView::DrawName(const FolderEntry& entry, BRect row) {
    const float left = row.left + kNameLeft;
    // A copy, because TruncateString shortens it in place and the selection is matched by the full
    // name.
    std::string name = entry.name;
    BFont font;
    GetFont(&font);
    font.TruncateString(&name, B_TRUNCATE_MIDDLE, row.right - 4 - left);
    // Folders are never dimmed, as they can be entered even when they cannot be chosen.
    const bool dimmed = !entry.isFolder && !entry.choosable;
    SetHighColor(dimmed ? tint_color(ViewColor(), B_DISABLED_LABEL_TINT)
                        : ui_color(B_DOCUMENT_TEXT_COLOR));
    DrawString(name.c_str(), BPoint(left, row.top + baselineOffset));
}
