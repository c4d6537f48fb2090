/*
 * Drives a single button in a shown window with mouse events from the harness and judges it by
 * what comes out: the messages that reach the window and the colours of single pixels. The window
 * keeps the button's messages under a lock, because they arrive on its own thread while the test
 * reads them from another. Reading them through the fixture first waits until the window is idle,
 * so a missing message means none was sent. Tests that call the button directly hold the window's
 * lock meanwhile.
 */
#include "Button.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "Harness.h"
#include "Message.h"
#include "Window.h"

using harness::WindowLock;

namespace {

constexpr uint32 kPressed = 'bPRS';

// Keeps every message of the button's code that reaches the window.
class ButtonWindow : public BWindow {
public:
    ButtonWindow() : BWindow(BRect(100, 100, 299, 179), "buttons", B_TITLED_WINDOW, 0) {
        button = new BButton(BRect(20, 20, 119, 43), "button", "Press", new BMessage(kPressed));
        AddChild(button);
    }
    // Only the button's own code is kept; everything else has to go on to BWindow, which handles
    // the window's own messages.
    void MessageReceived(BMessage* message) override {
        if (message->what != kPressed) {
            BWindow::MessageReceived(message);
            return;
        }
        std::lock_guard lock(mutex_);
        received_.push_back(*message);
    }
    // Returns a copy, so the caller can look through it without the lock while more messages
    // arrive.
    std::vector<BMessage> Received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

    BButton* button;

private:
    mutable std::mutex mutex_;
    std::vector<BMessage> received_;
};

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new ButtonWindow();
        harness.Show(window);
    }
    std::vector<BMessage> Received() {
        harness.WaitIdle(window);
        return window->Received();
    }

    // Points in window coordinates: on the face away from the label, and outside.
    const BPoint kOnFace = BPoint(26, 26);
    const BPoint kCentre = BPoint(70, 32);
    const BPoint kOutside = BPoint(160, 60);

    harness::Harness harness;
    ButtonWindow* window = nullptr;
};

rgb_color Panel() {
    return ui_color(B_PANEL_BACKGROUND_COLOR);
}

}  // namespace

TEST_F(ButtonTest, AClickInvokesOnceWithTheButtonAsSource) {
    harness.Click(window, kCentre);
    const std::vector<BMessage> received = Received();
    ASSERT_EQ(received.size(), 1u);
    void* source = nullptr;
    EXPECT_EQ(received[0].FindPointer("source", &source), B_OK);
    EXPECT_EQ(source, window->button);
}

TEST_F(ButtonTest, OnlyALetGoOverTheButtonInvokes) {
    struct Case {
        const char* what;
        std::vector<BPoint> path;
        size_t invoked;
    };
    const Case cases[] = {
        {"let go outside", {kCentre, kOutside}, 0},
        {"out and back in", {kCentre, kOutside, kOnFace}, 1},
        {"pressed outside, let go on it", {kOutside, kCentre}, 0},
    };
    // The window never forgets a message, so the counts add up over the cases: 0, then 1, then
    // still 1.
    size_t expected = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        harness.MouseMove(window, test.path.front());
        harness.MouseDown(window, test.path.front());
        for (size_t i = 1; i < test.path.size(); i++)
            harness.MouseMove(window, test.path[i]);
        harness.MouseUp(window, test.path.back());
        expected += test.invoked;
        EXPECT_EQ(Received().size(), expected);
    }
}

TEST_F(ButtonTest, TheFaceLooksPressedOnlyWhileHeldOverTheButton) {
    const rgb_color raised = tint_color(Panel(), B_LIGHTEN_1_TINT);
    const rgb_color pressed = tint_color(Panel(), B_DARKEN_2_TINT);
    EXPECT_TRUE(harness::PixelIs(window, kOnFace, raised));
    harness.MouseMove(window, kCentre);
    harness.MouseDown(window, kCentre);
    EXPECT_TRUE(harness::PixelIs(window, kOnFace, pressed));
    harness.MouseMove(window, kOutside);
    EXPECT_TRUE(harness::PixelIs(window, kOnFace, raised));
    harness.MouseMove(window, kCentre);
    EXPECT_TRUE(harness::PixelIs(window, kOnFace, pressed));
    harness.MouseUp(window, kCentre);
    EXPECT_TRUE(harness::PixelIs(window, kOnFace, raised));
    // The bevel: light on the top left, shadow on the bottom right, inside the outline.
    EXPECT_TRUE(harness::PixelIs(window, BPoint(22, 30), tint_color(Panel(), B_LIGHTEN_MAX_TINT)));
    // The button covers columns 20 to 119. From the left, 20 is the ring's, 21 the outline and 22
    // the light bevel; 117 is the shadow, as far from the right edge as 22 is from the left.
    EXPECT_TRUE(harness::PixelIs(window, BPoint(117, 30), pressed));
    EXPECT_TRUE(harness::PixelIs(window, BPoint(21, 30), tint_color(Panel(), B_DARKEN_4_TINT)));
}

TEST_F(ButtonTest, ADisabledButtonIgnoresThePointer) {
    {
        // The block ends the lock before the click, which the window's thread needs to handle.
        WindowLock lock(window);
        window->button->SetEnabled(false);
    }
    harness.Click(window, kCentre);
    EXPECT_TRUE(harness::PixelIs(window, kOnFace, tint_color(Panel(), B_LIGHTEN_1_TINT)));
    EXPECT_TRUE(Received().empty());
}

TEST_F(ButtonTest, TheDefaultButtonHasADarkRing) {
    // The button's leftmost column, outside the outline. It has the panel's colour until the
    // button becomes the default one.
    const BPoint ring(20, 30);
    EXPECT_TRUE(harness::PixelIs(window, ring, Panel()));
    {
        WindowLock lock(window);
        window->button->MakeDefault(true);
        EXPECT_TRUE(window->button->IsDefault());
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(harness::PixelIs(window, ring, tint_color(Panel(), B_DARKEN_4_TINT)));
}

TEST_F(ButtonTest, ThePreferredWidthFitsTheLabelButNeverFallsBelowTheMinimum) {
    WindowLock lock(window);
    BButton* button = window->button;
    float width = 0, height = 0;
    button->GetPreferredSize(&width, &height);
    // "Press" is short enough for the minimum to decide the width; the long label below has to
    // exceed it.
    EXPECT_EQ(width, BButton::kMinimumWidth);
    font_height metrics;
    button->GetFontHeight(&metrics);
    EXPECT_GT(height, metrics.ascent + metrics.descent);

    button->SetLabel("A label much longer than the smallest button");
    button->ResizeToPreferred();
    EXPECT_GT(button->Bounds().Width(), button->StringWidth(button->Label()) + 8);
}
