// Menus as a person uses them: a window with a menu bar, driven with the mouse through the
// offscreen backend; what the bar sends, when menus open and close, and how they look.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MenuBarFixture.h"
#include "MessageFilter.h"

using harness::WindowLock;
using namespace menu_test;

namespace {

// Sends every press to one view, as the MDI framework's window filter retargets presses to
// the frame under the pointer; counts what it sees.
class RetargetPresses : public BMessageFilter {
public:
    // Accepts any delivery and source, leaving the choice of messages to Filter. The counter
    // belongs to the caller and has to outlive the filter.
    RetargetPresses(BView* target, int* seen)
        : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE), target_(target), seen_(seen) {}
    // Counts and redirects releases as well as presses, so a full click that gets here adds two.
    filter_result Filter(BMessage* message, BHandler** target) override {
        // Like the MDI filter, it leaves the menu bar alone: the bar lies outside the frames.
        bool pointer = message->what == B_MOUSE_DOWN || message->what == B_MOUSE_UP;
        if (pointer && dynamic_cast<BMenuBar*>(*target) == nullptr) {
            (*seen_)++;
            *target = target_;
        }
        // Dispatches in both cases: a redirected message is still delivered, but to the new
        // target.
        return B_DISPATCH_MESSAGE;
    }

private:
    BView* target_;
    int* seen_;
};

// Pixels of a rectangle clearly darker than the menu's grey: text and glyphs.
int32 CountInk(BWindow* window, BRect rect) {
    int32 ink = 0;
    // BRect edges are inclusive, so both ends are scanned: left 4 to right 6 covers three columns.
    for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
        for (int32 x = int32(rect.left); x <= int32(rect.right); x++) {
            uint32 pixel = window->PixelAt(x, y);
            // Looks at one colour channel, bits 8 to 15, which is enough for greys because their
            // channels are equal. A pixel ending in d8d8d8 gives 216 and is not ink; one ending in
            // 505050 gives 80 and is.
            if (((pixel >> 8) & 0xff) < 128)
                ink++;
        }
    }
    return ink;
}

}  // namespace

TEST_F(MenuBarTest, TakesTheWindowWidthAndItsPreferredHeightAsSoonAsItIsAdded) {
    WindowLock lock(window);
    float height = 0;
    bar->GetPreferredSize(nullptr, &height);
    font_height metrics;
    bar->GetFontHeight(&metrics);
    // The fixture's window is 400 pixels wide, so the right edge is 399. The top is 0, so the
    // preferred height is also the bottom edge.
    EXPECT_EQ(bar->Bounds(), BRect(0, 0, 399, height)) << "items added later keep the width";
    EXPECT_GT(height, metrics.ascent + metrics.descent);
    // Leaves room for up to 10 pixels of padding around one line of text.
    EXPECT_LE(height, metrics.ascent + metrics.descent + 10);
    EXPECT_EQ(content->Frame().top, height + 1) << "the window laid its content out below";
}

TEST_F(MenuBarTest, TheFirstBarAddedBecomesTheKeyMenuBarUntilItLeaves) {
    WindowLock lock(window);
    // The fixture has already named its bar as the key one; clearing that lets the next bar added
    // take the place.
    window->SetKeyMenuBar(nullptr);
    BMenuBar* second = new BMenuBar(BRect(0, 100, 0, 100), "second");
    window->AddChild(second);
    EXPECT_EQ(window->KeyMenuBar(), second);
    BMenuBar* third = new BMenuBar(BRect(0, 150, 0, 150), "third");
    window->AddChild(third);
    EXPECT_EQ(window->KeyMenuBar(), second);
    // Removing a bar does not delete it, so the test owns it from here. The place stays empty and
    // does not pass to the third bar.
    second->RemoveSelf();
    EXPECT_EQ(window->KeyMenuBar(), nullptr);
    delete second;
    // Has to be set by hand, since the third bar was not promoted when the second left. It is then
    // deleted while still in the window.
    window->SetKeyMenuBar(third);
    delete third;
    EXPECT_EQ(window->KeyMenuBar(), nullptr) << "nor does one deleted in the window";
}

TEST_F(MenuBarTest, ClickToOpenThenClickAnItemSendsItsMessageToItsTarget) {
    harness.Click(window, BarItem(1));
    ASSERT_TRUE(IsOpen(edit));
    EXPECT_FALSE(IsOpen(file));
    // The two clock readings enclose the choosing click, so the time stamped in the message has to
    // fall between them.
    bigtime_t before = system_time();
    harness.Click(window, Item(edit, 1));
    bigtime_t after = system_time();
    // The message is delivered after the click, so the lists are read once the window has gone
    // idle.
    harness.WaitIdle(window);

    EXPECT_FALSE(IsOpen(edit));
    WindowLock lock(window);
    // Has to stop the test on failure, because the next line takes element 0.
    ASSERT_EQ(Codes(content->messages), std::vector<uint32>{kCopy});
    const BMessage& sent = content->messages[0];
    int64 when = 0;
    ASSERT_EQ(sent.FindInt64("when", &when), B_OK);
    EXPECT_GE(when, before);
    EXPECT_LE(when, after);
    EXPECT_EQ(sent.GetPointer("source"), edit->ItemAt(1));
    // The fallback of -1 is no valid index, so a missing field cannot pass for the right one.
    EXPECT_EQ(sent.GetInt32("index", -1), 1);
    EXPECT_TRUE(window->messages.empty()) << "a targeted item does not reach the window";
    EXPECT_EQ(content->presses, 0) << "clicks on menus do not reach the views below";
    EXPECT_EQ(window->beginnings, 1);
    EXPECT_EQ(window->endings, 1);
}

TEST_F(MenuBarTest, PressDragAndReleaseOnAnItemChoosesIt) {
    harness.MouseMove(window, BarItem(0));
    harness.MouseDown(window, BarItem(0));
    ASSERT_TRUE(IsOpen(file));
    // Index 2, because the separator counts as item 1.
    BPoint quit = Item(file, 2);
    // A stop 20 pixels higher makes this a drag through the menu, not a jump straight to the item.
    harness.MouseMove(window, BPoint(quit.x, quit.y - 20));
    harness.MouseMove(window, quit);
    harness.MouseUp(window, quit);
    harness.WaitIdle(window);
    EXPECT_FALSE(IsOpen(file));
    EXPECT_EQ(WindowCodes(), std::vector<uint32>{kQuit}) << "untargeted items reach the window";
}

TEST_F(MenuBarTest, AnItemRightInTheBarIsChosenByAClick) {
    {
        WindowLock lock(window);
        // An item with a message and no submenu, placed after File and Edit at index 2.
        bar->AddItem(new BMenuItem("Help", new BMessage(kAdded)));
    }
    harness.Click(window, BarItem(2));
    harness.WaitIdle(window);
    EXPECT_EQ(WindowCodes(), std::vector<uint32>{kAdded});
    WindowLock lock(window);
    // Choosing it counts as a menu session even though no menu drops down.
    EXPECT_EQ(window->endings, 1);
}

TEST_F(MenuBarTest, ReleasingOnTheBarKeepsTheMenuOpenAndPressingOutsideClosesIt) {
    harness.Click(window, BarItem(0));
    EXPECT_TRUE(IsOpen(file));
    // The press is used up by closing the menu, which the count of presses below confirms.
    ClickOutsideMenus();
    EXPECT_FALSE(IsOpen(file));
    harness.WaitIdle(window);
    EXPECT_TRUE(WindowCodes().empty());
    EXPECT_TRUE(ContentCodes().empty());
    {
        WindowLock lock(window);
        EXPECT_EQ(content->presses, 0) << "the closing press is not passed on";
        EXPECT_EQ(window->endings, 1);
    }
    // The session has ended: the next press reaches the view again.
    harness.Click(window, BPoint(390, 290));
    WindowLock lock(window);
    EXPECT_EQ(content->presses, 1);
}

TEST_F(MenuBarTest, APressOnAnotherBarItemSwitchesMenusAndOnTheOpenOneClosesIt) {
    harness.Click(window, BarItem(0));
    // Press and release are sent apart: the press switches menus, and the release on the same item
    // must leave Edit open.
    harness.MouseDown(window, BarItem(1));
    harness.MouseUp(window, BarItem(1));
    EXPECT_FALSE(IsOpen(file));
    EXPECT_TRUE(IsOpen(edit));
    harness.Click(window, BarItem(1));
    EXPECT_FALSE(IsOpen(edit));
    WindowLock lock(window);
    // Going from File to Edit stays within one session, so the hooks run once for both menus.
    EXPECT_EQ(window->beginnings, 1);
    EXPECT_EQ(window->endings, 1);
}

TEST_F(MenuBarTest, ReleasingADragOutsideTheMenusChoosesNothing) {
    // Pressing on Edit opens it, and letting go over the content closes it again. Neither half of
    // the drag may reach the content.
    harness.Drag(window, BarItem(1), BPoint(390, 290));
    EXPECT_FALSE(IsOpen(edit));
    harness.WaitIdle(window);
    EXPECT_TRUE(ContentCodes().empty());
    WindowLock lock(window);
    EXPECT_EQ(content->presses, 0);
}

TEST_F(MenuBarTest, MovingAlongTheBarSwitchesMenusWithinOneSession) {
    harness.Click(window, BarItem(0));
    // No button is held here; the click before it left the session running, and that makes a plain
    // move switch menus.
    harness.MouseMove(window, BarItem(1));
    EXPECT_FALSE(IsOpen(file));
    EXPECT_TRUE(IsOpen(edit));
    harness.MouseMove(window, BarItem(0));
    EXPECT_TRUE(IsOpen(file));
    EXPECT_FALSE(IsOpen(edit));
    WindowLock lock(window);
    EXPECT_EQ(window->beginnings, 1);
    // File is still open when the test ends, so the session has not ended either.
    EXPECT_EQ(window->endings, 0);
}

TEST_F(MenuBarTest, MenusBeginningRunsOncePerSessionBeforeTheMenuIsLaidOut) {
    // Captured by reference, so no session may begin once the test body has returned.
    bool shownInHook = false;
    {
        WindowLock lock(window);
        // As the viewer's window does with its Window menu.
        window->onBeginning = [this, &shownInHook] {
            // Combined with the earlier value, so one early showing in any session is not
            // overwritten by a later good one.
            shownInHook = shownInHook || edit->Window() != nullptr || file->Window() != nullptr;
            edit->AddItem(new BMenuItem("Added in the hook", new BMessage(kAdded)));
            // Repeated because the new item was not there when the fixture set the targets.
            edit->SetTargetForItems(content);
        };
    }
    harness.Click(window, BarItem(1));
    {
        WindowLock lock(window);
        EXPECT_FALSE(shownInHook) << "no menu is on screen yet when the hook runs";
        // The fixture's three items plus the one from the hook.
        ASSERT_EQ(edit->CountItems(), 4);
        EXPECT_TRUE(Shown(edit).Contains(edit->ConvertToWindow(edit->ItemAt(3)->Frame())))
            << "the popup is sized after the hook";
        EXPECT_GE(edit->Bounds().Width(), edit->StringWidth("Added in the hook"));
    }
    // Leaving for File and coming back reopens Edit without a new session, so the hook must not
    // add a second item here.
    harness.MouseMove(window, BarItem(0));
    harness.MouseMove(window, BarItem(1));
    harness.Click(window, Item(edit, 3));
    harness.WaitIdle(window);
    EXPECT_EQ(ContentCodes(), std::vector<uint32>{kAdded});
    // Starts a second session, which runs the hook once more.
    harness.Click(window, BarItem(1));
    ClickOutsideMenus();
    WindowLock lock(window);
    EXPECT_EQ(window->beginnings, 2);
    EXPECT_EQ(window->endings, 2);
    // Three items plus one for each of the two sessions. A hook run on every switch of menus would
    // have added more.
    EXPECT_EQ(edit->CountItems(), 5);
}

TEST_F(MenuBarTest, SubmenusOpenBesideTheirItemAndTheirItemsCanBeChosen) {
    BMenu* recent = new BMenu("Recent");
    recent->AddItem(new BMenuItem("one.png", new BMessage(kAdded)));
    recent->AddItem(new BMenuItem("two.png", new BMessage(kAdded)));
    {
        WindowLock lock(window);
        // Inserted at 1, which gives Open, Recent, separator, Quit.
        file->AddItem(new BMenuItem(recent), 1);
    }
    harness.Click(window, BarItem(0));
    harness.MouseMove(window, Item(file, 1));
    ASSERT_TRUE(IsOpen(recent));
    harness::SaveWindow(window, "submenu");
    BRect parent = Shown(file), sub = Shown(recent);
    // Edges are inclusive, so touching without overlap means starting one column further right.
    EXPECT_EQ(sub.left, parent.right + 1);
    // The popup has 3 pixels above its first item, so its top sits that much higher than the
    // opener.
    EXPECT_EQ(sub.top + 3, ItemFrame(file, 1).top) << "first item level with its opener";
    // Moving to another item of the parent closes the submenu; coming back opens it again.
    harness.MouseMove(window, Item(file, 0));
    EXPECT_FALSE(IsOpen(recent));
    harness.MouseMove(window, Item(file, 1));
    harness.MouseMove(window, Item(recent, 1));
    EXPECT_TRUE(IsOpen(recent)) << "moving into the submenu keeps it";
    harness.Click(window, Item(recent, 1));
    harness.WaitIdle(window);
    EXPECT_EQ(WindowCodes(), std::vector<uint32>{kAdded});
    // And with the keys: Right goes into the submenu, Left comes back.
    harness.Click(window, BarItem(0));
    // After a click nothing is highlighted: the first Down takes Open, the second Recent, and
    // Right then enters the submenu.
    for (char key : std::string{B_DOWN_ARROW, B_DOWN_ARROW, B_RIGHT_ARROW})
        Key(key);
    EXPECT_TRUE(IsOpen(recent));
    Key(B_LEFT_ARROW);
    EXPECT_FALSE(IsOpen(recent));
    EXPECT_TRUE(IsOpen(file));
    Key(B_ESCAPE);
}

TEST_F(MenuBarTest, DisabledItemsAreNotChosen) {
    {
        WindowLock lock(window);
        // Disables Open and Copy, one in each menu, so that the shortcut, the mouse and the arrow
        // keys can all be tried.
        file->ItemAt(0)->SetEnabled(false);
        edit->ItemAt(1)->SetEnabled(false);
    }
    // Its effect is checked further down, where the window must have received nothing.
    harness.KeyDown(window, "o", B_COMMAND_KEY);
    harness.Click(window, BarItem(1));
    harness.Click(window, Item(edit, 1));
    EXPECT_TRUE(IsOpen(edit)) << "a click on a disabled item leaves the menu open";
    // The menu is still open from the disabled click. The first Down goes to Cut, and the second
    // passes over Copy to Paste.
    for (char key : std::string{B_DOWN_ARROW, B_DOWN_ARROW, B_ENTER})
        Key(key);
    harness.WaitIdle(window);
    EXPECT_TRUE(WindowCodes().empty());
    EXPECT_EQ(ContentCodes(), std::vector<uint32>{kPaste}) << "the keys skip the disabled item";
    // A disabled menu disables its bar item: nothing opens, its shortcuts do nothing.
    {
        WindowLock lock(window);
        // Open is enabled again so that the disabled menu alone can be what blocks its shortcut.
        file->ItemAt(0)->SetEnabled(true);
        file->SetEnabled(false);
    }
    harness.KeyDown(window, "o", B_COMMAND_KEY);
    harness.Click(window, BarItem(0));
    EXPECT_FALSE(IsOpen(file));
    ClickOutsideMenus();
    harness.WaitIdle(window);
    EXPECT_TRUE(WindowCodes().empty());
}

TEST_F(MenuBarTest, MenusTakeTheirInputBeforeTheWindowFilters) {
    int filtered = 0;
    {
        WindowLock lock(window);
        window->AddCommonFilter(new RetargetPresses(content, &filtered));
    }
    harness.Click(window, BarItem(1));
    // A baseline taken after opening, so the comparison judges the clicks on the open menu and not
    // the one on the bar.
    int afterOpening = filtered;
    harness.Click(window, Item(edit, 2));
    harness.WaitIdle(window);
    // Had the filter run first, the press would have gone to the content and Paste would not have
    // been chosen.
    EXPECT_EQ(ContentCodes(), std::vector<uint32>{kPaste});
    WindowLock lock(window);
    EXPECT_EQ(filtered, afterOpening) << "the filter saw none of the clicks on the open menu";
    EXPECT_EQ(content->presses, 0);
}

TEST_F(MenuBarTest, ItemsRemovedWhileClosedAreGoneWhenTheMenuOpens) {
    {
        WindowLock lock(window);
        // RemoveItem hands the item back to the caller, who then has to delete it.
        BMenuItem* copy = edit->RemoveItem(1);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Menu(), nullptr);
        delete copy;
        // Starts at 0, takes two items and deletes them: Open and the separator go, and Quit moves
        // up to index 0.
        EXPECT_TRUE(file->RemoveItems(0, 2, true));
    }
    harness.Click(window, BarItem(1));
    // Cut and Paste are left, so two Downs reach Paste.
    for (char key : std::string{B_DOWN_ARROW, B_DOWN_ARROW, B_ENTER})
        Key(key);
    harness.Click(window, BarItem(0));
    Key(B_DOWN_ARROW);
    Key(B_ENTER);
    harness.WaitIdle(window);
    EXPECT_EQ(ContentCodes(), std::vector<uint32>{kPaste});
    EXPECT_EQ(WindowCodes(), std::vector<uint32>{kQuit});
}

TEST_F(MenuBarTest, ChangingAnOpenMenuClosesWhatHungOnIt) {
    harness.Click(window, BarItem(1));
    ASSERT_TRUE(IsOpen(edit));
    {
        WindowLock lock(window);
        // Deletes the Edit menu while it is open.
        delete bar->RemoveItem(1);
    }
    harness.WaitIdle(window);
    // From here on edit points to a deleted menu and must not be used. File opens on a mere move,
    // which it would not do had the session ended.
    harness.MouseMove(window, BarItem(0));
    EXPECT_TRUE(IsOpen(file)) << "the session goes on with the remaining menus";
    {
        WindowLock lock(window);
        // Added while File is open, so the popup has to grow at once and not at its next opening.
        file->AddItem(new BMenuItem("Wider than everything before", new BMessage(kAdded)));
        EXPECT_GE(file->Bounds().Width(), file->StringWidth("Wider than everything before"))
            << "an open menu takes its new size";
    }
    // End goes to the last item, which is the one just added.
    Key(B_END);
    Key(B_ENTER);
    harness.WaitIdle(window);
    EXPECT_EQ(WindowCodes(), std::vector<uint32>{kAdded});
}

TEST_F(MenuBarTest, DrawsTheClassicGreyMenuWithHighlightAndShortcutText) {
    {
        WindowLock lock(window);
        // The mark puts a check glyph beside Quit, and the disabled Paste is for the second half
        // of the test.
        file->ItemAt(2)->SetMarked(true);
        edit->ItemAt(2)->SetEnabled(false);
    }
    harness.Click(window, BarItem(0));
    harness.MouseMove(window, Item(file, 2));
    // Drawing has to finish before pixels are read.
    harness.WaitIdle(window);
    harness::SaveWindow(window, "file-menu");

    rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
    rgb_color highlight = ui_color(B_MENU_SELECTED_BACKGROUND_COLOR);
    BRect menu = Shown(file);
    BRect open = ItemFrame(file, 0), separator = ItemFrame(file, 1), quit = ItemFrame(file, 2);
    BRect fileTitle = ItemFrame(bar, 0);
    float labelLeft, labelWidth, shortcutWidth;
    {
        WindowLock lock(window);
        // The label column starts 22 pixels from the menu's left edge, and the check mark lies in
        // the space before it.
        labelLeft = file->ConvertToWindow(BPoint(0, 0)).x + 22;
        labelWidth = file->StringWidth("Quit");
        shortcutWidth = file->StringWidth("Ctrl+Q");
    }
    EXPECT_TRUE(harness::PixelIs(window, fileTitle.LeftTop() + BPoint(2, 2), highlight))
        << "the bar item of the open menu";
    // Sampled near the item's top right corner, clear of the text. Quit is under the pointer and
    // highlighted; Open, sampled at the same place, is not.
    EXPECT_TRUE(harness::PixelIs(window, BPoint(quit.right - 2, quit.top + 1), highlight));
    EXPECT_TRUE(harness::PixelIs(window, BPoint(open.right - 2, open.top + 1), background));
    // The outline is one pixel thick: the corner pixel shows it, and the pixel diagonally inside
    // already shows the bevel.
    EXPECT_TRUE(harness::PixelIs(window, menu.LeftTop(), tint_color(background, B_DARKEN_4_TINT)))
        << "the menu's outline";
    EXPECT_TRUE(harness::PixelIs(window, menu.LeftTop() + BPoint(1, 1),
                                 tint_color(background, B_LIGHTEN_2_TINT)))
        << "the light bevel";
    EXPECT_TRUE(harness::PixelIs(window,
                                 BPoint(Centre(separator).x, std::floor(Centre(separator).y)),
                                 tint_color(background, B_DARKEN_2_TINT)))
        << "the separator's groove";

    EXPECT_GT(CountInk(window, BRect(labelLeft, quit.top, labelLeft + labelWidth, quit.bottom)), 10)
        << "the label";
    EXPECT_GT(CountInk(window, BRect(quit.left + 4, quit.top, labelLeft - 3, quit.bottom)), 5)
        << "the check mark left of the label";
    // The shortcut is aligned to the right and ends 8 pixels before the item's edge. With a right
    // edge of 120 and a text width of 38 it covers 74 to 112.
    BRect shortcut(quit.right - 8 - shortcutWidth, quit.top, quit.right - 8, quit.bottom);
    EXPECT_GT(CountInk(window, shortcut), 10) << "the shortcut text at the right";
    // Stays 3 pixels clear of both texts, so their own edges are not counted.
    EXPECT_EQ(CountInk(window,
                       BRect(labelLeft + labelWidth + 3, quit.top, shortcut.left - 3, quit.bottom)),
              0)
        << "nothing between the label and the shortcut";
    EXPECT_EQ(CountInk(window, BRect(quit.right - 6, quit.top, quit.right, quit.bottom)), 0)
        << "the shortcut ends short of the item's edge";

    harness.MouseMove(window, BarItem(1));
    harness.WaitIdle(window);
    harness::SaveWindow(window, "edit-menu");
    BRect paste = ItemFrame(edit, 2), cut = ItemFrame(edit, 0);
    // Shows that ordinary text counts as ink, which gives the zero for the disabled label its
    // meaning.
    EXPECT_GT(CountInk(window, cut), 10) << "an enabled label is dark";
    EXPECT_EQ(CountInk(window, paste), 0) << "a disabled label is greyed";
    // The strip left of the label has neither mark nor highlight, so it must be plain background.
    EXPECT_TRUE(harness::RectIs(window, BRect(paste.left, paste.top, paste.left + 10, paste.bottom),
                                background));
}

TEST_F(MenuBarTest, ClosingTheWindowWithMenusOpenLeavesNothingBehind) {
    BMenu* recent = new BMenu("Recent");
    // The item is never chosen, so it needs no message.
    recent->AddItem(new BMenuItem("one.png", nullptr));
    {
        WindowLock lock(window);
        file->AddItem(recent);
    }
    harness.Click(window, BarItem(0));
    // Recent was appended after Open, the separator and Quit, so it is item 3.
    harness.MouseMove(window, Item(file, 3));
    // Makes sure that two levels of popup are open when the window closes.
    ASSERT_TRUE(IsOpen(recent));
    // The sanitiser build reports any menu, item or popup left over or freed twice.
    harness.Close(window);
}
