/*
 * Drives a file panel through keys, clicks, resizing and relabelling, and checks the result in
 * view frames, window pixels and the messages delivered. Each test calls MakePanel and then
 * ShowPanel before it touches a view, and tests that need special files put them in the tree
 * first. View state is read under a WindowLock, often in a short block that copies out a frame or
 * row, so that the window can go on handling input and layout afterwards.
 */
#include "FilePanelFixture.h"

TEST_F(FilePanelTest, TheKeyboardScrollsABigFolderToKeepTheSelectionInView) {
    const std::string big = tree.MakeFolder("big");
    // Zero padding makes name order match number order, so a row and its file share a number: row
    // 40 is file040.png and the last row is 499.
    for (int32 i = 0; i < 500; i++) {
        char name[32];
        std::snprintf(name, sizeof(name), "big/file%03d.png", int(i));
        tree.MakeFile(name);
    }
    MakePanel(0, true, nullptr, true, big);
    ShowPanel();
    auto expectCaretVisible = [&](int32 row) {
        WindowLock lock(Window());
        FileListView* list = List();
        EXPECT_EQ(list->Caret(), row);
        EXPECT_TRUE(list->Bounds().Contains(list->RowFrame(row)))
            << "bounds " << list->Bounds().top << " to " << list->Bounds().bottom;
        // A list that scrolled without moving its scroll bar would pass the check above but fail
        // here.
        EXPECT_EQ(list->ScrollBar(B_VERTICAL)->Value(), list->Bounds().top);
    };
    Press(B_END);
    expectCaretVisible(499);
    Press(B_PAGE_UP);
    Press(B_PAGE_UP);
    int32 caret = 0;
    {
        WindowLock lock(Window());
        caret = List()->Caret();
        // The page size is not fixed here, only bounded: 499 - 2 * 10 is 479, so two presses must
        // bring the caret to row 478 or above. The row actually reached is then checked for
        // visibility.
        EXPECT_LT(caret, 499 - 2 * 10);
    }
    expectCaretVisible(caret);
    Press(B_HOME);
    expectCaretVisible(0);
    // Shift extends the selection from row 0, so 40 presses select rows 0 to 40, which is 41
    // files. Open must deliver them all in one message, ending with file040.png.
    for (int32 i = 0; i < 40; i++)
        Press(B_DOWN_ARROW, B_SHIFT_KEY);
    expectCaretVisible(40);
    EXPECT_EQ(Selected().size(), 41u);
    ClickButton("open");
    const std::vector<BMessage> received = Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(RefPaths(received[0]).size(), 41u);
    EXPECT_EQ(RefPaths(received[0]).back(), InTree("big/file040.png"));
}

TEST_F(FilePanelTest, TheViewsAndTheStatusLineFollowTheWindowsSize) {
    MakePanel();
    ShowPanel();
    TypeLocation("nowhere");
    BRect listBefore;
    {
        WindowLock lock(Window());
        // Reading the old frame under the same lock as the resize keeps any layout from coming
        // between them.
        listBefore = List()->Frame();
        Window()->ResizeBy(120, 100);
    }
    // The lock has to be released by now, because the window's own thread needs it to handle the
    // resize.
    harness.WaitIdle(Window());
    WindowLock lock(Window());
    const BRect bounds = Window()->Bounds();
    const BRect open = Window()->FindView("open")->Frame();
    const BRect cancel = Window()->FindView("cancel")->Frame();
    EXPECT_EQ(open.right, bounds.right - 10);
    EXPECT_EQ(open.bottom, bounds.bottom - 10);
    EXPECT_EQ(cancel.bottom, open.bottom);
    EXPECT_EQ(List()->Frame().Width(), listBefore.Width() + 120);
    EXPECT_EQ(List()->Frame().Height(), listBefore.Height() + 100);
    EXPECT_EQ(Window()->FindView("location")->Frame().right,
              Window()->FindView("parent")->Frame().left - 8);
    // Counts pixels whose lowest byte is under 0x80, in the band level with Cancel and ending 8
    // pixels before it. The band comes from the frame after the resize, so text left at the old
    // height would not be counted.
    int32 ink = 0;
    for (int32 y = int32(cancel.top); y <= int32(cancel.bottom); y++) {
        for (int32 x = 10; x < int32(cancel.left) - 8; x++)
            ink += (Window()->PixelAt(x, y) & 0xff) < 0x80 ? 1 : 0;
    }
    EXPECT_GT(ink, 20) << "the error text is drawn left of the moved buttons";
    harness::SaveWindow(Window());
}

TEST_F(FilePanelTest, DeletingAShownPanelClosesItsWindow) {
    MakePanel();
    ShowPanel();
    ClickRow(kB);
    // A messenger can still be asked whether its target exists once the window is gone, when a
    // window pointer would dangle.
    BMessenger window(Window());
    EXPECT_EQ(be_app->CountWindows(), 2);
    panel.reset();
    EXPECT_FALSE(window.IsValid());
    EXPECT_EQ(be_app->CountWindows(), 1);
}

TEST_F(FilePanelTest, APanelWhoseWindowWasQuitByTheApplicationDoesNothing) {
    MakePanel();
    ShowPanel();
    // The window goes away while the panel object lives on, so the calls below must cope with
    // having no window.
    harness.Close(Window());
    EXPECT_EQ(panel->Window(), nullptr);
    panel->Show();
    panel->Refresh();
    EXPECT_FALSE(panel->IsShowing());
    entry_ref folder;
    EXPECT_EQ(panel->GetPanelDirectory(&folder), B_NO_INIT);
    // Deleting the panel here also runs its destructor with the window already closed.
    panel.reset();
}

TEST_F(FilePanelTest, TheSelectionIsHighlightedUnderItsRowOnly) {
    MakePanel();
    ShowPanel();
    ClickRow(kB);
    // Ctrl adds this row to the selection instead of replacing kB, so two rows must be
    // highlighted.
    ClickRow(kZed, kCtrl);
    const rgb_color highlight =
        tint_color(ui_color(B_DOCUMENT_BACKGROUND_COLOR), B_HIGHLIGHT_BACKGROUND_TINT);
    const rgb_color white = ui_color(B_DOCUMENT_BACKGROUND_COLOR);
    for (int32 row = 0; row < int32(kListed.size()); row++) {
        SCOPED_TRACE(kListed[size_t(row)]);
        BPoint right;
        {
            WindowLock lock(Window());
            const BRect frame = List()->RowFrame(row);
            // The probe sits near the row's top right corner, away from the start of the name, and
            // is converted because pixels are looked up in window coordinates.
            right = List()->ConvertToWindow(BPoint(frame.right - 3, frame.top + 2));
        }
        const bool selected = row == kB || row == kZed;
        EXPECT_TRUE(harness::PixelIs(Window(), right, selected ? highlight : white));
    }
    harness::SaveWindow(Window());
}

TEST_F(FilePanelTest, ThePanelIsAGreyDialogWithTheDefaultButtonMarked) {
    MakePanel();
    ShowPanel();
    const rgb_color panelGrey = ui_color(B_PANEL_BACKGROUND_COLOR);
    EXPECT_TRUE(harness::PixelIs(Window(), BPoint(2, 2), panelGrey));
    BRect open, cancel;
    {
        WindowLock lock(Window());
        open = Window()->FindView("open")->Frame();
        cancel = Window()->FindView("cancel")->Frame();
        EXPECT_TRUE(static_cast<BButton*>(Window()->FindView("open"))->IsDefault());
    }
    EXPECT_LT(cancel.right, open.left) << "Open is the rightmost button";
    const rgb_color ring = tint_color(panelGrey, B_DARKEN_4_TINT);
    // Both buttons are probed at the same spot, 5 pixels down the left edge: the default one shows
    // the dark ring there, the other the plain panel colour.
    EXPECT_TRUE(harness::PixelIs(Window(), BPoint(open.left, open.top + 5), ring));
    EXPECT_TRUE(harness::PixelIs(Window(), BPoint(cancel.left, cancel.top + 5), panelGrey));

    panel->SetButtonLabel(B_DEFAULT_BUTTON, "Open these images");
    harness.WaitIdle(Window());
    WindowLock lock(Window());
    BView* button = Window()->FindView("open");
    // The right edge is compared with the frame from before the new label, so the button may only
    // widen to the left, and Cancel has to move out of its way.
    EXPECT_EQ(button->Frame().right, open.right);
    EXPECT_GT(button->Frame().Width(), button->StringWidth("Open these images"));
    EXPECT_LT(Window()->FindView("cancel")->Frame().right, button->Frame().left);
}

// Each character of a listed name comes from a font that has it: the same name with one
// character swapped for a character no font has, listed beside it, looks different.
TEST_F(FilePanelTest, JapaneseAndArabicNamesAreListedWithEveryCharacterShown) {
    const std::string names[] = {"写真の海.jpg", "صورة جديدة.jpg"};
    tree.MakeFolder("names");
    for (const std::string& name : names) {
        tree.MakeFile("names/" + name);
        for (const std::string& missing : harness::WithOneCharacterMissing(name))
            tree.MakeFile("names/" + missing);
    }
    MakePanel(0, true, nullptr, true, tree.Path() + "/names");
    ShowPanel();
    harness::SaveWindow(Window());
    // Finds the row by name, so the test does not depend on how the list sorts these names. The
    // first 24 pixels of the row are left out of the comparison.
    auto namePixels = [&](const std::string& name) {
        WindowLock lock(Window());
        const std::vector<FolderEntry>& entries = List()->Entries();
        for (size_t row = 0; row < entries.size(); row++) {
            if (entries[row].name != name)
                continue;
            const BRect frame = List()->ConvertToWindow(List()->RowFrame(int32(row)));
            return harness::PixelsIn(Window(), BRect(frame.left + 24, frame.top, frame.right - 2,
                                                     frame.bottom));
        }
        // The failure has to be recorded here, since an empty result for a missing variant would
        // differ from the shown name and pass the comparison below.
        ADD_FAILURE() << name << " is not listed";
        return std::vector<uint32>();
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::vector<uint32> shown = namePixels(name);
        for (const std::string& missing : harness::WithOneCharacterMissing(name))
            EXPECT_NE(namePixels(missing), shown) << missing;
    }
}
