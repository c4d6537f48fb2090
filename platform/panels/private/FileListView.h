// The Open panel's list of a folder's entries: a row each, with a folder or file marker and
// the name, and a selection of one row or many. Clicks and keys change the selection here;
// what they ask of the panel (open, enter, go up) is posted to the window as the messages
// below. Entries the panel's flavors do not let the user choose are drawn greyed. Private
// to the kit.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "FolderListing.h"
#include "ListSelection.h"
#include "View.h"

enum : uint32 {
    // Enter: open the selection.
    FILE_LIST_OPEN = 'flOP',
    // A double click on a row: "index" (int32) and "rows" (int32), the RowsGeneration()
    // it refers to, since input queued meanwhile may have changed the rows.
    FILE_LIST_INVOKED = 'flIN',
    // Backspace: go to the parent folder.
    FILE_LIST_PARENT = 'flPA',
};

class FileListView : public BView {
public:
    FileListView(BRect frame, const char* name, ListSelection::Multiple multiple);

    enum class Selection { Clear, KeepByName };
    // Shows new entries; with KeepByName the rows selected before stay selected if an entry
    // of the same name is still there, and the list keeps its scroll position.
    void SetEntries(std::vector<FolderEntry> entries, Selection selection);
    const std::vector<FolderEntry>& Entries() const { return entries; }
    int32 CountRows() const { return int32(entries.size()); }
    // Counts the calls of SetEntries.
    int32 RowsGeneration() const { return rowsGeneration; }

    // The selected rows in list order.
    std::vector<int32> SelectedRows() const { return selection.Selected(); }
    int32 Caret() const { return selection.Caret(); }
    // Selects the row alone and scrolls it into view.
    void SelectRow(int32 row);

    float RowHeight() const { return rowHeight; }
    // In local coordinates; a row spans the view's width.
    BRect RowFrame(int32 row) const;
    // -1 below the last row.
    int32 RowAt(BPoint where) const;
    // The row of the entry with that name, or -1.
    int32 RowNamed(const std::string& name) const;

    void TargetedByScrollView(BScrollView* scrollView) override;
    void MakeFocus(bool focus = true) override;
    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void FrameResized(float newWidth, float newHeight) override;

private:
    struct NamedSelection {
        std::set<std::string> selected;
        std::string caret;
    };
    NamedSelection SelectionByName() const;
    void RestoreSelection(const NamedSelection& named);
    // Keys that move the caret; false for other keys.
    bool MoveByKey(uint8 key, bool extend);
    int32 RowsPerPage() const;
    void SelectionChanged();
    void KeepCaretVisible();
    void UpdateScrollBar();
    void PostToWindow(BMessage* message);
    void DrawRow(int32 row);
    void DrawMarker(const FolderEntry& entry, BRect row);
    void DrawName(const FolderEntry& entry, BRect row);

    std::vector<FolderEntry> entries;
    ListSelection selection;
    float rowHeight;
    float baselineOffset;
    // The row of the last press, so that a double click counts only on the same row.
    int32 pressedRow = -1;
    int32 rowsGeneration = 0;
};
