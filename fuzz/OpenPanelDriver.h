// An Open panel on the offscreen backend, driven as a user drives it: one panel for a whole
// fuzzing run, shown over a scratch tree (which also stands in for the home folder), its
// keys injected at the backend, and a window of the program that counts what it opens.
// Every call waits until the windows are idle; one that stops answering ends the run.
#pragma once

#include <memory>
#include <string>

#include "Application.h"
#include "FilePanel.h"
#include "Message.h"
#include "ScratchTree.h"
#include "TypedKeys.h"

class BTextControl;
class OpenedFiles;

class OpenPanelDriver {
public:
    // Sets HOME to the tree's home folder.
    OpenPanelDriver();
    ~OpenPanelDriver();
    OpenPanelDriver(const OpenPanelDriver&) = delete;
    OpenPanelDriver& operator=(const OpenPanelDriver&) = delete;

    const ScratchTree& Tree() const { return tree; }

    // Back in the tree's root with the focus in the location field, which shows that folder.
    void Reset();
    void Press(const TypedKey& key);

    std::string Folder() const;
    std::string LocationText() const;
    std::string Status() const;
    // How many times files went out, and the last message that carried them.
    size_t OpenedCount() const;
    BMessage LastOpened() const;

private:
    BWindow* Window() const { return panel->Window(); }
    BTextControl* Location() const;

    ScratchTree tree;
    std::unique_ptr<BApplication> application;
    OpenedFiles* opened = nullptr;
    std::unique_ptr<BFilePanel> panel;
};
