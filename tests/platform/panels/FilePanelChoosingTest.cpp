/*
 * Drives a file panel over a small folder tree and checks what reaches its target window, and
 * which folder, selection and active window are left behind. A test makes the panel, shows it,
 * acts on rows, buttons or keys, and then compares the paths in the messages received. Choosing a
 * file hides the panel unless it was made to stay, so a test that chooses twice shows it again in
 * between. The named row constants fit the tree's top folder as first listed; once another folder
 * is open, rows are given by plain number.
 */
#include "FilePanelFixture.h"

TEST_F(FilePanelTest, OpenSendsTheSelectedFilesInListOrderWithoutFoldersAndHides) {
    MakePanel();
    ShowPanel();
    ClickRow(kZed);
    ClickRow(kBeta, kCtrl);
    ClickRow(kAUpper, kCtrl);
    ClickRow(kCafe, kCtrl);
    ClickButton("open");

    const std::vector<BMessage> received = Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].what, B_REFS_RECEIVED);
    // Zed was clicked first but comes last, because the order is that of the list and not of the
    // clicks. Beta was selected too, but it is a folder and is left out.
    EXPECT_EQ(RefPaths(received[0]),
              (std::vector<std::string>{InTree("A.png"), InTree(kNonUtf8Name), InTree("Zed")}));
    EXPECT_FALSE(panel->IsShowing());
}

TEST_F(FilePanelTest, EnterAndDoubleClickOpenFiles) {
    MakePanel();
    ShowPanel();
    ClickRow(kB);
    // Shift extends the selection from b.txt to c.JPG, so Enter sends both in one message.
    ClickRow(kC, B_SHIFT_KEY);
    Press(B_ENTER);
    ShowPanel();
    DoubleClickRow(kCafe);

    const std::vector<BMessage> received = Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(RefPaths(received[0]), (std::vector<std::string>{InTree("b.txt"), InTree("c.JPG")}));
    EXPECT_EQ(RefPaths(received[1]), std::vector<std::string>{InTree(kNonUtf8Name)})
        << "the name's bytes reach the target unchanged";
    EXPECT_FALSE(panel->IsShowing());
}

// The panel's own calls change the rows directly, while a double click's request waits in
// the window's queue.
TEST_F(FilePanelTest, ADoubleClickOnRowsThatHaveSinceChangedIsDropped) {
    MakePanel();
    ShowPanel();
    int32 generation = 0;
    {
        WindowLock lock(Window());
        generation = List()->RowsGeneration();
    }
    // Changing the folder replaces the rows and moves their generation on by one. The number read
    // above is therefore out of date, and that number plus one is current.
    ASSERT_EQ(panel->SetPanelDirectory(InTree("alpha").c_str()), B_OK);
    for (int32 rows : {generation, generation + 1}) {
        BMessage invoked(FILE_LIST_INVOKED);
        // Row 1 exists in both lists, as Beta before and as inner.png in alpha, so only the
        // generation can tell the two requests apart. The first is dropped and the second sends
        // inner.png.
        invoked.AddInt32("index", 1);
        invoked.AddInt32("rows", rows);
        Window()->PostMessage(&invoked);
        harness.WaitIdle(Window());
        EXPECT_EQ(Folder(), InTree("alpha")) << "Beta, row 1 of the rows before, was not entered";
    }
    const std::vector<BMessage> received = Received();
    ASSERT_EQ(received.size(), 1u) << "only the request for the rows shown now";
    EXPECT_EQ(RefPaths(received[0]), std::vector<std::string>{InTree("alpha/inner.png")});
}

TEST_F(FilePanelTest, OpenWithNoFileToChooseDoesNothing) {
    MakePanel();
    ShowPanel();
    // Nothing is selected for the button and Enter here; the second attempt has a selection, but
    // of folders only.
    ClickButton("open");
    Press(B_ENTER);
    ClickRow(kAlpha);
    ClickRow(kBeta, kCtrl);
    ClickButton("open");
    EXPECT_TRUE(Received().empty());
    EXPECT_TRUE(panel->IsShowing());
    EXPECT_EQ(Folder(), tree.Path()) << "two folders are not entered";
}

TEST_F(FilePanelTest, CancelEscapeAndTheCloseBoxHideAndSendNothing) {
    MakePanel();
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"cancel button", [&] { ClickButton("cancel"); }},
        {"escape in the list", [&] { Press(B_ESCAPE); }},
        {"escape in the location field",
         [&] {
             // Tab moves the focus from the list to the location field, so Escape is tried from
             // there as well.
             Press(B_TAB);
             Press(B_ESCAPE);
         }},
        {"close box",
         [&] { backend::OffscreenBackend::Instance()->InputFor(Window())->CloseRequested(); }},
    };
    for (const auto& [what, cancel] : ways) {
        SCOPED_TRACE(what);
        ShowPanel();
        // With a file selected, a way of closing that wrongly sent the choice would show up in the
        // messages.
        ClickRow(kALower);
        cancel();
        harness.WaitIdle(Window());
        EXPECT_FALSE(panel->IsShowing());
        EXPECT_NE(panel->Window(), nullptr) << "the window is kept for the next use";
    }
    EXPECT_TRUE(Received().empty());
}

TEST_F(FilePanelTest, TheWindowItWasOpenedForIsActiveAgainOnceThePanelCloses) {
    MakePanel();
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"cancel button", [&] { ClickButton("cancel"); }},
        {"escape", [&] { Press(B_ESCAPE); }},
        {"close box",
         [&] { backend::OffscreenBackend::Instance()->InputFor(Window())->CloseRequested(); }},
        {"open", [&] { DoubleClickRow(kB); }},
    };
    for (const auto& [what, close] : ways) {
        SCOPED_TRACE(what);
        ShowPanel();
        // The target learns of the change through its own queue, so it has to catch up before its
        // state is read.
        harness.WaitIdle(target);
        ASSERT_TRUE(Window()->IsActive());
        ASSERT_FALSE(target->IsActive()) << "the panel took the focus";
        close();
        // The panel's window goes first, because closing it is what asks the target to become
        // active; the target is then given time to act on that.
        harness.WaitIdle(Window());
        harness.WaitIdle(target);
        EXPECT_FALSE(panel->IsShowing());
        EXPECT_FALSE(Window()->IsActive());
        EXPECT_TRUE(target->IsActive());
    }
    const std::vector<BMessage> received = Received();
    // Four rounds give one message, as only the last of them opens a file.
    ASSERT_EQ(received.size(), 1u) << "the request to activate is not the target's message";
    EXPECT_EQ(received[0].what, B_REFS_RECEIVED);
}

TEST_F(FilePanelTest, ACustomMessageKeepsItsFieldsAndAPanelThatStaysShowsOn) {
    BMessage message('mOPN');
    message.AddInt32("frame", 7);
    // The final false keeps the panel open after a choice, which is why the second double click
    // needs no new ShowPanel.
    MakePanel(0, true, &message, false);
    message.AddInt32("added later", 1);
    ShowPanel();
    DoubleClickRow(kB);
    EXPECT_TRUE(panel->IsShowing());
    // Without a message of its own the panel goes back to sending B_REFS_RECEIVED.
    panel->SetMessage(nullptr);
    DoubleClickRow(kZed);

    const std::vector<BMessage> received = Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].what, uint32('mOPN'));
    EXPECT_EQ(received[0].GetInt32("frame", 0), 7);
    EXPECT_FALSE(received[0].HasInt32("added later")) << "the panel took a copy";
    EXPECT_EQ(RefPaths(received[0]), std::vector<std::string>{InTree("b.txt")});
    EXPECT_EQ(received[1].what, B_REFS_RECEIVED);
}

TEST_F(FilePanelTest, FoldersAreChosenWhenTheFlavorsAskForThem) {
    MakePanel(B_DIRECTORY_NODE);
    ShowPanel();
    ClickRow(kBeta);
    ClickRow(kB, kCtrl);
    // With folders as the chosen flavor, Enter sends Beta instead of entering it, and the selected
    // b.txt is left out.
    Press(B_ENTER);
    const std::vector<BMessage> received = Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(RefPaths(received[0]), std::vector<std::string>{InTree("Beta")});
}

TEST_F(FilePanelTest, SetTargetRedirectsTheChosenFiles) {
    MakePanel();
    TargetWindow* other = new TargetWindow();
    harness.Show(other);
    panel->SetTarget(BMessenger(other));
    ShowPanel();
    DoubleClickRow(kZed);
    // Received() below reads the fixture's target, so the new window's queue is waited for
    // separately.
    harness.WaitIdle(other);
    EXPECT_TRUE(Received().empty());
    ASSERT_EQ(other->Received().size(), 1u);
    EXPECT_EQ(RefPaths(other->Received()[0]), std::vector<std::string>{InTree("Zed")});
}

TEST_F(FilePanelTest, ThePanelRemembersItsFolderAndReadsItAgainOnShow) {
    MakePanel();
    ShowPanel();
    DoubleClickRow(kAlpha);
    // The first double click entered alpha, where row 1 is inner.png, so this one chooses a file
    // and hides the panel.
    DoubleClickRow(1);
    EXPECT_FALSE(panel->IsShowing());
    tree.MakeFile("alpha/new.png");

    ShowPanel();
    EXPECT_TRUE(panel->IsShowing());
    EXPECT_EQ(Folder(), InTree("alpha"));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"deep", "inner.png", "new.png"}));
    EXPECT_EQ(Selected(), std::vector<std::string>{"inner.png"});
    EXPECT_EQ(Received().size(), 1u);
}

TEST_F(FilePanelTest, AFolderRemovedWhileHiddenGivesWayToTheNearestOneAbove) {
    MakePanel(0, true, nullptr, true, InTree("alpha/deep"));
    ShowPanel();
    panel->Hide();
    // Takes away the panel's folder and its parent together, so the panel has to climb two levels
    // to find one that exists.
    std::filesystem::remove_all(InTree("alpha"));
    ShowPanel();
    EXPECT_EQ(Folder(), tree.Path());
    EXPECT_EQ(Listed()[0], "Beta");
}

TEST_F(FilePanelTest, RefreshKeepsTheSelectionOfEntriesStillThere) {
    MakePanel();
    ShowPanel();
    ClickRow(kB);
    ClickRow(kZed, kCtrl);
    // One of the two selected entries disappears, and its selection must not pass to whichever
    // entry takes its row.
    std::filesystem::remove(InTree("b.txt"));
    tree.MakeFile("aa.png");
    panel->Refresh();
    EXPECT_EQ(Selected(), std::vector<std::string>{"Zed"});
    EXPECT_EQ(Listed()[5], "aa.png");
}
