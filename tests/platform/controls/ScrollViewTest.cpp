/*
 * Checks where BScrollView puts its target and bars, how it follows resizing and border changes,
 * and how it paints, takes the wheel and handles paging keys. The layout tests work on views
 * without a window, and ExpectLayout holds the geometry they share with the resizing test. The
 * window fixtures build a tree, show it through the harness and then read bar values, frames or
 * pixels. ScrollViewLook reuses ScrollViewInWindow with another border, and ScrollViewKeys runs
 * one test body over a table of cases.
 */
#include "ScrollView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Harness.h"
#include "PatternView.h"
#include "Window.h"

using harness::WindowLock;

namespace {

rgb_color Panel() {
    return ui_color(B_PANEL_BACKGROUND_COLOR);
}

// Remembers the scroll view it was told about.
class TargetView : public PatternView {
public:
    explicit TargetView(BRect frame, uint32 resizingMode = B_FOLLOW_NONE)
        : PatternView(frame, resizingMode) {}
    // Keeps only the last scroll view passed in, so the layout test can tell that the target was
    // told about its owner.
    void TargetedByScrollView(BScrollView* scrollView) override { told = scrollView; }
    BScrollView* told = nullptr;
};

// Pixels the border takes on each side: 2 for fancy, 1 for plain, 0 for none.
float BorderWidth(border_style border) {
    return border == B_FANCY_BORDER ? 2 : border == B_PLAIN_BORDER ? 1 : 0;
}

// The target sits inside the border; each bar's outline lies on the target's last column or
// row, and the bars reach to the scroll view's inner edges.
void ExpectLayout(BScrollView* scrollView, BRect targetFrame) {
    BRect target = scrollView->Target()->Frame();
    float inset = BorderWidth(scrollView->Border());
    // OffsetToCopy moves the rectangle to this point and keeps its size, so only the size of
    // targetFrame matters. With a fancy border (20, 30, 219, 179) becomes (2, 2, 201, 151).
    EXPECT_EQ(target, targetFrame.OffsetToCopy(inset, inset));
    BRect inner = scrollView->Bounds().InsetByCopy(inset, inset);
    if (BScrollBar* bar = scrollView->ScrollBar(B_VERTICAL)) {
        // A bar is 15 pixels wide but shares one column with the target, so it adds only 14 to the
        // scroll view.
        EXPECT_EQ(bar->Frame(), BRect(target.right, target.top, target.right + 14, target.bottom));
        // Ties the bar to the scroll view's own size. The line above only places it relative to
        // the target and would pass even if the whole frame were wrong.
        EXPECT_EQ(bar->Frame().right, inner.right);
    }
    if (BScrollBar* bar = scrollView->ScrollBar(B_HORIZONTAL)) {
        EXPECT_EQ(bar->Frame(),
                  BRect(target.left, target.bottom, target.right, target.bottom + 14));
        EXPECT_EQ(bar->Frame().bottom, inner.bottom);
    }
}

}  // namespace

TEST(ScrollViewLayout, FrameGrowsByBorderAndBarsAndTheBarsTargetTheTarget) {
    struct Case {
        border_style border;
        bool horizontal;
        bool vertical;
    };
    // Each border appears with both bars, then come a single bar in either direction and no bar at
    // all.
    const Case cases[] = {
        {B_FANCY_BORDER, true, true},  {B_PLAIN_BORDER, true, true}, {B_NO_BORDER, true, true},
        {B_FANCY_BORDER, false, true}, {B_NO_BORDER, true, false},   {B_PLAIN_BORDER, false, false},
    };
    // Placed away from the origin, so the check on the scroll view's frame covers its position as
    // well as its size.
    const BRect frame(20, 30, 219, 179);
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "border " << test.border << " horizontal "
                                        << test.horizontal << " vertical " << test.vertical);
        // Becomes a child of the scroll view, which deletes it along with its other children at
        // the end of each round.
        TargetView* target = new TargetView(frame);
        BScrollView scrollView("scroller", target, B_FOLLOW_ALL_SIDES, 0, test.horizontal,
                               test.vertical, test.border);
        float inset = BorderWidth(test.border);
        // The border grows the frame outwards on all four sides and the bars add to the right and
        // bottom, so the target stays where it was on screen. A fancy border with both bars turns
        // (20, 30, 219, 179) into (18, 28, 235, 195).
        EXPECT_EQ(scrollView.Frame(), BRect(frame.left - inset, frame.top - inset,
                                            frame.right + inset + (test.vertical ? 14 : 0),
                                            frame.bottom + inset + (test.horizontal ? 14 : 0)));
        EXPECT_EQ(scrollView.Target(), target);
        EXPECT_EQ(target->Parent(), &scrollView);
        EXPECT_EQ(target->told, &scrollView);
        ExpectLayout(&scrollView, frame);

        for (orientation direction : {B_HORIZONTAL, B_VERTICAL}) {
            bool wanted = direction == B_HORIZONTAL ? test.horizontal : test.vertical;
            BScrollBar* bar = scrollView.ScrollBar(direction);
            // Must be an assertion that ends the test: going on without a wanted bar would skip
            // the remaining checks for it.
            ASSERT_EQ(bar != nullptr, wanted);
            // The link has to exist from both sides, since the target can also be asked for its
            // bars.
            EXPECT_EQ(target->ScrollBar(direction), bar);
            if (bar == nullptr)
                continue;
            EXPECT_EQ(bar->Target(), target);
            EXPECT_EQ(bar->Orientation(), direction);
            EXPECT_EQ(bar->Parent(), &scrollView);
            // Impossible starting values, so a GetRange that wrote nothing would fail the checks
            // below.
            float min = -1, max = -1;
            bar->GetRange(&min, &max);
            EXPECT_EQ(min, 0);
            EXPECT_EQ(max, 1000);
        }
    }
}

TEST(ScrollViewLayout, TargetIsTakenFromItsParentAndTheScrollViewTakesItsPlace) {
    BView parent(BRect(0, 0, 399, 299), "parent", B_FOLLOW_NONE, 0);
    BView* target = new BView(BRect(50, 40, 149, 139), "target", B_FOLLOW_NONE, 0);
    parent.AddChild(target);
    BScrollView* scrollView =
        new BScrollView("scroller", target, B_FOLLOW_NONE, 0, false, true, B_PLAIN_BORDER);
    // The target has left its old parent, but the scroll view does not add itself there. That is
    // left to the caller, as done below.
    EXPECT_EQ(parent.CountChildren(), 0);
    EXPECT_EQ(target->Parent(), scrollView);
    parent.AddChild(scrollView);
    // The plain border takes one pixel, so the scroll view starts at 49, 39 and the target inside
    // it is still at 50, 40 in the parent.
    EXPECT_EQ(scrollView->Frame().LeftTop(), BPoint(49, 39));
    EXPECT_EQ(scrollView->ConvertToParent(target->Frame()).LeftTop(), BPoint(50, 40));
}

TEST(ScrollViewLayout, SetBorderKeepsTheFrameAndMovesTheChildrenInOrOut) {
    const BRect frame(0, 0, 199, 149);
    BScrollView scrollView("scroller", new BView(frame, "target", B_FOLLOW_ALL_SIDES, 0),
                           B_FOLLOW_NONE, 0, true, true, B_FANCY_BORDER);
    // The outer frame is (-2, -2, 215, 165): two pixels of border all round and 14 more for each
    // bar.
    BRect outer = scrollView.Frame();
    scrollView.SetBorder(B_NO_BORDER);
    EXPECT_EQ(scrollView.Border(), B_NO_BORDER);
    EXPECT_EQ(scrollView.Frame(), outer);
    // The outer frame stays, so the two pixels the border gives up on each side go to the target,
    // which grows from 200 by 150 to 204 by 154 pixels.
    ExpectLayout(&scrollView, frame.InsetByCopy(-2, -2));
    scrollView.SetBorder(B_PLAIN_BORDER);
    // Measured from the original frame again, not from the borderless one: one pixel of the two
    // comes back on each side.
    ExpectLayout(&scrollView, frame.InsetByCopy(-1, -1));
}

TEST(ScrollViewLayout, ChildrenTakenOutOrDeletedAreForgotten) {
    BView* target = new BView(BRect(0, 0, 99, 99), "target", B_FOLLOW_NONE, 0);
    auto scrollView = std::make_unique<BScrollView>("scroller", target, B_FOLLOW_NONE, 0, true,
                                                    true, B_NO_BORDER);
    BScrollBar* horizontal = scrollView->ScrollBar(B_HORIZONTAL);
    // Deletes the bar behind the scroll view's back. Both the scroll view and the target held a
    // pointer to it, and both must drop it.
    delete scrollView->ScrollBar(B_VERTICAL);
    EXPECT_EQ(scrollView->ScrollBar(B_VERTICAL), nullptr);
    EXPECT_EQ(target->ScrollBar(B_VERTICAL), nullptr);

    // Once removed, the target belongs to the test, which is why it is deleted by hand below. The
    // remaining bar must not keep pointing at it.
    target->RemoveSelf();
    EXPECT_EQ(scrollView->Target(), nullptr);
    delete target;
    EXPECT_EQ(horizontal->Target(), nullptr);
    scrollView->SetBorder(B_FANCY_BORDER);
    // Laying out has to work without a target. The bar lay at 0, 99 in a view whose bottom edge is
    // 113; the fancy border moves it 2 in from the left and 2 up from the bottom.
    EXPECT_EQ(horizontal->Frame().LeftTop(), BPoint(2, 97));
}

class ScrollViewInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window = new BWindow(BRect(100, 100, 449, 349), "scroll view", B_TITLED_WINDOW, 0);
        // Follows all sides, so the target is resized together with the scroll view.
        target = new TargetView(BRect(10, 10, 209, 159), B_FOLLOW_ALL_SIDES);
        scrollView = new BScrollView("scroller", target, B_FOLLOW_NONE, 0, true, true, border);
        {
            WindowLock lock(window);
            window->AddChild(scrollView);
        }
        harness.Show(window);
    }

    // Takes the lock itself and returns a copy of the rectangle, so the result can be used after
    // the lock is gone.
    BRect InWindow(BView* view) {
        WindowLock lock(window);
        return view->ConvertToWindow(view->Bounds());
    }

    // Read by SetUp when it builds the scroll view, so a derived fixture has to change it before
    // calling this SetUp.
    border_style border = B_NO_BORDER;
    harness::Harness harness;
    BWindow* window = nullptr;
    TargetView* target = nullptr;
    BScrollView* scrollView = nullptr;
};

TEST_F(ScrollViewInWindow, ResizingKeepsTheBarsOnTheEdgesAndAHiddenBarsRoomWithTheTarget) {
    BScrollBar* vertical = scrollView->ScrollBar(B_VERTICAL);
    BScrollBar* horizontal = scrollView->ScrollBar(B_HORIZONTAL);
    {
        WindowLock lock(window);
        scrollView->ResizeBy(40, 30);
        // The target was 200 by 150 pixels, so its right edge goes from 199 to 239 and its bottom
        // from 149 to 179.
        ExpectLayout(scrollView, BRect(0, 0, 239, 179));
    }
    harness.WaitIdle(window);
    BRect bar = InWindow(vertical);
    // The bar's corner pixel belongs to its outline, which shows that it was repainted at its new
    // place.
    EXPECT_TRUE(harness::PixelIs(window, bar.RightTop(), tint_color(Panel(), B_DARKEN_3_TINT)));
    // The square between the two bars belongs to the scroll view.
    EXPECT_TRUE(harness::RectIs(
        window, BRect(bar.left + 1, bar.bottom + 1, bar.right, InWindow(horizontal).bottom),
        Panel()));

    // The owner of the target grows it into a hidden bar's room; the scroll view does not.
    {
        WindowLock lock(window);
        vertical->Hide();
        EXPECT_EQ(target->Frame(), BRect(0, 0, 239, 179));
        // 14 is what the bar took beyond the column it shares with the target, so the target now
        // ends at 253, on the hidden bar's right edge.
        target->ResizeBy(14, 0);
        scrollView->ResizeBy(-20, 0);
        // Shrinking by 20 takes 253 to 233. The extra 14 survive because the resize works on the
        // target's present frame instead of computing it anew from the bars.
        EXPECT_EQ(target->Frame(), BRect(0, 0, 233, 179));
        EXPECT_EQ(target->Frame().right, vertical->Frame().right);
        // The horizontal bar keeps the room beside it free: it goes from 239 to 219 and does not
        // follow the widened target.
        EXPECT_EQ(horizontal->Frame(), BRect(0, 179, 219, 193));
    }
}

TEST_F(ScrollViewInWindow, WheelOverTheTargetScrollsItThroughItsBars) {
    // The pointer has to be over the target first, since the wheel acts on the view beneath it.
    harness.MouseMove(window, BPoint(60, 60));
    harness.Wheel(window, 2, 1);
    WindowLock lock(window);
    // A wheel unit moves a bar by three here: 2 across gives 6 and 1 down gives 3. The target's
    // origin and both bar values must agree.
    EXPECT_EQ(target->Bounds().LeftTop(), BPoint(6, 3));
    EXPECT_EQ(scrollView->ScrollBar(B_HORIZONTAL)->Value(), 6);
    EXPECT_EQ(scrollView->ScrollBar(B_VERTICAL)->Value(), 3);
}

class ScrollViewLook : public ScrollViewInWindow {
protected:
    void SetUp() override {
        // Has to be set before the base SetUp, which builds the scroll view with it.
        border = B_FANCY_BORDER;
        ScrollViewInWindow::SetUp();
        WindowLock lock(window);
        for (orientation direction : {B_HORIZONTAL, B_VERTICAL}) {
            BScrollBar* bar = scrollView->ScrollBar(direction);
            // The range comes before the value, which is limited to it. The proportion of 0.4 sets
            // the thumb's length and is independent of where it stands.
            bar->SetRange(0, 300);
            bar->SetProportion(0.4f);
            bar->SetValue(100);
        }
    }
};

TEST_F(ScrollViewLook, BothBarsShowArrowsAThumbOnADarkerTrackAndAGreyCorner) {
    harness.WaitIdle(window);
    harness::SaveWindow(window);
    rgb_color glyph = tint_color(Panel(), B_DARKEN_4_TINT);
    rgb_color trackColor = tint_color(Panel(), B_DARKEN_1_TINT);
    BRect vertical = InWindow(scrollView->ScrollBar(B_VERTICAL));
    BRect horizontal = InWindow(scrollView->ScrollBar(B_HORIZONTAL));
    // The middle of each arrow's triangle, at both ends of both bars.
    EXPECT_TRUE(harness::PixelIs(window, BPoint(vertical.left + 7, vertical.top + 7), glyph));
    // An arrow sits in a 15 pixel square, so its middle is 7 pixels in from either end of the bar.
    EXPECT_TRUE(harness::PixelIs(window, BPoint(vertical.left + 7, vertical.bottom - 7), glyph));
    EXPECT_TRUE(harness::PixelIs(window, BPoint(horizontal.left + 7, horizontal.top + 7), glyph));
    EXPECT_TRUE(harness::PixelIs(window, BPoint(horizontal.right - 7, horizontal.top + 7), glyph));
    // Value 100 of 300 puts the thumb a third of the way; the track past it is darker.
    EXPECT_TRUE(
        harness::PixelIs(window, BPoint(vertical.left + 7, vertical.bottom - 20), trackColor));
    // The thumb's face: the track between the arrow squares, less the thumb, a third of it
    // before the thumb.
    float track = vertical.Height() + 1 - 2 * 15 + 2;
    float thumb = std::round(track * 0.4f);
    // Starts at 14, the last row of the first arrow square. With a track of 122 the thumb is 49
    // long and begins at 14 + 24 = 38, so its middle is near 62; the track pixel tested above, at
    // 129, lies well past its end.
    float thumbStart = 14 + std::round((track - thumb) / 3);
    EXPECT_TRUE(harness::PixelIs(
        window, BPoint(vertical.left + 7, vertical.top + thumbStart + thumb / 2), Panel()));
    // The corner between the bars and the fancy border's outer shadow.
    EXPECT_TRUE(
        harness::PixelIs(window, BPoint(vertical.right - 3, horizontal.bottom - 3), Panel()));
    EXPECT_TRUE(harness::PixelIs(window, InWindow(scrollView).LeftTop(),
                                 tint_color(Panel(), B_DARKEN_1_TINT)));
}

TEST_F(ScrollViewLook, AnEmptyRangeGreysTheArrowsOut) {
    {
        WindowLock lock(window);
        // Only the vertical range is emptied. The horizontal bar keeps its dark arrows, which
        // shows that each bar greys out by its own range.
        scrollView->ScrollBar(B_VERTICAL)->SetRange(0, 0);
    }
    harness.WaitIdle(window);
    harness::SaveWindow(window);
    BRect vertical = InWindow(scrollView->ScrollBar(B_VERTICAL));
    BRect horizontal = InWindow(scrollView->ScrollBar(B_HORIZONTAL));
    EXPECT_TRUE(harness::PixelIs(window, BPoint(vertical.left + 7, vertical.top + 7),
                                 tint_color(Panel(), B_DARKEN_1_TINT)));
    EXPECT_TRUE(harness::PixelIs(window, BPoint(horizontal.left + 7, horizontal.top + 7),
                                 tint_color(Panel(), B_DARKEN_4_TINT)));
}

namespace {

// Keeps the keys that reach it.
class KeyRecorder : public BView {
public:
    KeyRecorder(BRect frame, const char* name) : BView(frame, name, B_FOLLOW_NONE, 0) {}
    // Does not call BView::KeyDown, so a key that arrives here goes no further up the tree.
    void KeyDown(const char* bytes, int32 numBytes) override { keys.append(bytes, numBytes); }
    std::string keys;
};

// The view that holds the focus when the key is pressed, which is where the key starts its way up.
enum class Focus { PassiveChild, Target, KeyTakingChild };

struct KeyCase {
    // Also becomes part of the generated test's name, so it must be unique and made of letters and
    // digits only.
    const char* name;
    Focus focus;
    std::string key;
    uint32 modifiers;
    bool verticalScrolls;  // else its range is empty
    bool verticalShown;
    bool horizontalScrolls;
    float verticalValue, horizontalValue;  // afterwards; 0 for a bar with an empty range
    bool reachesTheParent;
};

// GoogleTest finds this function through the argument's type and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const KeyCase& item, std::ostream* out) {
    *out << item.name;
}

// A scroll view inside a parent that records the keys it gets; inside the target a child that
// leaves keys alone and one that takes every key.
class ScrollViewKeys : public ::testing::TestWithParam<KeyCase> {
protected:
    // The window is not shown here, because each case first sets up its bars and the focus.
    void SetUp() override {
        window = new BWindow(BRect(100, 100, 449, 349), "scroll keys", B_TITLED_WINDOW, 0);
        // Fills the window and lies directly above the scroll view, so it receives the keys the
        // scroll view lets pass.
        outer = new KeyRecorder(BRect(0, 0, 349, 249), "outer");
        target = new PatternView(BRect(10, 10, 209, 159));
        passive = new BView(BRect(5, 5, 50, 50), "passive", B_FOLLOW_NONE, 0);
        taker = new KeyRecorder(BRect(60, 5, 100, 50), "taker");
        scrollView = new BScrollView("scroller", target, B_FOLLOW_NONE, 0, true, true, B_NO_BORDER);
        WindowLock lock(window);
        target->AddChild(passive);
        target->AddChild(taker);
        outer->AddChild(scrollView);
        window->AddChild(outer);
    }

    harness::Harness harness;
    BWindow* window = nullptr;
    KeyRecorder* outer = nullptr;
    PatternView* target = nullptr;
    BView* passive = nullptr;
    KeyRecorder* taker = nullptr;
    BScrollView* scrollView = nullptr;
};

const std::string kPageUp(1, char(B_PAGE_UP));
const std::string kPageDown(1, char(B_PAGE_DOWN));
const std::string kHome(1, char(B_HOME));
const std::string kEnd(1, char(B_END));
// Ctrl is sent as both modifier bits together.
constexpr uint32 kCtrl = B_CONTROL_KEY | B_COMMAND_KEY;

}  // namespace

// Both bars start a little way in, those that can scroll: vertical at 100 of 300 with pages
// of 40, horizontal at 50 of 200 with pages of 30.
TEST_P(ScrollViewKeys, PagingKeysScrollWhenNoViewOnTheirWayTakesThem) {
    const KeyCase& item = GetParam();
    BScrollBar* vertical = scrollView->ScrollBar(B_VERTICAL);
    BScrollBar* horizontal = scrollView->ScrollBar(B_HORIZONTAL);
    {
        WindowLock lock(window);
        // Set before the value, so that 100 is limited to it. With an empty range the bar stays at
        // 0, which is the value such a case expects.
        vertical->SetRange(0, item.verticalScrolls ? 300 : 0);
        // The second number is the page: 100 becomes 140 on page down and 60 on page up.
        vertical->SetSteps(5, 40);
        vertical->SetValue(100);
        if (!item.verticalShown)
            vertical->Hide();
        horizontal->SetRange(0, item.horizontalScrolls ? 200 : 0);
        horizontal->SetSteps(5, 30);
        horizontal->SetValue(50);
        // The cast gives the branches a common type, as PatternView and KeyRecorder pointers do
        // not convert to each other.
        BView* focus = item.focus == Focus::PassiveChild ? passive
                       : item.focus == Focus::Target     ? static_cast<BView*>(target)
                                                         : taker;
        focus->MakeFocus();
    }
    harness.Show(window);
    harness.KeyDown(window, item.key, item.modifiers);
    WindowLock lock(window);
    EXPECT_EQ(vertical->Value(), item.verticalValue);
    EXPECT_EQ(horizontal->Value(), item.horizontalValue);
    // The target must have moved along with its bars, whichever of them scrolled.
    EXPECT_EQ(target->Bounds().LeftTop(), BPoint(horizontal->Value(), vertical->Value()));
    // A key is either used for scrolling or passed on, never both, so the parent sees it only in
    // the cases that say so.
    EXPECT_EQ(outer->keys, item.reachesTheParent ? item.key : "");
    EXPECT_EQ(taker->keys, item.focus == Focus::KeyTakingChild ? item.key : "");
}

// The first cases move the vertical bar from 100: to 140, 60, 0 and 300. If that bar is hidden or
// its range is empty, the same keys act on the horizontal one, so page down gives 50 + 30 = 80 and
// Home gives 0. Keys with Ctrl or Alt, other keys, and keys that find no bar able to scroll leave
// the values alone and reach the parent.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollViewKeys,
    ::testing::Values(
        KeyCase{"PageDown", Focus::PassiveChild, kPageDown, 0, true, true, true, 140, 50, false},
        KeyCase{"PageUp", Focus::PassiveChild, kPageUp, 0, true, true, true, 60, 50, false},
        KeyCase{"Home", Focus::PassiveChild, kHome, 0, true, true, true, 0, 50, false},
        KeyCase{"End", Focus::PassiveChild, kEnd, 0, true, true, true, 300, 50, false},
        KeyCase{"ShiftDoesNotMatter", Focus::PassiveChild, kPageDown, B_SHIFT_KEY, true, true, true,
                140, 50, false},
        KeyCase{"FromTheTarget", Focus::Target, kPageDown, 0, true, true, true, 140, 50, false},
        KeyCase{"AChildThatTakesKeysKeepsThem", Focus::KeyTakingChild, kPageDown, 0, true, true,
                true, 100, 50, false},
        KeyCase{"CtrlGoesOn", Focus::PassiveChild, kPageDown, kCtrl, true, true, true, 100, 50,
                true},
        KeyCase{"AltGoesOn", Focus::PassiveChild, kEnd, B_OPTION_KEY, true, true, true, 100, 50,
                true},
        KeyCase{"OtherKeysGoOn", Focus::PassiveChild, "x", 0, true, true, true, 100, 50, true},
        KeyCase{"SidewaysWhenTheVerticalRangeIsEmpty", Focus::PassiveChild, kPageDown, 0, false,
                true, true, 0, 80, false},
        KeyCase{"SidewaysWhenTheVerticalBarIsHidden", Focus::PassiveChild, kHome, 0, true, false,
                true, 100, 0, false},
        KeyCase{"OnWhenNoBarCanScroll", Focus::PassiveChild, kPageDown, 0, false, true, false, 0, 0,
                true}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });
