// The pictavo program itself, started as a user starts it: its options, its message when
// there is no display, and the picture it writes in screenshot mode.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AppFixtures.h"
#include "File.h"
#include "GifWriter.h"

using namespace app_test;

extern char** environ;

namespace {

struct Outcome {
    int status = -1;  // the exit status, or -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The test's own environment without the display variables, with `extra` added. The View
// settings are read from a folder that does not exist, so that a person's own choices never
// change what the program draws here.
std::vector<std::string> Environment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; entry++) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "PICTAVO_SCREENSHOT" &&
            name != "KIT_BACKEND" && name != "SDL_VIDEODRIVER" && name != "XDG_CONFIG_HOME" &&
            extra.count(name) == 0)
            environment.push_back(variable);
    }
    for (const auto& [name, value] : extra)
        environment.push_back(name + "=" + value);
    if (extra.count("XDG_CONFIG_HOME") == 0)
        environment.push_back("XDG_CONFIG_HOME=/nonexistent/pictavo-test-config");
    return environment;
}

// Runs the program with `arguments`; stops it after a minute.
Outcome RunProgram(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                   const std::map<std::string, std::string>& extra = {}) {
    std::vector<std::string> argv = {PICTAVO_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argvPointers;
    for (std::string& argument : argv)
        argvPointers.push_back(argument.data());
    argvPointers.push_back(nullptr);
    std::vector<std::string> environment = Environment(extra);
    std::vector<char*> environmentPointers;
    for (std::string& variable : environment)
        environmentPointers.push_back(variable.data());
    environmentPointers.push_back(nullptr);

    const std::string outPath = folder / "stdout", errPath = folder / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argvPointers[0], &actions, nullptr, argvPointers.data(),
                                    environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    if (spawned != 0) {
        ADD_FAILURE() << "could not start " << PICTAVO_PROGRAM;
        return outcome;
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the program did not end within a minute";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status))
        outcome.status = WEXITSTATUS(status);
    outcome.out = ReadAll(outPath);
    outcome.err = ReadAll(errPath);
    return outcome;
}

// The screenshot as a bitmap, through the kit's own decoder.
std::unique_ptr<BBitmap> ReadPng(const std::string& path) {
    BFile file(path.c_str(), B_READ_ONLY);
    fixtures::Decoded decoded = fixtures::DecodeStream(&file);
    return std::move(decoded.bitmap);
}

uint32 PixelOf(const BBitmap& bitmap, int32 x, int32 y) {
    const Rgba pixel = fixtures::PixelAt(bitmap, x, y);
    return Packed(pixel);
}

constexpr uint32 kClientGrey = 0x808080;

// The first row of the client area below the menu bar, found down the window's right side.
int32 ClientTop(const BBitmap& shot) {
    for (int32 y = 0; y < 100; y++) {
        if (PixelOf(shot, 650, y) == kClientGrey)
            return y;
    }
    return -1;
}

TEST(PictavoProgram, HelpAndVersionAsTheOnlyArgumentPrintAndExitZero) {
    ScratchFolder folder;
    const Outcome help = RunProgram(folder, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: pictavo [FILE]...\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("PICTAVO_SCREENSHOT=FILE"), std::string::npos);
    EXPECT_EQ(help.err, "");
    const Outcome version = RunProgram(folder, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("pictavo ") + PICTAVO_VERSION + "\n");
    EXPECT_EQ(version.err, "");
}

TEST(PictavoProgram, WithoutADisplaySaysSoInOneLineAndFails) {
    ScratchFolder folder;
    const Outcome outcome = RunProgram(folder, {folder.MakeFile("some.png")});
    EXPECT_NE(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    ASSERT_FALSE(outcome.err.empty());
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << "one line: " << outcome.err;
    EXPECT_NE(outcome.err.find("no display"), std::string::npos);
    EXPECT_NE(outcome.err.find("PICTAVO_SCREENSHOT="), std::string::npos);
}

struct OrderCase {
    const char* name;
    bool redFirst;
};

class ScreenshotOrder : public ::testing::TestWithParam<OrderCase> {};

// A red 200 x 150 and a blue 100 x 80 picture on one corner: the one named last is in
// front. Paths that name nothing and "--help" among others are just paths.
TEST_P(ScreenshotOrder, TheWindowIsWrittenWithItsMenuBarAndTheLastFileInFront) {
    ImageFolder folder;
    const std::string red = folder.Png("red.png", Solid(200, 150, kRed));
    const std::string blue = folder.Png("blue.png", Solid(100, 80, kBlue));
    const std::string shot = folder / "shot.png";
    std::vector<std::string> arguments = {red, folder / "missing.png", "--help", blue};
    if (!GetParam().redFirst)
        std::swap(arguments.front(), arguments.back());
    const Outcome outcome = RunProgram(folder, arguments, {{"PICTAVO_SCREENSHOT", shot}});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");

    std::unique_ptr<BBitmap> picture = ReadPng(shot);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Bounds(), BRect(0, 0, 700, 700));
    const int32 top = ClientTop(*picture);
    ASSERT_GT(top, 10) << "a menu bar above the client area";
    EXPECT_NE(PixelOf(*picture, 5, top / 2), kClientGrey);
    // The images start 5 pixels inside frames whose corner is at (30, 50).
    const int32 imageLeft = 35, imageTop = top + 55;
    const uint32 inBoth = PixelOf(*picture, imageLeft + 50, imageTop + 40);
    const uint32 inRedOnly = PixelOf(*picture, imageLeft + 150, imageTop + 120);
    EXPECT_EQ(inBoth, GetParam().redFirst ? Packed(kBlue) : Packed(kRed));
    EXPECT_EQ(inRedOnly, Packed(kRed));
    EXPECT_EQ(PixelOf(*picture, 600, 600), kClientGrey);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenshotOrder,
                         ::testing::Values(OrderCase{"RedThenBlue", true},
                                           OrderCase{"BlueThenRed", false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(PictavoProgram, WithoutArgumentsTheScreenshotShowsTheEmptyWindow) {
    ScratchFolder folder;
    const std::string shot = folder / "empty.png";
    const Outcome outcome = RunProgram(folder, {}, {{"PICTAVO_SCREENSHOT", shot}});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::unique_ptr<BBitmap> picture = ReadPng(shot);
    ASSERT_NE(picture, nullptr);
    const int32 top = ClientTop(*picture);
    ASSERT_GT(top, 10);
    for (BPoint at : {BPoint(0, top), BPoint(350, 350), BPoint(700, 700), BPoint(40, top + 60)})
        EXPECT_EQ(PixelOf(*picture, int32(at.x), int32(at.y)), kClientGrey) << at.x << ", " << at.y;
}

TEST(PictavoProgram, AScreenshotThatCannotBeWrittenIsReportedAsAFailure) {
    ScratchFolder folder;
    const Outcome outcome =
        RunProgram(folder, {}, {{"PICTAVO_SCREENSHOT", folder / "no-such-folder/shot.png"}});
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.err.find("no-such-folder/shot.png"), std::string::npos) << outcome.err;
}

// GdkPixbuf, with GLib's object system and GIO beneath it, is opened only for a picture that
// the kit's own JPEG and PNG translators cannot read; the dynamic linker's log of the files it
// loads tells.
TEST(PictavoProgram, GdkPixbufIsLoadedOnlyForAPictureInOneOfItsFormats) {
    ImageFolder folder;
    const std::string png = folder.Png("small.png", Solid(8, 8, kGreen));
    const std::string jpeg = folder.Jpeg("small.jpg", Solid(8, 8, kBlue));
    const std::string gif = folder.Write("small.gif", EncodeGif(Solid(8, 8, kRed)));
    struct Case {
        const char* name;
        std::vector<std::string> files;
        bool loadsGdkPixbuf;
    };
    const Case cases[] = {
        {"JPEG and PNG", {png, jpeg}, false},
        {"a GIF among them", {png, gif, jpeg}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = RunProgram(
            folder, c.files, {{"PICTAVO_SCREENSHOT", folder / "shot.png"}, {"LD_DEBUG", "files"}});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        ASSERT_NE(outcome.err.find("libpng"), std::string::npos) << "the loader's log is there";
        EXPECT_EQ(outcome.err.find("libgdk_pixbuf") != std::string::npos, c.loadsGdkPixbuf);
    }
}

// Valid pictures among missing paths, folders and text files: nothing hangs or crashes, and
// a sanitizer build fails the run on any leak.
TEST(PictavoProgram, AThousandPathsOnOneCommandLineOpenAndTheProgramEndsCleanly) {
    ImageFolder folder;
    const std::vector<std::string> kinds = {folder.Png("small.png", Solid(8, 8, kGreen)),
                                            folder / "missing.png", folder.MakeFolder("folder"),
                                            folder.MakeFile("text.jpg", "words"),
                                            folder.Jpeg("small.jpg", Solid(8, 8, kBlue))};
    std::vector<std::string> arguments;
    for (size_t i = 0; i < 1000; i++)
        arguments.push_back(kinds[i % kinds.size()]);
    const std::string shot = folder / "many.png";
    const Outcome outcome = RunProgram(folder, arguments, {{"PICTAVO_SCREENSHOT", shot}});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::unique_ptr<BBitmap> picture = ReadPng(shot);
    ASSERT_NE(picture, nullptr);
    // The last path names the JPEG: its frame is in front.
    const int32 top = ClientTop(*picture);
    const uint32 front = PixelOf(*picture, 35 + 4, top + 55 + 4);
    EXPECT_TRUE(fixtures::ColourNear(Unpacked(front), kBlue, 8)) << std::hex << front;
}

// The budget is read once: a value the program cannot take is said once on standard error and
// the default used; the smallest budget still shows every picture, the last in front.
TEST(PictavoProgram, AMemoryBudgetItCannotTakeIsSaidOnceAndTheSmallestStillShowsThePictures) {
    ImageFolder folder;
    const std::string red = folder.Png("red.png", Solid(200, 150, kRed));
    const std::string blue = folder.Png("blue.png", Solid(900, 600, kBlue));
    const struct {
        const char* value;
        bool complains;
    } cases[] = {{"0", true}, {"-5", true}, {"lots", true}, {"1", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string shot = folder / "shot.png";
        const Outcome outcome =
            RunProgram(folder, {red, blue, red, blue},
                       {{"PICTAVO_SCREENSHOT", shot}, {"KIT_IMAGE_MEMORY_MB", c.value}});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const size_t lines = size_t(std::count(outcome.err.begin(), outcome.err.end(), '\n'));
        EXPECT_EQ(lines, c.complains ? 1u : 0u) << outcome.err;
        if (c.complains) {
            EXPECT_EQ(outcome.err.rfind("KIT_IMAGE_MEMORY_MB is not a whole number", 0), 0u);
        }
        std::unique_ptr<BBitmap> picture = ReadPng(shot);
        ASSERT_NE(picture, nullptr);
        const int32 top = ClientTop(*picture);
        EXPECT_EQ(PixelOf(*picture, 35 + 300, top + 55 + 300), Packed(kBlue));
    }
}

}  // namespace
