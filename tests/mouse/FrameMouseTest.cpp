// A person's mouse on frames and on their title bars' titles, through the harness: moving by
// the border and by the title, resizing by the corner within the size limits, double clicks,
// the secondary button, both buttons, the MDI flags that refuse a gesture, mouse messages
// that lack their fields, and a drag cancelled halfway.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppDefs.h"
#include "MouseFixture.h"

using harness::PixelIs;
using harness::WindowLock;
using namespace mouse_test;

namespace {

using HookList = std::vector<std::string>;

// Where a person takes hold of a frame.
enum class Grip { Border, Title, Corner };

const BRect kFrame(100, 100, 300, 300);

class FrameMouse : public MouseTest {
protected:
    CMDIView* AddFrame(uint32 flags = 0) { return Add(kFrame, kBlue, "Frame", flags); }

    BPoint PointOn(CMDIView* frame, Grip grip) const {
        switch (grip) {
            case Grip::Border:
                return At(frame, BPoint(2, 100));
            case Grip::Title:
                // Between the close box and the title text.
                return At(TitleOf(frame), BPoint(25, 10));
            case Grip::Corner:
                return At(frame, BPoint(198, 198));
        }
        return BPoint();
    }

    // Presses at `from`, moves the pointer by `by` in `steps` and stops there, holding on.
    void PressAndMove(BPoint from, BPoint by, int steps = 4) {
        harness.MouseMove(window, from);
        harness.MouseDown(window, from);
        for (int i = 1; i <= steps; i++)
            harness.MouseMove(window, from + BPoint(by.x * i / steps, by.y * i / steps));
    }

    bool BarHidden(orientation direction) const {
        WindowLock lock(window);
        return Bar(direction)->IsHidden();
    }
};

struct DragCase {
    const char* name;
    Grip grip;
};

void PrintTo(const DragCase& item, std::ostream* out) {
    *out << item.name;
}

class Dragging : public FrameMouse, public ::testing::WithParamInterface<DragCase> {};

}  // namespace

// The frame ends partly beyond the client view's right edge: the horizontal bar, which the
// drag leaves alone, appears once the button is released.
TEST_P(Dragging, MovesTheFrameWithItsTitleBarOnTopAndFitsTheBarsAtTheRelease) {
    CMDIView* frame = AddFrame();
    BPoint from = PointOn(frame, GetParam().grip);
    const BPoint by(350, 20);
    PressAndMove(from, by);
    EXPECT_FALSE(CMDIClientView::mouseRedirect) << "the drag holds the pointer";
    EXPECT_EQ(FrameOf(frame), kFrame.OffsetByCopy(by));
    EXPECT_TRUE(TitleOnTop(frame));
    EXPECT_TRUE(BarHidden(B_HORIZONTAL));
    EXPECT_EQ(Hooks(), HookList({"BeginViewMove"}));

    harness.MouseUp(window, from + by);
    EXPECT_TRUE(CMDIClientView::mouseRedirect);
    EXPECT_EQ(Hooks(), HookList({"BeginViewMove", "EndViewMove"}));
    EXPECT_FALSE(BarHidden(B_HORIZONTAL));
    EXPECT_EQ(FrameOf(frame), kFrame.OffsetByCopy(by)) << "the release moves nothing";
    harness.WaitIdle(window);
    EXPECT_TRUE(PixelIs(window, PointOn(frame, Grip::Title), CColor::BeTitleBarYellow));
    EXPECT_TRUE(PixelIs(window, from, kBackground)) << "the old place is uncovered";
}

INSTANTIATE_TEST_SUITE_P(Cases, Dragging,
                         ::testing::Values(DragCase{"ByTheBorder", Grip::Border},
                                           DragCase{"ByTheTitle", Grip::Title}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

namespace {

struct ResizeStep {
    BPoint pointer;  // from the press
    float width, height;
};

struct ResizeCase {
    const char* name;
    float maxSize;  // both maximum limits; 0 keeps the default
    std::vector<ResizeStep> steps;
};

void PrintTo(const ResizeCase& item, std::ostream* out) {
    *out << item.name;
}

class Resizing : public FrameMouse, public ::testing::WithParamInterface<ResizeCase> {};

}  // namespace

// The frame is 200 x 200 with its right and bottom edges at 300; the press is 2 pixels inside
// the corner.
TEST_P(Resizing, TheCornerResizesWithinTheLimits) {
    const ResizeCase& item = GetParam();
    CMDIView* frame = AddFrame();
    if (item.maxSize > 0) {
        WindowLock lock(window);
        frame->SetSizeLimits(70, item.maxSize, 70, item.maxSize);
    }
    BPoint from = PointOn(frame, Grip::Corner);
    harness.MouseMove(window, from);
    harness.MouseDown(window, from);
    for (const ResizeStep& step : item.steps) {
        SCOPED_TRACE(::testing::PrintToString(step.pointer));
        harness.MouseMove(window, from + step.pointer);
        BRect now = FrameOf(frame);
        EXPECT_EQ(now.LeftTop(), kFrame.LeftTop());
        EXPECT_EQ(now.Width(), step.width);
        EXPECT_EQ(now.Height(), step.height);
    }
    harness.MouseUp(window, from + item.steps.back().pointer);
    EXPECT_EQ(Hooks(), HookList({"BeginViewResize", "EndViewResize"}));
    EXPECT_TRUE(TitleOnTop(frame));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Resizing,
    ::testing::Values(
        ResizeCase{"FollowsThePointer", 0, {{{20, 10}, 220, 210}, {{-30, 40}, 170, 240}}},
        // Stopped at 70, the right edge is at 170; the pointer, at 118, must pass it to grow
        // the frame again.
        ResizeCase{"StopsAtTheMinimumAndGrowsOnlyPastTheNewEdge",
                   0,
                   {{{-180, 0}, 70, 200}, {{-175, 0}, 70, 200}, {{-118, 0}, 80, 200}}},
        // Stopped both ways, the next movement is measured from the press again.
        ResizeCase{
            "StoppedBothWaysMeasuresFromThePress", 0, {{{-190, -190}, 70, 70}, {{5, 5}, 75, 75}}},
        // Stopped at 250 with its edge at 350, the frame shrinks as soon as the pointer is
        // back inside that edge.
        ResizeCase{"StopsAtTheMaximum", 250, {{{80, 0}, 250, 200}, {{40, 0}, 238, 200}}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

namespace {

struct DoubleClickCase {
    const char* name;
    Grip grip;
    BPoint second;  // the second press, from the first
    bool minimizes;
};

void PrintTo(const DoubleClickCase& item, std::ostream* out) {
    *out << item.name;
}

class DoubleClick : public FrameMouse, public ::testing::WithParamInterface<DoubleClickCase> {};

}  // namespace

// A second quick press within a pixel of the first, either way, minimizes the frame; one
// further off is a single press that starts a move.
TEST_P(DoubleClick, MinimizesOnlyWithinAPixelOfTheFirstPress) {
    const DoubleClickCase& item = GetParam();
    CMDIView* frame = AddFrame();
    CMDIView* other = Add(BRect(400, 50, 550, 200), kGreen, "Other");
    BPoint first = PointOn(frame, item.grip);
    harness.Click(window, first);
    ASSERT_EQ(FrameOf(frame), kFrame) << "a click moves nothing";
    BPoint second = first + item.second;
    harness.MouseDown(window, second);
    EXPECT_EQ(HiddenNow(frame), item.minimizes);
    if (item.minimizes) {
        EXPECT_EQ(Active(), other);
        EXPECT_TRUE(CMDIClientView::mouseRedirect) << "no drag started";
    } else {
        harness.MouseMove(window, second + BPoint(10, 10));
        EXPECT_EQ(FrameOf(frame), kFrame.OffsetByCopy(10, 10));
    }
    harness.MouseUp(window, second);
    EXPECT_EQ(HiddenNow(frame), item.minimizes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleClick,
    ::testing::Values(DoubleClickCase{"BorderOnePixelRight", Grip::Border, {1, 0}, true},
                      DoubleClickCase{"BorderOnePixelDiagonally", Grip::Border, {-1, 1}, true},
                      DoubleClickCase{"BorderTwoPixelsRight", Grip::Border, {2, 0}, false},
                      DoubleClickCase{"BorderTwoPixelsUp", Grip::Border, {0, -2}, false},
                      DoubleClickCase{"TitleSamePlace", Grip::Title, {0, 0}, true},
                      DoubleClickCase{"TitleOnePixelLeft", Grip::Title, {-1, 0}, true},
                      DoubleClickCase{"TitleTwoPixelsLeft", Grip::Title, {-2, 0}, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(FrameMouse, TheFirstPressOnAFrameIsNeverADoubleClick) {
    CMDIView* first = AddFrame();
    BPoint where = PointOn(first, Grip::Border);
    harness.Click(window, where);
    CMDIView* second;
    {
        WindowLock lock(window);
        ASSERT_TRUE(client->CloseView(first));
        second = MakeFrame(kFrame, kRed, "Second");
        client->AddMDIView(second);
    }
    // The platform counts two clicks, but the new frame has seen no press before.
    harness.MouseDown(window, where);
    EXPECT_FALSE(HiddenNow(second));
    harness.MouseUp(window, where);
}

namespace {

class SecondaryButton : public FrameMouse, public ::testing::WithParamInterface<Grip> {};

}  // namespace

TEST_P(SecondaryButton, SendsTheFrameBackAndActivatesTheOneBelow) {
    CMDIView* below = Add(BRect(400, 50, 550, 200), kGreen, "Below");
    CMDIView* frame = AddFrame();
    ASSERT_EQ(Active(), frame);
    BPoint where = PointOn(frame, GetParam());
    harness.Click(window, where, B_SECONDARY_MOUSE_BUTTON);
    WindowLock lock(window);
    EXPECT_EQ(client->bottomView, frame);
    EXPECT_EQ(frame->TitleView()->belowView, frame) << "the title bar stays above its frame";
    EXPECT_EQ(client->activeView, below);
    EXPECT_EQ(frame->Frame(), kFrame);
    EXPECT_TRUE(CMDIClientView::mouseRedirect);
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondaryButton, ::testing::Values(Grip::Border, Grip::Title),
                         [](const auto& paramInfo) {
                             return std::string(paramInfo.param == Grip::Border ? "Border"
                                                                                : "Title");
                         });

TEST_F(FrameMouse, BothButtonsHeldOnlyActivate) {
    CMDIView* frame = AddFrame();
    CMDIView* front = Add(BRect(400, 50, 550, 200), kGreen, "Front");
    ASSERT_EQ(Active(), front);
    BPoint where = PointOn(frame, Grip::Border);
    const uint32 both = B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON;
    harness.MouseMove(window, where);
    harness.MouseDown(window, where, both);
    harness.MouseMove(window, where + BPoint(30, 30));
    harness.MouseUp(window, where + BPoint(30, 30), both);
    WindowLock lock(window);
    EXPECT_EQ(client->activeView, frame);
    EXPECT_EQ(client->topView, frame->TitleView()) << "brought to the front, not sent back";
    EXPECT_EQ(frame->Frame(), kFrame);
    EXPECT_TRUE(recorder->hooks.empty());
}

namespace {

enum class Gesture { DragBorder, DragTitle, DragCorner, DoubleClickBorder, DoubleClickTitle };

struct FlagCase {
    const char* name;
    uint32 flags;
    Gesture gesture;
    BRect frame;  // where the frame is afterwards
    bool hidden;
};

void PrintTo(const FlagCase& item, std::ostream* out) {
    *out << item.name;
}

class Flags : public FrameMouse, public ::testing::WithParamInterface<FlagCase> {};

}  // namespace

TEST_P(Flags, RefuseOnlyTheGesturesTheyName) {
    const FlagCase& item = GetParam();
    CMDIView* frame = AddFrame(item.flags);
    Add(BRect(400, 50, 550, 200), kGreen, "Front");
    const BPoint by(40, 30);
    switch (item.gesture) {
        case Gesture::DragBorder:
        case Gesture::DragTitle:
        case Gesture::DragCorner: {
            Grip grip = item.gesture == Gesture::DragBorder  ? Grip::Border
                          : item.gesture == Gesture::DragTitle ? Grip::Title
                                                               : Grip::Corner;
            BPoint from = PointOn(frame, grip);
            PressAndMove(from, by);
            harness.MouseUp(window, from + by);
            break;
        }
        case Gesture::DoubleClickBorder:
        case Gesture::DoubleClickTitle: {
            BPoint where =
                PointOn(frame, item.gesture == Gesture::DoubleClickBorder ? Grip::Border : Grip::Title);
            harness.Click(window, where);
            harness.Click(window, where);
            break;
        }
    }
    EXPECT_EQ(FrameOf(frame), item.frame);
    EXPECT_EQ(HiddenNow(frame), item.hidden);
    if (!item.hidden) {
        EXPECT_EQ(Active(), frame) << "every press activates";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Flags,
    ::testing::Values(
        FlagCase{"NotMovableBorder", MDI_NOT_MOVABLE, Gesture::DragBorder, kFrame, false},
        FlagCase{"NotMovableTitle", MDI_NOT_MOVABLE, Gesture::DragTitle, kFrame, false},
        FlagCase{"NotMovableStillResizes", MDI_NOT_MOVABLE, Gesture::DragCorner,
                 BRect(100, 100, 340, 330), false},
        FlagCase{"NotMovableStillMinimizes", MDI_NOT_MOVABLE, Gesture::DoubleClickBorder, kFrame,
                 true},
        FlagCase{"NotMovableNorMinimizable", MDI_NOT_MOVABLE | MDI_NOT_MINIMIZABLE,
                 Gesture::DoubleClickBorder, kFrame, false},
        FlagCase{"NotMinimizableTitle", MDI_NOT_MINIMIZABLE, Gesture::DoubleClickTitle, kFrame,
                 false},
        // Its hit test answers HIT_BORDER at the corner.
        FlagCase{"NotResizableCornerMoves", MDI_NOT_RESIZABLE, Gesture::DragCorner,
                 kFrame.OffsetByCopy(40, 30), false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

namespace {

// A mouse message as a program might post it, at a window point, with only some fields.
struct PostedCase {
    const char* name;
    bool withButtons;
    bool withClicks;
    int32 clicks;
    bool dragStarts;
};

void PrintTo(const PostedCase& item, std::ostream* out) {
    *out << item.name;
}

class PostedMessages : public FrameMouse, public ::testing::WithParamInterface<PostedCase> {
protected:
    void Post(uint32 what, BPoint where, const PostedCase& item) {
        BMessage message(what);
        message.AddPoint("where", where);
        if (item.withButtons && what != B_MOUSE_MOVED)
            message.AddInt32("buttons", what == B_MOUSE_DOWN ? int32(B_PRIMARY_MOUSE_BUTTON) : 0);
        if (item.withClicks && what == B_MOUSE_DOWN)
            message.AddInt32("clicks", item.clicks);
        ASSERT_EQ(window->PostMessage(&message), B_OK);
        harness.WaitIdle(window);
    }
};

}  // namespace

// Without "buttons" a press counts the buttons held now, none here, and without "clicks" it
// is a single click. No button is held while the pointer moves, so a drag that a message
// started ends at the first movement as a release would end it.
TEST_P(PostedMessages, PressesWithoutTheirFieldsActivateAndEndCleanly) {
    const PostedCase& item = GetParam();
    CMDIView* frame = AddFrame();
    Add(BRect(400, 50, 550, 200), kGreen, "Front");
    BPoint where = PointOn(frame, Grip::Border);
    Post(B_MOUSE_DOWN, where, item);
    EXPECT_EQ(Active(), frame);
    EXPECT_FALSE(HiddenNow(frame));
    EXPECT_EQ(CMDIClientView::mouseRedirect, !item.dragStarts);
    Post(B_MOUSE_MOVED, where + BPoint(25, 25), item);
    EXPECT_TRUE(CMDIClientView::mouseRedirect);
    Post(B_MOUSE_UP, where + BPoint(25, 25), item);
    EXPECT_EQ(FrameOf(frame), kFrame);
    EXPECT_EQ(Hooks(), item.dragStarts ? HookList({"BeginViewMove", "EndViewMove"}) : HookList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostedMessages,
    ::testing::Values(PostedCase{"NeitherButtonsNorClicks", false, false, 0, false},
                      PostedCase{"ButtonsWithoutClicks", true, false, 0, true},
                      PostedCase{"ADoubleClickWithoutButtons", false, true, 2, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

namespace {

enum class Cancel { ByCall, ByEscape };

struct CancelCase {
    const char* name;
    Grip grip;
    Cancel by;
    BPoint drag;
};

void PrintTo(const CancelCase& item, std::ostream* out) {
    *out << item.name;
}

class CancelledDrag : public FrameMouse, public ::testing::WithParamInterface<CancelCase> {};

}  // namespace

TEST_P(CancelledDrag, PutsTheFrameBackAndIgnoresTheRestOfTheGesture) {
    const CancelCase& item = GetParam();
    CMDIView* frame = AddFrame();
    BPoint from = PointOn(frame, item.grip);
    PressAndMove(from, item.drag);
    ASSERT_NE(FrameOf(frame), kFrame);
    bool resizing = item.grip == Grip::Corner;
    HookList ended = {resizing ? "BeginViewResize" : "BeginViewMove",
                      resizing ? "EndViewResize" : "EndViewMove"};
    if (item.by == Cancel::ByCall) {
        WindowLock lock(window);
        EXPECT_TRUE(client->CancelDrag());
    } else {
        harness.KeyDown(window, std::string(1, B_ESCAPE));
    }
    EXPECT_EQ(FrameOf(frame), kFrame);
    EXPECT_TRUE(TitleOnTop(frame));
    EXPECT_TRUE(CMDIClientView::mouseRedirect);
    EXPECT_EQ(Hooks(), ended) << "the end hook fits the scroll bars";
    {
        WindowLock lock(window);
        EXPECT_EQ(window->PointerCaptureView(), nullptr) << "the pointer is let go at once";
    }

    harness.MouseMove(window, from + item.drag + BPoint(20, 20));
    harness.MouseUp(window, from + item.drag + BPoint(20, 20));
    EXPECT_EQ(FrameOf(frame), kFrame);
    EXPECT_EQ(Hooks(), ended);
    WindowLock lock(window);
    EXPECT_FALSE(client->CancelDrag()) << "nothing is left to cancel";
    EXPECT_EQ(window->PointerCaptureView(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CancelledDrag,
    ::testing::Values(CancelCase{"MoveByCall", Grip::Border, Cancel::ByCall, {60, 40}},
                      CancelCase{"MoveByTitleByCall", Grip::Title, Cancel::ByCall, {-60, 40}},
                      CancelCase{"ResizeByCall", Grip::Corner, Cancel::ByCall, {-170, 50}},
                      CancelCase{"MoveByEscape", Grip::Border, Cancel::ByEscape, {60, 40}},
                      CancelCase{"ResizeByEscape", Grip::Corner, Cancel::ByEscape, {50, 50}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(FrameMouse, NothingToCancelWithoutADrag) {
    CMDIView* frame = AddFrame();
    harness.Click(window, PointOn(frame, Grip::Border));
    WindowLock lock(window);
    EXPECT_FALSE(client->CancelDrag());
    EXPECT_EQ(frame->Frame(), kFrame);
}

// Closed in the middle of a drag, the frame takes the drag along: the routing is on again and
// there is nothing left to cancel.
TEST_F(FrameMouse, AFrameClosedDuringADragLeavesNothingBehind) {
    CMDIView* frame = AddFrame();
    BPoint from = PointOn(frame, Grip::Border);
    PressAndMove(from, BPoint(30, 30));
    {
        WindowLock lock(window);
        ASSERT_TRUE(client->CloseView(frame));
        EXPECT_TRUE(CMDIClientView::mouseRedirect);
        EXPECT_FALSE(client->CancelDrag());
    }
    harness.MouseMove(window, from + BPoint(60, 60));
    harness.MouseUp(window, from + BPoint(60, 60));
    WindowLock lock(window);
    EXPECT_EQ(client->CountMDIViews(), 0);
}
