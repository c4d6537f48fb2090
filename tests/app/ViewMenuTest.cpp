// The View menu on the viewer's main window, by its keys and the wheel, with the pixels read
// back: actual size, fit, zoom within the size limits, turning both ways, pictures drawn
// with their proportions kept in a tiled arrangement, full screen, which items are enabled,
// and the two choices kept in the settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../client/ClientInvariants.h"
#include "AppDefs.h"
#include "BitmapRotation.h"
#include "MDIMessages.h"
#include "Menu.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "TitleView.h"
#include "ViewInputFilter.h"
#include "ViewerFixture.h"

using harness::WindowLock;
using namespace app_test;

namespace {

// Both modifier bits go together in each Ctrl shortcut and Ctrl+wheel event these tests send; a
// plain key or wheel passes other modifiers or none.
constexpr uint32 kCtrl = B_CONTROL_KEY | B_COMMAND_KEY;
// In the 0x00rrggbb form that PixelAt and Packed are compared in. None of the pictures checked
// against it is grey, so a pixel of this value can only be letterbox.
constexpr uint32 kLetterbox = 0x808080;

// Four quarters of distinct colours, 120 x 80: which way a picture turned shows at once.
RgbaImage Quarters() {
    RgbaImage image(120, 80, kRed);
    image.FillRect(60, 0, 60, 40, kGreen);
    image.FillRect(0, 40, 60, 40, kBlue);
    image.FillRect(60, 40, 60, 40, kWhite);
    return image;
}

// The helpers below take the window's lock for one short read and give it back, so tests can
// alternate them with key presses. Keys and messages are handled on the window's thread, which
// cannot run while a test holds that lock, so no test may wait for the window inside a WindowLock
// scope.
class ViewMenu : public ViewerTest {
protected:
    // The new frame is found as the active one, so this relies on opening a picture to activate
    // its frame.
    CMDIView* OpenOne(const std::string& path) {
        Open({path});
        WindowLock lock(window);
        return client->ActiveView();
    }
    // BRect edges are inclusive: a content area of 100 x 80 pixels reads as (0, 0, 99, 79), which
    // is why the expected rectangles are one less than the sizes.
    BRect ContentBounds(CMDIView* frame) {
        WindowLock lock(window);
        return ContentOf(frame)->Bounds();
    }
    void Key(const char* key, uint32 modifiers = kCtrl) {
        harness.KeyDown(window, key, modifiers);
        WaitUntilSettled(harness, window);
    }
    void Post(uint32 what) {
        // A failed ASSERT leaves this helper only; the calling test goes on and fails at its own
        // checks.
        ASSERT_EQ(BMessenger(window).SendMessage(what), B_OK);
        WaitUntilSettled(harness, window);
    }
    // The View menu's item, with the window locked.
    BMenuItem* ViewItem(const char* label) {
        // Menus are found by position and items by their exact label. FindItem returns null for an
        // unknown label and the callers use the result at once, so a menu moved or an item renamed
        // has to be followed here.
        return window->KeyMenuBar()->SubmenuAt(2)->FindItem(label);
    }
    BMenuItem* WindowItem(const char* label) {
        return window->KeyMenuBar()->SubmenuAt(1)->FindItem(label);
    }
    // Decodes the file again, apart from the viewer, to give the expected pixels at the picture's
    // own size. A file that cannot be decoded gives an empty vector.
    std::vector<uint32> Decoded(const std::string& path) {
        std::unique_ptr<BBitmap> whole =
            DecodeImageFile(entry_ref(path.c_str()), *BTranslatorRoster::Default());
        return whole != nullptr ? PixelsOf(*whole) : std::vector<uint32>();
    }
};

TEST_F(ViewMenu, ActualSizeAndZoomStepsShowThePictureAtThoseSizes) {
    Start();
    const std::string path = folder.Png("noise.png", Noise(100, 80, 7));
    CMDIView* frame = OpenOne(path);
    // Starts from a distorted 300 x 100, so that actual size has both a size and proportions to
    // restore.
    ShowAt(frame, 300, 100);
    WaitUntilSettled(harness, window);

    Key("1");
    EXPECT_EQ(ContentBounds(frame), BRect(0, 0, 99, 79));
    EXPECT_EQ(Shown(frame), Decoded(path)) << "pixel for pixel";

    // A step multiplies or divides the size by 1.25: 100 x 80 becomes 125 x 100, and the two steps
    // down give 100 x 80 and then 80 x 64. FreshScale is given just the path and the size, so the
    // pixels shown must not depend on the sizes passed through on the way.
    Key("=");
    EXPECT_EQ(ContentBounds(frame), BRect(0, 0, 124, 99));
    EXPECT_EQ(Shown(frame), FreshScale(path, 125, 100));
    Key("-");
    Key("-");
    EXPECT_EQ(ContentBounds(frame), BRect(0, 0, 79, 63));
    EXPECT_EQ(Shown(frame), FreshScale(path, 80, 64));
    WindowLock lock(window);
    EXPECT_EQ(frame->Frame().LeftTop(), BPoint(30, 50)) << "zoomed around its top-left corner";
}

TEST_F(ViewMenu, ZoomStopsAtTheFrameSizeLimitsWithTheProportionsKept) {
    Start();
    CMDIView* frame = OpenOne(folder.Png("wide.png", Solid(100, 80, kGreen)));
    // About 14 steps of 1.25 lead from 100 to the upper limit and about 15 from there to the lower
    // one; the surplus presses check that the size stays put once it is reached.
    for (int step = 0; step < 30; step++)
        harness.KeyDown(window, "=", kCtrl);
    // The limits are for the frame, whose borders take 10 pixels of each dimension. A frame width
    // of 2096 is 2097 pixels, leaving 2087 for the content, and 2087 * 80 / 100 rounds to 1670
    // rows, hence 2086 and 1669.
    EXPECT_EQ(ContentBounds(frame), BRect(0, 0, 2086, 1669)) << "2096 wide at most, 5 : 4";
    for (int step = 0; step < 40; step++)
        harness.KeyDown(window, "-", kCtrl);
    // Here the height is what stops the zoom: 71 pixels less 10 for the borders leave 61 rows, and
    // 61 * 1.25 rounds to 76 columns.
    EXPECT_EQ(ContentBounds(frame), BRect(0, 0, 75, 60)) << "70 high at least, 5 : 4";
}

TEST_F(ViewMenu, CtrlWheelZoomsTheFrameUnderThePointerANotchAStep) {
    Start();
    CMDIView* back = OpenOne(folder.Png("back.png", Solid(100, 80, kRed)));
    CMDIView* front = OpenOne(folder.Png("front.png", Solid(100, 80, kBlue)));
    BPoint overBack;
    {
        WindowLock lock(window);
        // The pointer has to be over the frame that is not active; otherwise zooming the active
        // frame by mistake would pass too. The point is taken after the move, since it is in
        // window coordinates.
        client->MoveViewTo(back, BPoint(300, 300));
        overBack = back->ConvertToWindow(BPoint(50, 50));
    }
    harness.MouseMove(window, overBack);
    harness.Wheel(window, 0, -1, kCtrl);
    harness.WaitIdle(window);
    EXPECT_EQ(ContentBounds(back), BRect(0, 0, 124, 99));
    EXPECT_EQ(ContentBounds(front), BRect(0, 0, 99, 79));
    {
        WindowLock lock(window);
        EXPECT_EQ(client->ActiveView(), front) << "zooming activates nothing";
    }
    // Fractions of a notch add up: 0.5 and 0.5 make one step down, from 125 x 100 back to 100 x
    // 80. Turning the wheel by -1 above was the step up.
    harness.Wheel(window, 0, 0.5f, kCtrl);
    harness.Wheel(window, 0, 0.5f, kCtrl);
    harness.WaitIdle(window);
    EXPECT_EQ(ContentBounds(back), BRect(0, 0, 99, 79)) << "two half notches make one step";
    harness.Wheel(window, 0, 1, 0);
    harness.WaitIdle(window);
    EXPECT_EQ(ContentBounds(back), BRect(0, 0, 99, 79)) << "the wheel alone scrolls";
}

// Each command that sizes or places a frame fits the scroll bars to the frames anew, as a
// drag does at its release: a frame zoomed or turned past the window can be scrolled to,
// and one brought back within it needs no bar.
TEST_F(ViewMenu, TheScrollBarsFollowEveryCommandThatSizesAFrame) {
    Start();
    OpenOne(folder.Png("wide.png", Solid(640, 100, kGreen)));
    auto barShown = [&] {
        WindowLock lock(window);
        return !client->ScrollBar(B_HORIZONTAL)->IsHidden() ||
               !client->ScrollBar(B_VERTICAL)->IsHidden();
    };
    // The steps build on one another, so their order matters. Zooming in takes the width from 640
    // to 800, past the window; turning makes the picture 640 high, too tall for it; the command
    // after each brings the frame back within the window.
    const struct {
        const char* key;
        const char* name;
        bool shown;
    } steps[] = {
        {"=", "zoom in", true},       {"1", "actual size", false}, {"r", "turning", true},
        {"l", "turning back", false}, {"=", "zoom in", true},      {"0", "fit in window", false},
    };
    for (const auto& step : steps) {
        Key(step.key);
        // barShown takes the lock itself and is called before the loop takes its own, which ends
        // with the iteration so that the next key can be handled.
        EXPECT_EQ(barShown(), step.shown) << "after " << step.name;
        WindowLock lock(window);
        std::vector<CZOrderedView*> order;
        client_test::ReadZOrder(*client, order);
        auto* scroller = dynamic_cast<BScrollView*>(client->Parent());
        EXPECT_TRUE(client_test::BarsReachEverything(*client, order, *scroller))
            << "after " << step.name;
    }
}

TEST_F(ViewMenu, RotatingTurnsThePictureAndSwapsTheFramesSides) {
    Start();
    const std::string path = folder.Png("quarters.png", Quarters());
    std::unique_ptr<BBitmap> whole =
        DecodeImageFile(entry_ref(path.c_str()), *BTranslatorRoster::Default());
    ASSERT_NE(whole, nullptr);
    CMDIView* frame = OpenOne(path);
    const struct {
        const char* key;
        // Counted as the running sum of the presses, clockwise positive: r, r, l, l, l gives 1, 2,
        // 1, 0, -1. One turn clockwise brings the bottom left quarter, blue, to the top left; one
        // the other way brings the top right one, green.
        int32 turns;  // from the picture as it is in the file
        Rgba topLeft;
    } steps[] = {
        {"r", 1, kBlue}, {"r", 2, kWhite}, {"l", 1, kBlue}, {"l", 0, kRed}, {"l", -1, kGreen},
    };
    for (const auto& step : steps) {
        Key(step.key);
        // Compared with 0 and not with 1, because -1 % 2 is -1 in C++ and a turn to the left also
        // lays the picture on its side.
        const bool onSide = step.turns % 2 != 0;
        EXPECT_EQ(ContentBounds(frame), onSide ? BRect(0, 0, 79, 119) : BRect(0, 0, 119, 79))
            << step.turns;
        // The expected pixels are made from the file's picture in one go, so losses adding up over
        // repeated turns would show.
        EXPECT_EQ(Shown(frame), PixelsOf(*RotateBitmap(*whole, step.turns))) << step.turns;
        // RotateBitmap also made the expected pixels above, so a wrong direction in it would go
        // unnoticed there; the corner's colour is checked against a constant instead.
        EXPECT_EQ(Shown(frame)[0], Packed(step.topLeft)) << step.turns;
    }
}

TEST_F(ViewMenu, APictureOfOneByTenThousandPixelsTurnsWithinTheLimits) {
    Start();
    CMDIView* frame = OpenOne(folder.Png("thread.png", Solid(1, 10000, kRed)));
    Key("r");
    {
        WindowLock lock(window);
        EXPECT_EQ(ContentOf(frame)->PictureBounds(), BRect(0, 0, 9999, 0));
        // 10000 : 1 cannot be kept between the limits, so each side stops at its own: the long one
        // at the largest width and the short one at the smallest height.
        EXPECT_EQ(frame->Bounds(), BRect(0, 0, 2096, 70)) << "the limits, the long side wide";
    }
    // Zooming in with the frame already at the limits must not disturb the turn back, which has to
    // give the same two limits with the sides swapped.
    Key("=");
    Key("l");
    BPoint corner;
    {
        WindowLock lock(window);
        EXPECT_EQ(ContentOf(frame)->PictureBounds(), BRect(0, 0, 0, 9999));
        EXPECT_EQ(frame->Bounds(), BRect(0, 0, 70, 2096));
        corner = ContentOf(frame)->ConvertToWindow(BPoint(0, 0));
    }
    // The content is 61 pixels wide, so 30 is its middle column, and 300 down is still near the
    // top of the 2087 rows: the one-pixel picture must be drawn stretched across the frame.
    EXPECT_TRUE(harness::PixelIs(window, corner + BPoint(30, 300), make_color(220, 30, 30)));
    Key("0");
    WindowLock lock(window);
    EXPECT_LE(frame->Frame().bottom, client->Bounds().bottom) << "fitted as far as the limits let";
}

TEST_F(ViewMenu, FitInWindowFillsTheVisibleAreaBelowTheTitleBar) {
    Start();
    CMDIView* frame = OpenOne(folder.Png("panorama.png", Noise(1600, 400, 3)));
    Key("0");
    WindowLock lock(window);
    const BRect visible = client->Bounds();
    const float title = frame->TitleView()->Bounds().Height();
    // The title bar lies above the frame's own rectangle, so the frame has to start lower by the
    // title's height for the bar to stay visible.
    EXPECT_EQ(frame->Frame().LeftTop(), BPoint(visible.left, visible.top + title));
    const BRect content = ContentOf(frame)->Bounds();
    EXPECT_EQ(content.IntegerWidth() + 1 + 10, visible.IntegerWidth() + 1) << "fills the width";
    // Whole pixels make the ratio inexact: a content 690 wide would want 172.5 rows, and 173 give
    // 3.988.
    EXPECT_NEAR((content.Width() + 1) / (content.Height() + 1), 4.0, 0.02);
    EXPECT_LE(frame->Frame().bottom, visible.bottom);
}

TEST_F(ViewMenu, KeepProportionsLetterboxesEveryPictureOfATiledArrangement) {
    Start();
    // Wide, tall and square, so that the pictures differ in which side meets the edge of its tile
    // first.
    const struct {
        const char* name;
        int32 width;
        int32 height;
        Rgba colour;
    } pictures[] = {
        {"wide.png", 200, 100, kRed}, {"tall.png", 100, 300, kGreen}, {"square.png", 90, 90, kBlue}};
    std::vector<std::string> paths;
    for (const auto& picture : pictures)
        paths.push_back(folder.Png(picture.name, Solid(picture.width, picture.height, picture.colour)));
    Open(paths);
    Post(MSG_VIEW_KEEP_PROPORTIONS);
    {
        WindowLock lock(window);
        client->TileViews(CMDIClientView::kSideBySide);
    }
    WaitUntilSettled(harness, window);
    for (const auto& picture : pictures) {
        CMDIView* frame = nullptr;
        BRect area;
        {
            WindowLock lock(window);
            // The frames are matched by title, which is the file's name, and not by position, as
            // tiling may place them in an order other than that of opening.
            for (CMDIView* each : Frames())
                frame = each->Title() == std::string(picture.name) ? each : frame;
            ASSERT_NE(frame, nullptr);
            // PixelAt reads in window coordinates, so the content's bounds are converted before
            // the scan.
            area = ContentOf(frame)->ConvertToWindow(ContentOf(frame)->Bounds());
        }
        // The picture's colour along the middle row and column: as long as it fits, centred,
        // in the picture's proportions; the letterbox grey around it.
        const int32 midX = int32((area.left + area.right) / 2);
        const int32 midY = int32((area.top + area.bottom) / 2);
        int32 across = 0, down = 0;
        for (int32 x = int32(area.left); x <= int32(area.right); x++) {
            const uint32 pixel = window->PixelAt(x, midY);
            across += pixel == Packed(picture.colour);
            EXPECT_TRUE(pixel == Packed(picture.colour) || pixel == kLetterbox) << picture.name;
        }
        for (int32 y = int32(area.top); y <= int32(area.bottom); y++) {
            const uint32 pixel = window->PixelAt(midX, y);
            down += pixel == Packed(picture.colour);
            EXPECT_TRUE(pixel == Packed(picture.colour) || pixel == kLetterbox) << picture.name;
        }
        const int32 width = area.IntegerWidth() + 1, height = area.IntegerHeight() + 1;
        EXPECT_TRUE(across == width || down == height) << picture.name << " as large as fits";
        EXPECT_NEAR(double(across) / down, double(picture.width) / picture.height, 0.02)
            << picture.name << " undistorted";
        // Letterbox bars run the full length of two opposite sides and so cover the corners; the
        // picture's colour reaches a corner only if it fills the area both ways.
        EXPECT_EQ(window->PixelAt(int32(area.left), int32(area.top)),
                  across == width && down == height ? Packed(picture.colour) : kLetterbox)
            << picture.name;
    }
    // The same message switches the choice off again, and frames that are already open must follow
    // without being tiled anew.
    Post(MSG_VIEW_KEEP_PROPORTIONS);
    for (CMDIView* frame : Frames()) {
        const std::vector<uint32> shown = Shown(frame);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), kLetterbox), 0) << "stretched again";
    }
}

TEST_F(ViewMenu, ASmallPictureEnlargedTwiceOrMoreShowsSharpPixels) {
    Start();
    const std::string path = folder.Png("small.png", Noise(40, 32, 11));
    CMDIView* frame = OpenOne(path);
    const std::vector<uint32> own = Decoded(path);
    for (const int32 times : {2, 3, 7}) {
        ShowAt(frame, 40 * times, 32 * times);
        WaitUntilSettled(harness, window);
        const std::vector<uint32> shown = Shown(frame);
        for (int32 y = 0; y < 32 * times; y++) {
            for (int32 x = 0; x < 40 * times; x++) {
                // Each source pixel becomes a square block. At 3 times, the pixel at 7,4 comes
                // from column 7 / 3 = 2 of row 4 / 3 = 1, index 42 in the picture's own 40-wide
                // rows. ASSERT stops at the first wrong pixel; at 7 times there are 62720 to
                // compare.
                ASSERT_EQ(shown[size_t(y * 40 * times + x)], own[size_t(y / times * 40 + x / times)])
                    << times << " times, at " << x << "," << y;
            }
        }
    }
}

TEST_F(ViewMenu, ItemsWithNothingToActOnAreDisabledWhileTheMenusAreOpen) {
    Start();
    const char* frameItems[] = {"Actual size", "Fit in window", "Zoom in",
                                "Zoom out",    "Rotate left",   "Rotate right"};
    auto expectEnabled = [&](bool frameShown, const char* when) {
        WindowLock lock(window);
        // Called directly, as the window would be when its menus open: this is when the items are
        // greyed to fit the frames there are.
        window->MenusBeginning();
        for (const char* label : frameItems)
            EXPECT_EQ(ViewItem(label)->IsEnabled(), frameShown) << label << " " << when;
        for (const char* label : {"Tile vertical", "Tile horizontal", "Stack"})
            EXPECT_EQ(WindowItem(label)->IsEnabled(), frameShown) << label << " " << when;
        for (const char* label : {"Keep proportions", "Fit new pictures", "Full screen"})
            EXPECT_TRUE(ViewItem(label)->IsEnabled()) << label << " " << when;
        window->MenusEnded();
        // A disabled item does not answer its shortcut either, so closing the menus has to enable
        // the items again, whether or not a frame is shown.
        EXPECT_TRUE(ViewItem("Zoom in")->IsEnabled()) << "for its shortcut, " << when;
    };
    expectEnabled(false, "without frames");
    // With the menus closed the items are enabled, so these commands can arrive with no frame to
    // act on and must do nothing.
    harness.KeyDown(window, "1", kCtrl);
    harness.KeyDown(window, "r", kCtrl);
    CMDIView* frame = OpenOne(folder.Png("one.png", Solid(60, 40, kRed)));
    expectEnabled(true, "with a frame");
    {
        WindowLock lock(window);
        client->MinimizeView(frame);
    }
    expectEnabled(false, "with the only frame minimized");
    harness.KeyDown(window, "r", kCtrl);
    // A turn would have made the content 40 x 60.
    EXPECT_EQ(ContentBounds(frame), BRect(0, 0, 59, 39)) << "a minimized frame is left alone";
}

TEST_F(ViewMenu, F11SwitchesFullScreenAndF11OrEscapeComesBack) {
    Start();
    BRect before;
    {
        WindowLock lock(window);
        before = window->Frame();
    }
    // The second pass also shows that full screen can be entered again after leaving it, with the
    // same frame to return to.
    for (const bool byEscape : {false, true}) {
        harness.FunctionKey(window, B_F11_KEY);
        harness.WaitIdle(window);
        {
            WindowLock lock(window);
            EXPECT_TRUE(window->IsFullScreen());
            EXPECT_EQ(window->Frame(), BRect(0, 0, 1919, 1079));
            EXPECT_TRUE(ViewItem("Full screen")->IsMarked());
            // The window's frame alone could change without its views being laid out again, so the
            // client area is checked as well.
            EXPECT_GT(client->Bounds().Width(), 1800) << "the client area follows";
        }
        if (byEscape)
            harness.KeyDown(window, std::string(1, char(B_ESCAPE)));
        else
            harness.FunctionKey(window, B_F11_KEY);
        harness.WaitIdle(window);
        WindowLock lock(window);
        EXPECT_FALSE(window->IsFullScreen());
        EXPECT_EQ(window->Frame(), before);
        EXPECT_FALSE(ViewItem("Full screen")->IsMarked());
    }
    harness.KeyDown(window, std::string(1, char(B_ESCAPE)));
    WindowLock lock(window);
    EXPECT_EQ(window->Frame(), before) << "Escape alone does nothing";
}

class ViewSettingsFile : public ViewMenu {
protected:
    // Stands in for Start(), because the file must be in place before the window is pointed to it,
    // and that is done before the window is shown. With empty content no file is made.
    void StartWith(const std::string& content) {
        if (!content.empty())
            scratch.MakeFile("view.conf", content);
        window = new CPictavoWindow(BRect(50, 50, 750, 750));
        window->UseSettingsFile(Path());
        harness.Show(window);
        WindowLock lock(window);
        client = dynamic_cast<CMDIClientView*>(window->FindView("ClientView"));
    }
    std::string Path() const { return scratch / "view.conf"; }
    bool Marked(const char* label) {
        WindowLock lock(window);
        return ViewItem(label)->IsMarked();
    }

    ScratchFolder scratch;
};

TEST_F(ViewSettingsFile, TheMarkedItemsAreReadAndEachChoiceIsWrittenBack) {
    // The file leaves out fit-new-pictures, which then counts as off.
    StartWith("keep-proportions=true\n");
    EXPECT_TRUE(Marked("Keep proportions"));
    EXPECT_FALSE(Marked("Fit new pictures"));
    CMDIView* frame = OpenOne(folder.Png("one.png", Solid(60, 40, kRed)));
    {
        WindowLock lock(window);
        EXPECT_TRUE(ContentOf(frame)->KeepsProportions());
    }
    Post(MSG_VIEW_FIT_NEW);
    EXPECT_TRUE(Marked("Fit new pictures"));
    // The fields are keep-proportions, then fit-new-pictures. Each change writes both, so the
    // choice not touched must come through unchanged.
    EXPECT_EQ(LoadViewSettings(Path()), (ViewSettings{true, true}));
    Post(MSG_VIEW_KEEP_PROPORTIONS);
    EXPECT_EQ(LoadViewSettings(Path()), (ViewSettings{false, true}));
    WindowLock lock(window);
    // Switching the choice reaches a frame that is already open, not just those opened later.
    EXPECT_FALSE(ContentOf(frame)->KeepsProportions());
}

TEST_F(ViewSettingsFile, AMalformedFileMeansTheDefaultsUntilAChoiceReplacesIt) {
    // One bad value discards the whole file: the second line is well formed, yet its choice is not
    // taken.
    StartWith("keep-proportions=maybe\nfit-new-pictures=true\n");
    EXPECT_FALSE(Marked("Keep proportions"));
    EXPECT_FALSE(Marked("Fit new pictures"));
    // The message toggles from the default, off, and so turns the choice on; had the file's true
    // been taken, it would have turned it off.
    Post(MSG_VIEW_FIT_NEW);
    EXPECT_EQ(LoadViewSettings(Path()), (ViewSettings{false, true}));
}

TEST_F(ViewSettingsFile, FitNewPicturesFitsOnlyPicturesLargerThanTheWindow) {
    StartWith("fit-new-pictures=true\n");
    CMDIView* large = OpenOne(folder.Png("large.png", Solid(1800, 900, kBlue)));
    CMDIView* small = OpenOne(folder.Png("small.png", Solid(60, 40, kRed)));
    WindowLock lock(window);
    const BRect visible = client->Bounds();
    // Both widths are right minus left, with the frame's borders included, so no allowance for the
    // borders is needed here.
    EXPECT_EQ(large->Frame().Width(), visible.Width()) << "fitted to the width";
    EXPECT_NEAR((ContentOf(large)->Bounds().Width() + 1) / (ContentOf(large)->Bounds().Height() + 1),
                2.0, 0.01);
    EXPECT_EQ(ContentOf(small)->Bounds(), BRect(0, 0, 59, 39)) << "at its own size";
}

}  // namespace
