// Where open menus go: shifted left at the window's right edge, above a bar they do not fit
// below, and scrolling within the window when they are longer than it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "MenuBarFixture.h"

using harness::WindowLock;
using namespace menu_test;

namespace {

// Adds a menu of 500 numbered items to the fixture's bar, far more than its window can show at
// once. Each item's message carries its index, so a test can tell exactly which item was chosen.
class LongMenuTest : public MenuBarTest {
protected:
    // The items are added before the lock is taken because the menu belongs to no window yet. Only
    // joining the bar touches what the window's thread may be using.
    void SetUp() override {
        MenuBarTest::SetUp();
        many = new BMenu("Many");
        for (int32 i = 0; i < 500; i++) {
            BMessage* message = new BMessage('item');
            message->AddInt32("number", i);
            many->AddItem(new BMenuItem(("Image " + std::to_string(i)).c_str(), message));
        }
        WindowLock lock(window);
        bar->AddItem(many);
    }

    // Scrolling moves the menu's own bounds, so their top is the number of pixels scrolled out of
    // sight, 0 when the first item is at the top.
    float ScrollOffset() {
        WindowLock lock(window);
        return many->Bounds().top;
    }
    // Frame and bounds are both in the menu's coordinates, so this holds only when all of item 499
    // is in view; a partly visible item does not count.
    bool LastItemShows() {
        WindowLock lock(window);
        return many->Bounds().Contains(many->ItemAt(499)->Frame());
    }
    // Waits for the window before locking it, so that a choice still in its queue has been
    // delivered. Returns -1 unless exactly one message came, so a result of 499 also rules out a
    // second one.
    int32 ChosenNumber() {
        harness.WaitIdle(window);
        WindowLock lock(window);
        if (window->messages.size() != 1)
            return -1;
        return window->messages[0].GetInt32("number", -1);
    }

    BMenu* many = nullptr;
};

}  // namespace

TEST_F(MenuBarTest, AMenuNearTheRightEdgeIsShiftedLeft) {
    BMenu* wide = new BMenu("Wide");
    wide->AddItem(new BMenuItem("A wider item", nullptr));
    float right = 0, width = 0;
    {
        WindowLock lock(window);
        bar->AddItem(wide);
        wide->GetPreferredSize(&width, nullptr);
        // Narrow enough that the menu would cross the right edge by 20 pixels.
        right = bar->ConvertToWindow(bar->ItemAt(2)->Frame()).left + width - 20;
        // If the menu were as wide as the window, no shift to the left could bring it wholly
        // inside.
        ASSERT_GT(right, width);
        window->ResizeTo(right, 299);
        float narrowed = 0;
        // Measured again because the window's width limits how wide a label may be; a shortened
        // label would make the width taken above wrong.
        wide->GetPreferredSize(&narrowed, nullptr);
        ASSERT_EQ(narrowed, width) << "the label is still narrower than half the window";
    }
    harness.Click(window, BarItem(2));
    ASSERT_TRUE(IsOpen(wide));
    BRect shown = Shown(wide);
    EXPECT_EQ(shown.right, right);
    EXPECT_EQ(shown.left, right - width);
    // Rectangles include their last row, so the menu starts one row after the bar's bottom.
    EXPECT_EQ(shown.top, Shown(bar).bottom + 1);
    Key(B_ESCAPE);
}

TEST_F(MenuBarTest, AMenuThatDoesNotFitBelowOpensAboveItsBar) {
    // The window's last row is 299, which leaves fewer than 50 rows below the bar, too few for
    // eight items.
    BMenuBar* low = new BMenuBar(BRect(0, 250, 0, 250), "low");
    BMenu* tall = new BMenu("Tall");
    for (int i = 0; i < 8; i++)
        tall->AddItem(new BMenuItem(("Item " + std::to_string(i)).c_str(), nullptr));
    BPoint opener;
    {
        WindowLock lock(window);
        // Before the content view, which would otherwise take the presses.
        window->AddChild(low, content);
        low->AddItem(tall);
        opener = Centre(low->ConvertToWindow(low->ItemAt(0)->Frame()));
    }
    harness.Click(window, opener);
    ASSERT_TRUE(IsOpen(tall));
    BRect shown = Shown(tall);
    EXPECT_EQ(shown.bottom, Shown(low).top - 1);
    float height = 0;
    {
        WindowLock lock(window);
        tall->GetPreferredSize(nullptr, &height);
    }
    EXPECT_EQ(shown.Height(), height) << "it fits above, so it does not scroll";
    Key(B_ESCAPE);
}

TEST_F(LongMenuTest, ScrollsWithinTheWindowAndTheKeysReachItsLastItem) {
    harness.Click(window, BarItem(2));
    ASSERT_TRUE(IsOpen(many));
    BRect popup;
    {
        WindowLock lock(window);
        // The popup around the menu also holds the scroll arrows, so its frame is the one that
        // must fit the window.
        popup = many->Parent()->Frame();
    }
    EXPECT_TRUE(window->Bounds().Contains(popup)) << "the popup stays inside the window";
    EXPECT_EQ(popup.top, Shown(bar).bottom + 1);
    EXPECT_EQ(popup.bottom, 299);
    EXPECT_EQ(ScrollOffset(), 0);
    Key(B_END);
    EXPECT_TRUE(LastItemShows()) << "the highlight scrolls the menu";
    harness::SaveWindow(window, "scrolled-to-the-end");
    Key(B_HOME);
    EXPECT_EQ(ScrollOffset(), 0);
    Key(B_ESCAPE);
    harness.Click(window, BarItem(2));
    EXPECT_EQ(ScrollOffset(), 0) << "a menu opens at its top";
    Key(B_UP_ARROW);
    EXPECT_TRUE(LastItemShows()) << "up with nothing highlighted goes to the last item";
    Key(B_ENTER);
    EXPECT_EQ(ChosenNumber(), 499);
}

TEST_F(LongMenuTest, TheWheelScrollsAndTheLastItemCanBeClicked) {
    harness.Click(window, BarItem(2));
    BPoint inside = Centre(Shown(many));
    harness.MouseMove(window, inside);
    // The limit of 200 turns makes a menu that does not scroll fail the assertion below instead of
    // looping forever.
    for (int i = 0; i < 200 && !LastItemShows(); i++)
        harness.Wheel(window, 0, 5);
    ASSERT_TRUE(LastItemShows());
    harness.Wheel(window, 0, 5);
    EXPECT_TRUE(LastItemShows()) << "it stops at the end";
    harness.Click(window, Item(many, 499));
    EXPECT_EQ(ChosenNumber(), 499);
}

TEST_F(LongMenuTest, TheScrollArrowsScrollWhileThePointerRestsOnThem) {
    harness.Click(window, BarItem(2));
    BRect shown = Shown(many);
    // The arrows lie outside the visible part of the menu, so both points are 6 pixels beyond its
    // edges.
    BPoint downArrow(Centre(shown).x, shown.bottom + 6);
    BPoint upArrow(Centre(shown).x, shown.top - 6);
    harness.MouseMove(window, downArrow);
    // Resting on an arrow scrolls with time rather than with events, so the test polls the offset
    // and gives up after five seconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ScrollOffset() < 100 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(ScrollOffset(), 100) << "resting on the down arrow scrolls";
    harness.MouseMove(window, Centre(shown));
    harness.WaitIdle(window);
    float rested = ScrollOffset();
    // Long enough for a scroll that was still running to change the offset read above.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    harness.WaitIdle(window);
    EXPECT_EQ(ScrollOffset(), rested) << "it stops when the pointer leaves the arrow";
    harness.MouseDown(window, upArrow);
    harness.MouseUp(window, upArrow);
    EXPECT_LT(ScrollOffset(), rested) << "a press scrolls a page";
    harness.MouseMove(window, Centre(shown));
    EXPECT_TRUE(IsOpen(many));
    ClickOutsideMenus();
}
