// Tiling and stacking the visible frames over the client view's 600 x 400 bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientFixture.h"
#include "TitleView.h"

using harness::PixelIs;
using harness::WindowLock;
using namespace client_test;

namespace {

enum class Arrangement { TileVertical, TileHorizontal, Stack };

void Arrange(CMDIClientView* client, Arrangement arrangement) {
    switch (arrangement) {
        case Arrangement::TileVertical:
            client->TileViews(CMDIClientView::kSideBySide);
            break;
        case Arrangement::TileHorizontal:
            client->TileViews(CMDIClientView::kOneBelowAnother);
            break;
        case Arrangement::Stack:
            client->StackViews();
            break;
    }
}

struct ArrangementCase {
    const char* name;
    Arrangement arrangement;
    float titleHeight;
    BRect front, back;  // the frames; each title bar lies on its frame's top row
};

void PrintTo(const ArrangementCase& item, std::ostream* out) {
    *out << item.name;
}

class TwoFrames : public ClientTest, public ::testing::WithParamInterface<ArrangementCase> {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        client->titleHeight = GetParam().titleHeight;
        back = Add(BRect(40, 60, 200, 200), kRed, "Back");
        front = Add(BRect(300, 100, 500, 300), kBlue, "Front");
    }

    CMDIView* back = nullptr;
    CMDIView* front = nullptr;
};

}  // namespace

TEST_P(TwoFrames, FramesAndTitleBarsLieWhereTheArrangementPutsThem) {
    const ArrangementCase& item = GetParam();
    {
        WindowLock lock(window);
        Arrange(client, item.arrangement);
        EXPECT_EQ(front->Frame(), item.front);
        EXPECT_EQ(front->TitleView()->Frame(), TitleFrameOn(front->TitleView(), item.front));
        EXPECT_EQ(back->Frame(), item.back);
        EXPECT_EQ(back->TitleView()->Frame(), TitleFrameOn(back->TitleView(), item.back));
        // Only places and sizes change.
        EXPECT_EQ(client->activeView, front);
        EXPECT_EQ(client->topView, front->TitleView());
        EXPECT_TRUE(Bar(B_HORIZONTAL)->IsHidden());
        EXPECT_TRUE(Bar(B_VERTICAL)->IsHidden());
    }
    // The back frame shows where the front one leaves it room.
    harness.WaitIdle(window);
    BPoint inBack = item.back.RightBottom() - BPoint(20, 20);
    EXPECT_TRUE(PixelIs(window, kScrollerOrigin + inBack, kRed));
}

// The arithmetic is in floats without rounding: below title bars 17.25 high the frames one
// below the other are (400 - 17.25) / 2 = 191.375 high, and lie at those fractional edges.
INSTANTIATE_TEST_SUITE_P(
    Cases, TwoFrames,
    ::testing::Values(
        ArrangementCase{"TileVertical", Arrangement::TileVertical, 20, BRect(0, 20, 300, 400),
                        BRect(300, 20, 600, 400)},
        // The back title bar lies under the bottom of the front frame, which covers it.
        ArrangementCase{"TileHorizontal", Arrangement::TileHorizontal, 20, BRect(0, 20, 600, 210),
                        BRect(0, 210, 600, 400)},
        ArrangementCase{"Stack", Arrangement::Stack, 20, BRect(0, 20, 570, 370),
                        BRect(30, 50, 600, 400)},
        ArrangementCase{"TileVerticalBelowFractionalTitles", Arrangement::TileVertical, 17.25f,
                        BRect(0, 17.25f, 300, 400), BRect(300, 17.25f, 600, 400)},
        ArrangementCase{"TileHorizontalBelowFractionalTitles", Arrangement::TileHorizontal, 17.25f,
                        BRect(0, 17.25f, 600, 208.625f), BRect(0, 208.625f, 600, 400)},
        ArrangementCase{"StackBelowFractionalTitles", Arrangement::Stack, 17.25f,
                        BRect(0, 17.25f, 570, 370), BRect(30, 47.25f, 600, 400)}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

namespace {

class Arrangements : public ClientTest, public ::testing::WithParamInterface<Arrangement> {};

}  // namespace

TEST_P(Arrangements, ArrangingAgainMovesNothingAndRepaintsNothing) {
    client->titleHeight = 20;
    Add(BRect(40, 60, 200, 200), kRed, "Back");
    Add(BRect(300, 100, 500, 300), kBlue, "Front");
    {
        WindowLock lock(window);
        Arrange(client, GetParam());
    }
    harness.WaitIdle(window);
    {
        WindowLock lock(window);
        harness.TakePresented(window);
        Arrange(client, GetParam());
    }
    harness.WaitIdle(window);
    WindowLock lock(window);
    EXPECT_TRUE(harness.TakePresented(window).IsEmpty());
}

TEST_P(Arrangements, HiddenFramesKeepTheirPlaceAndAreNotCounted) {
    client->titleHeight = 20;
    CMDIView* hidden = Add(BRect(40, 60, 200, 200), kRed, "Hidden");
    CMDIView* shown = Add(BRect(300, 100, 500, 300), kBlue, "Shown");
    WindowLock lock(window);
    client->HideView(hidden);
    Arrange(client, GetParam());
    EXPECT_EQ(hidden->Frame(), BRect(40, 60, 200, 200));
    // Alone, the frame takes the whole bounds below its title bar.
    EXPECT_EQ(shown->Frame(), BRect(0, 20, 600, 400));
}

TEST_P(Arrangements, WithNoVisibleFrameOnlyTheBarsAreUpdated) {
    CMDIView* frame = Add(BRect(400, 100, 700, 300), kRed, "Far");
    WindowLock lock(window);
    // Hidden the way HideView hides, without its update of the bars.
    frame->TitleView()->Hide();
    client->Z_UpdateClipping(frame->TitleView());
    frame->Hide();
    client->Z_UpdateClipping(frame);
    ASSERT_FALSE(Bar(B_HORIZONTAL)->IsHidden()) << "the bar still counts the frame";
    Arrange(client, GetParam());
    EXPECT_EQ(frame->Frame(), BRect(400, 100, 700, 300));
    EXPECT_TRUE(Bar(B_HORIZONTAL)->IsHidden());
}

TEST_P(Arrangements, FrameWithoutTitleInFrontStartsTheArrangementAtTheTop) {
    CMDIView* behind = Add(BRect(40, 60, 200, 200), kRed, "Titled");
    CMDIView* bare = Add(BRect(300, 100, 500, 300), kBlue, "Bare", MDI_NO_TITLE);
    WindowLock lock(window);
    Arrange(client, GetParam());
    EXPECT_EQ(bare->Frame().top, 0);
    float title = behind->TitleView()->Bounds().Height();
    // Side by side each frame leaves room for its own title bar; otherwise the front one's
    // title height, none here, decides.
    float expected = GetParam() == Arrangement::TileVertical     ? title
                     : GetParam() == Arrangement::TileHorizontal ? 200
                                                                 : 30;
    EXPECT_EQ(behind->Frame().top, expected);
}

TEST_P(Arrangements, StartAtTheOriginEvenWhenScrolled) {
    client->titleHeight = 20;
    CMDIView* frame = Add(BRect(400, 100, 700, 300), kRed, "Far");
    WindowLock lock(window);
    Bar(B_HORIZONTAL)->SetValue(100);
    Arrange(client, GetParam());
    EXPECT_EQ(frame->Frame().LeftTop(), BPoint(0, 20));
    EXPECT_EQ(frame->Frame().Width(), 600);
    // The view stays where it was scrolled to, so the bar stays and the origin is reachable.
    EXPECT_EQ(client->Bounds().left, 100);
    EXPECT_FALSE(Bar(B_HORIZONTAL)->IsHidden());
}

// A frame reaching past both edges brings up both bars, which take their room from the client
// view; the arrangement, made in what is left, needs no bar, and once they go it is made again in
// the whole room, leaving no strip where they were.
TEST_P(Arrangements, ArrangingWhileTheBarsShowFillsTheRoomTheyLeave) {
    client->titleHeight = 20;
    CMDIView* frame = Add(BRect(400, 100, 900, 600), kBlue, "Wide");
    {
        WindowLock lock(window);
        ASSERT_FALSE(Bar(B_HORIZONTAL)->IsHidden());
        ASSERT_FALSE(Bar(B_VERTICAL)->IsHidden());
        Arrange(client, GetParam());
        EXPECT_TRUE(Bar(B_HORIZONTAL)->IsHidden());
        EXPECT_TRUE(Bar(B_VERTICAL)->IsHidden());
        EXPECT_EQ(frame->Frame(), BRect(0, 20, kClientWidth, kClientHeight));
    }
    harness.WaitIdle(window);
    BPoint corner = kScrollerOrigin + BPoint(kClientWidth, kClientHeight);
    EXPECT_NE(window->PixelAt(int32(corner.x), int32(corner.y)), harness::Rgb(kBackground))
        << "the bars' old room is left as background";
}

TEST_P(Arrangements, FramesThatCannotBeResizedAreOnlyMoved) {
    client->titleHeight = 20;
    CMDIView* fixed = Add(BRect(300, 100, 500, 300), kBlue, "Fixed", MDI_NOT_RESIZABLE);
    WindowLock lock(window);
    Arrange(client, GetParam());
    EXPECT_EQ(fixed->Frame(), BRect(0, 20, 200, 220));
}

INSTANTIATE_TEST_SUITE_P(All, Arrangements,
                         ::testing::Values(Arrangement::TileVertical, Arrangement::TileHorizontal,
                                           Arrangement::Stack),
                         [](const auto& paramInfo) {
                             switch (paramInfo.param) {
                                 case Arrangement::TileVertical:
                                     return std::string("TileVertical");
                                 case Arrangement::TileHorizontal:
                                     return std::string("TileHorizontal");
                                 case Arrangement::Stack:
                                     break;
                             }
                             return std::string("Stack");
                         });

// Seven tiles below title bars 17.3 high: each edge is the float sum of the steps before it,
// as the arithmetic gives it, and the frames fill the bounds below the first title row with no
// pixel of the background left between them or at the far edges, where the sums end a hair
// away from 600 and 400.
TEST_F(ClientTest, SevenTilesFollowTheFloatSumsAndLeaveNoPixelUnpainted) {
    constexpr int kCount = 7;
    client->titleHeight = 17.3f;
    std::vector<CMDIView*> frames;
    for (int i = 0; i < kCount; i++) {
        frames.insert(frames.begin(), Add(BRect(10, 30, 110, 130), kBlue, "frame"));
        WindowLock lock(window);
        frames.front()->SetSizeLimits(20, 2096, 20, 2096);
    }
    for (bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal ? "one below the other" : "side by side");
        float title = 0;
        {
            WindowLock lock(window);
            title = frames.front()->TitleView()->Bounds().Height();
            client->TileViews(horizontal);
            float step = horizontal ? (kClientHeight - title) / kCount : kClientWidth / kCount;
            float edge = horizontal ? title : 0;
            for (int k = 0; k < kCount; k++) {
                BRect frame = frames[k]->Frame();
                EXPECT_EQ(horizontal ? frame.top : frame.left, edge) << k;
                EXPECT_EQ(horizontal ? frame.bottom : frame.right, edge + step) << k;
                edge += step;
            }
            EXPECT_TRUE(Bar(B_HORIZONTAL)->IsHidden());
            EXPECT_TRUE(Bar(B_VERTICAL)->IsHidden());
        }
        harness.WaitIdle(window);
        for (int32 y = int32(title) + 1; y <= int32(kClientHeight); y++) {
            for (int32 x = 0; x <= int32(kClientWidth); x++) {
                BPoint where = kScrollerOrigin + BPoint(x, y);
                ASSERT_NE(window->PixelAt(int32(where.x), int32(where.y)),
                          harness::Rgb(kBackground))
                    << "background at " << x << "," << y;
            }
        }
    }
}

TEST_F(ClientTest, ManyStackedFramesShrinkToTheirMinimumAndReachBeyondTheBounds) {
    client->titleHeight = 20;
    std::vector<CMDIView*> frames;
    for (int i = 0; i < 12; i++)
        frames.push_back(Add(BRect(10, 30, 110, 130), kBlue, "frame"));
    WindowLock lock(window);
    client->StackViews();
    // 600 - 30 x 11 wide; 400 - 20 - 330 high is below the minimum of 70.
    for (CMDIView* frame : frames) {
        EXPECT_EQ(frame->Bounds().Width(), 270);
        EXPECT_EQ(frame->Bounds().Height(), 70);
    }
    // The front frame at the top left, the back one 11 steps further.
    EXPECT_EQ(frames.back()->Frame().LeftTop(), BPoint(0, 20));
    EXPECT_EQ(frames.front()->Frame(), BRect(330, 350, 600, 420));
    // 20 beyond the bottom, and the horizontal bar, needed once the vertical one takes its
    // room, takes 14 rows more.
    EXPECT_FALSE(Bar(B_VERTICAL)->IsHidden());
    EXPECT_FALSE(Bar(B_HORIZONTAL)->IsHidden());
    float min = 0, max = 0;
    Bar(B_VERTICAL)->GetRange(&min, &max);
    EXPECT_EQ(max, 20 + B_H_SCROLL_BAR_HEIGHT);
}

TEST_F(ClientTest, ManyTiledFramesKeepTheirMinimumWidthAndTheBarReachesTheLast) {
    client->titleHeight = 20;
    for (int i = 0; i < 10; i++)
        Add(BRect(10, 30, 110, 130), kBlue, "frame");
    WindowLock lock(window);
    client->TileViews(CMDIClientView::kSideBySide);
    // 60 wide each would be below 70: the last one reaches from 540 to 610.
    EXPECT_FALSE(Bar(B_HORIZONTAL)->IsHidden());
    float min = 0, max = 0;
    Bar(B_HORIZONTAL)->GetRange(&min, &max);
    EXPECT_EQ(max, 10 + B_V_SCROLL_BAR_WIDTH) << "the vertical bar takes room too";
    EXPECT_FALSE(Bar(B_VERTICAL)->IsHidden()) << "frames reach the old bottom row";
}
