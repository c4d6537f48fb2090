#include "ScrollingFixture.h"

namespace {

class MouseScrolling : public ClientTest, public ::testing::WithParamInterface<orientation> {
protected:
    // A frame that starts inside the bounds and reaches 250 beyond them along the bar's axis.
    void SetUp() override {
        ClientTest::SetUp();
        horizontal = GetParam() == B_HORIZONTAL;
        start = horizontal ? 500 : 300;
        end = start + 350;
        Add(horizontal ? BRect(start, 100, end, 250) : BRect(100, start, 250, end), kBlue, "far");
        WindowLock lock(window);
        ASSERT_FALSE(Bar(GetParam())->IsHidden());
        ASSERT_TRUE(Bar(horizontal ? B_VERTICAL : B_HORIZONTAL)->IsHidden());
    }

    // A point of the client view's coordinates given as (along the axis, across it).
    BPoint Client(float along, float across) const {
        return horizontal ? BPoint(along, across) : BPoint(across, along);
    }

    // A point `fraction` of the way along the bar, in the middle across it, in the window.
    BPoint OnBar(float fraction) {
        WindowLock lock(window);
        BScrollBar* bar = Bar(GetParam());
        BRect bounds = bar->Bounds();
        BPoint local = horizontal ? BPoint(bounds.Width() * fraction, bounds.Height() / 2)
                                  : BPoint(bounds.Width() / 2, bounds.Height() * fraction);
        return bar->ConvertToWindow(local);
    }

    float Value() {
        WindowLock lock(window);
        return Bar(GetParam())->Value();
    }

    // The far frame's content, near both its ends, and the background before it, where a
    // scroll by `value` puts them in the window, as far as they are visible; the window points
    // are computed here, not by the kit's conversions.
    void ExpectFrameScrolledBy(float value) {
        BRect visible;
        {
            WindowLock lock(window);
            BPoint scroll = client->Bounds().LeftTop();
            ASSERT_EQ(horizontal ? scroll.x : scroll.y, value);
            visible = client->Bounds().OffsetToCopy(0, 0);
        }
        struct {
            BPoint where;
            rgb_color colour;
        } expected[] = {
            {Client(start - 50, 175), kBackground},
            {Client(start + 50, 175), kBlue},
            {Client(end - 10, 175), kBlue},
        };
        BPoint shift = Client(value, 0);
        for (const auto& item : expected) {
            BPoint seen = item.where - shift;
            if (visible.Contains(seen)) {
                EXPECT_TRUE(PixelIs(window, kScrollerOrigin + seen, item.colour));
            }
        }
    }

    bool horizontal = true;
    float start = 0, end = 0;  // of the far frame along the axis
};

}  // namespace

TEST_P(MouseScrolling, ClickInTheTrackPagesAndTheFrameComesIntoView) {
    harness.Click(window, OnBar(0.9f));
    EXPECT_EQ(Value(), 250) << "a page is more than the range";
    ExpectFrameScrolledBy(250);
    harness.Click(window, OnBar(0.1f));
    EXPECT_EQ(Value(), 0);
    ExpectFrameScrolledBy(0);
}

TEST_P(MouseScrolling, DraggingTheThumbScrollsTheClientView) {
    BPoint grab = OnBar(0.15f);
    harness.Drag(window, grab, grab + Client(60, 0));
    float value = Value();
    EXPECT_GT(value, 0);
    EXPECT_LT(value, 250);
    ExpectFrameScrolledBy(value);
}

TEST_P(MouseScrolling, WheelOverAFrameScrollsTheClientView) {
    harness.MouseMove(window, kScrollerOrigin + Client(start + 50, 175));
    // Three steps of 20 pixels a notch.
    harness.Wheel(window, horizontal ? 1 : 0, horizontal ? 0 : 1);
    EXPECT_EQ(Value(), 60);
    ExpectFrameScrolledBy(60);
}

INSTANTIATE_TEST_SUITE_P(BothBars, MouseScrolling, ::testing::Values(B_HORIZONTAL, B_VERTICAL),
                         [](const auto& paramInfo) {
                             return std::string(paramInfo.param == B_HORIZONTAL ? "Horizontal"
                                                                                : "Vertical");
                         });
