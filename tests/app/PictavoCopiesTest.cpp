// Pictures shown scaled in the main window: drawn from a copy made once for the size shown,
// pixel for pixel what a fresh smooth scaling of the whole picture gives; while the frame's
// corner is dragged, from what is at hand, the copy following at the release.
#include <gtest/gtest.h>

#include <cmath>

#include "ViewerFixture.h"

using namespace app_test;

namespace {

constexpr int32 kWidth = 1200, kHeight = 900;
// 512 x 384: copies up to that size come from the preview at once.
constexpr uint64 kPreviewBytes = 512 * 384 * 4;

uint64 BytesOf(int32 width, int32 height) {
    return uint64(width) * uint64(height) * 4;
}

class PictavoCopies : public ViewerTest {
protected:
    void SetUp() override {
        path = folder.Png("noise.png", Noise(kWidth, kHeight, 7));
        Start();
        Open({path});
        frame = Frames().at(0);
    }

    // The copy the picture draws at that size, null when there is none.
    const BBitmap* FinalAt(int32 width, int32 height) {
        WindowLock lock(window);
        return PictureOf(frame).Final(width, height);
    }
    int32 Copies() {
        WindowLock lock(window);
        return PictureOf(frame).CountCopies();
    }
    uint64 CopyBytes() {
        WindowLock lock(window);
        return Cache().CopyBytes();
    }
    int32 PendingJobs() {
        WindowLock lock(window);
        return Cache().PendingJobs();
    }

    std::string path;
    CMDIView* frame = nullptr;
};

// A copy no larger than the preview is made from the preview, itself a smooth scaling of the
// whole picture.
TEST_F(PictavoCopies, AFrameShownSmallerShowsAFreshSmoothScaleOfTheWholePicture) {
    const struct {
        int32 width, height;
        bool fromPreview;
    } sizes[] = {{600, 450, false}, {640, 200, false}, {300, 560, false}, {100, 75, true}};
    std::unique_ptr<BBitmap> preview =
        ScaleBitmap(*DecodeImageFile(entry_ref(path.c_str()), *BTranslatorRoster::Default()), 512,
                    384, bitmap_scaling::smooth);
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        ShowAt(frame, size.width, size.height);
        WaitUntilSettled(harness, window);
        const std::vector<uint32> expected =
            size.fromPreview
                ? PixelsOf(*ScaleBitmap(*preview, size.width, size.height, bitmap_scaling::smooth))
                : FreshScale(path, size.width, size.height);
        ASSERT_EQ(Shown(frame), expected) << harness::SaveWindow(window);
    }
}

// Each size gets its copy once; coming back to a size finds it again. Copies no larger than
// the preview come from it and do not count in the cache; the others count with all their
// pixels; a picture keeps three.
TEST_F(PictavoCopies, EachSizeShownMakesOneCopyAndTheCacheCountsTheLargeOnes) {
    ShowAt(frame, 600, 450);
    WaitUntilSettled(harness, window);
    const BBitmap* first = FinalAt(600, 450);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Copies(), 1);
    EXPECT_EQ(CopyBytes(), BytesOf(600, 450));

    ShowAt(frame, 550, 400);
    WaitUntilSettled(harness, window);
    EXPECT_EQ(Copies(), 2);
    EXPECT_EQ(CopyBytes(), BytesOf(600, 450) + BytesOf(550, 400));

    ShowAt(frame, 600, 450);
    harness.WaitIdle(window);
    EXPECT_EQ(PendingJobs(), 0) << "nothing to make: the copy of that size is kept";
    EXPECT_EQ(FinalAt(600, 450), first);
    EXPECT_EQ(Shown(frame), FreshScale(path, 600, 450));

    // From the preview, and not counted.
    ShowAt(frame, 200, 150);
    WaitUntilSettled(harness, window);
    EXPECT_NE(FinalAt(200, 150), nullptr);
    EXPECT_LT(BytesOf(200, 150), kPreviewBytes);
    EXPECT_EQ(CopyBytes(), BytesOf(600, 450) + BytesOf(550, 400));

    // A fourth size: the copy shown longest ago, 550 x 400, goes.
    ShowAt(frame, 640, 420);
    WaitUntilSettled(harness, window);
    EXPECT_EQ(Copies(), 3);
    EXPECT_EQ(FinalAt(550, 400), nullptr);
    EXPECT_EQ(FinalAt(600, 450), first);
    EXPECT_EQ(CopyBytes(), BytesOf(600, 450) + BytesOf(640, 420));
}

TEST_F(PictavoCopies, ShownAtItsOwnSizeOrLargerThePictureIsDrawnWithoutACopy) {
    for (const auto& size : {std::pair{kWidth, kHeight}, std::pair{kWidth + 40, kHeight + 10}}) {
        ShowAt(frame, size.first, size.second);
        WaitUntilSettled(harness, window);
        EXPECT_EQ(Copies(), 0);
        EXPECT_EQ(CopyBytes(), 0u);
    }
}

// A person drags the frame's corner from 630 x 470 to 560 x 400: every step is drawn from
// what the picture has, no copy is made until the release, and then one of the final size,
// made from the whole picture, replaces what was drawn meanwhile from the 630 x 470 copy.
TEST_F(PictavoCopies, ResizingByTheCornerDrawsWhatIsAtHandUntilTheRelease) {
    ShowAt(frame, 630, 470);
    WaitUntilSettled(harness, window);
    BPoint corner;
    {
        WindowLock lock(window);
        const BRect bounds = frame->Bounds();
        corner = frame->ConvertToWindow(BPoint(bounds.right - 2, bounds.bottom - 2));
        corner = BPoint(std::floor(corner.x), std::floor(corner.y));
    }
    harness.MouseMove(window, corner);
    harness.MouseDown(window, corner);
    for (int step = 1; step <= 7; step++) {
        SCOPED_TRACE(step);
        harness.MouseMove(window, corner - BPoint(10 * step, 10 * step));
        EXPECT_EQ(PendingJobs(), 0);
        EXPECT_EQ(Copies(), 1);
    }
    {
        WindowLock lock(window);
        ASSERT_EQ(ContentOf(frame)->Bounds(), BRect(0, 0, 559, 399));
    }
    const std::vector<uint32> fresh = FreshScale(path, 560, 400);
    EXPECT_NE(Shown(frame), fresh);
    harness.MouseUp(window, corner - BPoint(70, 70));
    WaitUntilSettled(harness, window);
    EXPECT_EQ(Copies(), 2);
    EXPECT_EQ(Shown(frame), fresh);
}

}  // namespace
