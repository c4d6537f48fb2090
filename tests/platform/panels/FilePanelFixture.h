// What the Open panel's tests share: a scratch folder tree, a main window that records what
// reaches it, and a panel opened on the tree.
#pragma once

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

constexpr uint32 kCtrl = B_CONTROL_KEY | B_COMMAND_KEY;
const std::string kNonUtf8Name = "caf\xe9.png";

inline std::string Key(uint8 key) {
    return std::string(1, char(key));
}

// The main window of a program: it records every message that reaches it.
class TargetWindow : public harness::RecordingWindow {
public:
    TargetWindow() : harness::RecordingWindow(BRect(40, 40, 339, 239)) {}
};

// Root reads every folder; to see one it cannot read, the process acts as "nobody" for a
// while (the effective user id is the whole process's, window threads included).
class ActingAsNobody {
public:
    ActingAsNobody() {
        if (geteuid() == 0)
            switched_ = seteuid(65534) == 0;
    }
    ~ActingAsNobody() {
        if (switched_) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }
    bool CannotRead(const std::string& folder) const {
        return faccessat(AT_FDCWD, folder.c_str(), R_OK, AT_EACCESS) != 0;
    }

private:
    bool switched_ = false;
};

// A folder no one but root may read, opened again at the end so that it can be removed.
class LockedFolder {
public:
    explicit LockedFolder(std::string path) : path_(std::move(path)) {
        EXPECT_EQ(chmod(path_.c_str(), 0), 0);
    }
    ~LockedFolder() { chmod(path_.c_str(), 0700); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A folder tree with folders and files in mixed case, hidden entries and a name that is not
// UTF-8; a target window; and helpers that drive the panel as a user would.
class FilePanelTest : public ::testing::Test {
protected:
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
    enum Row { kAlpha, kBeta, kGamma, kAUpper, kALower, kB, kC, kCafe, kZed };

    void MakePanel(uint32 flavors = 0, bool multiple = true, BMessage* message = nullptr,
                   bool hideWhenDone = true, const std::string& folder = "") {
        BMessenger messenger(target);
        const entry_ref start((folder.empty() ? tree.Path() : folder).c_str());
        panel = std::make_unique<BFilePanel>(B_OPEN_PANEL, &messenger, &start, flavors, multiple,
                                             message, nullptr, true, hideWhenDone);
    }
    void ShowPanel() {
        panel->Show();
        harness.WaitIdle(Window());
    }

    BWindow* Window() const { return panel->Window(); }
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
    std::vector<std::string> Selected() const {
        WindowLock lock(Window());
        std::vector<std::string> names;
        for (int32 row : List()->SelectedRows())
            names.push_back(List()->Entries()[size_t(row)].name);
        return names;
    }
    std::string Folder() const {
        entry_ref folder;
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
        const float y = row >= 0 ? frame.top + list->RowHeight() / 2 : frame.bottom - 2;
        return list->ConvertToWindow(BPoint(40, y));
    }
    BPoint ViewCenter(const char* name) const {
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
        translator->SetModifiers(0);
    }
    void ClickRow(int32 row, uint32 modifiers = 0) {
        const BPoint where = RowPoint(row);
        WithModifiers(modifiers, [&] { harness.Click(Window(), where); });
    }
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
        Press('a', kCtrl);
        harness.KeyDown(Window(), text);
        Press(B_ENTER);
    }

    std::vector<BMessage> Received() {
        harness.WaitIdle(Window());
        harness.WaitIdle(target);
        return target->Received();
    }
    std::string InTree(const std::string& name) const { return tree / name; }

    ScratchFolder tree;
    harness::Harness harness;
    TargetWindow* target = nullptr;
    std::unique_ptr<BFilePanel> panel;
};

}  // namespace
