/*
 * Runs an Open panel from construction to destruction against a scratch folder tree and a window
 * that records what it is sent. The fixture builds the tree and the target; a test then calls
 * MakePanel and usually ShowPanel, sends clicks and keys through the harness, and reads the result
 * back from the views under the window lock or from the messages the target received. Input and
 * messages are handled on window threads, so waiting for a window to become idle comes before
 * checking what it did. The tests cover listing, navigation, selection, choosing, remembered
 * state, typed paths, scrolling, resizing, lifetime and drawing.
 */
#include "FilePanel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppDefs.h"
#include "Button.h"
#include "FileListView.h"
#include "FilePanelWindow.h"
#include "FolderListing.h"
#include "Harness.h"
#include "Message.h"
#include "OffscreenBackend.h"
#include "Recording.h"
#include "ScratchFolder.h"
#include "ScrollBar.h"
#include "TextControl.h"
#include "Window.h"

using harness::RefPaths;
using harness::WindowLock;

namespace {

// Both bits are set together, so a simulated Ctrl carries the control and the command modifier at
// once.
constexpr uint32 kCtrl = B_CONTROL_KEY | B_COMMAND_KEY;
// In UTF-8 the byte 0xe9 opens a three-byte character, but a dot follows instead of a continuation
// byte, so the name is invalid text and still a valid file name.
const std::string kNonUtf8Name = "caf\xe9.png";

// Turns a key code into the one-byte string that the harness takes as typed input.
std::string Key(uint8 key) {
    return std::string(1, char(key));
}

// The main window of a program: it records every message that reaches it.
class TargetWindow : public harness::RecordingWindow {
public:
    // A BRect includes its right and bottom edges, so this is 300 by 200 pixels.
    TargetWindow() : harness::RecordingWindow(BRect(40, 40, 339, 239)) {}
};

// Root reads every folder; to see one it cannot read, the process acts as "nobody" for a
// while (the effective user id is the whole process's, window threads included).
class ActingAsNobody {
public:
    // Switches the effective id only when it is root's. Another user is bound by folder modes
    // already and stays as it is.
    ActingAsNobody() {
        if (geteuid() == 0)
            switched_ = seteuid(65534) == 0;
    }
    // Goes back only after a switch that worked. The check is an EXPECT because gtest's ASSERT
    // macros cannot be used in a destructor.
    ~ActingAsNobody() {
        if (switched_) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }
    // AT_EACCESS makes the check use the effective user id. Without it the real id would count,
    // which is still root after the switch, and the folder would look readable.
    bool CannotRead(const std::string& folder) const {
        return faccessat(AT_FDCWD, folder.c_str(), R_OK, AT_EACCESS) != 0;
    }

private:
    // Stays false when the process was not root or the switch was refused, and the destructor then
    // does nothing.
    bool switched_ = false;
};

// A folder no one but root may read, opened again at the end so that it can be removed.
class LockedFolder {
public:
    // Mode 0 takes every permission away, the owner's included, though root still gets through.
    explicit LockedFolder(std::string path) : path_(std::move(path)) {
        EXPECT_EQ(chmod(path_.c_str(), 0), 0);
    }
    // Must run under the id that may change the folder's mode, so an ActingAsNobody in the same
    // test has to be declared after this object and be destroyed before it.
    ~LockedFolder() { chmod(path_.c_str(), 0700); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A folder tree with folders and files in mixed case, hidden entries and a name that is not
// UTF-8; a target window; and helpers that drive the panel as a user would.
class FilePanelTest : public ::testing::Test {
protected:
    // Entries are made in an order unlike the expected listing, so a panel that showed them as
    // created would fail. The two names with a leading dot are absent from kListed.
    void SetUp() override {
        tree.MakeFolder("alpha");
        tree.MakeFile("alpha/inner.png");
        tree.MakeFolder("alpha/deep");
        tree.MakeFolder("Beta");
        tree.MakeFolder("Gamma");
        tree.MakeFolder(".hiddenfolder");
        for (const char* name : {"b.txt", "Zed", "a.png", "c.JPG", "A.png", ".hidden"})
            tree.MakeFile(name);
        tree.MakeFile(kNonUtf8Name);
        target = new TargetWindow();
        harness.Show(target);
    }

    // The listing of `tree`.
    const std::vector<std::string> kListed = {"alpha", "Beta",  "Gamma",      "A.png", "a.png",
                                              "b.txt", "c.JPG", kNonUtf8Name, "Zed"};
    // Row numbers in the order of kListed, so kAlpha is 0 and kZed is 8. A change to the tree has
    // to be made in SetUp, kListed and here together.
    enum Row { kAlpha, kBeta, kGamma, kAUpper, kALower, kB, kC, kCafe, kZed };

    // Opens on the tree's root when the folder is empty. The panel is made but not shown, which
    // lets a test change it first. A second call would build the new panel before the old one is
    // destroyed.
    void MakePanel(uint32 flavors = 0, bool multiple = true, BMessage* message = nullptr,
                   bool hideWhenDone = true, const std::string& folder = "") {
        BMessenger messenger(target);
        const entry_ref start((folder.empty() ? tree.Path() : folder).c_str());
        panel = std::make_unique<BFilePanel>(B_OPEN_PANEL, &messenger, &start, flavors, multiple,
                                             message, nullptr, true, hideWhenDone);
    }
    void ShowPanel() {
        panel->Show();
        // The window handles its messages on its own thread; without the wait the next check could
        // look at it halfway.
        harness.WaitIdle(Window());
    }

    // Asked of the panel each time and not stored, since the window can go away before the panel
    // does and the answer is then null.
    BWindow* Window() const { return panel->Window(); }
    // Finds the view by name and gives null if it is missing or of another type. Callers hold the
    // window lock for the lookup and for as long as they use the view.
    FileListView* List() const {
        return dynamic_cast<FileListView*>(Window()->FindView("file list"));
    }
    BTextControl* Location() const {
        return dynamic_cast<BTextControl*>(Window()->FindView("location"));
    }

    std::vector<std::string> Listed() const {
        WindowLock lock(Window());
        std::vector<std::string> names;
        for (const FolderEntry& entry : List()->Entries())
            names.push_back(entry.name);
        return names;
    }
    // Maps the selected row numbers to names, in the order SelectedRows gives them. The tests
    // expect that to be list order and not the order of the clicks.
    std::vector<std::string> Selected() const {
        WindowLock lock(Window());
        std::vector<std::string> names;
        for (int32 row : List()->SelectedRows())
            names.push_back(List()->Entries()[size_t(row)].name);
        return names;
    }
    std::string Folder() const {
        entry_ref folder;
        // An EXPECT, because ASSERT returns without a value and cannot stand in a function that
        // returns a string.
        EXPECT_EQ(panel->GetPanelDirectory(&folder), B_OK);
        return folder.path;
    }
    std::string LocationText() const {
        WindowLock lock(Window());
        return Location()->Text();
    }
    std::string Status() const {
        WindowLock lock(Window());
        return static_cast<FilePanelWindow*>(Window())->StatusText();
    }

    // Window coordinates of a point on the row's name, or of the list's empty part below
    // the rows for row -1.
    BPoint RowPoint(int32 row) const {
        WindowLock lock(Window());
        FileListView* list = List();
        const BRect frame = row >= 0 ? list->RowFrame(row) : list->Bounds();
        // Half a row height down keeps the click clear of the neighbouring rows. The point for row
        // -1, 2 above the bottom edge, is empty only while the rows end above it.
        const float y = row >= 0 ? frame.top + list->RowHeight() / 2 : frame.bottom - 2;
        return list->ConvertToWindow(BPoint(40, y));
    }
    BPoint ViewCenter(const char* name) const {
        // The lock ends with the function, before the caller sends its click, so the window's
        // thread can take it to handle the input.
        WindowLock lock(Window());
        BView* view = Window()->FindView(name);
        const BRect bounds = view->Bounds();
        return view->ConvertToWindow(
            BPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2));
    }

    void WithModifiers(uint32 modifiers, const std::function<void()>& input) {
        backend::InputTranslator* translator =
            backend::OffscreenBackend::Instance()->InputFor(Window());
        translator->SetModifiers(modifiers);
        input();
        // The translator keeps its modifiers until told otherwise; without this reset the next
        // plain click would still count as a Ctrl or Shift click.
        translator->SetModifiers(0);
    }
    void ClickRow(int32 row, uint32 modifiers = 0) {
        const BPoint where = RowPoint(row);
        WithModifiers(modifiers, [&] { harness.Click(Window(), where); });
    }
    // The two clicks share one point, worked out before the first, and nothing comes between them,
    // so they count as a pair.
    void DoubleClickRow(int32 row) {
        const BPoint where = RowPoint(row);
        harness.Click(Window(), where);
        harness.Click(Window(), where);
    }
    void ClickButton(const char* name) { harness.Click(Window(), ViewCenter(name)); }
    void Press(uint8 key, uint32 modifiers = 0) { harness.KeyDown(Window(), Key(key), modifiers); }
    // Clicks into the location field, types over its text and presses Enter.
    void TypeLocation(const std::string& text) {
        harness.Click(Window(), ViewCenter("location"));
        // Selects the old text so that the typed text replaces it instead of being inserted.
        Press('a', kCtrl);
        harness.KeyDown(Window(), text);
        Press(B_ENTER);
    }

    // Waits for the panel's window first, since it is the sender, and then for the target. In the
    // other order the target could be idle before the message was even sent.
    std::vector<BMessage> Received() {
        harness.WaitIdle(Window());
        harness.WaitIdle(target);
        return target->Received();
    }
    std::string InTree(const std::string& name) const { return tree / name; }

    // Members are destroyed in reverse order: the panel goes first, while the harness still
    // exists, and the folder tree goes last, when nothing shows it any more.
    ScratchFolder tree;
    harness::Harness harness;
    TargetWindow* target = nullptr;
    std::unique_ptr<BFilePanel> panel;
};

}  // namespace

// ---- the listing ----

TEST(FolderListing, OrderIsFoldersFirstThenNamesWithoutCaseThenBytes) {
    struct Case {
        FolderEntry first;
        FolderEntry second;
    };
    // The two helpers differ in the folder flag and in the last one; the link flag is false for
    // both.
    auto folder = [](const char* name) { return FolderEntry{name, true, false, false}; };
    auto file = [](const char* name) { return FolderEntry{name, false, false, true}; };
    // The pairs cover folders before files, case ignored, bytes as the tie-break, a shorter name
    // before its extension, and bytes above ASCII after the letters. For example a comes before
    // a.png because it is a prefix of it.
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
        // Asking the other way round catches a comparison that says true to both, which would
        // break a sort.
        EXPECT_FALSE(ListsBefore(test.second, test.first));
    }
    EXPECT_FALSE(ListsBefore(file("same"), file("same")));
}

TEST(FolderListing, LinksCountAsWhatTheyLeadToAndFlavorsDecideWhatIsChoosable) {
    ScratchFolder folder;
    folder.MakeFolder("dir");
    folder.MakeFile("file");
    folder.MakeLink("to-dir", folder / "dir");
    folder.MakeLink("to-file", folder / "file");
    // Following this link leads nowhere, so it cannot count as a file or a folder.
    folder.MakeLink("dangling", folder / "nothing");
    // A fifo is neither a file, a folder nor a link, which makes it the entry that no flavor
    // brings in.
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);

    struct Case {
        uint32 flavors;
        std::vector<std::string> listed;
        std::vector<bool> choosable;
    };
    // Folders are listed under every flavor, choosable or not, because the user has to be able to
    // enter them. With B_SYMLINK_NODE the three links are choosable while dir and file are not.
    // The dangling link then appears and sorts among the files, after to-dir and before file.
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
    // Read again to check the flags themselves. The order is dir, to-dir, file, to-file, so rows 1
    // and 3 are the links, and each keeps its link flag beside the kind of its target.
    const FolderContents files = ReadFolder(folder.Path(), B_FILE_NODE);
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
    // Lets other users pass through the scratch folder, so that the refusal comes from the locked
    // folder and not from the one above it.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    const LockedFolder locked(folder / "locked");
    // Comes after the lock and is therefore undone before it, which puts the old user id back in
    // time for the lock's chmod.
    ActingAsNobody nobody;
    // Some systems let the process read the folder anyway or refuse the switch of ids; the test
    // then has nothing to show and is skipped.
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
    // Held to the end of the test, because entries refers to data inside the view, which the
    // window's thread could otherwise change.
    WindowLock lock(Window());
    const std::vector<FolderEntry>& entries = List()->Entries();
    // Rows 0 to 2, up to kGamma, are the folders and the rest are files.
    for (size_t row = 0; row < entries.size(); row++)
        EXPECT_EQ(entries[row].isFolder, row <= kGamma) << entries[row].name;
    EXPECT_EQ(Location()->Text(), tree.Path());
    EXPECT_EQ(static_cast<FilePanelWindow*>(Window())->StatusText(), "");
}

// ---- navigation ----

TEST_F(FilePanelTest, DoubleClickEntersAFolderAndBackspaceGoesBackToIt) {
    MakePanel();
    ShowPanel();
    DoubleClickRow(kAlpha);
    EXPECT_EQ(Folder(), InTree("alpha"));
    EXPECT_EQ(LocationText(), InTree("alpha"));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"deep", "inner.png"}));
    // Nothing is selected on the way in; on the way back up the folder just left is selected.
    EXPECT_TRUE(Selected().empty());

    Press(B_BACKSPACE);
    EXPECT_EQ(Folder(), tree.Path());
    EXPECT_EQ(Listed(), kListed);
    EXPECT_EQ(Selected(), std::vector<std::string>{"alpha"}) << "stands on the folder it left";
    // Moving between folders is the panel's own business and sends the target nothing.
    EXPECT_TRUE(Received().empty());
}

TEST_F(FilePanelTest, EnterGoesIntoTheSelectedFolderAndTheParentButtonGoesUp) {
    MakePanel();
    ShowPanel();
    ClickRow(kBeta);
    // Moves from Beta, row 1, to Gamma, row 2, so Enter opens Gamma, which is empty.
    Press(B_DOWN_ARROW);
    Press(B_ENTER);
    EXPECT_EQ(Folder(), InTree("Gamma"));
    EXPECT_TRUE(Listed().empty());

    ClickButton("parent");
    EXPECT_EQ(Folder(), tree.Path());
    EXPECT_EQ(Selected(), std::vector<std::string>{"Gamma"});
    // The keyboard goes on from the folder it came back to.
    Press(B_DOWN_ARROW);
    EXPECT_EQ(Selected(), std::vector<std::string>{"A.png"});
}

TEST_F(FilePanelTest, TheParentOfTheRootIsTheRoot) {
    MakePanel(0, true, nullptr, true, "/");
    // Backspace in the root has no folder above to go to and must leave the panel where it is.
    ShowPanel();
    Press(B_BACKSPACE);
    EXPECT_EQ(Folder(), "/");
}

TEST_F(FilePanelTest, AnUnreadableFolderShowsNothingAndSaysSoAndThePanelStaysUsable) {
    tree.MakeFolder("alpha/locked");
    tree.MakeFile("alpha/locked/secret.png");
    ASSERT_EQ(chmod(tree.Path().c_str(), 0755), 0);
    // The tree and alpha must both be passable for another user id, otherwise alpha/locked would
    // be out of reach for the wrong reason.
    ASSERT_EQ(chmod(InTree("alpha").c_str(), 0755), 0);
    const LockedFolder locked(InTree("alpha/locked"));
    MakePanel(0, true, nullptr, true, InTree("alpha"));
    ShowPanel();
    {
        ActingAsNobody nobody;
        if (!nobody.CannotRead(locked.Path()))
            GTEST_SKIP() << "cannot make a folder this process cannot read";
        // Row 1 of alpha is locked: the order is deep, locked, inner.png. The panel moves there
        // although it cannot read it, so the user can see which folder failed.
        DoubleClickRow(1);
        EXPECT_EQ(Folder(), locked.Path());
        EXPECT_TRUE(Listed().empty());
        EXPECT_EQ(Status(), "Cannot read this folder: Permission denied");
    }
    // The old user id is back here, and going up must clear the error and select the folder that
    // failed.
    Press(B_BACKSPACE);
    EXPECT_EQ(Folder(), InTree("alpha"));
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(Selected(), std::vector<std::string>{"locked"});
}

// ---- selection ----

TEST_F(FilePanelTest, ClicksSelectOneCtrlTogglesShiftExtendsFromTheAnchor) {
    MakePanel();
    ShowPanel();
    struct Step {
        const char* what;
        int32 row;
        uint32 modifiers;
        std::vector<std::string> selected;
    };
    // Each step builds on the one before. Removing a.png (row 4) with Ctrl still makes it the
    // anchor, so shift on b.txt selects rows 4 to 5 and shift on Gamma rows 2 to 4. A shift click
    // replaces the selection, which is why Beta and Zed drop out.
    const Step steps[] = {
        {"click", kB, 0, {"b.txt"}},
        {"click another", kALower, 0, {"a.png"}},
        {"ctrl adds", kZed, kCtrl, {"a.png", "Zed"}},
        {"ctrl adds a folder", kBeta, kCtrl, {"Beta", "a.png", "Zed"}},
        {"ctrl removes", kALower, kCtrl, {"Beta", "Zed"}},
        {"shift from the anchor", kB, B_SHIFT_KEY, {"a.png", "b.txt"}},
        {"shift the other way", kGamma, B_SHIFT_KEY, {"Gamma", "A.png", "a.png"}},
        {"click selects one again", kC, 0, {"c.JPG"}},
        {"below the rows clears", -1, 0, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ClickRow(step.row, step.modifiers);
        EXPECT_EQ(Selected(), step.selected);
    }
}

TEST_F(FilePanelTest, ArrowsMoveTheSelectionAndShiftArrowsExtendIt) {
    MakePanel();
    ShowPanel();
    struct Step {
        const char* what;
        uint8 key;
        uint32 modifiers;
        std::vector<std::string> selected;
    };
    // The caret moves and, with shift, the anchor stays. From Beta (row 1), shift down twice
    // reaches row 3 and shift up returns to row 2. Up without shift goes from that caret to row 1,
    // so shift with End covers rows 1 to 8. At either end of the list a further arrow stays put.
    const Step steps[] = {
        {"down from nothing takes the first", B_DOWN_ARROW, 0, {"alpha"}},
        {"down", B_DOWN_ARROW, 0, {"Beta"}},
        {"shift down", B_DOWN_ARROW, B_SHIFT_KEY, {"Beta", "Gamma"}},
        {"shift down again", B_DOWN_ARROW, B_SHIFT_KEY, {"Beta", "Gamma", "A.png"}},
        {"shift up shrinks", B_UP_ARROW, B_SHIFT_KEY, {"Beta", "Gamma"}},
        {"up without shift", B_UP_ARROW, 0, {"Beta"}},
        {"shift end",
         B_END,
         B_SHIFT_KEY,
         {"Beta", "Gamma", "A.png", "a.png", "b.txt", "c.JPG", kNonUtf8Name, "Zed"}},
        {"down at the end stays", B_DOWN_ARROW, 0, {"Zed"}},
        {"home", B_HOME, 0, {"alpha"}},
        {"up at the start stays", B_UP_ARROW, 0, {"alpha"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Press(step.key, step.modifiers);
        EXPECT_EQ(Selected(), step.selected);
    }
    Press('a', kCtrl);
    EXPECT_EQ(Selected(), kListed);
}

TEST_F(FilePanelTest, WithoutMultipleSelectionModifiedClicksAndKeysSelectOneRow) {
    // The second argument turns multiple selection off; Ctrl and Shift then act like plain input.
    MakePanel(0, false);
    ShowPanel();
    ClickRow(kALower);
    ClickRow(kZed, kCtrl);
    EXPECT_EQ(Selected(), std::vector<std::string>{"Zed"});
    ClickRow(kB, B_SHIFT_KEY);
    EXPECT_EQ(Selected(), std::vector<std::string>{"b.txt"});
    Press(B_DOWN_ARROW, B_SHIFT_KEY);
    EXPECT_EQ(Selected(), std::vector<std::string>{"c.JPG"});
    // Select all has no single row to settle on, so the selection stays at c.JPG.
    Press('a', kCtrl);
    EXPECT_EQ(Selected(), std::vector<std::string>{"c.JPG"});
}

// ---- choosing ----

TEST_F(FilePanelTest, OpenSendsTheSelectedFilesInListOrderWithoutFoldersAndHides) {
    MakePanel();
    ShowPanel();
    // The clicks run Zed, Beta, A.png and the name that is not UTF-8, yet the message must hold
    // rows 3, 7 and 8 in that order. Beta is selected too but is left out, as the default flavors
    // choose files.
    ClickRow(kZed);
    ClickRow(kBeta, kCtrl);
    ClickRow(kAUpper, kCtrl);
    ClickRow(kCafe, kCtrl);
    ClickButton("open");

    const std::vector<BMessage> received = Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].what, B_REFS_RECEIVED);
    EXPECT_EQ(RefPaths(received[0]),
              (std::vector<std::string>{InTree("A.png"), InTree(kNonUtf8Name), InTree("Zed")}));
    EXPECT_FALSE(panel->IsShowing());
}

TEST_F(FilePanelTest, EnterAndDoubleClickOpenFiles) {
    MakePanel();
    ShowPanel();
    ClickRow(kB);
    ClickRow(kC, B_SHIFT_KEY);
    Press(B_ENTER);
    // Opening hid the panel, so it has to be shown again before the double click.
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
        // Identifies the set of rows now shown; a queued request carries this number to say which
        // rows its index refers to.
        generation = List()->RowsGeneration();
    }
    // Replaces the rows at once and raises the generation by one, so a request with the earlier
    // number is out of date.
    ASSERT_EQ(panel->SetPanelDirectory(InTree("alpha").c_str()), B_OK);
    // The first request carries the old number and must be dropped; its index 1 meant Beta then.
    // The second carries the current number, and index 1 now means inner.png, after deep.
    for (int32 rows : {generation, generation + 1}) {
        // The same kind of message the list sends for a double click, posted by hand so that its
        // row number can be made old.
        BMessage invoked(FILE_LIST_INVOKED);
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
    // Nothing is selected yet, so the button and Enter have nothing to act on.
    ClickButton("open");
    Press(B_ENTER);
    ClickRow(kAlpha);
    ClickRow(kBeta, kCtrl);
    // A single selected folder would be entered, but with two there is no one folder to go to.
    ClickButton("open");
    EXPECT_TRUE(Received().empty());
    EXPECT_TRUE(panel->IsShowing());
    EXPECT_EQ(Folder(), tree.Path()) << "two folders are not entered";
}

TEST_F(FilePanelTest, CancelEscapeAndTheCloseBoxHideAndSendNothing) {
    MakePanel();
    // The actions run later, inside the loop, so each looks up the window and its views at that
    // moment.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"cancel button", [&] { ClickButton("cancel"); }},
        {"escape in the list", [&] { Press(B_ESCAPE); }},
        {"escape in the location field",
         [&] {
             // Moves the focus into the location field, so that Escape is pressed there and not in
             // the list.
             Press(B_TAB);
             Press(B_ESCAPE);
         }},
        {"close box",
         [&] { backend::OffscreenBackend::Instance()->InputFor(Window())->CloseRequested(); }},
    };
    for (const auto& [what, cancel] : ways) {
        SCOPED_TRACE(what);
        ShowPanel();
        // With a file selected, a cancel that wrongly sent the selection would show up in the
        // target.
        ClickRow(kALower);
        cancel();
        harness.WaitIdle(Window());
        EXPECT_FALSE(panel->IsShowing());
        EXPECT_NE(panel->Window(), nullptr) << "the window is kept for the next use";
    }
    // Checked after the loop, so one message from any of the four ways fails the test.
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
        // The target learns on its own thread that it is no longer active, so it needs a wait of
        // its own.
        harness.WaitIdle(target);
        ASSERT_TRUE(Window()->IsActive());
        ASSERT_FALSE(target->IsActive()) << "the panel took the focus";
        close();
        // The panel's window is waited for first because closing it is what makes the target
        // active again.
        harness.WaitIdle(Window());
        harness.WaitIdle(target);
        EXPECT_FALSE(panel->IsShowing());
        EXPECT_FALSE(Window()->IsActive());
        EXPECT_TRUE(target->IsActive());
    }
    const std::vector<BMessage> received = Received();
    // Of the four ways, opening b.txt alone sends something, so one message is expected and not
    // four.
    ASSERT_EQ(received.size(), 1u) << "the request to activate is not the target's message";
    EXPECT_EQ(received[0].what, B_REFS_RECEIVED);
}

TEST_F(FilePanelTest, ACustomMessageKeepsItsFieldsAndAPanelThatStaysShowsOn) {
    BMessage message('mOPN');
    message.AddInt32("frame", 7);
    // The last argument keeps the panel showing after a choice, so both files can be opened
    // without showing it again.
    MakePanel(0, true, &message, false);
    // Changes the caller's message after the panel was made; the field must not appear in what the
    // target gets.
    message.AddInt32("added later", 1);
    ShowPanel();
    DoubleClickRow(kB);
    EXPECT_TRUE(panel->IsShowing());
    // A null message puts the plain B_REFS_RECEIVED back for the next choice.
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
    // A file can be selected under B_DIRECTORY_NODE but not chosen, so b.txt is missing from the
    // message. Enter sends Beta instead of entering it.
    ClickRow(kB, kCtrl);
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
    // Received() waits for the first target and the panel, not for this window, so it is waited
    // for here.
    harness.WaitIdle(other);
    EXPECT_TRUE(Received().empty());
    ASSERT_EQ(other->Received().size(), 1u);
    EXPECT_EQ(RefPaths(other->Received()[0]), std::vector<std::string>{InTree("Zed")});
}

// ---- remembering ----

TEST_F(FilePanelTest, ThePanelRemembersItsFolderAndReadsItAgainOnShow) {
    MakePanel();
    ShowPanel();
    DoubleClickRow(kAlpha);
    // Row 1 of alpha is inner.png, after the folder deep; opening it hides the panel.
    DoubleClickRow(1);
    EXPECT_FALSE(panel->IsShowing());
    // Made while the panel is hidden, so it can appear only if showing reads the folder again.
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
    // Removes the panel's folder and the one above it, so the panel has to climb two levels to
    // reach the tree.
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
    std::filesystem::remove(InTree("b.txt"));
    // With b.txt gone, aa.png takes over row 5, right after a.png. A selection kept by row number
    // instead of by name would now include it.
    tree.MakeFile("aa.png");
    panel->Refresh();
    EXPECT_EQ(Selected(), std::vector<std::string>{"Zed"});
    EXPECT_EQ(Listed()[5], "aa.png");
}

// ---- the location field and the directory calls ----

TEST_F(FilePanelTest, TypedPathsGoToFoldersOpenFilesAndReportWhatIsNotThere) {
    MakePanel();
    ShowPanel();
    struct Case {
        std::string typed;
        std::string folder;
        std::string status;
    };
    // Relative paths start from where the case before ended: alpha/deep, then alpha, still alpha
    // after the failure, then alpha/deep again. The last path has a doubled slash and a \"..\",
    // and the panel must report it as plain Gamma.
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

    // Starts from Gamma, where the last case ended. The path leads to a file, so it is opened and
    // the panel hides.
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
        // Values that no selection has, so that an untouched result fails the checks.
        int32 start = -1, end = -1;
        Location()->GetSelection(&start, &end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, int32(tree.Path().size())) << "ready to be typed over";
    }
    Press(B_TAB);
    // Selects the first row only if the second Tab brought the focus back to the list.
    Press(B_DOWN_ARROW);
    EXPECT_EQ(Selected(), std::vector<std::string>{"alpha"});
    EXPECT_EQ(LocationText(), tree.Path());
}

TEST_F(FilePanelTest, ShowingAgainForgetsWhatWasTypedAndTheError) {
    MakePanel();
    ShowPanel();
    TypeLocation("nowhere");
    EXPECT_EQ(Status(), "Not found: nowhere");
    // Hides the panel while the wrong path and its error are still in place.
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
    // Starts with the name of a real file, so a panel that cut the text at the semicolon would
    // open a.png and send a message.
    TypeLocation("a.png; touch " + marker);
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
    // HOME passes through entry_ref as well, so both sides are compared in that type's form of the
    // path.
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
    // The refused calls share one panel, and each must leave it in the tree.
    for (const Case& test : cases) {
        EXPECT_EQ(panel->SetPanelDirectory(test.path), test.status);
        EXPECT_EQ(Folder(), tree.Path());
    }
    // The cast names the overload; a bare nullptr would also fit the one taking a path.
    EXPECT_EQ(panel->SetPanelDirectory(static_cast<const entry_ref*>(nullptr)), B_BAD_VALUE);
    const entry_ref beta(InTree("Beta/../Beta/").c_str());
    EXPECT_EQ(panel->SetPanelDirectory(&beta), B_OK);
    EXPECT_EQ(Folder(), InTree("Beta"));
}

TEST_F(FilePanelTest, WithoutAFolderThePanelStartsInTheWorkingFolderElseAtHome) {
    // Remembers the working folder before chdir and returns to it when the test ends, also after a
    // failed assertion. The tests share one process, and the folder entered below is removed.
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
    // The process still stands in the removed folder, so asking for the working folder fails and
    // the panel must fall back to HOME, or to the root if HOME names no folder.
    BFilePanel atHome;
    EXPECT_EQ(atHome.GetPanelDirectory(&folder), B_OK);
    const char* home = std::getenv("HOME");
    EXPECT_EQ(folder.path, home != nullptr && std::filesystem::is_directory(home) ? home : "/");
}

TEST_F(FilePanelTest, SavePanelsAndReferenceFiltersAreRefused) {
    BFilePanel save(B_SAVE_PANEL);
    int filter = 0;
    // The address is all that counts here: the panel must refuse any filter pointer that is not
    // null.
    BFilePanel filtered(B_OPEN_PANEL, nullptr, nullptr, 0, true, nullptr, &filter);
    for (BFilePanel* refused : {&save, &filtered}) {
        EXPECT_EQ(refused->InitCheck(), B_UNSUPPORTED);
        EXPECT_EQ(refused->Window(), nullptr);
        refused->Show();
        EXPECT_FALSE(refused->IsShowing());
        entry_ref folder;
        EXPECT_EQ(refused->GetPanelDirectory(&folder), B_NO_INIT);
    }
    // Refused panels must not leave a window behind in the application's count.
    EXPECT_EQ(be_app->CountWindows(), 1) << "only the target window";
}

// ---- a big folder ----

TEST_F(FilePanelTest, TheKeyboardScrollsABigFolderToKeepTheSelectionInView) {
    const std::string big = tree.MakeFolder("big");
    for (int32 i = 0; i < 500; i++) {
        char name[32];
        // Three digits with leading zeros make name order equal number order, so row 40 is
        // file040.png.
        std::snprintf(name, sizeof(name), "big/file%03d.png", int(i));
        tree.MakeFile(name);
    }
    MakePanel(0, true, nullptr, true, big);
    ShowPanel();
    // Checks that the caret is on the given row, that the whole row lies within the visible part,
    // and that the scroll bar agrees with the view's position.
    auto expectCaretVisible = [&](int32 row) {
        WindowLock lock(Window());
        FileListView* list = List();
        EXPECT_EQ(list->Caret(), row);
        EXPECT_TRUE(list->Bounds().Contains(list->RowFrame(row)))
            << "bounds " << list->Bounds().top << " to " << list->Bounds().bottom;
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
        // Two pages up from row 499 must land above row 479, so each page averages more than ten
        // rows.
        EXPECT_LT(caret, 499 - 2 * 10);
    }
    // The caret was just read from the list, so this call tests that the row is in view after
    // paging.
    expectCaretVisible(caret);
    Press(B_HOME);
    expectCaretVisible(0);
    // Shift keeps the anchor at row 0 while the caret goes down 40 rows, which selects rows 0 to
    // 40, 41 files in all.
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
    // Puts an error on the status line, so that there is text to look for after the resize.
    TypeLocation("nowhere");
    BRect listBefore;
    {
        WindowLock lock(Window());
        listBefore = List()->Frame();
        // Width and height change by different amounts, so a mix-up of the two would show in the
        // list's size.
        Window()->ResizeBy(120, 100);
    }
    // Comes after the lock is released, so the window's thread can lay the views out again before
    // they are measured.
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
    // Counts dark pixels, those with a lowest byte under 0x80, in the strip beside the buttons:
    // from x 10 to 8 short of Cancel, over Cancel's height.
    int32 ink = 0;
    for (int32 y = int32(cancel.top); y <= int32(cancel.bottom); y++) {
        for (int32 x = 10; x < int32(cancel.left) - 8; x++)
            ink += (Window()->PixelAt(x, y) & 0xff) < 0x80 ? 1 : 0;
    }
    EXPECT_GT(ink, 20) << "the error text is drawn left of the moved buttons";
    harness::SaveWindow(Window());
}

// ---- lifetime ----

TEST_F(FilePanelTest, DeletingAShownPanelClosesItsWindow) {
    MakePanel();
    ShowPanel();
    ClickRow(kB);
    // A messenger can still be asked about the window after the window is gone, which a plain
    // pointer could not.
    BMessenger window(Window());
    EXPECT_EQ(be_app->CountWindows(), 2);
    panel.reset();
    EXPECT_FALSE(window.IsValid());
    EXPECT_EQ(be_app->CountWindows(), 1);
}

TEST_F(FilePanelTest, APanelWhoseWindowWasQuitByTheApplicationDoesNothing) {
    MakePanel();
    ShowPanel();
    // Closes the window without going through the panel, which must notice that it has none left.
    harness.Close(Window());
    EXPECT_EQ(panel->Window(), nullptr);
    panel->Show();
    panel->Refresh();
    EXPECT_FALSE(panel->IsShowing());
    entry_ref folder;
    EXPECT_EQ(panel->GetPanelDirectory(&folder), B_NO_INIT);
    // Destroys the panel inside the test, where its destructor has no window to close.
    panel.reset();
}

// ---- the look ----

TEST_F(FilePanelTest, TheSelectionIsHighlightedUnderItsRowOnly) {
    MakePanel();
    ShowPanel();
    ClickRow(kB);
    ClickRow(kZed, kCtrl);
    // Worked out from the same system colours and tint as a highlighted row, so the test holds no
    // fixed colour values.
    const rgb_color highlight =
        tint_color(ui_color(B_DOCUMENT_BACKGROUND_COLOR), B_HIGHLIGHT_BACKGROUND_TINT);
    const rgb_color white = ui_color(B_DOCUMENT_BACKGROUND_COLOR);
    for (int32 row = 0; row < int32(kListed.size()); row++) {
        SCOPED_TRACE(kListed[size_t(row)]);
        BPoint right;
        {
            WindowLock lock(Window());
            const BRect frame = List()->RowFrame(row);
            // A point 3 in from the right edge and 2 below the top of the row, away from the start
            // of the name, so that it shows the background.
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
    // The default button has a darker ring at the left edge of its frame. At the same place Cancel
    // shows the plain panel grey.
    const rgb_color ring = tint_color(panelGrey, B_DARKEN_4_TINT);
    EXPECT_TRUE(harness::PixelIs(Window(), BPoint(open.left, open.top + 5), ring));
    EXPECT_TRUE(harness::PixelIs(Window(), BPoint(cancel.left, cancel.top + 5), panelGrey));

    // The longer label must widen the button to the left: its right edge stays, and Cancel moves
    // over to make room.
    panel->SetButtonLabel(B_DEFAULT_BUTTON, "Open these images");
    harness.WaitIdle(Window());
    WindowLock lock(Window());
    BView* button = Window()->FindView("open");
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
        // Writes every variant of the name as a real file, so that each gets a row of its own in
        // the same list.
        for (const std::string& missing : harness::WithOneCharacterMissing(name))
            tree.MakeFile("names/" + missing);
    }
    MakePanel(0, true, nullptr, true, tree.Path() + "/names");
    ShowPanel();
    harness::SaveWindow(Window());
    // Returns the pixels of the named row without its first 24 columns and last 2, so that rows
    // are compared by their names. A name that is not listed records a failure and gives an empty
    // result.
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
        ADD_FAILURE() << name << " is not listed";
        return std::vector<uint32>();
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Taken once per name and compared with each variant. If a character of the real name were
        // drawn as missing, swapping it for a missing one would change nothing and the two rows
        // would match.
        const std::vector<uint32> shown = namePixels(name);
        for (const std::string& missing : harness::WithOneCharacterMissing(name))
            EXPECT_NE(namePixels(missing), shown) << missing;
    }
}
