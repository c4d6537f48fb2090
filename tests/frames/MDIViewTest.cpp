/*
 * Exercises a single frame view: construction, fitting to content, size limits, hit testing,
 * regions, activation and resizing. The geometry tests share bounds of (0, 0, 200, 150), where a
 * border five pixels deep leaves the client rectangle (5, 5, 195, 145). Tests of plain state use a
 * frame without a window. The activation and hidden-resize tests show one through the harness,
 * then hold its lock while they touch the views.
 */
#include <gtest/gtest.h>

#include <string>

#include "Harness.h"
#include "MDIView.h"
#include "TitleView.h"
#include "Window.h"

using harness::WindowLock;

namespace {

// A frame of (0, 0, 200, 150) that records what it invalidates in itself.
class RecordingFrame : public CMDIView {
public:
    explicit RecordingFrame(uint32 initialFlags = 0)
        : CMDIView(BRect(0, 0, 200, 150), "Frame", initialFlags, B_FOLLOW_NONE, 0) {}
    using CMDIView::Invalidate;
    // Declaring this overload hides the base class's others, so the using line brings them back.
    // The call is passed on after recording. Overlapping rectangles merge in the region, so it
    // shows which area was invalidated, not how often.
    void Invalidate(BRect rect) override {
        invalidated.Include(rect);
        CMDIView::Invalidate(rect);
    }
    BRegion invalidated;
};

// Writes one character per activation call and does not pass the call on, so a single string shows
// both the order and the number of calls.
class ActivityTitleView : public CTitleView {
public:
    explicit ActivityTitleView(CTitledView* givenTarget)
        : CTitleView(BRect(0, 0, 99, 19), givenTarget, B_FOLLOW_NONE, 0) {}
    void Activate(bool on) override { told += on ? "+" : "-"; }
    std::string told;
};

// Counts its destruction, to show who destroys the content.
class CountedView : public BView {
public:
    CountedView(BRect frame, int& givenDestroyed)
        : BView(frame, "content", B_FOLLOW_NONE, 0), destroyed(givenDestroyed) {}
    ~CountedView() override { destroyed++; }
    // Refers to the test's counter, which has to outlive the view because the destructor writes to
    // it.
    int& destroyed;
};

}  // namespace

TEST(MDIView, NewFrameIsInactiveWithTheDefaultLimitsAndTheViewFlagsItDrawsWith) {
    BView* content = new BView(BRect(0, 0, 99, 99), "content", B_FOLLOW_NONE, 0);
    CMDIView frame(BRect(20, 30, 220, 180), "Picture", content, 0, CMDIView::kNoFit);
    EXPECT_STREQ(frame.Title(), "Picture");
    EXPECT_FALSE(frame.Active());
    EXPECT_TRUE(frame.CanClose());
    EXPECT_EQ(frame.ResizingMode(), uint32(B_FOLLOW_NONE));
    // Compared through a mask: the constructor may set further flags, but these three must be
    // present.
    uint32 drawing = B_WILL_DRAW | B_FRAME_EVENTS | B_FULL_UPDATE_ON_RESIZE;
    EXPECT_EQ(frame.Flags() & drawing, drawing);
    // The order is minimum width, maximum width, minimum height, maximum height.
    float limits[4] = {};
    frame.GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
    EXPECT_EQ(limits[0], 70);
    EXPECT_EQ(limits[1], 2096);
    EXPECT_EQ(limits[2], 70);
    EXPECT_EQ(limits[3], 2096);
    EXPECT_EQ(frame.ChildAt(0), content);
    EXPECT_EQ(content->Frame(), BRect(0, 0, 99, 99)) << "unfitted content keeps its place";
    EXPECT_EQ(frame.ClientRect(), BRect(5, 5, 195, 145));
}

// Fitting drops the frame's given size and keeps its top left corner. Content 299 by 199 plus five
// pixels of border on either side gives 309 by 209, so the client rectangle ends at 309 - 5 = 304
// and 209 - 5 = 204.
TEST(MDIView, FittedToItsContentTheFrameHoldsItInTheClientRectangle) {
    BView* content = new BView(BRect(0, 0, 299, 199), "content", B_FOLLOW_NONE, 0);
    CMDIView frame(BRect(40, 40, 50, 50), "Fitted", content, 0, CMDIView::kFitToClient);
    EXPECT_EQ(frame.Bounds().Width(), 309);
    EXPECT_EQ(frame.Bounds().Height(), 209);
    EXPECT_EQ(frame.Frame().LeftTop(), BPoint(40, 40));
    EXPECT_EQ(content->Frame(), frame.ClientRect());
    EXPECT_EQ(content->Frame(), BRect(5, 5, 304, 204));
}

TEST(MDIView, TheBareConstructorAddsTheDrawingFlagsAndNoContent) {
    CMDIView frame(BRect(0, 0, 99, 99), "Bare", MDI_NO_TITLE, B_FOLLOW_ALL_SIDES, B_NAVIGABLE);
    EXPECT_EQ(frame.ResizingMode(), uint32(B_FOLLOW_ALL_SIDES));
    // An exact comparison: the caller's B_NAVIGABLE survives, the drawing flags are added, and
    // MDI_NO_TITLE, passed as a frame flag, must not turn up among the view flags.
    EXPECT_EQ(frame.Flags(),
              uint32(B_NAVIGABLE | B_WILL_DRAW | B_FRAME_EVENTS | B_FULL_UPDATE_ON_RESIZE));
    EXPECT_EQ(frame.CountChildren(), 0);
}

// With null content there is nothing to fit to, so kFitToClient leaves the given rectangle as it
// is.
TEST(MDIView, WithoutContentTheFirstConstructorBuildsAnEmptyFrame) {
    CMDIView frame(BRect(0, 0, 99, 99), "Empty", nullptr, 0, CMDIView::kFitToClient);
    EXPECT_EQ(frame.CountChildren(), 0);
    EXPECT_EQ(frame.Bounds(), BRect(0, 0, 99, 99));
}

TEST(MDIView, DestroyingTheFrameDestroysItsContent) {
    int destroyed = 0;
    auto* frame =
        new CMDIView(BRect(0, 0, 99, 99), "Owner", new CountedView(BRect(0, 0, 9, 9), destroyed), 0,
                     CMDIView::kFitToClient);
    delete frame;
    EXPECT_EQ(destroyed, 1);
}

TEST(MDIView, SizeLimitsAreReadThroughTheGivenPointersAndStoredUnchecked) {
    RecordingFrame frame;
    // Both minimums exceed their maximums on purpose; a setter that swapped, clamped or refused
    // them would fail below.
    frame.SetSizeLimits(300, 100, 250, 90);
    struct Case {
        bool minWidth, maxWidth, minHeight, maxHeight;
    };
    const Case cases[] = {
        {true, true, true, true},
        {true, false, false, true},
        {false, true, true, false},
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        // The -1 marks a slot that was not written, which is what a null pointer for that limit
        // must lead to. Over the four cases each pointer is both given and null.
        float values[4] = {-1, -1, -1, -1};
        frame.GetSizeLimits(c.minWidth ? &values[0] : nullptr, c.maxWidth ? &values[1] : nullptr,
                            c.minHeight ? &values[2] : nullptr, c.maxHeight ? &values[3] : nullptr);
        EXPECT_EQ(values[0], c.minWidth ? 300 : -1);
        EXPECT_EQ(values[1], c.maxWidth ? 100 : -1);
        EXPECT_EQ(values[2], c.minHeight ? 250 : -1);
        EXPECT_EQ(values[3], c.maxHeight ? 90 : -1);
    }
    EXPECT_EQ(frame.Bounds(), BRect(0, 0, 200, 150)) << "limits do not resize the frame";
}

// The resize corner reaches 17 pixels back from the right and bottom edges, so it starts at x =
// 200 - 17 = 183 and y = 150 - 17 = 133; (182, 150) and (200, 132) are the first border pixels
// beyond it. The point (190, 140) lies within that square but also in the client rectangle, so it
// hits nothing.
TEST(MDIView, HitTestTellsTheResizeCornerFromTheRestOfTheBorder) {
    struct Case {
        BPoint where;
        int32 resizable;
        int32 notResizable;
    };
    const Case cases[] = {
        {{183, 150}, HIT_SIZE_EDGE, HIT_BORDER}, {{200, 133}, HIT_SIZE_EDGE, HIT_BORDER},
        {{200, 150}, HIT_SIZE_EDGE, HIT_BORDER}, {{196, 146}, HIT_SIZE_EDGE, HIT_BORDER},
        {{182, 150}, HIT_BORDER, HIT_BORDER},    {{200, 132}, HIT_BORDER, HIT_BORDER},
        {{4, 75}, HIT_BORDER, HIT_BORDER},       {{196, 75}, HIT_BORDER, HIT_BORDER},
        {{100, 0}, HIT_BORDER, HIT_BORDER},      {{0, 150}, HIT_BORDER, HIT_BORDER},
        {{5, 75}, HIT_NONE, HIT_NONE},           {{195, 75}, HIT_NONE, HIT_NONE},
        {{190, 140}, HIT_NONE, HIT_NONE},        {{201, 75}, HIT_NONE, HIT_NONE},
        {{-1, -1}, HIT_NONE, HIT_NONE},
    };
    RecordingFrame resizable;
    RecordingFrame fixed(MDI_NOT_RESIZABLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.where));
        EXPECT_EQ(resizable.HitTest(c.where), c.resizable);
        EXPECT_EQ(fixed.HitTest(c.where), c.notResizable);
    }
}

TEST(MDIView, RegionsAreTheBorderBandAndItsBottomRightCorner) {
    RecordingFrame frame;
    BRegion border = frame.BorderRegion();
    BRegion band(BRect(0, 0, 200, 150));
    band.Exclude(BRect(5, 5, 195, 145));
    EXPECT_EQ(border, band);
    // The corner is an L: the 18 by 18 pixel square at the bottom right without the part that
    // belongs to the client rectangle.
    BRegion corner(BRect(183, 133, 200, 150));
    corner.Exclude(BRect(183, 133, 195, 145));
    EXPECT_EQ(frame.SizeEdgeRegion(border), corner);
    // This region shares no pixel with the corner, so a result worked out afresh from it could not
    // equal the first one.
    BRegion other(BRect(0, 0, 10, 10));
    EXPECT_EQ(frame.SizeEdgeRegion(other), corner) << "computed once per size";
}

TEST(MDIView, AfterAResizeTheHitTestUsesTheNewSize) {
    RecordingFrame frame;
    // Asked before the resize, so that anything kept for the old size exists by then and would
    // give a stale answer afterwards.
    EXPECT_EQ(frame.HitTest(BPoint(183, 150)), HIT_SIZE_EDGE);
    frame.ResizeTo(99, 79);
    EXPECT_EQ(frame.HitTest(BPoint(183, 150)), HIT_NONE) << "now outside the frame";
    // At the new size the corner starts at 99 - 17 = 82, and the client rectangle's last column is
    // 99 - 5 = 94.
    EXPECT_EQ(frame.HitTest(BPoint(82, 79)), HIT_SIZE_EDGE);
    EXPECT_EQ(frame.HitTest(BPoint(81, 79)), HIT_BORDER);
    EXPECT_EQ(frame.HitTest(BPoint(94, 40)), HIT_NONE);
}

TEST(MDIView, RedrawBelowFollowsItsFlag) {
    for (uint32 flags :
         {0u, uint32(MDI_REDRAW_BELOW), uint32(MDI_NOT_RESIZABLE | MDI_NO_TITLE), 0x7fu, 0x80u}) {
        RecordingFrame frame(flags);
        // The expected value comes from the constant itself, so the mixed flag values also check
        // that no other bit is taken for it.
        EXPECT_EQ(frame.RedrawBelow(), (flags & MDI_REDRAW_BELOW) != 0) << flags;
    }
}

TEST(MDIView, ActivationRepaintsTheWholeFrameAndTellsItsTitleView) {
    harness::Harness harness;
    BWindow* window = new BWindow(BRect(0, 0, 299, 199), "frames", B_TITLED_WINDOW, 0);
    RecordingFrame* frame = new RecordingFrame;
    ActivityTitleView* titleView = new ActivityTitleView(frame);
    {
        WindowLock lock(window);
        window->AddChild(frame);
        window->AddChild(titleView);
    }
    harness.Show(window);
    // Declared after the harness and so released before it: the harness's destructor closes the
    // window and needs the lock to be free.
    WindowLock lock(window);
    // Forgets what adding and showing the frame may have recorded, so that only the activation
    // counts.
    frame->invalidated.MakeEmpty();
    frame->Activate(true);
    EXPECT_TRUE(frame->Active());
    EXPECT_EQ(frame->invalidated, BRegion(frame->Bounds()));
    frame->Activate(false);
    EXPECT_FALSE(frame->Active());
    // The title view is the frame's sibling in the window, not its child; the calls reach it
    // through the target given to its constructor.
    EXPECT_EQ(titleView->told, "+-");
}

TEST(MDIView, AResizedFrameCachesItsScreenRectangleEvenWhileHidden) {
    harness::Harness harness;
    BWindow* window = new BWindow(BRect(50, 60, 349, 259), "frames", B_TITLED_WINDOW, 0);
    RecordingFrame* frame = new RecordingFrame;
    {
        WindowLock lock(window);
        window->AddChild(frame);
    }
    harness.Show(window);
    WindowLock lock(window);
    frame->Hide();
    frame->ResizeTo(120, 90);
    // The frame sits at the window's origin (50, 60), so the right edge is 50 + 120 = 170 and the
    // bottom 60 + 90 = 150.
    EXPECT_EQ(frame->screenRect, BRect(50, 60, 170, 150));
}
