// What both default buttons share: their geometry, the invalidation a change of state asks
// for and nothing else, and drawing that leaves the view's origin as it found it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ButtonFixture.h"
#include "CloseButton.h"
#include "Color.h"
#include "MaximizeButton.h"

using buttons::ButtonView;
using harness::WindowLock;

namespace {

constexpr rgb_color kBackground = buttons::kYellow;
// Each kind of button gets a view this wide, side by side.
constexpr float kCell = 140;

// One row per button class. The tests loop over these rows and put the name in the failure trace,
// so a new kind needs a row here rather than tests of its own.
struct Kind {
    const char* name;
    buttons::ButtonMaker make;
    // A pixel whose shade differs between the two states, and those shades.
    BPoint telltale;
    rgb_color normalShade;
    rgb_color pressedShade;
};

// The row order fixes the cell each kind gets in the window. The maximize box's telltale (7, 2) is
// on the small square's right edge, which goes from the dark shade to the light one when pressed.
const Kind kKinds[] = {
    {"close",
     [](BView* view) -> IButtonDecoration* { return new CCloseButton(view); },
     BPoint(1, 1),
     {255, 255, 63, 255},
     {183, 131, 0, 255}},
    {"maximize",
     [](BView* view) -> IButtonDecoration* { return new CMaximizeButton(view); },
     BPoint(7, 2),
     {210, 158, 0, 255},
     {255, 255, 63, 255}},
};

class ShadedButton : public ::testing::Test {
protected:
    // A shown window holding one view per kind of button, each drawing it at (100, 4).
    void SetUp() override {
        // With two kinds the frame runs from x = 50 to 330, so both cells fit.
        window = new BWindow(BRect(50, 50, 50 + kCell * std::size(kKinds), 90), "buttons",
                             B_TITLED_WINDOW, 0);
        {
            WindowLock lock(window);
            for (size_t i = 0; i < std::size(kKinds); i++) {
                // Each view stops 11 short of the next cell: the first spans x = 0 to 129, the
                // second 140 to 269. A button at 100 to 113 lies well inside its own view.
                views.push_back(new ButtonView(BRect(kCell * i, 0, kCell * i + kCell - 11, 30),
                                               kKinds[i].make, kBackground, kPosition));
                window->AddChild(views.back());
            }
        }
        harness.Show(window);
    }

    // For kind 1 and the pixel (7, 2) this gives (140 + 100 + 7, 4 + 2) = (247, 6).
    BPoint InWindow(size_t kind, BPoint inButton) const {
        return BPoint(kCell * kind, 0) + kPosition + inButton;
    }

    static constexpr BPoint kPosition{100, 4};
    harness::Harness harness;
    BWindow* window = nullptr;
    // In the order of kKinds, so one index serves both.
    std::vector<ButtonView*> views;
};

TEST_F(ShadedButton, StartsUnpressedOnTheTitleBarYellowAtTheViewsOrigin) {
    WindowLock lock(window);
    for (size_t i = 0; i < std::size(kKinds); i++) {
        SCOPED_TRACE(kKinds[i].name);
        // A new button rather than the view's own, which was set up with kPosition and so can't
        // show the defaults.
        std::unique_ptr<IButtonDecoration> button(kKinds[i].make(views[i]));
        EXPECT_FALSE(button->Pressed());
        EXPECT_EQ(button->BackgroundColor(), CColor::BeTitleBarYellow);
        EXPECT_EQ(button->Bounds(), BRect(0, 0, 13, 13));
    }
}

TEST_F(ShadedButton, CoversFourteenByFourteenPixelsFromItsPosition) {
    WindowLock lock(window);
    for (size_t i = 0; i < std::size(kKinds); i++) {
        SCOPED_TRACE(kKinds[i].name);
        std::unique_ptr<IButtonDecoration> button(kKinds[i].make(views[i]));
        button->SetPosition(BPoint(100, 4));
        // A BRect includes both its edges, so a width of 13, from 100 to 113, covers 14 pixels.
        EXPECT_EQ(button->Width(), 13);
        EXPECT_EQ(button->Height(), 13);
        EXPECT_EQ(button->Bounds(), BRect(100, 4, 113, 17));
    }
}

TEST_F(ShadedButton, OnlyAChangeOfStateInvalidatesAndThenExactlyItsBounds) {
    WindowLock lock(window);
    for (size_t i = 0; i < std::size(kKinds); i++) {
        SCOPED_TRACE(kKinds[i].name);
        ButtonView& view = *views[i];
        IButtonDecoration& button = view.Button();
        // Drops whatever was recorded earlier, so that the checks below see only their own calls.
        view.TakeInvalidated();

        button.SetPressed(false);
        button.SetPosition(BPoint(100, 4));
        // The colour is a new one, unlike the state and the position above, and still must not
        // invalidate.
        button.SetBackgroundColor(CColor::White);
        EXPECT_FALSE(button.Pressed());
        EXPECT_TRUE(view.TakeInvalidated().empty());

        button.SetPressed(true);
        EXPECT_TRUE(button.Pressed());
        // Comparing the whole list also fails on a second or a larger rectangle.
        EXPECT_EQ(view.TakeInvalidated(), std::vector<BRect>{BRect(100, 4, 113, 17)});

        button.SetPressed(true);
        EXPECT_TRUE(view.TakeInvalidated().empty());

        button.SetPressed(false);
        EXPECT_FALSE(button.Pressed());
        EXPECT_EQ(view.TakeInvalidated(), std::vector<BRect>{BRect(100, 4, 113, 17)});
    }
}

TEST_F(ShadedButton, TheRedrawAfterAChangeOfStateShowsTheNewFace) {
    for (size_t i = 0; i < std::size(kKinds); i++) {
        SCOPED_TRACE(kKinds[i].name);
        BPoint telltale = InWindow(i, kKinds[i].telltale);
        EXPECT_TRUE(harness::PixelIs(window, telltale, kKinds[i].normalShade));
        {
            // The lock must be released before the wait below, since the window's own thread needs
            // it to redraw.
            WindowLock lock(window);
            views[i]->Button().SetPressed(true);
        }
        harness.WaitIdle(window);
        EXPECT_TRUE(harness::PixelIs(window, telltale, kKinds[i].pressedShade));
    }
}

TEST_F(ShadedButton, DrawingLeavesTheViewsOriginAsItWas) {
    WindowLock lock(window);
    for (size_t i = 0; i < std::size(kKinds); i++) {
        SCOPED_TRACE(kKinds[i].name);
        // Origin and position are both nonzero, so an origin reset to (0, 0) or left shifted to
        // (23, 4) would show.
        views[i]->SetOrigin(BPoint(3, -2));
        views[i]->Button().SetPosition(BPoint(20, 6));
        views[i]->Button().Draw();
        EXPECT_EQ(views[i]->Origin(), BPoint(3, -2));
    }
}

}  // namespace
