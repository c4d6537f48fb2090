// The menu item that names a key the kit's shortcuts cannot: its key's name lines up with the
// kit's own shortcut texts, the menu makes room for it, and the key is left to whoever
// handles it.
#include "KeyLabelMenuItem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Harness.h"
#include "Menu.h"
#include "MenuBar.h"
#include "Message.h"
#include "Recording.h"
#include "Window.h"

using harness::WindowLock;

namespace {

constexpr uint32 kCtrl = B_CONTROL_KEY | B_COMMAND_KEY;
const std::string kTab(1, char(B_TAB));

// The rightmost column of `row` (window coordinates, edges included) whose pixel differs from
// the one at its left end, or -1.
int32 RightmostInk(BWindow* window, BRect row) {
    const uint32 background = window->PixelAt(int32(row.left), int32(row.top));
    for (int32 x = int32(row.right); x > int32(row.left); x--) {
        for (int32 y = int32(row.top); y <= int32(row.bottom); y++) {
            if (window->PixelAt(x, y) != background)
                return x;
        }
    }
    return -1;
}

class KeyLabelMenuItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new harness::RecordingWindow(BRect(60, 60, 459, 359), 'next');
        WindowLock lock(window);
        auto* bar = new BMenuBar(BRect(0, 0, 0, 0), "bar");
        menu = new BMenu("Window", B_ITEMS_IN_COLUMN);
        keyItem = new CKeyLabelMenuItem("Next", new BMessage('next'), "Ctrl+Shift+Tab");
        shortcutItem = new BMenuItem("Close", new BMessage('clos'), 'W', B_SHIFT_KEY);
        menu->AddItem(keyItem);
        menu->AddItem(shortcutItem);
        bar->AddItem(menu);
        window->AddChild(bar);
        barItem = bar->ConvertToWindow(bar->ItemAt(0)->Frame());
    }
    void Open() {
        harness.Show(window);
        harness.Click(window, BPoint(std::floor(barItem.left + 5), std::floor(barItem.top + 5)));
    }
    BRect InWindow(BMenuItem* item) {
        WindowLock lock(window);
        return menu->ConvertToWindow(item->Frame());
    }

    harness::Harness harness;
    harness::RecordingWindow* window = nullptr;
    BMenu* menu = nullptr;
    CKeyLabelMenuItem* keyItem = nullptr;
    BMenuItem* shortcutItem = nullptr;
    BRect barItem;
};

}  // namespace

TEST_F(KeyLabelMenuItemTest, TheKeysNameEndsWhereTheKitsShortcutsEnd) {
    Open();
    const BRect key = InWindow(keyItem), shortcut = InWindow(shortcutItem);
    {
        WindowLock lock(window);
        ASSERT_NE(menu->Window(), nullptr) << "the menu did not open";
        // Both names are wider than their labels: each item needs the room of one of them.
        EXPECT_GT(menu->StringWidth("Ctrl+Shift+Tab"), menu->StringWidth("Ctrl+Shift+W"));
    }
    // The inner part of each item, clear of the menu's border.
    const int32 keyEnd = RightmostInk(window, key.InsetByCopy(3, 2));
    const int32 shortcutEnd = RightmostInk(window, shortcut.InsetByCopy(3, 2));
    EXPECT_GT(keyEnd, key.left + 100) << harness::SaveWindow(window);
    EXPECT_NEAR(keyEnd, shortcutEnd, 1);
    EXPECT_LT(keyEnd, key.right - 3) << "the menu made room for the whole name";
}

TEST_F(KeyLabelMenuItemTest, TheKeyIsNotAShortcutOfTheMenuButTheItemSendsItsCommand) {
    harness.Show(window);
    harness.KeyDown(window, kTab, kCtrl | B_SHIFT_KEY);
    EXPECT_TRUE(window->Received().empty());
    EXPECT_EQ(keyItem->Shortcut(), 0);
    Open();
    const BRect key = InWindow(keyItem);
    harness.Click(window, BPoint(std::floor(key.left + 20), std::floor(key.top + 4)));
    ASSERT_EQ(window->Received().size(), 1u);
    EXPECT_EQ(window->Received()[0].what, uint32('next'));
    EXPECT_STREQ(keyItem->KeyLabel(), "Ctrl+Shift+Tab");
}
