/*
 * Checks how BPath joins, normalises, extends and climbs paths, and what remains after a refused
 * input. Most cases work on the text alone and name folders that need not exist. The last two
 * tests use a ScratchFolder, because links and missing folders only matter on a real file system.
 */
#include "Path.h"

#include <gtest/gtest.h>

#include "Entry.h"
#include "ScratchFolder.h"

namespace {

// Path() is null for an unset object, and a std::string must not be built from null, so a marker
// text takes its place.
std::string PathOf(const BPath& path) {
    return path.Path() != nullptr ? path.Path() : "<null>";
}

TEST(BPath, PathAndLeafOfStringsAndFolders) {
    struct Case {
        const char* path;
        const char* leaf;
        const char* expectedPath;
        const char* expectedLeaf;
    } cases[] = {
        {"/home/ann/photo.png", nullptr, "/home/ann/photo.png", "photo.png"},
        {"/home/ann", "photo.png", "/home/ann/photo.png", "photo.png"},
        {"/home/ann/", "trip/day1.jpg", "/home/ann/trip/day1.jpg", "day1.jpg"},
        {"/home/ann/../bob/./x", nullptr, "/home/bob/x", "x"},
        {"/", nullptr, "/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedPath);
        BPath path(c.path, c.leaf);
        ASSERT_EQ(path.InitCheck(), B_OK);
        EXPECT_STREQ(path.Path(), c.expectedPath);
        EXPECT_STREQ(path.Leaf(), c.expectedLeaf);
    }
}

TEST(BPath, RefusedInputsLeaveNoPath) {
    EXPECT_EQ(BPath().InitCheck(), B_NO_INIT);
    EXPECT_EQ(BPath(static_cast<const char*>(nullptr)).InitCheck(), B_BAD_VALUE);
    EXPECT_EQ(BPath("").InitCheck(), B_BAD_VALUE);
    // The leaf must be relative: an absolute one is refused instead of replacing the folder.
    EXPECT_EQ(BPath("/home", "/etc/passwd").InitCheck(), B_BAD_VALUE);
    // The third argument asks for normalising, which has to look at the folder and so fails when
    // it is missing. Without it, the invented paths above are accepted.
    EXPECT_EQ(BPath("/no/such/folder", "x", true).InitCheck(), B_ENTRY_NOT_FOUND);
    BPath unset;
    EXPECT_EQ(unset.Path(), nullptr);
    EXPECT_EQ(unset.Leaf(), nullptr);
    EXPECT_EQ(unset.Append("x"), B_NO_INIT);
}

TEST(BPath, AppendAndParent) {
    BPath path("/home/ann");
    ASSERT_EQ(path.Append("trip/photo.png"), B_OK);
    EXPECT_EQ(PathOf(path), "/home/ann/trip/photo.png");
    EXPECT_EQ(path.Append("/etc"), B_BAD_VALUE);
    EXPECT_EQ(PathOf(path), "/home/ann/trip/photo.png");  // unchanged by the failure

    BPath parent;
    ASSERT_EQ(path.GetParent(&parent), B_OK);
    EXPECT_EQ(PathOf(parent), "/home/ann/trip");
    BPath root("/");
    // Climbing from the root is an error, so a loop that walks upwards has a definite end.
    EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
}

TEST(BPath, FromEntriesAndRefsNamesTheLinkItself) {
    ScratchFolder scratch;
    const std::string target = scratch.MakeFile("real.png");
    const std::string link = scratch.MakeLink("shown.png", target);

    BEntry entry(link.c_str());
    BPath fromEntry(&entry);
    EXPECT_EQ(PathOf(fromEntry), link);
    EXPECT_STREQ(fromEntry.Leaf(), "shown.png");

    entry_ref ref(link.c_str());
    EXPECT_EQ(BPath(&ref), fromEntry);

    // The folder "missing" was never made, so the entry is already invalid, and the path takes
    // over its error.
    BEntry broken((scratch / "missing/x").c_str());
    EXPECT_EQ(BPath(&broken).InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST(BPath, NormalizingResolvesLinksInTheFolder) {
    ScratchFolder scratch;
    scratch.MakeFolder("real");
    scratch.MakeLink("alias", scratch / "real");
    // Only the folder part is resolved through its link; photo.png is never created and still ends
    // up as the leaf.
    BPath path((scratch / "alias").c_str(), "photo.png", true);
    ASSERT_EQ(path.InitCheck(), B_OK);
    EXPECT_EQ(PathOf(path), std::filesystem::canonical(scratch / "real").string() + "/photo.png");
}

}  // namespace
