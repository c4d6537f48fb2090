/*
 * Checks how entry references and entries turn path strings into absolute names, and which status
 * they report for missing folders, links, odd bytes and locked folders. Each test builds real
 * files in its own ScratchFolder and compares the answers with paths made from it. Tests of
 * relative paths also move the whole process into that folder through WorkingFolder, so they
 * cannot share a process with threads that rely on the current folder.
 */
#include "Entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Path.h"
#include "ScratchFolder.h"

namespace {

// Runs a test body from inside `folder`, so that relative paths resolve against it.
class WorkingFolder {
public:
    // The initialiser saves the old folder before the body changes it. If the change throws, no
    // object exists and nothing has to be undone.
    explicit WorkingFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    // Declare a WorkingFolder after the ScratchFolder it enters: destruction runs in reverse, so
    // the process has left the folder before the ScratchFolder's destructor runs.
    ~WorkingFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

// A failed GetRef becomes a text that no absolute path can equal, so a comparison fails with a
// readable message instead of showing an empty path.
std::string RefPath(const BEntry& entry) {
    entry_ref ref;
    return entry.GetRef(&ref) == B_OK ? ref.path : std::string("<no ref>");
}

TEST(EntryRef, PathsBecomeAbsoluteAndLexicallyNormal) {
    ScratchFolder scratch;
    WorkingFolder inside(scratch.Path());
    // Asked from the system after the move, because the current folder is reported with links
    // resolved and may be spelled differently from scratch.Path().
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        const char* given;
        std::string expected;
    } cases[] = {
        {"photo.jpg", here + "/photo.jpg"},
        {"./a/../photo.jpg", here + "/photo.jpg"},
        {"a//b/", here + "/a/b"},
        {"/usr/./share/../lib", "/usr/lib"},
        {"/", "/"},
        {"/..", "/"},
    };
    // Normalising works on the text alone: the test makes no folder "a", yet "./a/../photo.jpg"
    // still loses both steps. "/.." stays at the root.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(entry_ref(c.given).path, c.expected);
    }
    // Empty and null input both leave the path empty; neither one turns into the current folder.
    EXPECT_EQ(entry_ref("").path, "");
    EXPECT_EQ(entry_ref(nullptr).path, "");
    EXPECT_EQ(entry_ref("/a/b.png").Name(), "b.png");
    EXPECT_EQ(entry_ref("/a/b.png").ParentPath(), "/a");
    EXPECT_EQ(entry_ref("/b.png").ParentPath(), "/");
    EXPECT_EQ(entry_ref("/").Name(), "");
}

// InitCheck and Exists answer different questions. A missing leaf in an existing folder is B_OK
// but does not exist, which is what lets an entry name a file still to be created.
TEST(BEntry, InitCheckNeedsAWellFormedPathInAnExistingFolder) {
    ScratchFolder scratch;
    const std::string file = scratch.MakeFile("photo.png");
    scratch.MakeFolder("album");
    struct Case {
        const char* name;
        std::string path;
        status_t expected;
        bool exists;
    } cases[] = {
        {"existing file", file, B_OK, true},
        {"existing folder", scratch / "album", B_OK, true},
        {"missing file in an existing folder", scratch / "later.png", B_OK, false},
        {"missing folder", scratch / "gone/photo.png", B_ENTRY_NOT_FOUND, false},
        {"parent is a file", file + "/inside", B_NOT_A_DIRECTORY, false},
        {"empty path", "", B_ENTRY_NOT_FOUND, false},
        {"root", "/", B_OK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BEntry entry(c.path.c_str());
        EXPECT_EQ(entry.InitCheck(), c.expected);
        EXPECT_EQ(entry.Exists(), c.exists);
    }
    // The casts choose the constructor, since a bare nullptr would fit both the string and the
    // entry_ref pointer.
    EXPECT_EQ(BEntry(static_cast<const char*>(nullptr)).InitCheck(), B_BAD_VALUE);
    EXPECT_EQ(BEntry(static_cast<const entry_ref*>(nullptr)).InitCheck(), B_BAD_VALUE);
    EXPECT_EQ(BEntry().InitCheck(), B_NO_INIT);
}

TEST(BEntry, RelativePathsGiveRefsOfAbsolutePaths) {
    ScratchFolder scratch;
    scratch.MakeFolder("album");
    scratch.MakeFile("album/photo.png");
    WorkingFolder inside(scratch.Path() + "/album");
    const std::string here = std::filesystem::current_path().string();

    BEntry entry("./photo.png");
    ASSERT_EQ(entry.InitCheck(), B_OK);
    EXPECT_EQ(RefPath(entry), here + "/photo.png");
    EXPECT_TRUE(entry.IsFile());

    // The current folder is album, so this path climbs out and comes back to the same file.
    BEntry up("../album/photo.png");
    EXPECT_EQ(RefPath(up), here + "/photo.png");
}

TEST(BEntry, FinalLinkIsNamedUnlessTraversed) {
    ScratchFolder scratch;
    const std::string target = scratch.MakeFile("real.png");
    const std::string link = scratch.MakeLink("shortcut.png", target);
    const std::string dangling = scratch.MakeLink("broken.png", scratch / "nowhere.png");

    BEntry named(link.c_str());
    ASSERT_EQ(named.InitCheck(), B_OK);
    EXPECT_EQ(RefPath(named), link);
    EXPECT_TRUE(named.IsSymLink());
    EXPECT_FALSE(named.IsFile());

    // The second argument asks for the final link to be followed, so the ref names the target
    // instead of the link.
    BEntry followed(link.c_str(), true);
    ASSERT_EQ(followed.InitCheck(), B_OK);
    // The expected path is canonical because resolving may also replace links in the folders above
    // the target.
    EXPECT_EQ(RefPath(followed), std::filesystem::canonical(target).string());
    EXPECT_TRUE(followed.IsFile());
    EXPECT_FALSE(followed.IsSymLink());

    // Without traversal the target is never needed, so a link to nothing is still a good entry.
    // With traversal the same path fails as not found.
    BEntry brokenNamed(dangling.c_str());
    EXPECT_EQ(brokenNamed.InitCheck(), B_OK);
    EXPECT_TRUE(brokenNamed.Exists());  // the link itself is there
    EXPECT_EQ(BEntry(dangling.c_str(), true).InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST(BEntry, KindsOfEntries) {
    ScratchFolder scratch;
    struct Case {
        const char* name;
        std::string path;
        bool file, folder, link;
    } cases[] = {
        {"file", scratch.MakeFile("a.png"), true, false, false},
        {"folder", scratch.MakeFolder("b"), false, true, false},
        {"link to a folder", scratch.MakeLink("c", scratch / "b"), false, false, true},
        {"nothing", scratch / "d", false, false, false},
    };
    // A link to a folder counts only as a link, because the kind is that of the name itself and
    // not of what it points to. A missing name is none of the three.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BEntry entry(c.path.c_str());
        EXPECT_EQ(entry.IsFile(), c.file);
        EXPECT_EQ(entry.IsDirectory(), c.folder);
        EXPECT_EQ(entry.IsSymLink(), c.link);
    }
}

TEST(BEntry, NamesThatAreNotUtf8AreKeptByteForByte) {
    ScratchFolder scratch;
    // The characters after the escapes, "-" and ".", are not hex digits and so end them; a letter
    // from a to f there would be taken into the escape.
    const std::string name = "caf\xe9-\xff\xfe.png";  // Latin-1 bytes, invalid as UTF-8
    const std::string path = scratch.MakeFile(name);

    BEntry entry(path.c_str());
    ASSERT_EQ(entry.InitCheck(), B_OK);
    EXPECT_TRUE(entry.IsFile());
    char leaf[B_FILE_NAME_LENGTH];
    ASSERT_EQ(entry.GetName(leaf), B_OK);
    EXPECT_EQ(std::string(leaf), name);

    BPath fromEntry;
    ASSERT_EQ(entry.GetPath(&fromEntry), B_OK);
    EXPECT_EQ(std::string(fromEntry.Leaf()), name);
    EXPECT_EQ(std::string(fromEntry.Path()), path);
}

TEST(BEntry, ReferencesRoundTripAndParentsClimb) {
    ScratchFolder scratch;
    const std::string path = scratch.MakeFile("photo.png");
    entry_ref ref(path.c_str());

    BEntry fromRef(&ref);
    EXPECT_EQ(RefPath(fromRef), path);
    EXPECT_EQ(fromRef, BEntry(path.c_str()));

    BEntry parent;
    ASSERT_EQ(fromRef.GetParent(&parent), B_OK);
    EXPECT_EQ(RefPath(parent), scratch.Path());
    BEntry root("/");
    // The root has nothing above it, so climbing ends with an error and not with the root again.
    EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);

    BEntry unset;
    entry_ref out;
    EXPECT_EQ(unset.GetRef(&out), B_NO_INIT);
    EXPECT_EQ(fromRef.GetRef(nullptr), B_BAD_VALUE);
}

TEST(BEntry, UnsearchableParentIsRefused) {
    // The permission check does not bind root, so the refusal below could not be seen.
    if (geteuid() == 0)
        GTEST_SKIP() << "root searches every folder";
    ScratchFolder scratch;
    const std::string folder = scratch.MakeFolder("locked");
    scratch.MakeFile("locked/photo.png");
    // Mode 0 takes away search permission on the folder, without which the names inside it cannot
    // be looked up even by its owner.
    chmod(folder.c_str(), 0);
    EXPECT_EQ(BEntry((folder + "/photo.png").c_str()).InitCheck(), B_PERMISSION_DENIED);
    // Gives access back so that the folder can be emptied again. The check above is an EXPECT, not
    // an ASSERT, so this line runs even when it fails.
    chmod(folder.c_str(), 0755);
}

}  // namespace
