// The client view's data rectangle and scroll bars, and the entry points that move and resize
// frames: title views carried along, size limits, the drag hooks, and the bars driven by the
// mouse.
#include "ClientInvariants.h"
#include "ScrollingFixture.h"

TEST_P(DataRect, BarsReachTheWholeAreaTheFramesCover) {
    const DataCase& item = GetParam();
    if (item.titled)
        client->titleHeight = 20;
    for (BRect frame : item.frames) {
        CMDIView* view = Add(frame, kBlue, "frame", item.titled ? 0u : uint32(MDI_NO_TITLE));
        if (item.hideThem) {
            WindowLock lock(window);
            client->HideView(view);
        }
    }
    WindowLock lock(window);
    EXPECT_TRUE(BarIs(Bar(B_HORIZONTAL), item.horizontal)) << "horizontal";
    EXPECT_TRUE(BarIs(Bar(B_VERTICAL), item.vertical)) << "vertical";
    EXPECT_EQ(client->Bounds().Width(), item.width);
    EXPECT_EQ(client->Bounds().Height(), item.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataRect,
    ::testing::Values(
        // The bars' 14 pixels go back to the client view.
        DataCase{"AllInsideHidesBoth",
                 {BRect(20, 20, 300, 200)},
                 false,
                 false,
                 kHidden,
                 kHidden,
                 600,
                 400},
        DataCase{"RightEdge100Beyond",
                 {BRect(400, 100, 700, 300)},
                 false,
                 false,
                 {true, 0, 100, 600.0f / 700},
                 kHidden,
                 600,
                 386},
        DataCase{"FiftyLeftOfTheOrigin",
                 {BRect(-50, 100, 200, 300)},
                 false,
                 false,
                 {true, -50, 0, 600.0f / 650},
                 kHidden,
                 600,
                 386},
        DataCase{"BelowTheBottom",
                 {BRect(100, 200, 300, 450)},
                 false,
                 false,
                 kHidden,
                 {true, 0, 50, 400.0f / 450},
                 586,
                 400},
        DataCase{"BeyondBothEdges",
                 {BRect(400, 300, 700, 500)},
                 false,
                 false,
                 {true, 0, 114, 586.0f / 700},
                 {true, 0, 114, 386.0f / 500},
                 586,
                 386},
        // The horizontal bar takes the rows the frame's bottom lies in, so the vertical one
        // is needed too, and then the horizontal range grows by the vertical bar's width.
        DataCase{"BottomUnderTheHorizontalBar",
                 {BRect(400, 250, 700, 395)},
                 false,
                 false,
                 {true, 0, 114, 586.0f / 700},
                 {true, 0, 9, 386.0f / 395},
                 586,
                 386},
        DataCase{"HiddenFramesDoNotCount",
                 {BRect(400, 300, 700, 500)},
                 false,
                 true,
                 kHidden,
                 kHidden,
                 600,
                 400},
        DataCase{"TitleBarAboveTheTop",
                 {BRect(100, 10, 300, 200)},
                 true,
                 false,
                 kHidden,
                 {true, -10, 0, 400.0f / 410},
                 586,
                 400},
        DataCase{"UnionOfSeveral",
                 {BRect(-30, 20, 100, 100), BRect(500, 50, 640, 150)},
                 false,
                 false,
                 {true, -30, 40, 600.0f / 670},
                 kHidden,
                 600,
                 386}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(ClientTest, ADragLeavesTheBarsAloneUntilItEnds) {
    CMDIView* frame = Add(BRect(400, 100, 700, 300), kBlue, "frame");
    WindowLock lock(window);
    ASSERT_FALSE(Bar(B_HORIZONTAL)->IsHidden());
    client->BeginViewMove(frame);
    client->MoveViewTo(frame, BPoint(100, 100));
    EXPECT_FALSE(Bar(B_HORIZONTAL)->IsHidden());
    client->EndViewMove(frame);
    EXPECT_TRUE(BarIs(Bar(B_HORIZONTAL), kHidden));
    EXPECT_EQ(client->Bounds().Height(), 400);

    client->BeginViewResize(frame);
    client->ResizeViewTo(frame, 300, 500);
    EXPECT_TRUE(Bar(B_VERTICAL)->IsHidden());
    client->EndViewResize(frame);
    EXPECT_FALSE(Bar(B_VERTICAL)->IsHidden());
}

TEST_F(ClientTest, ScrolledViewKeepsItsRangeAndItsPlace) {
    CMDIView* frame = Add(BRect(400, 100, 700, 300), kBlue, "frame", MDI_NO_TITLE);
    WindowLock lock(window);
    Bar(B_HORIZONTAL)->SetValue(100);
    ASSERT_EQ(client->Bounds().left, 100);
    // The children's frames are in the scrolled coordinates already: updating again and again
    // must not push the range further out.
    for (int i = 0; i < 3; i++)
        client->UpdateDataRect(CMDIClientView::kUpdateScrollBars);
    EXPECT_TRUE(BarIs(Bar(B_HORIZONTAL), {true, 0, 100, 600.0f / 700}));
    EXPECT_EQ(Bar(B_HORIZONTAL)->Value(), 100);
    // Moved back inside, the frame needs no bar, but the place scrolled to stays reachable
    // until the view is scrolled back.
    client->MoveViewTo(frame, BPoint(100, 100));
    client->EndViewMove(frame);
    EXPECT_TRUE(BarIs(Bar(B_HORIZONTAL), {true, 0, 100, 600.0f / 700}));
    Bar(B_HORIZONTAL)->SetValue(0);
    client->UpdateDataRect(CMDIClientView::kUpdateScrollBars);
    EXPECT_TRUE(BarIs(Bar(B_HORIZONTAL), kHidden));
}

// The z-order engine re-clips after a hide from the hidden view's cached screen rectangle,
// which is where the view lay before the client view was scrolled until something refreshes
// it. A frame below that does not meet that old place would stay clipped where the hidden
// frame was and show nothing there.
TEST_F(ClientTest, HidingAFrameAfterScrollingUncoversTheFrameBelowIt) {
    Add(BRect(210, 160, 280, 240), kRed, "Below", MDI_NO_TITLE);
    CMDIView* above = Add(BRect(200, 150, 700, 250), kBlue, "Above", MDI_NO_TITLE);
    Add(BRect(650, 320, 750, 380), kGreen, "Keeps the bar", MDI_NO_TITLE);
    {
        WindowLock lock(window);
        Bar(B_HORIZONTAL)->SetValue(100);
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(PixelIs(window, kScrollerOrigin + BPoint(245 - 100, 200), kBlue));
    {
        WindowLock lock(window);
        client->HideView(above);
        ASSERT_EQ(client->Bounds().left, 100);
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(PixelIs(window, kScrollerOrigin + BPoint(245 - 100, 200), kRed));
}

TEST_F(ClientTest, ResizingTheWindowFitsTheBarsAgain) {
    Add(BRect(400, 100, 700, 300), kBlue, "frame");
    WindowLock lock(window);
    ASSERT_FALSE(Bar(B_HORIZONTAL)->IsHidden());
    window->ResizeBy(120, 0);
    EXPECT_TRUE(BarIs(Bar(B_HORIZONTAL), kHidden));
    EXPECT_EQ(client->Bounds().Width(), 720);
    EXPECT_EQ(client->Bounds().Height(), 400);
    EXPECT_TRUE(client->Flags() & B_FRAME_EVENTS) << "the flag is given back after fitting";
}

namespace {

struct LimitCase {
    const char* name;
    float minWidth, maxWidth, minHeight, maxHeight;
    uint32 flags;
    float width, height;                  // asked for
    float expectedWidth, expectedHeight;  // given
};

void PrintTo(const LimitCase& item, std::ostream* out) {
    *out << item.name;
}

class SizeLimits : public ClientTest, public ::testing::WithParamInterface<LimitCase> {};

}  // namespace

TEST_P(SizeLimits, ResizingKeepsAFrameWithinItsLimits) {
    const LimitCase& item = GetParam();
    CMDIView* frame = Add(BRect(10, 30, 210, 230), kBlue, "frame", item.flags);
    WindowLock lock(window);
    frame->SetSizeLimits(item.minWidth, item.maxWidth, item.minHeight, item.maxHeight);
    client->ResizeViewTo(frame, item.width, item.height);
    EXPECT_EQ(frame->Bounds().Width(), item.expectedWidth);
    EXPECT_EQ(frame->Bounds().Height(), item.expectedHeight);
    if (CTitleView* title = frame->TitleView()) {
        EXPECT_EQ(title->Frame(), TitleFrameOn(title, frame->Frame())) << "the title view follows";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SizeLimits,
    ::testing::Values(LimitCase{"WithinTheLimits", 70, 2096, 70, 2096, 0, 150, 120, 150, 120},
                      LimitCase{"NarrowAndTall", 70, 2096, 70, 2096, 0, 50, 3000, 70, 2096},
                      LimitCase{"WideAndFlat", 70, 2096, 70, 2096, 0, 3000, 50, 2096, 70},
                      LimitCase{"MinimumAboveMaximumWins", 300, 200, 90, 80, 0, 250, 10, 300, 90},
                      LimitCase{"NotResizable", 70, 2096, 70, 2096, MDI_NOT_RESIZABLE, 150, 150,
                                200, 200},
                      LimitCase{"NoTitleView", 70, 2096, 70, 2096, MDI_NO_TITLE, 50, 50, 70, 70}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(ClientTest, TitleViewsHaveNoLimits) {
    CMDIView* frame = Add(BRect(10, 30, 210, 230), kBlue, "frame");
    WindowLock lock(window);
    client->ResizeViewTo(frame->TitleView(), 10, 5);
    EXPECT_EQ(frame->TitleView()->Bounds(), BRect(0, 0, 10, 5));
}

TEST_F(ClientTest, MovingAFrameCarriesItsTitleBarOnItsTopEdge) {
    client->titleHeight = 20;
    CMDIView* frame = Add(BRect(10, 30, 210, 230), kBlue, "frame");
    CTitleView* title = frame->TitleView();
    {
        WindowLock lock(window);
        client->MoveViewTo(frame, BPoint(100, 100));
        EXPECT_EQ(frame->Frame().LeftTop(), BPoint(100, 100));
        EXPECT_EQ(title->Frame().LeftTop(), BPoint(100, 80));
        // A title view moved by itself leaves its frame where it is.
        client->MoveViewTo(title, BPoint(0, 0));
        EXPECT_EQ(frame->Frame().LeftTop(), BPoint(100, 100));
        client->MoveViewTo(frame, BPoint(300, 150));
    }
    harness.WaitIdle(window);
    // Between the close box and the title text.
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(325, 140)), CColor::BeTitleBarYellow));
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(350, 200)), kBlue));
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(150, 90)), kBackground));
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(150, 200)), kBackground));
}

// A title bar of a fractional height puts the ends of the bars' range between pixels, and a
// scroll to either end must leave every clip on the pixels the frames then cover.
TEST_F(ClientTest, ScrollingToAFractionalEndKeepsTheClipsOnTheFrames) {
    client->titleHeight = 19.96875f;
    for (BRect frame : {BRect(0, 15, 500, 380), BRect(30, 50, 300, 200), BRect(60, 300, 700, 600)})
        Add(frame, kBlue, "frame");
    for (orientation direction : {B_VERTICAL, B_HORIZONTAL}) {
        for (bool toMin : {true, false}) {
            SCOPED_TRACE(testing::Message() << (direction == B_VERTICAL ? "vertical" : "horizontal")
                                            << " bar to its " << (toMin ? "min" : "max"));
            WindowLock lock(window);
            BScrollBar* bar = Bar(direction);
            ASSERT_FALSE(bar->IsHidden());
            float min = 0, max = 0;
            bar->GetRange(&min, &max);
            bar->SetValue(toMin ? min : max);
            EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
        }
    }
}
