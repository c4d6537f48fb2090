// The View menu's settings file: what is written is read back, every file that is not what
// the viewer wrote gives the defaults without an error, and saving replaces the file whole.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ScratchFolder.h"
#include "ViewSettings.h"

namespace {

// Reads in binary mode, so a carriage return or NUL in the file reaches the failure message
// unchanged. A file that cannot be opened gives an empty string, not an error.
std::string ContentOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ViewSettings, WhatIsSavedIsReadBackIntoFoldersMadeOnTheWay) {
    ScratchFolder folder;
    // The first save has two levels of folders to make. The three after it find the folders and
    // the old file in place, so they also cover replacing a file.
    const std::string path = folder / "config/pictavo/view.conf";
    // One of the four pairs equals the defaults, and a load that found nothing would pass for it;
    // the other three show that the file is really read. The pairs with unequal flags would show
    // the two keys being swapped.
    for (const ViewSettings settings : {ViewSettings{true, false}, ViewSettings{false, true},
                                        ViewSettings{true, true}, ViewSettings{false, false}}) {
        ASSERT_TRUE(SaveViewSettings(path, settings)) << std::strerror(errno);
        EXPECT_EQ(LoadViewSettings(path), settings) << ContentOf(path);
    }
    struct stat status;
    ASSERT_EQ(stat((folder / "config/pictavo").c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(ContentOf(path).find(".XXXXXX"), std::string::npos);
}

// The contents with NULs are given their length, because a string made from the literal alone
// would end at the first NUL: "keep-proportions=true" is 21 characters, so 22 takes in the NUL
// after it. Two cases start with a good line and still expect the defaults for the file as a
// whole.
TEST(ViewSettings, AFileThatIsNotWhatTheViewerWroteMeansTheDefaults) {
    ScratchFolder folder;
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"a NUL inside a known line", std::string("keep-proportions=true\0", 22)},
        {"a line without a value", "keep-proportions=true\nfit-new-pictures\n"},
        {"a value that is not a flag", "keep-proportions=yes\n"},
        {"an empty value", "keep-proportions=\n"},
        {"huge", std::string(10 * 1024 * 1024, 'k')},
        {"huge after good lines", "keep-proportions=true\n" + std::string(10 * 1024 * 1024, '#')},
    };
    for (const auto& each : cases) {
        // Each case writes the same name again, so a load sees only the content of its own case.
        const std::string path = folder.MakeFile("view.conf", each.content);
        EXPECT_EQ(LoadViewSettings(path), ViewSettings()) << each.name;
    }
    EXPECT_EQ(LoadViewSettings(folder / "missing.conf"), ViewSettings()) << "missing";
    // Opening a folder for reading can succeed on Linux, with only the read failing, so a check of
    // the open alone would not cover this case.
    EXPECT_EQ(LoadViewSettings(folder.MakeFolder("a-folder")), ViewSettings()) << "a folder";
    EXPECT_EQ(LoadViewSettings(""), ViewSettings()) << "no path";
}

TEST(ViewSettings, UnknownKeysCommentsAndSpacesArePassedOver) {
    ScratchFolder folder;
    const std::string path = folder.MakeFile(
        "view.conf",
        "# written by a later version\n\n  fit-new-pictures = true \r\nzoom-step=1.5\n"
        "keep-proportions=false\n");
    // The first flag is keep-proportions and the second fit-new-pictures, whose line has spaces
    // around key and value and a carriage return at its end. The parentheses keep the macro from
    // splitting its arguments at the comma inside the braces.
    EXPECT_EQ(LoadViewSettings(path), (ViewSettings{false, true}));
}

TEST(ViewSettings, AFailedSaveLeavesTheOldFileAndNoTemporaryOne) {
    ScratchFolder folder;
    const std::string blocker = folder.MakeFile("not-a-folder", "x");
    EXPECT_FALSE(SaveViewSettings(blocker + "/view.conf", ViewSettings{true, true}));
    // Callers take the reason for a failure from errno, so it has to survive whatever
    // SaveViewSettings does between the failing call and its return.
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(SaveViewSettings("", ViewSettings{true, true}));

    // The target is a folder: renaming a file over it fails after the temporary was written.
    const std::string occupied = folder.MakeFolder("view.conf");
    EXPECT_FALSE(SaveViewSettings(occupied, ViewSettings{true, true}));
    int entries = 0;
    // The iterator leaves out "." and "..", so the count is "not-a-folder" and "view.conf"; a
    // temporary left beside the target would make it three.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        (void)entry;
        entries++;
    }
    EXPECT_EQ(entries, 2) << "only the blocker and the folder";
}

TEST(ViewSettings, ThePathFollowsTheConfigurationFolderOrTheHome) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied because the setenv calls below may invalidate what getenv returned.
    // After that the saved pointers serve only to tell an unset variable from an empty one.
    const std::string config = savedConfig ? savedConfig : "", home = savedHome ? savedHome : "";
    const struct {
        const char* configHome;  // null: unset
        const char* home;
        const char* path;
    } cases[] = {
        {"/cfg", "/home/me", "/cfg/pictavo/view.conf"},
        {nullptr, "/home/me", "/home/me/.config/pictavo/view.conf"},
        {"relative/cfg", "/home/me", "/home/me/.config/pictavo/view.conf"},
        {"", "/home/me", "/home/me/.config/pictavo/view.conf"},
        {nullptr, "", ""},
    };
    // The environment belongs to the whole process, so the checks in this loop must not end the
    // test early: the lines after it put the variables back for the tests that follow.
    for (const auto& each : cases) {
        if (each.configHome != nullptr)
            setenv("XDG_CONFIG_HOME", each.configHome, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", each.home, 1);
        EXPECT_EQ(ViewSettingsPath(), each.path) << (each.configHome ? each.configHome : "unset");
    }
    if (savedConfig != nullptr)
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", home.c_str(), 1);
}

}  // namespace
