// A folder tree for the Open panel's fuzz target, made once per process in a fresh
// temporary folder and removed at exit: folders, files, a name that is not UTF-8, hidden
// entries, links to a folder, to nowhere and to themselves, and a fifo, which the panel
// must never open. Its "home" folder stands in for the user's home.
#pragma once

#include <string>

class ScratchTree {
public:
    ScratchTree();
    ~ScratchTree();
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    const std::string& Path() const { return root; }
    std::string Home() const { return root + "/home"; }

private:
    void MakeFolder(const std::string& name) const;
    void MakeFile(const std::string& name) const;
    void MakeLink(const std::string& name, const std::string& target) const;

    std::string root;
};
