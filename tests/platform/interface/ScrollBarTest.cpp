/*
 * Drives scroll bars in a shown window with simulated pointer, wheel and clock input, then checks
 * the bar's value, its target's scroll position and the pixels on screen. The fixture puts one
 * vertical and one horizontal bar beside a patterned view. A test typically sets a bar up with
 * Configure, sends input through the harness, and reads the outcome with Value, Scrolled,
 * ThumbSpan or ShowsScroll. Views are touched directly under a WindowLock, which is released
 * before the harness is called. Axis tests run once per orientation, with positions given as
 * distances along the bar.
 */
#include "ScrollBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Harness.h"
#include "PatternView.h"
#include "View.h"
#include "Window.h"

using harness::WindowLock;

namespace {

// The bar as its user sees it: a square arrow button at each end, as long as the bar is
// thick, and between them the track, whose two end lines the thumb may cover.
constexpr float kButton = B_V_SCROLL_BAR_WIDTH + 1;
// The floor for the thumb's length: with a proportion of 0.01, a 122-pixel track would otherwise
// leave a thumb of about one pixel.
constexpr float kMinThumb = 15;

// Both buttons are taken off and the two end lines given back, since the thumb may lie on them.
// The fixture's bars are 15 pixels thick, so the 150-pixel vertical bar has 150 - 30 + 2 = 122
// track pixels and the 200-pixel horizontal one has 172. The thumb's first possible position is
// therefore kButton - 1, not kButton.
float TrackPixels(float barPixels) {
    return barPixels - 2 * kButton + 2;
}

rgb_color Panel() {
    return ui_color(B_PANEL_BACKGROUND_COLOR);
}
// The dark edge of the bar, its buttons and its thumb.
rgb_color Edge() {
    return tint_color(Panel(), B_DARKEN_3_TINT);
}

// Counts the value changes it is told about.
class CountingBar : public BScrollBar {
public:
    // The range of 0 to 1000 holds until a test calls Configure or SetRange; some tests rely on it
    // for the bar they leave alone.
    CountingBar(BRect frame, BView* target, orientation direction)
        : BScrollBar(frame, "bar", target, 0, 1000, direction) {}
    // Counts the call and hands the value on to the base class, so that counting does not replace
    // what the bar does by itself when its value changes.
    void ValueChanged(float value) override {
        changes++;
        BScrollBar::ValueChanged(value);
    }
    // Configure sets this back to zero, so a test that starts with Configure counts just the
    // changes made after it.
    int32 changes = 0;
};

// Where the thumb's two dark edges are, as distances from the bar's start.
struct Span {
    // Both edges belong to the thumb, hence the + 1 in Length: edges at 44 and 104 make a thumb of
    // 61 pixels.
    float first;
    float last;
    float Length() const { return last - first + 1; }
};

class ScrollBarTest : public ::testing::Test {
protected:
    // Builds the window afresh for each test. The target covers 200 by 150 pixels, and each bar
    // lies along one side of it with the same length as that side. The views go in before the
    // window is shown, and the lock's scope ends before Show is called.
    void SetUp() override {
        window = new BWindow(BRect(100, 100, 399, 299), "scroll bars", B_TITLED_WINDOW, 0);
        target = new PatternView(BRect(10, 10, 209, 159));
        vertical = new CountingBar(BRect(210, 10, 224, 159), target, B_VERTICAL);
        horizontal = new CountingBar(BRect(10, 160, 209, 174), target, B_HORIZONTAL);
        {
            WindowLock lock(window);
            window->AddChild(target);
            window->AddChild(vertical);
            window->AddChild(horizontal);
        }
        harness.Show(window);
    }

    // Picks the bar for the axis under test, so that one test body serves both orientations.
    CountingBar* Bar(orientation direction) const {
        return direction == B_VERTICAL ? vertical : horizontal;
    }

    // The bar's length along its axis in pixels.
    float Length(CountingBar* bar) {
        WindowLock lock(window);
        BRect bounds = bar->Bounds();
        // A BRect's width and height are one less than the pixels it covers: the vertical bar runs
        // from 10 to 159, a height of 149 and a length of 150.
        return (bar->Orientation() == B_VERTICAL ? bounds.Height() : bounds.Width()) + 1;
    }

    // A point in the window on the bar's centre line, `along` pixels from its start.
    BPoint OnBar(CountingBar* bar, float along) {
        WindowLock lock(window);
        BRect frame = bar->Frame();
        // Rounded down to stay on a whole pixel across the bar; for the vertical bar that is (210
        // + 224) / 2 = 217. The position along the bar is not rounded, so half a button may give a
        // fraction.
        if (bar->Orientation() == B_VERTICAL)
            return BPoint(std::floor((frame.left + frame.right) / 2), frame.top + along);
        return BPoint(frame.left + along, std::floor((frame.top + frame.bottom) / 2));
    }

    // The thumb's edges, looked for on the centre line between the track's end lines.
    std::optional<Span> ThumbSpan(CountingBar* bar) {
        // Collects each position whose pixel has the edge colour. The scan leaves out the track's
        // end lines, which the thumb can share, so a thumb resting at either end shows fewer than
        // two edges here. Callers must place the thumb clear of both ends first.
        std::vector<float> edges;
        float length = Length(bar);
        for (float along = kButton; along < length - kButton; along++) {
            BPoint where = OnBar(bar, along);
            if (window->PixelAt(int32(where.x), int32(where.y)) == harness::Rgb(Edge()))
                edges.push_back(along);
        }
        // Exactly two matches are taken as a thumb. An empty optional covers a missing thumb as
        // well as one touching an end, so callers assert has_value before using the span.
        if (edges.size() != 2)
            return std::nullopt;
        return Span{edges.front(), edges.back()};
    }

    float Value(CountingBar* bar) {
        WindowLock lock(window);
        return bar->Value();
    }

    // The top left of a view's bounds is its scroll offset, so this reads where the target really
    // is, independently of what the bar claims.
    BPoint Scrolled() {
        WindowLock lock(window);
        return target->Bounds().LeftTop();
    }

    // Whether the target's pixels show its pattern scrolled to `scroll`.
    ::testing::AssertionResult ShowsScroll(BPoint scroll) {
        // Samples a point near the first corner, one in the middle and one near the last corner,
        // so a partly redrawn view is noticed. With a scroll of (0, 420), the local point (5, 5)
        // lies at (15, 15) in the window and must have the pattern's colour for (5, 425).
        for (BPoint local : {BPoint(5, 5), BPoint(150, 100), BPoint(197, 147)}) {
            ::testing::AssertionResult result = harness::PixelIs(
                window, BPoint(10, 10) + local, PatternView::ColorAt(scroll + local));
            if (!result)
                return result;
        }
        return ::testing::AssertionSuccess();
    }

    // Puts a bar into a known state. The range is set before the value, because a value is clamped
    // to the range in force at the time. The counter is cleared last, so that the setup's own
    // changes are not counted.
    void Configure(CountingBar* bar, float max, float proportion, float value = 0) {
        {
            WindowLock lock(window);
            bar->SetRange(0, max);
            bar->SetProportion(proportion);
            bar->SetValue(value);
            bar->changes = 0;
        }
        // Waits with the lock released, because the window's thread needs it to handle the redraw.
        // Pixels read before that would still show the old thumb.
        harness.WaitIdle(window);
    }

    // Turns a value on one axis into the expected scroll offset, with the other axis at zero: 420
    // becomes (0, 420) for the vertical bar and (420, 0) for the horizontal one.
    BPoint AlongAxis(orientation direction, float value) {
        return direction == B_VERTICAL ? BPoint(0, value) : BPoint(value, 0);
    }

    harness::Harness harness;
    // The three views are added to the window in SetUp and belong to it from then on; the tests
    // just borrow these pointers.
    BWindow* window = nullptr;
    PatternView* target = nullptr;
    CountingBar* vertical = nullptr;
    CountingBar* horizontal = nullptr;
};

// Adds the orientation as a parameter, which the tests read with GetParam.
class ScrollBarAxis : public ScrollBarTest, public ::testing::WithParamInterface<orientation> {};

// GoogleTest appends this to the test's name. The names must be unique within the suite and made
// of letters, digits and underscores.
std::string AxisName(const ::testing::TestParamInfo<orientation>& info) {
    return info.param == B_VERTICAL ? "Vertical" : "Horizontal";
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Both, ScrollBarAxis, ::testing::Values(B_VERTICAL, B_HORIZONTAL),
                         AxisName);

TEST_P(ScrollBarAxis, DraggingTheThumbScrollsTheTargetEvenBeyondTheBar) {
    CountingBar* bar = Bar(GetParam());
    float length = Length(bar);
    float thumb = std::round(TrackPixels(length) / 2);
    // The distance the thumb can travel. The vertical bar has 122 track pixels and a thumb of 61,
    // which leaves 61; a range of 610 then makes each pixel worth ten units.
    float free = TrackPixels(length) - thumb;
    // Ten units a pixel; 300 puts the thumb 30 pixels into the track.
    Configure(bar, free * 10, 0.5f, 300);
    std::optional<Span> before = ThumbSpan(bar);
    ASSERT_TRUE(before.has_value()) << harness::SaveWindow(window);
    EXPECT_EQ(before->Length(), thumb);
    EXPECT_EQ(before->first, kButton - 1 + 30);

    // The pointer is held by the bar, so the thumb follows it off the bar's side.
    float grab = std::floor((before->first + before->last) / 2);
    // Moves the drag's end 60 pixels sideways, well off a bar that is 15 pixels thick, while the
    // movement along the axis stays at 12 pixels. Those give 300 + 12 * 10 = 420.
    BPoint aside = GetParam() == B_VERTICAL ? BPoint(-60, 0) : BPoint(0, -60);
    harness.Drag(window, OnBar(bar, grab), OnBar(bar, grab + 12) + aside);
    EXPECT_EQ(Value(bar), 420);
    EXPECT_EQ(Scrolled(), AlongAxis(GetParam(), 420));
    EXPECT_TRUE(ShowsScroll(AlongAxis(GetParam(), 420)));
    std::optional<Span> after = ThumbSpan(bar);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->first, before->first + 12);

    // And past either end.
    grab += 12;
    // The thumb now lies 12 pixels further on, so the grab point has moved with it. The drag ends
    // 30 pixels past the bar, and the value must stop at the maximum.
    harness.Drag(window, OnBar(bar, grab), OnBar(bar, length + 30));
    EXPECT_EQ(Value(bar), free * 10);
    // With the thumb at the far end, a point five pixels before the last button lies on it, so
    // this is a drag and not a page click.
    harness.Drag(window, OnBar(bar, length - kButton - 5), OnBar(bar, -5));
    EXPECT_EQ(Value(bar), 0);
    EXPECT_EQ(Scrolled(), BPoint(0, 0));
}

TEST_P(ScrollBarAxis, ClickInTheTrackPagesTowardsTheClick) {
    CountingBar* bar = Bar(GetParam());
    float length = Length(bar);
    Configure(bar, 300, 0.25f);
    {
        WindowLock lock(window);
        bar->SetSteps(1, 40);
    }
    // One pixel inside each end of the track. The thumb is 31 of 122 pixels on the vertical bar
    // and, at the values used here, covers neither point when it is clicked, so each click pages.
    BPoint nearEnd = OnBar(bar, length - kButton - 1);
    BPoint nearStart = OnBar(bar, kButton + 1);
    harness.Click(window, nearEnd);
    EXPECT_EQ(Value(bar), 40);
    harness.Click(window, nearEnd);
    EXPECT_EQ(Value(bar), 80);
    harness.Click(window, nearStart);
    EXPECT_EQ(Value(bar), 40);
    EXPECT_EQ(Scrolled(), AlongAxis(GetParam(), 40));
    EXPECT_TRUE(ShowsScroll(AlongAxis(GetParam(), 40)));

    // A full page from 290 would reach 330; the value must stop at 300 instead.
    Configure(bar, 300, 0.25f, 290);
    harness.Click(window, nearEnd);
    EXPECT_EQ(Value(bar), 300);
}

TEST_P(ScrollBarAxis, ArrowsStepByTheSmallStepWithinTheRange) {
    CountingBar* bar = Bar(GetParam());
    float length = Length(bar);
    Configure(bar, 100, 0.5f);
    {
        WindowLock lock(window);
        bar->SetSteps(7, 50);
    }
    // Half a button in from each end of the bar, which is the middle of an arrow button.
    BPoint increment = OnBar(bar, length - kButton / 2);
    BPoint decrement = OnBar(bar, kButton / 2);
    harness.Click(window, increment);
    harness.Click(window, increment);
    EXPECT_EQ(Value(bar), 14);
    EXPECT_TRUE(ShowsScroll(AlongAxis(GetParam(), 14)));
    harness.Click(window, decrement);
    EXPECT_EQ(Value(bar), 7);
    harness.Click(window, decrement);
    harness.Click(window, decrement);
    EXPECT_EQ(Value(bar), 0);
    // Five clicks but four changes: 7, 14, 7 and 0. The last click finds the value at the minimum
    // already, and a step that changes nothing is not reported.
    EXPECT_EQ(bar->changes, 4);
}

TEST_P(ScrollBarAxis, ArrowLooksPressedWhileHeld) {
    CountingBar* bar = Bar(GetParam());
    // A point on the arrow's face, clear of its bevel and glyph.
    BPoint face = OnBar(bar, 3) + (GetParam() == B_VERTICAL ? BPoint(-4, 0) : BPoint(0, -4));
    EXPECT_TRUE(harness::PixelIs(window, face, Panel()));
    harness.MouseMove(window, OnBar(bar, kButton / 2));
    harness.MouseDown(window, OnBar(bar, kButton / 2));
    EXPECT_TRUE(harness::PixelIs(window, face, tint_color(Panel(), B_DARKEN_1_TINT)));
    // Released far from the bar, so the arrow must return to its normal look even when the button
    // goes up elsewhere.
    harness.MouseUp(window, BPoint(290, 190));
    EXPECT_TRUE(harness::PixelIs(window, face, Panel()));
}

TEST_P(ScrollBarAxis, ProportionSizesTheThumbDownToAGrabbableMinimum) {
    CountingBar* bar = Bar(GetParam());
    float track = TrackPixels(Length(bar));
    struct Case {
        float proportion;
        float length;
    };
    const Case cases[] = {
        {0.25f, std::round(track * 0.25f)},
        {0.5f, std::round(track * 0.5f)},
        {0.75f, std::round(track * 0.75f)},
        {0.01f, kMinThumb},
        {0.0f, kMinThumb},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.proportion);
        // A value in the middle of the range keeps the thumb off both ends, as ThumbSpan needs.
        Configure(bar, 1000, test.proportion, 500);
        std::optional<Span> span = ThumbSpan(bar);
        ASSERT_TRUE(span.has_value()) << harness::SaveWindow(window);
        EXPECT_EQ(span->Length(), test.length);
    }
    WindowLock lock(window);
    // Proportions outside 0 to 1 are clamped: 1.5 becomes 1 and -1 becomes 0.
    bar->SetProportion(1.5f);
    EXPECT_EQ(bar->Proportion(), 1);
    bar->SetProportion(-1);
    EXPECT_EQ(bar->Proportion(), 0);
}

TEST_P(ScrollBarAxis, HeldArrowsRepeatAfter300MillisecondsThenEvery40UntilTheRelease) {
    CountingBar* bar = Bar(GetParam());
    float length = Length(bar);
    struct Case {
        const char* arrow;
        BPoint where;
        float sign;
    };
    const Case cases[] = {
        {"increment", OnBar(bar, length - kButton / 2), 1},
        {"decrement", OnBar(bar, kButton / 2), -1},
    };
    // bigtime_t counts microseconds, so this is one millisecond.
    constexpr bigtime_t kMs = 1000;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arrow);
        Configure(bar, 1000, 0.5f, 500);
        {
            WindowLock lock(window);
            bar->SetSteps(5, 50);
        }
        // Counts the steps taken since Configure, positive for either arrow. After 13 steps the
        // values are 565 and 435, and both give 13.
        auto steps = [&] { return (Value(bar) - 500) / 5 * test.sign; };
        harness.MouseMove(window, test.where);
        harness.MouseDown(window, test.where);
        EXPECT_EQ(steps(), 1) << "the press itself";
        // One millisecond short of the delay nothing may happen, and the next one brings the
        // repeat. The pair pins the delay to 300 exactly; the 39 and 1 below do the same for the
        // interval.
        harness.AdvanceClock(window, 299 * kMs);
        EXPECT_EQ(steps(), 1);
        harness.AdvanceClock(window, 1 * kMs);
        EXPECT_EQ(steps(), 2) << "the first repeat";
        harness.AdvanceClock(window, 39 * kMs);
        EXPECT_EQ(steps(), 2);
        harness.AdvanceClock(window, 1 * kMs);
        EXPECT_EQ(steps(), 3);
        // 400 milliseconds hold ten intervals of 40, so the count goes from 3 to 13.
        harness.AdvanceClock(window, 400 * kMs);
        EXPECT_EQ(steps(), 13);
        EXPECT_TRUE(ShowsScroll(AlongAxis(GetParam(), Value(bar))));
        harness.MouseUp(window, test.where);
        harness.AdvanceClock(window, 1000 * kMs);
        EXPECT_EQ(steps(), 13) << "released";

        // A click is shorter than the delay: one step, and nothing follows.
        harness.Click(window, test.where);
        harness.AdvanceClock(window, 1000 * kMs);
        EXPECT_EQ(steps(), 14);
    }
}

TEST_P(ScrollBarAxis, HeldArrowWaitsWhileThePointerIsOffItAndStopsWhenTheRangeEmpties) {
    CountingBar* bar = Bar(GetParam());
    float length = Length(bar);
    BPoint arrow = OnBar(bar, length - kButton / 2);
    BPoint track = OnBar(bar, length / 2);
    constexpr bigtime_t kMs = 1000;
    Configure(bar, 1000, 0.5f);
    harness.MouseMove(window, arrow);
    harness.MouseDown(window, arrow);
    // The small step is still its default of 1: the press and the first repeat make 2.
    harness.AdvanceClock(window, 300 * kMs);
    EXPECT_EQ(Value(bar), 2);
    // Held on the arrow but moved off it, and back.
    harness.MouseMove(window, track);
    // Long enough for ten repeats, none of which may count while the pointer is off the arrow.
    // Once it is back, a single interval brings one step, not the ones passed over.
    harness.AdvanceClock(window, 400 * kMs);
    EXPECT_EQ(Value(bar), 2);
    harness.MouseMove(window, arrow);
    harness.AdvanceClock(window, 40 * kMs);
    EXPECT_EQ(Value(bar), 3);

    {
        WindowLock lock(window);
        // Emptying the range also clamps the value to 0. The clock then advances once while the
        // range is empty, which is when repeating has to end; restoring the range must not start
        // it again, although the button is still held.
        bar->SetRange(0, 0);
    }
    harness.AdvanceClock(window, 40 * kMs);
    {
        WindowLock lock(window);
        bar->SetRange(0, 1000);
    }
    harness.AdvanceClock(window, 400 * kMs);
    EXPECT_EQ(Value(bar), 0) << "repeating ended with the range";
    harness.MouseUp(window, arrow);
}

TEST_P(ScrollBarAxis, HeldTrackPagesUntilTheThumbIsUnderThePointerAndGoesOnWhenItMoves) {
    CountingBar* bar = Bar(GetParam());
    float length = Length(bar);
    constexpr bigtime_t kMs = 1000;
    struct Case {
        const char* towards;
        float from;
        float step;
    };
    const Case cases[] = {{"the end", 0, 100}, {"the start", 1000, -100}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.towards);
        // A thumb of the minimum length.
        Configure(bar, 1000, 0.01f, test.from);
        {
            WindowLock lock(window);
            bar->SetSteps(1, 100);
        }
        // The pointer is placed mid-track. On the vertical bar it is at 75, and the 15-pixel thumb
        // has 107 pixels to travel, so a page of 100 moves it nearly 11. It starts at about 57 for
        // a value of 400 and about 67 for 500, so 500 is the first page to cover the pointer.
        BPoint middle = OnBar(bar, std::floor(length / 2));
        harness.MouseMove(window, middle);
        harness.MouseDown(window, middle);
        harness.AdvanceClock(window, 2000 * kMs);
        std::optional<Span> thumb = ThumbSpan(bar);
        ASSERT_TRUE(thumb.has_value()) << harness::SaveWindow(window);
        float pointer = std::floor(length / 2);
        EXPECT_LE(thumb->first, pointer);
        EXPECT_GE(thumb->last, pointer);
        float reached = Value(bar);
        EXPECT_GT(reached, 0);
        EXPECT_LT(reached, 1000);
        // One step fewer and the thumb would not have reached the pointer yet.
        {
            WindowLock lock(window);
            // Steps back by one page in the direction paging came from, to show that the bar did
            // not page once too often. The value is put back below, before the clock moves again.
            bar->SetValue(reached - test.step);
        }
        harness.WaitIdle(window);
        thumb = ThumbSpan(bar);
        ASSERT_TRUE(thumb.has_value());
        EXPECT_TRUE(thumb->last < pointer || thumb->first > pointer);
        {
            WindowLock lock(window);
            bar->SetValue(reached);
        }

        // Still held, the pointer goes on to the end of the track it was paging towards.
        BPoint far = OnBar(bar, test.step > 0 ? length - kButton - 1 : kButton + 1);
        // The thumb no longer lies under the pointer, so the same press must resume paging and run
        // to the end of the range.
        harness.MouseMove(window, far);
        harness.AdvanceClock(window, 2000 * kMs);
        EXPECT_EQ(Value(bar), test.step > 0 ? 1000 : 0);
        harness.MouseUp(window, far);
    }
}

TEST_F(ScrollBarTest, WheelScrollsTheBarsOfTheNearestScrolledViewUnderThePointer) {
    BView* child = new BView(BRect(150, 100, 189, 139), "child", B_FOLLOW_NONE, 0);
    BView* unrelated = new BView(BRect(240, 20, 289, 69), "unrelated", B_FOLLOW_NONE, 0);
    {
        WindowLock lock(window);
        target->AddChild(child);
        window->AddChild(unrelated);
        for (CountingBar* bar : {vertical, horizontal})
            bar->SetSteps(2, 50);
    }
    struct Case {
        const char* over;
        BPoint where;
        float horizontalValue;
        float verticalValue;
    };
    // Three small steps for each unit of the delta along the bar's own axis.
    const Case cases[] = {
        {"the target", BPoint(60, 60), 6, 12},
        {"a child of the target", BPoint(170, 120), 6, 12},
        {"the vertical bar", BPoint(217, 80), 0, 12},
        {"a view without bars", BPoint(260, 40), 0, 0},
        {"no view", BPoint(290, 190), 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.over);
        // A value of 0 also scrolls the target back, which returns the child to the place the case
        // points at.
        Configure(vertical, 100, 0.5f);
        Configure(horizontal, 100, 0.5f);
        harness.MouseMove(window, test.where);
        // Turns one unit sideways and two down. With small steps of 2 that is 1 * 3 * 2 = 6 across
        // and 2 * 3 * 2 = 12 down; over the vertical bar itself the sideways part has no effect.
        harness.Wheel(window, 1, 2);
        EXPECT_EQ(Value(horizontal), test.horizontalValue);
        EXPECT_EQ(Value(vertical), test.verticalValue);
        EXPECT_EQ(Scrolled(), BPoint(test.horizontalValue, test.verticalValue));
    }
    harness.MouseMove(window, BPoint(60, 60));
    // A turn far past the start must leave the value at the minimum.
    harness.Wheel(window, 0, -10);
    EXPECT_EQ(Value(vertical), 0);
}

TEST_F(ScrollBarTest, ShiftTurnsTheWheelSidewaysAndCtrlLeavesItToTheProgram) {
    {
        WindowLock lock(window);
        for (CountingBar* bar : {vertical, horizontal})
            bar->SetSteps(2, 50);
    }
    struct Case {
        const char* name;
        float deltaX, deltaY;
        uint32 modifiers;
        float horizontalValue, verticalValue;
    };
    // Shift swaps the axes: a downward turn of 2 gives 2 * 3 * 2 = 12 on the horizontal bar, and a
    // sideways turn of 1 gives 6 on the vertical one. With Ctrl held neither bar moves, even if
    // Shift is down too.
    const Case cases[] = {
        {"plain", 1, 2, 0, 6, 12},
        {"shift", 0, 2, B_SHIFT_KEY, 12, 0},
        {"shift with a sideways turn", 1, 0, B_SHIFT_KEY, 0, 6},
        {"ctrl", 1, 2, B_CONTROL_KEY | B_COMMAND_KEY, 0, 0},
        {"ctrl and shift", 1, 2, B_CONTROL_KEY | B_COMMAND_KEY | B_SHIFT_KEY, 0, 0},
        // Alt does not keep the wheel from scrolling.
        {"alt", 1, 2, B_OPTION_KEY, 6, 12},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Configure(vertical, 100, 0.5f);
        Configure(horizontal, 100, 0.5f);
        harness.MouseMove(window, BPoint(60, 60));
        harness.Wheel(window, test.deltaX, test.deltaY, test.modifiers);
        EXPECT_EQ(Value(horizontal), test.horizontalValue);
        EXPECT_EQ(Value(vertical), test.verticalValue);
    }
}

TEST_F(ScrollBarTest, PreciseWheelTurnsScrollInProportionOnWholePixels) {
    struct Turn {
        float delta;
        int32 times;
        float value;  // afterwards
    };
    struct Case {
        const char* name;
        float smallStep;
        float start;
        std::vector<Turn> turns;
    };
    // Each turn is worth delta * 3 * small step: 0.25 * 3 * 20 = 15, and ten turns of 0.1 with
    // steps of 1 make 3. In the last case four turns from 99 would reach 100.2, but stop at 100;
    // two turns back give 99.4, shown as 99. Had the extra 0.2 been kept, 99.6 would round to 100.
    const Case cases[] = {
        {"quarters of 20-pixel steps", 20, 0, {{0.25f, 1, 15}, {0.25f, 3, 60}, {-0.5f, 1, 30}}},
        // 0.3 pixels a turn would be rounded away turn after turn.
        {"tenths of 1-pixel steps add up", 1, 0, {{0.1f, 10, 3}, {0.05f, 20, 6}, {-0.1f, 20, 0}}},
        // Nothing is owed beyond the end, so turning back takes no more than it would anywhere.
        {"back from beyond the end", 1, 99, {{0.1f, 4, 100}, {-0.1f, 2, 99}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Configure(vertical, 100, 0.5f, test.start);
        {
            WindowLock lock(window);
            vertical->SetSteps(test.smallStep, 50);
        }
        harness.MouseMove(window, BPoint(60, 60));
        for (const Turn& turn : test.turns) {
            SCOPED_TRACE(turn.delta);
            for (int32 i = 0; i < turn.times; i++) {
                harness.Wheel(window, 0, turn.delta);
                float value = Value(vertical);
                // The value must be whole after each turn, not just at the end of a run; the
                // fractions are carried over without showing.
                ASSERT_EQ(value, std::round(value)) << "after turn " << i;
            }
            EXPECT_EQ(Value(vertical), turn.value);
        }
    }
}

TEST_F(ScrollBarTest, SetRangeClampsTheValueAndScrollsTheTarget) {
    WindowLock lock(window);
    vertical->SetValue(250);
    EXPECT_EQ(target->Bounds().top, 250);
    vertical->SetRange(0, 100);
    EXPECT_EQ(vertical->Value(), 100);
    EXPECT_EQ(target->Bounds().top, 100);
    vertical->SetRange(150, 200);
    EXPECT_EQ(vertical->Value(), 150);
    // One change each for 250, 100 and 150: clamping by SetRange is reported in the same way as
    // SetValue.
    EXPECT_EQ(vertical->changes, 3);

    // A maximum below the minimum makes the range empty at the minimum.
    vertical->SetRange(50, 10);
    float min = 0, max = 0;
    vertical->GetRange(&min, &max);
    EXPECT_EQ(min, 50);
    EXPECT_EQ(max, 50);
    EXPECT_EQ(vertical->Value(), 50);
    int32 changes = vertical->changes;
    // In a range holding just 50, -5 is clamped to 50 and 50 is there already, so neither call may
    // report a change.
    vertical->SetValue(-5);
    vertical->SetValue(50);
    EXPECT_EQ(vertical->changes, changes);
    EXPECT_EQ(target->Bounds().LeftTop(), BPoint(0, 50));
}

TEST_F(ScrollBarTest, ScrollingTheTargetMovesItsBarsWithoutScrollingItBack) {
    float free = TrackPixels(Length(vertical)) - std::round(TrackPixels(Length(vertical)) / 2);
    Configure(vertical, free * 10, 0.5f);
    {
        WindowLock lock(window);
        target->ScrollTo(40, 120);
    }
    harness.WaitIdle(window);
    EXPECT_EQ(Value(horizontal), 40);
    EXPECT_EQ(Value(vertical), 120);
    // Zero changes shows that the bar takes over the target's position without reporting it
    // through ValueChanged, so the two cannot keep moving each other.
    EXPECT_EQ(vertical->changes, 0);
    EXPECT_EQ(horizontal->changes, 0);
    std::optional<Span> span = ThumbSpan(vertical);
    ASSERT_TRUE(span.has_value()) << harness::SaveWindow(window);
    // At ten units a pixel, 120 puts the thumb 12 pixels into the track.
    EXPECT_EQ(span->first, kButton - 1 + 12);
    EXPECT_TRUE(ShowsScroll(BPoint(40, 120)));

    // Beyond the range the bar rests at its end; the target stays where it was sent.
    {
        WindowLock lock(window);
        target->ScrollBy(0, 5000);
    }
    EXPECT_EQ(Value(vertical), free * 10);
    EXPECT_EQ(Scrolled(), BPoint(40, 5120));
}

TEST_F(ScrollBarTest, EmptyRangeIgnoresEveryInputAndDrawsNoThumb) {
    Configure(vertical, 0, 0.5f);
    float length = Length(vertical);
    harness.MouseDown(window, OnBar(vertical, kButton / 2));
    {
        WindowLock lock(window);
        // A press on a bar with nothing to scroll must not take the pointer, which is checked
        // while the button is still down.
        EXPECT_EQ(window->PointerCaptureView(), nullptr);
    }
    harness.MouseUp(window, OnBar(vertical, kButton / 2));
    harness.Click(window, OnBar(vertical, length - kButton / 2));
    harness.Click(window, OnBar(vertical, length / 2));
    harness.Drag(window, OnBar(vertical, kButton + 2), OnBar(vertical, length - kButton - 2));
    harness.MouseMove(window, BPoint(60, 60));
    harness.Wheel(window, 0, 3);
    EXPECT_EQ(Value(vertical), 0);
    EXPECT_EQ(Scrolled(), BPoint(0, 0));
    EXPECT_EQ(vertical->changes, 0);

    // The track is one flat colour from end to end: there is no thumb to grab.
    BPoint first = OnBar(vertical, kButton + 1);
    // Takes the first track pixel as the reference, so the test does not depend on which colour
    // the track has.
    uint32 track = window->PixelAt(int32(first.x), int32(first.y));
    for (float along = kButton + 1; along < length - kButton; along++) {
        BPoint where = OnBar(vertical, along);
        ASSERT_EQ(window->PixelAt(int32(where.x), int32(where.y)), track) << "at " << along;
    }
}

TEST_F(ScrollBarTest, HiddenBarIsNotDrawnAndIgnoresInputUntilShown) {
    Configure(vertical, 100, 0.5f);
    Configure(horizontal, 100, 0.5f);
    BRect area;
    {
        WindowLock lock(window);
        area = vertical->Frame();
        vertical->Hide();
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(harness::RectIs(window, area, Panel()));
    // The frame stays the same while the bar is hidden, so this point is where the arrow was and
    // will be again.
    BPoint increment = OnBar(vertical, Length(vertical) - kButton / 2);
    harness.Click(window, increment);
    harness.MouseMove(window, BPoint(60, 60));
    harness.Wheel(window, 1, 1);
    EXPECT_EQ(Value(vertical), 0);
    // The horizontal bar is still visible and takes its share of the wheel: one unit times three
    // steps of the default size 1.
    EXPECT_EQ(Value(horizontal), 3);

    {
        WindowLock lock(window);
        vertical->Show();
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(harness::PixelIs(window, area.LeftTop(), Edge()));
    harness.Click(window, increment);
    EXPECT_EQ(Value(vertical), 1);
}

TEST_F(ScrollBarTest, DefaultBigStepIsThePageOfTheTarget) {
    float small = 0, big = 0;
    {
        WindowLock lock(window);
        vertical->GetSteps(&small, &big);
        EXPECT_EQ(small, 1);
        // The target's height in pixels, and its width for the horizontal bar below. No SetSteps
        // call was made, so the page comes from the target.
        EXPECT_EQ(big, 150);
        horizontal->GetSteps(&small, &big);
        EXPECT_EQ(big, 200);
    }
    harness.Click(window, OnBar(vertical, Length(vertical) - kButton - 1));
    EXPECT_EQ(Value(vertical), 150);

    WindowLock lock(window);
    horizontal->SetSteps(3, 25);
    horizontal->GetSteps(&small, &big);
    EXPECT_EQ(small, 3);
    EXPECT_EQ(big, 25);
    // Without a target there is no page to measure, and the big step is 10.
    BScrollBar alone(BRect(0, 0, 14, 99), "alone", nullptr, 0, 100, B_VERTICAL);
    alone.GetSteps(&small, &big);
    EXPECT_EQ(big, 10);
}

// Needs no window: the view and the bars are never attached, so the test deletes them itself, and
// the order of the deletions is what it checks.
TEST(ScrollBarTarget, EachViewHasAtMostOneBarPerAxisAndNoLinkOutlivesEitherSide) {
    BView* view = new BView(BRect(0, 0, 99, 99), "view", B_FOLLOW_NONE, 0);
    view->ScrollTo(0, 30);
    BScrollBar* first = new BScrollBar(BRect(0, 0, 14, 99), "first", view, 0, 100, B_VERTICAL);
    EXPECT_EQ(view->ScrollBar(B_VERTICAL), first);
    EXPECT_EQ(view->ScrollBar(B_HORIZONTAL), nullptr);
    // A new bar starts where its target is scrolled to.
    EXPECT_EQ(first->Value(), 30);

    // Giving the view a second vertical bar replaces the first and clears that bar's target, so
    // moving the first bar to 60 leaves the view at 30.
    BScrollBar* second = new BScrollBar(BRect(0, 0, 14, 99), "second", view, 0, 100, B_VERTICAL);
    EXPECT_EQ(view->ScrollBar(B_VERTICAL), second);
    EXPECT_EQ(first->Target(), nullptr);
    first->SetValue(60);
    EXPECT_EQ(view->Bounds().top, 30);

    // Deleting the bar must clear the view's link to it, and the replaced bar does not come back
    // until SetTarget joins it again.
    delete second;
    EXPECT_EQ(view->ScrollBar(B_VERTICAL), nullptr);
    first->SetTarget(view);
    EXPECT_EQ(view->ScrollBar(B_VERTICAL), first);
    // Now the target goes first. The bar must drop its pointer, or the SetValue that follows would
    // reach a deleted view.
    delete view;
    EXPECT_EQ(first->Target(), nullptr);
    first->SetValue(10);
    delete first;
}
