// How far the client area scrolls for each thing a person does: the steps the client view
// gives its bars as the visible area changes, arrow and track clicks, held arrows, the wheel
// over frames and the background (Shift sideways, fractions in proportion, Ctrl left alone),
// and Page Up, Page Down, Home and End unless the focused view takes them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ClientFixture.h"

using harness::PixelIs;
using harness::WindowLock;
using namespace client_test;

namespace {

constexpr bigtime_t kMs = 1000;
constexpr uint32 kCtrl = B_CONTROL_KEY | B_COMMAND_KEY;
const std::string kPageUp(1, char(B_PAGE_UP));
const std::string kPageDown(1, char(B_PAGE_DOWN));
const std::string kHome(1, char(B_HOME));
const std::string kEnd(1, char(B_END));

// With both bars shown the client view's bounds are 586 x 386 (587 x 387 pixels): a page is
// the pixels shown less the 20 that stay in view.
constexpr float kVisibleColumns = kClientWidth - B_V_SCROLL_BAR_WIDTH + 1;
constexpr float kVisibleRows = kClientHeight - B_H_SCROLL_BAR_HEIGHT + 1;
constexpr float kArrowStep = 20;

// The far frame: 1200 x 1700 from (200, 300), so both bars reach far.
constexpr BRect kFarFrame(200, 300, 1400, 2000);
constexpr float kHorizontalMax = 1400 - (kVisibleColumns - 1);
constexpr float kVerticalMax = 2000 - (kVisibleRows - 1);

// Content that keeps every key it is given.
class KeyTakingView : public ColourView {
public:
    KeyTakingView(BRect frame, rgb_color colour) : ColourView(frame, colour) {}
    void KeyDown(const char* bytes, int32 numBytes) override { keys.append(bytes, numBytes); }
    std::string keys;
};

class ScrollInput : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        far = Add(kFarFrame, kBlue, "far", MDI_NO_TITLE);
    }

    BPoint Scrolled() {
        WindowLock lock(window);
        return client->Bounds().LeftTop();
    }

    void ScrollTo(BPoint where) {
        {
            WindowLock lock(window);
            Bar(B_HORIZONTAL)->SetValue(where.x);
            Bar(B_VERTICAL)->SetValue(where.y);
        }
        harness.WaitIdle(window);
    }

    // The client view is scrolled to `where`, and the far frame's content starts on screen
    // where that puts it (its top-left corner, 5 pixels inside the frame's border), when that
    // corner is in view.
    ::testing::AssertionResult ShowsScroll(BPoint where) {
        BPoint scrolled = Scrolled();
        if (scrolled != where) {
            return ::testing::AssertionFailure()
                   << "scrolled to (" << scrolled.x << ", " << scrolled.y << ")";
        }
        BPoint corner = kFarFrame.LeftTop() + BPoint(5, 5) - where;
        if (corner.x < 1 || corner.y < 1 || corner.x >= kVisibleColumns || corner.y >= kVisibleRows)
            return ::testing::AssertionSuccess();
        ::testing::AssertionResult inside = PixelIs(window, kScrollerOrigin + corner, kBlue);
        if (!inside)
            return inside;
        return PixelIs(window, kScrollerOrigin + corner - BPoint(6, 6), kBackground);
    }

    // The middle of the arrow at the bar's far end, in window coordinates.
    BPoint FarArrow(orientation direction) {
        WindowLock lock(window);
        BScrollBar* bar = Bar(direction);
        BRect bounds = bar->Bounds();
        BPoint local =
            direction == B_VERTICAL ? BPoint(7, bounds.bottom - 7) : BPoint(bounds.right - 7, 7);
        return bar->ConvertToWindow(local);
    }

    // A point in the track just before the far arrow.
    BPoint FarTrack(orientation direction) {
        BPoint arrow = FarArrow(direction);
        return direction == B_VERTICAL ? arrow - BPoint(0, 16) : arrow - BPoint(16, 0);
    }

    // Adds a titled frame near the top left; returns a point on its title bar, in the window.
    BPoint AddTitledFrame(const char* title) {
        client->titleHeight = 20;
        CMDIView* frame = Add(BRect(40, 60, 240, 200), kGreen, title);
        WindowLock lock(window);
        return frame->TitleView()->ConvertToWindow(BPoint(60, 10));
    }

    CMDIView* far = nullptr;
};

}  // namespace

TEST_F(ScrollInput, BarsStepByTwentyAndPageByWhatIsShownLessTwentyAsTheAreaChanges) {
    struct Case {
        const char* name;
        std::function<void()> change;
        float columns, rows;  // shown afterwards
    };
    const Case cases[] = {
        {"both bars shown", [] {}, kVisibleColumns, kVisibleRows},
        {"the scroll view smaller", [&] { scroller->ResizeBy(-100, -50); }, kVisibleColumns - 100,
         kVisibleRows - 50},
        // The frame moved inside: both bars go and their room comes back to the view.
        {"the bars hidden",
         [&] {
             client->MoveViewTo(far, BPoint(10, 10));
             client->ResizeViewTo(far, 100, 100);
             client->EndViewResize(far);
         },
         kClientWidth + 1 - 100, kClientHeight + 1 - 50},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WindowLock lock(window);
        test.change();
        float small = 0, big = 0;
        Bar(B_HORIZONTAL)->GetSteps(&small, &big);
        EXPECT_EQ(small, kArrowStep);
        EXPECT_EQ(big, test.columns - 20);
        Bar(B_VERTICAL)->GetSteps(&small, &big);
        EXPECT_EQ(small, kArrowStep);
        EXPECT_EQ(big, test.rows - 20);
    }
}

TEST_F(ScrollInput, ArrowsStepTwentyPixelsAndTheTrackAPageThatKeepsTwentyInView) {
    harness.Click(window, FarArrow(B_VERTICAL));
    EXPECT_TRUE(ShowsScroll(BPoint(0, 20)));
    harness.Click(window, FarArrow(B_HORIZONTAL));
    EXPECT_TRUE(ShowsScroll(BPoint(20, 20)));
    harness.Click(window, FarTrack(B_VERTICAL));
    EXPECT_TRUE(ShowsScroll(BPoint(20, 20 + kVisibleRows - 20)));
    harness.Click(window, FarTrack(B_HORIZONTAL));
    EXPECT_TRUE(ShowsScroll(BPoint(20 + kVisibleColumns - 20, 20 + kVisibleRows - 20)));
}

TEST_F(ScrollInput, AHeldArrowCrossesTheArrangementAtItsPace) {
    BPoint arrow = FarArrow(B_VERTICAL);
    harness.MouseMove(window, arrow);
    harness.MouseDown(window, arrow);
    EXPECT_EQ(Scrolled().y, 20);
    harness.AdvanceClock(window, 300 * kMs);
    EXPECT_EQ(Scrolled().y, 40);
    // 25 steps a second from then on.
    harness.AdvanceClock(window, 1000 * kMs);
    EXPECT_TRUE(ShowsScroll(BPoint(0, 40 + 25 * 20)));
    harness.AdvanceClock(window, 5000 * kMs);
    EXPECT_EQ(Scrolled().y, kVerticalMax);
    harness.MouseUp(window, arrow);
}

TEST_F(ScrollInput, AWheelNotchScrollsThreeStepsOverFramesTitleBarsAndTheBackground) {
    BPoint titleBar = AddTitledFrame("titled");
    struct Case {
        const char* over;
        BPoint where;
    };
    const Case cases[] = {
        {"a frame's content", kScrollerOrigin + BPoint(100, 100)},
        {"a title bar", titleBar},
        {"the background", kScrollerOrigin + BPoint(400, 200)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.over);
        ScrollTo(BPoint(0, 0));
        harness.MouseMove(window, test.where);
        harness.Wheel(window, 0, 1);
        EXPECT_TRUE(ShowsScroll(BPoint(0, 60)));
    }
}

TEST_F(ScrollInput, ShiftWheelScrollsSidewaysFractionsScrollInProportionCtrlWheelNotAtAll) {
    struct Case {
        const char* name;
        float deltaX, deltaY;
        uint32 modifiers;
        BPoint scrolled;
    };
    const Case cases[] = {
        {"down", 0, 1, 0, BPoint(100, 160)},
        {"up", 0, -1, 0, BPoint(100, 40)},
        {"shift", 0, 1, B_SHIFT_KEY, BPoint(160, 100)},
        {"a sideways wheel", 1, 0, 0, BPoint(160, 100)},
        {"half a notch", 0, 0.5f, 0, BPoint(100, 130)},
        {"a tenth", 0, 0.1f, 0, BPoint(100, 106)},
        {"a precise sideways turn", 0, -0.25f, B_SHIFT_KEY, BPoint(85, 100)},
        {"ctrl", 0, 1, kCtrl, BPoint(100, 100)},
    };
    harness.MouseMove(window, kScrollerOrigin + BPoint(300, 350));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ScrollTo(BPoint(100, 100));
        harness.Wheel(window, test.deltaX, test.deltaY, test.modifiers);
        EXPECT_TRUE(ShowsScroll(test.scrolled));
    }
}

TEST_F(ScrollInput, PagingKeysScrollTheClientAreaWhileNoViewHasTheFocus) {
    const float page = kVisibleRows - 20;
    struct Case {
        const char* name;
        std::string key;
        uint32 modifiers;
        float scrolled;
    };
    const Case cases[] = {
        {"Page Down", kPageDown, 0, 100 + page},
        {"Page Up", kPageUp, 0, 0},
        {"End", kEnd, 0, kVerticalMax},
        {"Home", kHome, 0, 0},
        {"Shift+Page Down", kPageDown, B_SHIFT_KEY, 100 + page},
        {"Ctrl+End is not for scrolling", kEnd, kCtrl, 100},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ScrollTo(BPoint(30, 100));
        harness.KeyDown(window, test.key, test.modifiers);
        EXPECT_TRUE(ShowsScroll(BPoint(30, test.scrolled)));
    }
}

TEST_F(ScrollInput, PagingKeysFromAFocusedFrameScrollUnlessItsContentTakesThem) {
    auto* taking = new KeyTakingView(BRect(0, 0, 190, 130), kRed);
    CMDIView* keyFrame = nullptr;
    BView* passive = nullptr;
    BView* outside = new BView(BRect(0, 0, 5, 5), "outside", B_FOLLOW_NONE, 0);
    {
        WindowLock lock(window);
        keyFrame = new CMDIView(BRect(20, 20, 220, 160), "keys", taking, MDI_NO_TITLE,
                                CMDIView::kFitToClient);
        client->AddMDIView(keyFrame);
        passive = far->ChildAt(0);
        window->AddChild(outside);
    }
    struct Case {
        const char* focus;
        BView* view;
        float scrolled;
    };
    const Case cases[] = {
        {"a frame's content that leaves keys alone", passive, kVerticalMax},
        {"the frame itself", far, kVerticalMax},
        {"the client view", client, kVerticalMax},
        {"content that takes keys", taking, 0},
        {"a view outside the client area", outside, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.focus);
        ScrollTo(BPoint(0, 0));
        {
            WindowLock lock(window);
            test.view->MakeFocus();
        }
        harness.KeyDown(window, kEnd);
        EXPECT_TRUE(ShowsScroll(BPoint(0, test.scrolled)));
    }
    WindowLock lock(window);
    EXPECT_EQ(taking->keys, kEnd);
}

TEST_F(ScrollInput, PagingKeysWaitWhileAFrameIsDragged) {
    BPoint title = AddTitledFrame("dragged");
    harness.MouseMove(window, title);
    harness.MouseDown(window, title);
    harness.MouseMove(window, title + BPoint(10, 10));
    harness.KeyDown(window, kPageDown);
    EXPECT_EQ(Scrolled(), BPoint(0, 0));
    harness.MouseUp(window, title + BPoint(10, 10));
    harness.KeyDown(window, kPageDown);
    EXPECT_EQ(Scrolled(), BPoint(0, kVisibleRows - 20));
}
