/*
 * Checks how a folder becomes a list of rows. ListsBefore is tried on hand-made entries,
 * ReadFolder on scratch folders with links, a fifo and a folder without read permission, and last
 * a shown panel must display the same order. The reading tests compare names, choosable flags and
 * the status that comes back with them. Each test builds its own tree, so no test needs another to
 * run first.
 */
#include "FilePanelFixture.h"

TEST(FolderListing, OrderIsFoldersFirstThenNamesWithoutCaseThenBytes) {
    struct Case {
        FolderEntry first;
        FolderEntry second;
    };
    auto folder = [](const char* name) { return FolderEntry{name, true, false, false}; };
    auto file = [](const char* name) { return FolderEntry{name, false, false, true}; };
    // Each pair settles one rule. Folder zoo beats file apple whatever the names, Apple beats
    // apple because 0x41 is below 0x61 once case is ignored, and a-b beats a_b because 0x2d is
    // below 0x5f. The last name starts with byte 0xc3, which must rank above z (0x7a), so bytes
    // have to compare as unsigned.
    const Case cases[] = {
        {folder("zoo"), file("apple")},
        {file("apple"), file("Banana")},
        {file("Apple"), file("apple")},
        {folder("a"), folder("B")},
        {file("a"), file("a.png")},
        {file("a-b"), file("a_b")},
        {file("zed"), file("\xc3\xa9t\xc3\xa9")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.first.name + " before " + test.second.name);
        EXPECT_TRUE(ListsBefore(test.first, test.second));
        EXPECT_FALSE(ListsBefore(test.second, test.first));
    }
    // An entry must not precede its equal, as a sort needs a strict ordering.
    EXPECT_FALSE(ListsBefore(file("same"), file("same")));
}

TEST(FolderListing, LinksCountAsWhatTheyLeadToAndFlavorsDecideWhatIsChoosable) {
    ScratchFolder folder;
    folder.MakeFolder("dir");
    folder.MakeFile("file");
    folder.MakeLink("to-dir", folder / "dir");
    folder.MakeLink("to-file", folder / "file");
    // The target does not exist, so this link is expected only where the flavors include links.
    folder.MakeLink("dangling", folder / "nothing");
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);

    struct Case {
        uint32 flavors;
        std::vector<std::string> listed;
        std::vector<bool> choosable;
    };
    const Case cases[] = {
        {B_FILE_NODE, {"dir", "to-dir", "file", "to-file"}, {false, false, true, true}},
        {B_DIRECTORY_NODE, {"dir", "to-dir", "file", "to-file"}, {true, true, false, false}},
        {B_SYMLINK_NODE,
         {"dir", "to-dir", "dangling", "file", "to-file"},
         {false, true, true, false, true}},
        {B_ANY_NODE,
         {"dir", "to-dir", "dangling", "file", "to-file"},
         {true, true, true, true, true}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "flavors " << test.flavors);
        const FolderContents contents = ReadFolder(folder.Path(), test.flavors);
        EXPECT_EQ(contents.status, B_OK);
        std::vector<std::string> listed;
        std::vector<bool> choosable;
        for (const FolderEntry& entry : contents.entries) {
            listed.push_back(entry.name);
            choosable.push_back(entry.choosable);
        }
        EXPECT_EQ(listed, test.listed) << "the fifo is never listed";
        EXPECT_EQ(choosable, test.choosable);
    }
    const FolderContents files = ReadFolder(folder.Path(), B_FILE_NODE);
    // An assertion that stops the test, since rows 1 and 3 are read next.
    ASSERT_EQ(files.entries.size(), 4u);
    EXPECT_TRUE(files.entries[1].isFolder && files.entries[1].isLink);
    EXPECT_TRUE(!files.entries[3].isFolder && files.entries[3].isLink);
}

TEST(FolderListing, AFolderThatCannotBeReadGivesNoEntriesAndItsError) {
    ScratchFolder folder;
    EXPECT_EQ(ReadFolder(folder / "missing", B_FILE_NODE).status, B_ENTRY_NOT_FOUND);
    EXPECT_EQ(ReadFolder(folder.MakeFile("plain"), B_FILE_NODE).status, B_NOT_A_DIRECTORY);

    folder.MakeFolder("locked");
    folder.MakeFile("locked/inside");
    // Another user id must be able to pass through the scratch folder, or the read would fail
    // before it reached the locked one.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    const LockedFolder locked(folder / "locked");
    // Declared after the lock, so it is destroyed first and the old user id is back when the
    // lock's destructor calls chmod.
    ActingAsNobody nobody;
    if (!nobody.CannotRead(locked.Path()))
        GTEST_SKIP() << "cannot make a folder this process cannot read";
    const FolderContents contents = ReadFolder(locked.Path(), B_FILE_NODE);
    EXPECT_EQ(contents.status, B_PERMISSION_DENIED);
    EXPECT_TRUE(contents.entries.empty());
}

TEST_F(FilePanelTest, ListsFoldersFirstThenFilesByNameAndLeavesOutHiddenEntries) {
    MakePanel();
    ShowPanel();
    EXPECT_EQ(Listed(), kListed);
    // Listed() takes the lock for itself; this one covers the direct reads of the views below.
    WindowLock lock(Window());
    const std::vector<FolderEntry>& entries = List()->Entries();
    for (size_t row = 0; row < entries.size(); row++)
        EXPECT_EQ(entries[row].isFolder, row <= kGamma) << entries[row].name;
    EXPECT_EQ(Location()->Text(), tree.Path());
    EXPECT_EQ(static_cast<FilePanelWindow*>(Window())->StatusText(), "");
}
