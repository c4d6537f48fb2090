// The viewer's main window on the offscreen backend: built as the program builds it, fed
// references messages as the application forwards them, driven with the mouse and keys.
#include "PictavoWindow.h"
#include "ViewInputFilter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AppDefs.h"
#include "AppFixtures.h"
#include "FileListView.h"
#include "FilePanel.h"
#include "Harness.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "MDIViewMenu.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "Message.h"
#include "OffscreenBackend.h"
#include "ScrollView.h"
#include "StartupLoader.h"
#include "TextControl.h"
#include "TranslatorRoster.h"
#include "ViewerFixture.h"

using harness::WindowLock;
using namespace app_test;

namespace {

// The state of a held Ctrl key as the tests send it. It carries the command bit as well, because
// that is the modifier the menu items report for their shortcuts.
constexpr uint32 kCtrl = B_CONTROL_KEY | B_COMMAND_KEY;
// Both edges of a BRect count, so 50 to 750 gives a width of 700, and the window's own coordinates
// run from 0 to 700. The scroller's right and bottom edges are checked against that.
const BRect kMainFrame(50, 50, 750, 750);
// Next window, Previous window, Tile vertical, Tile horizontal and Stack.
constexpr int32 kFixedWindowItems = 5;

// Rounds down to a whole pixel: a rectangle from (0, 0) to (119, 79) has its middle at (59.5,
// 39.5) and gives (59, 39).
BPoint Centre(BRect rect) {
    return BPoint(std::floor((rect.left + rect.right) / 2),
                  std::floor((rect.top + rect.bottom) / 2));
}

// The helpers take the window's lock themselves and let go of it before a click or key is sent,
// since the window's thread needs the lock to handle the input. A test that adds steps here should
// keep to that order.
class PictavoWindowTest : public ViewerTest {
protected:
    // The window is made here and not earlier, so that a derived fixture can prepare the startup
    // loader first and then call this.
    void SetUp() override { Start(); }

    // A point of a frame's image, in window coordinates.
    BPoint InImage(CMDIView* frame, BPoint point) {
        // Child 0 of a frame is the view that draws the image, so points count from the image's
        // own corner, inside the border.
        WindowLock lock(window);
        return frame->ChildAt(0)->ConvertToWindow(point);
    }
    // Reads what the window shows at that place, whichever frame lies there. Where another frame
    // covers the point, the result is that frame's colour, so tests on stacked frames pick points
    // the front ones leave bare.
    uint32 ImagePixel(CMDIView* frame, BPoint point) {
        const BPoint where = InImage(frame, point);
        return window->PixelAt(int32(where.x), int32(where.y));
    }

    // BarItemCentre and ChooseFromMenu call this while they already hold the lock, which works
    // because a window's lock nests within one thread.
    BMenuBar* Bar() {
        WindowLock lock(window);
        return window->KeyMenuBar();
    }
    BPoint BarItemCentre(int32 index) {
        WindowLock lock(window);
        return Centre(Bar()->ConvertToWindow(Bar()->ItemAt(index)->Frame()));
    }
    // Clicks the bar item, then the item of its menu with that label.
    void ChooseFromMenu(int32 barIndex, const char* label) {
        // The first click opens the menu. Its items can be located on screen only after that, so
        // the second position is worked out between the clicks.
        harness.Click(window, BarItemCentre(barIndex));
        BPoint where;
        {
            // The lock covers just the lookup and ends with this block, before the second click. A
            // failed ASSERT in here leaves this helper but not the calling test, which goes on to
            // its own checks.
            WindowLock lock(window);
            BMenu* menu = Bar()->SubmenuAt(barIndex);
            BMenuItem* item = menu->FindItem(label);
            ASSERT_NE(item, nullptr) << label;
            ASSERT_NE(menu->Window(), nullptr) << "the menu did not open";
            where = Centre(menu->ConvertToWindow(item->Frame()));
        }
        harness.Click(window, where);
    }
};

TEST_F(PictavoWindowTest, IsBuiltWithItsMenusAndTheClientAreaInAScrollViewAndNoFrames) {
    WindowLock lock(window);
    EXPECT_STREQ(window->Title(), "MDI Pictavo");
    EXPECT_EQ(window->Frame(), kMainFrame);
    EXPECT_EQ(window->Type(), B_DOCUMENT_WINDOW);
    BMenuBar* bar = window->KeyMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_STREQ(bar->Name(), "MainMenuBar");
    ASSERT_EQ(bar->CountItems(), 3);

    struct Expected {
        const char* label;
        uint32 what;
        char shortcut;
    };
    // Compares a menu with its expected items one by one. A command of 0 stands for a separator,
    // for which label and shortcut are not looked at. The count is asserted first so that the loop
    // cannot ask for an item past the end.
    auto check = [](BMenu* menu, const std::vector<Expected>& items) {
        ASSERT_EQ(menu->CountItems(), int32(items.size())) << menu->Name();
        for (size_t i = 0; i < items.size(); i++) {
            BMenuItem* item = menu->ItemAt(int32(i));
            SCOPED_TRACE(items[i].label);
            if (items[i].what == 0) {
                EXPECT_NE(dynamic_cast<BSeparatorItem*>(item), nullptr);
                continue;
            }
            EXPECT_STREQ(item->Label(), items[i].label);
            EXPECT_EQ(item->Command(), items[i].what);
            // Starts at zero so that an item without a shortcut compares equal to 0 even if the
            // call leaves the variable alone.
            uint32 modifiers = 0;
            EXPECT_EQ(item->Shortcut(&modifiers), items[i].shortcut);
            EXPECT_EQ(modifiers, items[i].shortcut ? uint32(B_COMMAND_KEY) : 0u);
        }
    };
    BMenu* file = bar->SubmenuAt(0);
    EXPECT_STREQ(file->Name(), "File");
    check(file, {{"Open...", MSG_FILE_OPEN, 'O'},
                 {"Close", MDI_MSG_CLOSE_ACTIVE, 'W'},
                 {"", 0, 0},
                 {"Quit", B_QUIT_REQUESTED, 'Q'}});
    // With no frames open the menu holds just its five fixed items; the tests further down expect
    // one more item and then the titles once pictures are open.
    auto* windowMenu = dynamic_cast<CMDIViewMenu*>(bar->SubmenuAt(1));
    ASSERT_NE(windowMenu, nullptr);
    EXPECT_STREQ(windowMenu->Name(), "Window");
    check(windowMenu, {{"Next window", MDI_MSG_ACTIVATE_NEXT, 0},
                       {"Previous window", MDI_MSG_ACTIVATE_PREVIOUS, 0},
                       {"Tile vertical", MDI_MSG_TILE_VERTICAL, 0},
                       {"Tile horizontal", MDI_MSG_TILE_HORIZONTAL, 0},
                       {"Stack", MDI_MSG_STACK, 0}});
    BMenu* view = bar->SubmenuAt(2);
    EXPECT_STREQ(view->Name(), "View");
    check(view, {{"Actual size", MSG_VIEW_ACTUAL_SIZE, '1'},
                 {"Fit in window", MSG_VIEW_FIT, '0'},
                 {"", 0, 0},
                 {"Zoom in", MSG_VIEW_ZOOM_IN, '='},
                 {"Zoom out", MSG_VIEW_ZOOM_OUT, '-'},
                 {"", 0, 0},
                 {"Rotate left", MSG_VIEW_ROTATE_LEFT, 'L'},
                 {"Rotate right", MSG_VIEW_ROTATE_RIGHT, 'R'},
                 {"", 0, 0},
                 {"Keep proportions", MSG_VIEW_KEEP_PROPORTIONS, 0},
                 {"Fit new pictures", MSG_VIEW_FIT_NEW, 0},
                 {"", 0, 0},
                 {"Full screen", MSG_VIEW_FULL_SCREEN, 0}});
    for (const char* marked : {"Keep proportions", "Fit new pictures", "Full screen"})
        EXPECT_FALSE(view->FindItem(marked)->IsMarked()) << marked;

    BView* scroller = client->Parent();
    ASSERT_NE(scroller, nullptr);
    EXPECT_STREQ(scroller->Name(), "MDIScroller");
    EXPECT_NE(dynamic_cast<BScrollView*>(scroller), nullptr);
    const float barBottom = bar->Frame().bottom;
    // The bar's bottom row belongs to the bar, so the scroller begins one pixel lower and the two
    // neither overlap nor leave a gap.
    EXPECT_EQ(scroller->Frame(), BRect(0, barBottom + 1, 700, 700));
    EXPECT_EQ(client->ResizingMode(), uint32(B_FOLLOW_ALL_SIDES));
    EXPECT_EQ(client->CountMDIViews(), 0);
}

TEST_F(PictavoWindowTest, OpensFilesInTheirOrderTheLastActiveAndInFront) {
    const std::string red = folder.Png("red.png", Solid(120, 90, kRed));
    const std::string green = folder.Jpeg("green.jpg", Solid(80, 60, kGreen));
    const std::string blue = folder.Png("blue.png", Solid(40, 30, kBlue));
    Open({red, green, blue});

    // Titles and Frames list the front frame first, so files opened as red, green, blue come back
    // in the reverse order.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"blue.png", "green.jpg", "red.png"}));
    const std::vector<CMDIView*> frames = Frames();
    ASSERT_EQ(frames.size(), 3u);
    {
        WindowLock lock(window);
        EXPECT_TRUE(frames[0]->Active());
        EXPECT_FALSE(frames[1]->Active() || frames[2]->Active());
        EXPECT_STREQ(window->Title(), "MDI Pictavo - blue.png");
        for (CMDIView* frame : frames)
            EXPECT_EQ(frame->Frame().LeftTop(), BPoint(30, 50)) << frame->Title();
    }
    // All three lie on one corner; each shows where the ones in front leave it room.
    EXPECT_EQ(ImagePixel(frames[0], BPoint(20, 15)), Packed(kBlue));
    // The point (70, 50) lies outside the 40 x 30 blue picture and its border but inside the 80 x
    // 60 green one. JPEG does not keep colours exactly, hence the tolerance of 6.
    EXPECT_TRUE(fixtures::ColourNear(Unpacked(ImagePixel(frames[1], BPoint(70, 50))), kGreen, 6));
    // Beyond the green frame, which ends 85 pixels from the shared image corner at most, but still
    // within the 120 x 90 red picture. PNG is lossless, so the colour must match exactly.
    EXPECT_EQ(ImagePixel(frames[2], BPoint(100, 80)), Packed(kRed));
}

// The program's window, given the loader that decoded the command line's first image while
// the display started.
class PictavoWindowStartupTest : public PictavoWindowTest {
protected:
    // The order matters: the picture is written, the loader decodes it, and the window is started
    // last, so that it finds the finished image waiting.
    void SetUp() override {
        red = folder.Png("red.png", Solid(40, 30, kRed));
        const std::string last = folder.Png("last.png", Solid(8, 8, kWhite));
        Arguments arguments({red, last});
        startup.emplace(arguments.Count(), arguments.Vector());
        // Waits until the decoding is over. Otherwise the test could overwrite red.png while the
        // loader still reads it, and the colour found later would prove nothing.
        while (!startup->UnclaimedDone())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        PictavoWindowTest::SetUp();
    }

    std::string red;
};

// What the window shows of red.png is the picture decoded ahead, not the file as it is
// now; a file the command line did not name first is decoded by the window itself.
TEST_F(PictavoWindowStartupTest, TakesTheCommandLinesFirstImageFromTheLoader) {
    // The same path now holds a blue picture of the same size. Red in the window therefore means
    // the decoded image was used, and blue means the file was read again.
    folder.Png("red.png", Solid(40, 30, kBlue));
    const std::string green = folder.Png("green.png", Solid(20, 10, kGreen));
    Open({red, green});

    EXPECT_EQ(Titles(), (std::vector<std::string>{"green.png", "red.png"}));
    const std::vector<CMDIView*> frames = Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(ImagePixel(frames[0], BPoint(10, 5)), Packed(kGreen));
    // The point (30, 20) is past the 20 x 10 green picture in front and its border, so the red
    // frame behind shows there.
    EXPECT_EQ(ImagePixel(frames[1], BPoint(30, 20)), Packed(kRed));
    // Opened again, red.png is decoded anew.
    Open({red});
    // The loader's image was used up by the first opening, so the second one shows the file's
    // present content.
    EXPECT_EQ(ImagePixel(Frames().at(0), BPoint(30, 20)), Packed(kBlue));
}

TEST_F(PictavoWindowTest, ANewFrameIsTheImagePlusItsBorderAndShowsTheImageUnscaled) {
    const std::string path = folder.Png("quadrants.png", fixtures::Quadrants(120, 80));
    Open({path});
    const std::vector<CMDIView*> frames = Frames();
    ASSERT_EQ(frames.size(), 1u);
    {
        WindowLock lock(window);
        // A picture 120 pixels wide spans 0 to 119, and the border adds 5 pixels on either side:
        // the right edge is 30 + 119 + 10 = 159, and the bottom 50 + 79 + 10 = 139.
        EXPECT_EQ(frames[0]->Frame(), BRect(30, 50, 30 + 119 + 10, 50 + 79 + 10));
        EXPECT_EQ(frames[0]->ChildAt(0)->Frame(), BRect(5, 5, 124, 84));
    }
    EXPECT_EQ(ImagePixel(frames[0], BPoint(0, 0)), Packed(kRed));
    // The four colours meet between columns 59 and 60 and rows 39 and 40. Reading the pixels right
    // beside the seam would reveal a shift or scaling by a single pixel.
    EXPECT_EQ(ImagePixel(frames[0], BPoint(59, 39)), Packed(kRed));
    EXPECT_EQ(ImagePixel(frames[0], BPoint(60, 39)), Packed(kGreen));
    EXPECT_EQ(ImagePixel(frames[0], BPoint(59, 40)), Packed(kBlue));
    EXPECT_EQ(ImagePixel(frames[0], BPoint(119, 79)), Packed(kWhite));
}

TEST_F(PictavoWindowTest, ResizingAFrameScalesTheImageToTheNewClientArea) {
    Open({folder.Png("quadrants.png", fixtures::Quadrants(100, 100))});
    CMDIView* frame = Frames().at(0);
    {
        WindowLock lock(window);
        // The border takes 10 from each measure: 209 x 159 leaves bounds of 199 x 149, which is
        // 200 x 150 pixels.
        client->ResizeViewTo(frame, 209, 159);
        EXPECT_EQ(frame->ChildAt(0)->Bounds(), BRect(0, 0, 199, 149));
    }
    // Runs after the lock is released, so that the window's thread can redraw before pixels are
    // read.
    WaitUntilSettled(harness, window);
    harness::SaveWindow(window, "scaled");
    // Twice as wide and one and a half times as high: the quadrants meet at (100, 75).
    const struct {
        BPoint at;
        Rgba colour;
    } expected[] = {
        {{5, 5}, kRed},   {{95, 70}, kRed},   {{105, 5}, kGreen},  {{195, 70}, kGreen},
        {{5, 80}, kBlue}, {{95, 145}, kBlue}, {{105, 80}, kWhite}, {{195, 145}, kWhite},
    };
    // The points keep five pixels away from the lines where colours meet, so smoothing along a
    // seam does not affect them.
    for (const auto& point : expected) {
        EXPECT_EQ(ImagePixel(frame, point.at), Packed(point.colour))
            << point.at.x << ", " << point.at.y;
    }
}

TEST_F(PictavoWindowTest, TransparentPartsShowChecksInsteadOfBlackOrWhatWasBeneath) {
    // An opaque red picture first, then one of the same size over it: clear on the left,
    // half-transparent blue in the middle, opaque green on the right.
    RgbaImage translucent(90, 60, Rgba{0, 0, 0, 0});
    // An alpha of 128 out of 255 is about one half, which the blending check further down relies
    // on.
    translucent.FillRect(30, 0, 30, 60, Rgba{0, 0, 255, 128});
    translucent.FillRect(60, 0, 30, 60, kGreen);
    Open({folder.Png("red.png", Solid(90, 60, kRed)), folder.Png("clear.png", translucent)});
    CMDIView* front = Frames().at(0);

    const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
    const uint32 dark = harness::Rgb(panel);
    const uint32 light = harness::Rgb(tint_color(panel, B_LIGHTEN_1_TINT));
    // If the two check colours were equal, the counts below could not tell a pattern from a plain
    // fill.
    ASSERT_NE(dark, light);
    int darkChecks = 0, lightChecks = 0;
    for (int32 y = 0; y < 60; y++) {
        for (int32 x = 0; x < 30; x++) {
            const uint32 pixel = ImagePixel(front, BPoint(x, y));
            // Black, white or the red of the picture beneath would fail here at the first pixel
            // that shows it, unless it equalled a check colour.
            ASSERT_TRUE(pixel == dark || pixel == light)
                << x << ", " << y << ": " << std::hex << pixel;
            (pixel == dark ? darkChecks : lightChecks)++;
        }
    }
    // The clear part has 30 x 60 = 1800 pixels. Asking for more than 100 of both colours rules out
    // a plain surface without tying the test to the size of the checks.
    EXPECT_GT(darkChecks, 100);
    EXPECT_GT(lightChecks, 100);
    // Half of the blue over a check, no trace of the red beneath.
    const uint32 blended = ImagePixel(front, BPoint(40, 20));
    // The check under the blue cannot be read directly, so the one 30 pixels to the left stands in
    // for it. This holds while the pattern repeats over that distance.
    const uint32 under = ImagePixel(front, BPoint(40 - 30, 20));
    // Packed colours hold red in the upper byte and blue in the lowest. Over a check with 200 in
    // both channels, half of pure blue gives red 100 and blue (200 + 255) / 2 = 227; the margin of
    // 2 allows for rounding and for 128 not being exactly half.
    EXPECT_NEAR(int(blended >> 16), int(under >> 16) / 2, 2);
    EXPECT_NEAR(int(blended & 0xff), (int(under & 0xff) + 255) / 2, 2);
    EXPECT_EQ(ImagePixel(front, BPoint(75, 30)), Packed(kGreen));
}

struct BadFile {
    const char* what;
    // Makes the file inside the running test's folder and returns its path. It is a plain function
    // pointer, so the lambdas in the list below cannot capture anything.
    std::string (*make)(const ImageFolder& folder);
};

// GoogleTest finds this by its name and uses it to show the parameter in its messages.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.what;
}

class SkippedFiles : public PictavoWindowTest, public ::testing::WithParamInterface<BadFile> {
protected:
    // The pixel limit belongs to the roster shared by the whole process, and one case lowers it.
    // Putting it back here works even when the test body stops early, so later tests can open
    // larger pictures.
    void TearDown() override {
        BTranslatorRoster::Default()->SetMaxImagePixels(BTranslatorRoster::kDefaultMaxImagePixels);
    }
};

TEST_P(SkippedFiles, AFileThatCannotBeShownIsSkippedSilentlyAndTheOthersOpen) {
    // The bad file stands between two good ones, which shows that the loading goes on after it.
    const std::string before = folder.Png("before.png", Solid(30, 30, kRed));
    const std::string bad = GetParam().make(folder);
    const std::string after = folder.Png("after.png", Solid(30, 30, kBlue));
    testing::internal::CaptureStdout();
    Open({before, bad, after});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"after.png", "before.png"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkippedFiles,
    ::testing::Values(
        BadFile{"nothing", [](const ImageFolder& f) { return f / "missing.png"; }},
        BadFile{"folder", [](const ImageFolder& f) { return f.MakeFolder("folder.png"); }},
        BadFile{"empty", [](const ImageFolder& f) { return f.MakeFile("empty.jpg", ""); }},
        BadFile{"text",
                [](const ImageFolder& f) { return f.MakeFile("notes.png", "just some words\n"); }},
        BadFile{"truncatedPng",
                [](const ImageFolder& f) {
                    return f.Write("cut.png", Truncated(EncodePng(fixtures::Quadrants(64, 64))));
                }},
        BadFile{"truncatedJpeg",
                [](const ImageFolder& f) {
                    return f.Write("cut.jpg",
                                   Truncated(EncodeJpeg(fixtures::Quadrants(64, 64), 90)));
                }},
        BadFile{"overTheSizeLimit",
                [](const ImageFolder& f) {
                    // The 30 x 30 neighbours stay below the limit.
                    BTranslatorRoster::Default()->SetMaxImagePixels(2000);
                    // 100 x 50 is 5000 pixels, above the 2000 just set, while the neighbours have
                    // 900.
                    return f.Png("huge.png", Solid(100, 50, kGreen));
                }}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.what); });

// Root reads every file; to meet one it cannot read, the process acts as "nobody" for a
// while (the effective user is the whole process's, the window's thread included).
class ActingAsNobody {
public:
    // Remembers whether the switch really took place: for an ordinary user the first condition is
    // false and nothing changes. Only the effective user is set, so the process keeps the right to
    // become root again.
    ActingAsNobody() : switched_(geteuid() == 0 && seteuid(65534) == 0) {}
    ~ActingAsNobody() {
        if (switched_) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }

private:
    bool switched_;
};

TEST_F(PictavoWindowTest, AnUnreadableFileIsSkipped) {
    const std::string readable = folder.Png("readable.png", Solid(30, 30, kRed));
    const std::string locked = folder.Png("locked.png", Solid(30, 30, kBlue));
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    // The other user must be able to pass through the folder, or the readable file would be out of
    // reach too and the test would not tell the two apart.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    {
        ActingAsNobody nobody;
        // Still root here means that the switch was refused, and root would read the locked file
        // regardless of its mode.
        if (geteuid() == 0)
            GTEST_SKIP() << "cannot stop acting as root";
        // AT_EACCESS asks for the effective user; without it the check would use the real one,
        // which is still root.
        ASSERT_NE(faccessat(AT_FDCWD, locked.c_str(), R_OK, AT_EACCESS), 0);
        ASSERT_EQ(faccessat(AT_FDCWD, readable.c_str(), R_OK, AT_EACCESS), 0);
        // Opening happens inside this block because the window's thread must meet the files while
        // the process acts as the other user.
        Open({locked, readable});
    }
    EXPECT_EQ(Titles(), (std::vector<std::string>{"readable.png"}));
}

TEST_F(PictavoWindowTest, TwoFilesWithTheSameLeafNameGetTwoFramesWithTheSameTitle) {
    folder.MakeFolder("one");
    folder.MakeFolder("two");
    const std::string one = folder.Png("one/photo.png", Solid(30, 30, kRed));
    const std::string two = folder.Png("two/photo.png", Solid(30, 30, kBlue));
    Open({one, two});
    EXPECT_EQ(Titles(), (std::vector<std::string>{"photo.png", "photo.png"}));
    EXPECT_EQ(ImagePixel(Frames().at(0), BPoint(10, 10)), Packed(kBlue));
}

TEST_F(PictavoWindowTest, ANameThatIsNotUtf8OpensAndShowsReplacementCharacters) {
    // The byte e9 followed by a dot is not valid UTF-8. The title shows U+FFFD, encoded as ef bf
    // bd, in its place, while the file is still found under its original bytes.
    Open({folder.Png("caf\xe9.png", Solid(30, 30, kRed))});
    EXPECT_EQ(Titles(), (std::vector<std::string>{"caf\xef\xbf\xbd.png"}));
    WindowLock lock(window);
    EXPECT_STREQ(window->Title(), "MDI Pictavo - caf\xef\xbf\xbd.png");
}

TEST_F(PictavoWindowTest, TheWindowMenuListsTheFramesWholeTitlesWhenOpened) {
    // 244 bytes in all, long for a menu label yet below the 255 that common file systems allow for
    // a name.
    const std::string longName = std::string(240, 'n') + ".png";
    Open({folder.Png(longName, Solid(30, 30, kRed)), folder.Png("b.png", Solid(30, 30, kBlue))});
    harness.Click(window, BarItemCentre(1));
    harness::SaveWindow(window, "long");
    WindowLock lock(window);
    BMenu* menu = Bar()->SubmenuAt(1);
    // Five fixed items, one item between, and the two titles: 8. The titles follow the
    // front-to-back order, so b.png, opened last, comes first.
    ASSERT_EQ(menu->CountItems(), kFixedWindowItems + 1 + 2);
    EXPECT_STREQ(menu->ItemAt(kFixedWindowItems + 1)->Label(), "b.png");
    EXPECT_EQ(menu->ItemAt(kFixedWindowItems + 2)->Label(), longName);
    EXPECT_EQ(menu->ItemAt(kFixedWindowItems + 2)->Target(), client);
}

TEST_F(PictavoWindowTest, AThousandPathsInOneMessageOpenEveryDecodableFile) {
    const std::string small = folder.Png("small.png", Solid(8, 8, kRed));
    std::vector<std::string> paths;
    // The multiples of 3 from 0 to 999 are 334 missing paths, which leaves 666 openings of the
    // same small picture.
    for (int i = 0; i < 1000; i++)
        paths.push_back(i % 3 == 0 ? folder / ("missing-" + std::to_string(i)) : small);
    Open(paths);
    EXPECT_EQ(Frames().size(), 666u);
    harness.Click(window, BarItemCentre(1));
    WindowLock lock(window);
    EXPECT_EQ(Bar()->SubmenuAt(1)->CountItems(), kFixedWindowItems + 1 + 666);
}

TEST_F(PictavoWindowTest, TileVerticalFromTheWindowMenuPutsTheFramesSideBySide) {
    Open({folder.Png("a.png", Solid(50, 50, kRed)), folder.Png("b.png", Solid(50, 50, kBlue))});
    ChooseFromMenu(1, "Tile vertical");
    const std::vector<CMDIView*> frames = Frames();
    WindowLock lock(window);
    // The names follow the list, front frame first, and not the files a.png and b.png.
    const BRect a = frames[0]->Frame(), b = frames[1]->Frame();
    // Side by side across the whole width, neighbours sharing their edge column.
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(b.left, a.right);
    EXPECT_EQ(b.right, client->Bounds().right);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.Height(), b.Height());
}

TEST_F(PictavoWindowTest, TheOpenPanelIsMadeOnceAndTheFilesChosenInItOpen) {
    // Listed by name, the two pictures take rows 0 and 1 in the panel, the rows clicked below.
    folder.Png("first.png", Solid(30, 30, kRed));
    folder.Png("second.png", Solid(30, 30, kBlue));
    folder.MakeFile("third.txt", "not chosen");
    harness.KeyDown(window, "o", kCtrl);
    BFilePanel* panel = window->OpenPanel();
    ASSERT_NE(panel, nullptr);
    BWindow* panelWindow = panel->Window();
    ASSERT_NE(panelWindow, nullptr);
    harness.WaitIdle(panelWindow);
    EXPECT_TRUE(panel->IsShowing());

    // Type the folder into the location field, then choose both pictures.
    auto centreOf = [&](const char* name) {
        // The panel is a window of its own, so its views are looked up under its lock and not the
        // main window's.
        WindowLock lock(panelWindow);
        BView* view = panelWindow->FindView(name);
        return view->ConvertToWindow(Centre(view->Bounds()));
    };
    harness.Click(panelWindow, centreOf("location"));
    harness.KeyDown(panelWindow, "a", kCtrl);
    harness.KeyDown(panelWindow, folder.Path());
    harness.KeyDown(panelWindow, std::string(1, char(B_ENTER)));
    auto rowPoint = [&](int32 row) {
        WindowLock lock(panelWindow);
        auto* list = dynamic_cast<FileListView*>(panelWindow->FindView("file list"));
        const BRect frame = list->RowFrame(row);
        return list->ConvertToWindow(BPoint(40, frame.top + list->RowHeight() / 2));
    };
    harness.Click(panelWindow, rowPoint(0));
    backend::InputTranslator* input = backend::OffscreenBackend::Instance()->InputFor(panelWindow);
    // Holds Ctrl for the second click so that it adds a row to the selection instead of replacing
    // it. The state stays with the translator until it is cleared, and would otherwise change the
    // Enter that follows.
    input->SetModifiers(kCtrl);
    harness.Click(panelWindow, rowPoint(1));
    input->SetModifiers(0);
    harness.KeyDown(panelWindow, std::string(1, char(B_ENTER)));
    // The panel is waited for first, since its handling of Enter is what sends the chosen files to
    // the main window.
    harness.WaitIdle(panelWindow);
    WaitUntilSettled(harness, window);

    EXPECT_FALSE(panel->IsShowing());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"second.png", "first.png"}));

    harness.KeyDown(window, "o", kCtrl);
    EXPECT_EQ(window->OpenPanel(), panel) << "made once";
    harness.WaitIdle(panelWindow);
    EXPECT_TRUE(panel->IsShowing());
    entry_ref shown;
    ASSERT_EQ(panel->GetPanelDirectory(&shown), B_OK);
    EXPECT_EQ(shown.path, folder.Path()) << "where it was left";
}

TEST_F(PictavoWindowTest, QuitFromTheFileMenuClosesTheWindow) {
    // Taken before quitting, because the window is gone afterwards and its pointer must not be
    // used; the messenger can still be asked.
    BMessenger messenger(window);
    ChooseFromMenu(0, "Quit");
    // The time is in microseconds: five seconds at most.
    EXPECT_EQ(messenger.WaitForIdle(5 * 1000 * 1000), B_OK);
    EXPECT_FALSE(messenger.IsValid());
}

}  // namespace
