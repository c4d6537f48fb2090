/*
 * Builds a small folder tree with awkward entries under a fresh temporary root and removes it
 * again at the end. Each step ends the run if it fails, so a finished tree is complete.
 */
#include "ScratchTree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzChecks.h"

ScratchTree::ScratchTree() {
    // A writable array, because mkdtemp puts the chosen name in place of the X's.
    char templ[] = "/tmp/location-fuzz-XXXXXX";
    Require(mkdtemp(templ) != nullptr, "no temporary folder for the scratch tree");
    root = templ;
    // Parents stand before their children, since mkdir makes only the last folder of a path.
    for (const char* folder :
         {"alpha", "alpha/deep", "Beta", ".hidden-folder", "home", "home/pictures", "with space"})
        MakeFolder(folder);
    for (const char* file : {"a.png", "A.PNG", "b.txt", "alpha/inner.png", "caf\xe9.png",
                             "with space/x.jpg", "~tilde", ".hidden", "home/pictures/p.gif"})
        MakeFile(file);
    // A link's target is not checked when it is made, so one can point to nothing and one to
    // itself.
    MakeLink("to-alpha", "alpha");
    MakeLink("dangling", "nowhere");
    MakeLink("loop", "loop");
    Require(mkfifo((root + "/pipe").c_str(), 0600) == 0, "no fifo in the scratch tree");
}

ScratchTree::~ScratchTree() {
    // With an error code remove_all reports a failed removal there instead of throwing from the
    // destructor.
    std::error_code error;
    std::filesystem::remove_all(root, error);
}

void ScratchTree::MakeFolder(const std::string& name) const {
    Require(mkdir((root + "/" + name).c_str(), 0700) == 0, "no folder in the scratch tree");
}

void ScratchTree::MakeFile(const std::string& name) const {
    std::ofstream file(root + "/" + name);
    file << "not a picture\n";
    Require(bool(file), "no file in the scratch tree");
}

void ScratchTree::MakeLink(const std::string& name, const std::string& target) const {
    Require(symlink(target.c_str(), (root + "/" + name).c_str()) == 0,
            "no link in the scratch tree");
}
