// The pictures' memory budget in the main window: with room for two whole pictures, the
// least recently shown lose theirs and keep their previews; shown again they are drawn from
// the preview at once and decoded again on a worker; a file that changed or went away
// meanwhile leaves the frame showing what it kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "GatedTranslator.h"
#include "ViewerFixture.h"

using namespace app_test;

namespace {

constexpr int32 kWidth = 600, kHeight = 420;
constexpr uint64 kWholeBytes = uint64(kWidth) * kHeight * 4;
// Two whole pictures and some change.
constexpr uint64 kBudget = 2 * kWholeBytes + kWholeBytes / 2;

// Flat quadrants but for the bottom right one, a checkerboard of single pixels that only the
// whole picture shows: any smaller copy of it is grey.
RgbaImage Marked(Rgba topLeft, int32 width = kWidth, int32 height = kHeight) {
    RgbaImage image = fixtures::Quadrants(width, height);
    image.FillRect(0, 0, width / 2, height / 2, topLeft);
    for (int32 y = height / 2; y < height; y++) {
        for (int32 x = width / 2; x < width; x++)
            image.Set(x, y, (x + y) % 2 == 0 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255});
    }
    return image;
}

const Rgba kMarks[] = {{200, 20, 20, 255},
                       {20, 200, 20, 255},
                       {20, 20, 200, 255},
                       {200, 200, 20, 255},
                       {20, 200, 200, 255}};

class PictavoBudget : public ViewerTest {
protected:
    // a.png to e.png, opened in that order: e.png ends in front.
    void OpenFive(const BTranslatorRoster* givenRoster = nullptr) {
        Start(kBudget, givenRoster);
        for (int i = 0; i < 5; i++)
            paths.push_back(folder.Png(std::string(1, char('a' + i)) + ".png", Marked(kMarks[i])));
        Open(paths);
        // Front to back: e, d, c, b, a.
        const std::vector<CMDIView*> frontToBack = Frames();
        ASSERT_EQ(frontToBack.size(), 5u);
        frames.assign(frontToBack.rbegin(), frontToBack.rend());
    }

    std::vector<bool> KeepWhole() {
        WindowLock lock(window);
        std::vector<bool> keep;
        for (CMDIView* frame : frames)
            keep.push_back(PictureOf(frame).KeepsWhole());
        return keep;
    }
    // The picture's pixel at (x, y), as the window shows it.
    uint32 ShownAt(CMDIView* frame, int32 x, int32 y) {
        WindowLock lock(window);
        const BPoint where = ContentOf(frame)->ConvertToWindow(BPoint(x, y));
        return window->PixelAt(int32(where.x), int32(where.y));
    }
    bool ShowsChecks(CMDIView* frame) {
        const uint32 a = ShownAt(frame, kWidth * 3 / 4, kHeight * 3 / 4);
        const uint32 b = ShownAt(frame, kWidth * 3 / 4 + 1, kHeight * 3 / 4);
        return (a == 0 && b == 0xffffff) || (a == 0xffffff && b == 0);
    }
    uint32 TopLeftOf(CMDIView* frame) { return ShownAt(frame, kWidth / 4, kHeight / 4); }

    std::vector<std::string> paths;
    // In the order opened: a first.
    std::vector<CMDIView*> frames;
    // For a test that gives the window translators of its own.
    BTranslatorRoster roster;
};

TEST_F(PictavoBudget, OnlyTheMostRecentlyShownKeepTheirWholePicturesWithinTheBudget) {
    OpenFive();
    EXPECT_EQ(KeepWhole(), (std::vector<bool>{false, false, false, true, true}));
    WindowLock lock(window);
    EXPECT_LE(Cache().UsedBytes(), kBudget);
    EXPECT_EQ(Cache().WholeBytes(), 2 * kWholeBytes);
    for (CMDIView* frame : frames)
        EXPECT_TRUE(PictureOf(frame).CanReadFileAgain()) << frame->Title();
}

TEST_F(PictavoBudget, AFrameShownAgainShowsItsPreviewAtOnceThenItsWholePictureDecodedAgain) {
    auto gate = std::make_unique<GatedPng>(kWidth);
    GatedPng* gated = gate.get();
    roster.AddTranslator(std::move(gate));
    gated->Open();
    OpenFive(&roster);
    ASSERT_TRUE(ShowsChecks(frames[4]));
    gated->Close();

    Activate(frames[0]);
    gated->WaitUntilOneWaits();
    harness.WaitIdle(window);
    EXPECT_EQ(TopLeftOf(frames[0]), Packed(kMarks[0]));
    EXPECT_FALSE(ShowsChecks(frames[0])) << "the preview, enlarged";
    {
        WindowLock lock(window);
        EXPECT_EQ(Cache().PendingJobs(), 1);
    }

    gated->Open();
    WaitUntilSettled(harness, window);
    EXPECT_TRUE(ShowsChecks(frames[0]));
    EXPECT_EQ(Shown(frames[0]), PixelsOf(*DecodeImageFile(entry_ref(paths[0].c_str()), roster)));
    // d was shown before e: it made the room.
    EXPECT_EQ(KeepWhole(), (std::vector<bool>{true, false, false, false, true}));
}

struct FileChange {
    const char* name;
    void (*change)(const ImageFolder& folder, const std::string& path);
};

void PrintTo(const FileChange& change, std::ostream* out) {
    *out << change.name;
}

class FileChanged : public PictavoBudget, public ::testing::WithParamInterface<FileChange> {};

// What a gone or changed file would give is never shown: the frame keeps its title and
// shows its preview, says nothing, and does not try the file again when shown once more.
TEST_P(FileChanged, TheFrameShowsWhatItKeptAndSaysNothing) {
    OpenFive();
    ASSERT_EQ(KeepWhole()[0], false);
    GetParam().change(folder, paths[0]);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Activate(frames[0]);
    WaitUntilSettled(harness, window);
    Activate(frames[1]);
    WaitUntilSettled(harness, window);
    Activate(frames[0]);
    harness.WaitIdle(window);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    EXPECT_EQ(Titles().front(), "a.png");
    EXPECT_EQ(TopLeftOf(frames[0]), Packed(kMarks[0]));
    EXPECT_FALSE(ShowsChecks(frames[0]));
    WindowLock lock(window);
    EXPECT_EQ(Cache().PendingJobs(), 0);
    EXPECT_FALSE(PictureOf(frames[0]).KeepsWhole());
    EXPECT_FALSE(PictureOf(frames[0]).CanReadFileAgain());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileChanged,
    ::testing::Values(FileChange{"Deleted",
                                 [](const ImageFolder&, const std::string& path) {
                                     ASSERT_EQ(unlink(path.c_str()), 0);
                                 }},
                      FileChange{"ReplacedByAnotherPictureOfTheSameSize",
                                 [](const ImageFolder& folder, const std::string&) {
                                     folder.Png("a.png", Marked(kMarks[4]));
                                 }},
                      FileChange{"ReplacedByAPictureOfAnotherSize",
                                 [](const ImageFolder& folder, const std::string&) {
                                     folder.Png("a.png", Marked(kMarks[4], kWidth / 2, kHeight));
                                 }},
                      FileChange{"Truncated",
                                 [](const ImageFolder&, const std::string& path) {
                                     struct stat status {};
                                     ASSERT_EQ(stat(path.c_str(), &status), 0);
                                     ASSERT_EQ(truncate(path.c_str(), status.st_size / 2), 0);
                                 }}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
