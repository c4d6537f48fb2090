/*
 * Checks the ways a panel is told where to go: a path typed into the location field,
 * SetPanelDirectory, and the starting folder it picks when given none. Typed paths go through real
 * clicks and keys, after which the tests compare the folder, the status line and the field's text.
 * The last test covers panels that are refused at construction and so have no window or folder.
 */
#include "FilePanelFixture.h"

TEST_F(FilePanelTest, TypedPathsGoToFoldersOpenFilesAndReportWhatIsNotThere) {
    MakePanel();
    ShowPanel();
    struct Case {
        std::string typed;
        std::string folder;
        std::string status;
    };
    // The cases share one panel, and relative paths start from the folder the case before left.
    // From alpha/deep, \"..\" gives alpha; \"nowhere/else\" fails and stays there, so \"deep/\"
    // leads back to alpha/deep. Reordering the rows changes the expected folders.
    const Case cases[] = {
        {InTree("alpha/deep"), InTree("alpha/deep"), ""},
        {"..", InTree("alpha"), ""},
        {"nowhere/else", InTree("alpha"), "Not found: nowhere/else"},
        {"deep/", InTree("alpha/deep"), ""},
        {tree.Path() + "//Beta/../Gamma", InTree("Gamma"), ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        TypeLocation(test.typed);
        EXPECT_EQ(Folder(), test.folder);
        EXPECT_EQ(Status(), test.status);
        EXPECT_EQ(LocationText(), test.status.empty() ? test.folder : test.typed)
            << "a path that names nothing stays for correcting";
    }
    EXPECT_TRUE(panel->IsShowing());
    EXPECT_TRUE(Received().empty());

    // The panel now stands in Gamma, so \"..\" is the tree and the path names a file, which is
    // sent instead of entered.
    TypeLocation("../alpha/inner.png");
    const std::vector<BMessage> received = Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(RefPaths(received[0]), std::vector<std::string>{InTree("alpha/inner.png")});
    EXPECT_FALSE(panel->IsShowing());
}

TEST_F(FilePanelTest, TabMovesTheFocusBetweenTheListAndTheLocationField) {
    MakePanel();
    ShowPanel();
    Press(B_TAB);
    {
        WindowLock lock(Window());
        EXPECT_TRUE(Location()->IsFocus());
        // Starting at -1 makes the checks fail if GetSelection leaves the values alone.
        int32 start = -1, end = -1;
        Location()->GetSelection(&start, &end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, int32(tree.Path().size())) << "ready to be typed over";
    }
    Press(B_TAB);
    Press(B_DOWN_ARROW);
    EXPECT_EQ(Selected(), std::vector<std::string>{"alpha"});
    // The field's text is unchanged, so the arrow key went to the list.
    EXPECT_EQ(LocationText(), tree.Path());
}

TEST_F(FilePanelTest, ShowingAgainForgetsWhatWasTypedAndTheError) {
    MakePanel();
    ShowPanel();
    TypeLocation("nowhere");
    EXPECT_EQ(Status(), "Not found: nowhere");
    Press(B_ESCAPE);
    ShowPanel();
    EXPECT_EQ(LocationText(), tree.Path());
    EXPECT_EQ(Status(), "");
}

TEST_F(FilePanelTest, TypedTextIsAPathOnlyNeverACommand) {
    MakePanel();
    ShowPanel();
    const std::string marker = InTree("ran");
    TypeLocation("$(touch " + marker + ")");
    TypeLocation("a.png; touch " + marker);
    // A shell given either text would have created this file.
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(Status(), "Not found: a.png; touch " + marker);
    EXPECT_TRUE(Received().empty());
}

TEST_F(FilePanelTest, TheHomeFolderCanBeTypedAsATilde) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || !std::filesystem::is_directory(home))
        GTEST_SKIP() << "no home folder";
    MakePanel();
    ShowPanel();
    TypeLocation("~");
    EXPECT_EQ(Folder(), entry_ref(home).path);
}

TEST_F(FilePanelTest, SetPanelDirectoryGoesOnlyToFolders) {
    MakePanel();
    struct Case {
        const char* path;
        status_t status;
    };
    const std::string missing = InTree("missing");
    const std::string file = InTree("a.png");
    const Case cases[] = {
        {missing.c_str(), B_ENTRY_NOT_FOUND},
        {file.c_str(), B_NOT_A_DIRECTORY},
        {nullptr, B_BAD_VALUE},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(panel->SetPanelDirectory(test.path), test.status);
        EXPECT_EQ(Folder(), tree.Path());
    }
    // The cast picks the entry_ref overload; a bare nullptr would fit the path overload just as
    // well.
    EXPECT_EQ(panel->SetPanelDirectory(static_cast<const entry_ref*>(nullptr)), B_BAD_VALUE);
    const entry_ref beta(InTree("Beta/../Beta/").c_str());
    EXPECT_EQ(panel->SetPanelDirectory(&beta), B_OK);
    EXPECT_EQ(Folder(), InTree("Beta"));
}

TEST_F(FilePanelTest, WithoutAFolderThePanelStartsInTheWorkingFolderElseAtHome) {
    // Its destructor returns to the earlier folder even when an assertion ends the test early, so
    // later tests do not run in a removed working folder.
    struct BackToWorkingFolder {
        std::filesystem::path before = std::filesystem::current_path();
        ~BackToWorkingFolder() { std::filesystem::current_path(before); }
    } restore;
    const std::string working = tree.MakeFolder("working");
    ASSERT_EQ(chdir(working.c_str()), 0);
    BFilePanel inWorking;
    entry_ref folder;
    EXPECT_EQ(inWorking.GetPanelDirectory(&folder), B_OK);
    EXPECT_EQ(folder.path, working);

    // A working folder that has been removed cannot be had.
    std::filesystem::remove(working);
    BFilePanel atHome;
    EXPECT_EQ(atHome.GetPanelDirectory(&folder), B_OK);
    const char* home = std::getenv("HOME");
    // The expected value follows the same fallback: HOME if it names a folder, otherwise the root.
    EXPECT_EQ(folder.path, home != nullptr && std::filesystem::is_directory(home) ? home : "/");
}

TEST_F(FilePanelTest, SavePanelsAndReferenceFiltersAreRefused) {
    BFilePanel save(B_SAVE_PANEL);
    int filter = 0;
    // A filter pointer that is not null is enough for a refusal; the int is no filter object.
    BFilePanel filtered(B_OPEN_PANEL, nullptr, nullptr, 0, true, nullptr, &filter);
    for (BFilePanel* refused : {&save, &filtered}) {
        EXPECT_EQ(refused->InitCheck(), B_UNSUPPORTED);
        EXPECT_EQ(refused->Window(), nullptr);
        refused->Show();
        EXPECT_FALSE(refused->IsShowing());
        entry_ref folder;
        EXPECT_EQ(refused->GetPanelDirectory(&folder), B_NO_INIT);
    }
    EXPECT_EQ(be_app->CountWindows(), 1) << "only the target window";
}
