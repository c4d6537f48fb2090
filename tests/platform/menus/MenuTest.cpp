// Menus and their items as objects: ownership, lookup, enabled state, layout, and how an
// item's content is measured and drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Harness.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Message.h"
#include "Messenger.h"
#include "View.h"
#include "Window.h"

using harness::WindowLock;

namespace {

// Counts the items and menus alive, to catch leaks and double deletes by ownership.
int liveItems = 0;
int liveMenus = 0;

// Each constructor adds one to the live count and the destructor takes one away, so a count that
// stays above the expected number means a leak and one below it a double delete. The count is
// shared by all tests in the file, so a test has to bring it back to zero.
class CountedItem : public BMenuItem {
public:
    // A command of 0 makes an item without a message.
    explicit CountedItem(const char* label, uint32 command = 0)
        : BMenuItem(label, command ? new BMessage(command) : nullptr) {
        liveItems++;
    }
    explicit CountedItem(BMenu* submenu) : BMenuItem(submenu) { liveItems++; }
    ~CountedItem() override { liveItems--; }
};

// Does for menus what CountedItem does for items, with a count of its own.
class CountedMenu : public BMenu {
public:
    explicit CountedMenu(const char* name) : BMenu(name) { liveMenus++; }
    ~CountedMenu() override { liveMenus--; }
};

// Content of a fixed size, drawn as a filled box at the content location.
class BoxItem : public BMenuItem {
public:
    BoxItem(float width, float height)
        : BMenuItem("box", nullptr), width_(width), height_(height) {}

protected:
    // The size depends on neither font nor label, so a test can work out the layout in exact
    // numbers.
    void GetContentSize(float* width, float* height) override {
        *width = width_;
        *height = height_;
    }
    // Draws nothing, as the tests that use this item look only at frames.
    void DrawContent() override {}

private:
    float width_;
    float height_;
};

// Measures and draws like the framework's glyph item: the menu's font is switched to bold
// for the call, and the label is drawn `shift` pixels right of the content location by
// moving the pen before the base class draws it.
class ShiftedBoldItem : public BMenuItem {
public:
    ShiftedBoldItem(const char* label, float shift) : BMenuItem(label, nullptr), shift_(shift) {}

    using BMenuItem::ContentLocation;

    // Measures with the bold font set on the menu, since the base class measures in the menu's
    // current font, then adds the shift. The item must already be in a menu, because Menu() is
    // used without a check.
    void GetContentSize(float* width, float* height) override {
        BFont kept = UseBold();
        BMenuItem::GetContentSize(width, height);
        // Without this the menu would stay bold, and the items measured or drawn after this one
        // would come out in the wrong font.
        Menu()->SetFont(&kept);
        *width += shift_;
    }

protected:
    void DrawContent() override {
        BFont kept = UseBold();
        // The base class draws at the pen, so moving the pen is enough to move the label. The
        // shift here matches the one added to the width, which keeps the label inside its measured
        // space.
        Menu()->MovePenTo(ContentLocation() + BPoint(shift_, 0));
        BMenuItem::DrawContent();
        Menu()->SetFont(&kept);
    }

private:
    // Returns a copy of the font the menu had, which the caller must set again when done. The bold
    // font is made from that copy, so it differs in face alone.
    BFont UseBold() {
        BFont kept;
        Menu()->GetFont(&kept);
        BFont bold(kept);
        bold.SetFace(B_BOLD_FACE);
        Menu()->SetFont(&bold);
        return kept;
    }

    float shift_;
};

// Makes the base class's content location and size callable from the tests, and changes no
// behaviour.
class PlainItem : public BMenuItem {
public:
    using BMenuItem::BMenuItem;
    using BMenuItem::ContentLocation;
    using BMenuItem::GetContentSize;
};

// Lists the labels in menu order. A separator gives an empty string, and its label must not be
// null, since a std::string is made from it.
std::vector<std::string> Labels(const BMenu& menu) {
    std::vector<std::string> labels;
    for (int32 i = 0; i < menu.CountItems(); i++)
        labels.push_back(menu.ItemAt(i)->Label());
    return labels;
}

// The columns and rows of a window rectangle holding dark pixels (text), or an invalid
// rectangle when there are none.
BRect InkBounds(BWindow* window, BRect area) {
    // Starts invalid, with its right edge left of its left edge, so that the first dark pixel
    // replaces it. Joining that pixel to a valid rectangle at the origin would stretch the result
    // to 0, 0.
    BRect ink(0, 0, -1, -1);
    // Both loops include the last row and column, because a BRect's right and bottom name pixels
    // inside it.
    for (int32 y = int32(area.top); y <= int32(area.bottom); y++) {
        for (int32 x = int32(area.left); x <= int32(area.right); x++) {
            // Bits 8 to 15 of the pixel decide alone: 128 or more counts as background, anything
            // less as ink.
            if (((window->PixelAt(x, y) >> 8) & 0xff) >= 128)
                continue;
            BRect pixel(x, y, x, y);
            ink = ink.IsValid() ? ink | pixel : pixel;
        }
    }
    return ink;
}

}  // namespace

TEST(Menu, AddItemInsertsWhereAskedAndRefusesWhatItCannotTake) {
    BMenu menu("menu");
    BMenu other("other");
    BMenuItem* b = new BMenuItem("b", nullptr);
    EXPECT_TRUE(menu.AddItem(b));
    EXPECT_TRUE(menu.AddItem(new BMenuItem("a", nullptr), 0));
    // Index 2 equals the number of items at this point, which is allowed and appends. The order
    // grows from b to a, b and then a, b, c.
    EXPECT_TRUE(menu.AddItem(new BMenuItem("c", nullptr), 2));
    EXPECT_TRUE(menu.AddSeparatorItem());
    EXPECT_EQ(Labels(menu), (std::vector<std::string>{"a", "b", "c", ""}));
    EXPECT_EQ(b->Menu(), &menu);
    EXPECT_EQ(menu.IndexOf(b), 1);

    // The cast picks the overload for items, since a bare null pointer would fit the one for
    // submenus as well.
    EXPECT_FALSE(menu.AddItem(static_cast<BMenuItem*>(nullptr)));
    EXPECT_FALSE(other.AddItem(b)) << "an item is in one menu at a time";
    // Lives on the stack, which is fine only because both calls refuse it: a menu deletes the
    // items it holds. With four items in the menu, 4 would be the last index accepted, so 5 and -1
    // are both out of range.
    BMenuItem stray("stray", nullptr);
    EXPECT_FALSE(menu.AddItem(&stray, 5));
    EXPECT_FALSE(menu.AddItem(&stray, -1));
    EXPECT_EQ(stray.Menu(), nullptr);
    EXPECT_EQ(menu.CountItems(), 4);
    EXPECT_EQ(menu.ItemAt(4), nullptr);
    EXPECT_EQ(menu.ItemAt(-1), nullptr);
}

TEST(Menu, RemovingAnItemHandsItBackToTheCaller) {
    BMenu menu("menu");
    BMenuItem* a = new BMenuItem("a", nullptr);
    BMenuItem* b = new BMenuItem("b", nullptr);
    menu.AddItem(a);
    menu.AddItem(b);
    EXPECT_TRUE(menu.RemoveItem(a));
    EXPECT_EQ(a->Menu(), nullptr);
    EXPECT_FALSE(menu.RemoveItem(a));
    // The cast picks removal by index, because a plain 0 could also be read as a null item
    // pointer.
    EXPECT_EQ(menu.RemoveItem(int32(0)), b);
    EXPECT_EQ(menu.RemoveItem(int32(0)), nullptr);
    EXPECT_EQ(menu.CountItems(), 0);
    // Neither item is in the menu any more, so its destructor will not delete them.
    delete a;
    delete b;
}

TEST(Menu, RemoveItemsTakesAWholeRangeOrNothing) {
    struct Case {
        int32 index;
        int32 count;
        bool removed;
        std::vector<std::string> left;
    };
    // The menu holds four items in each case. Index 4 with count 0 is an empty range at the end
    // and succeeds, while index 3 with count 2 reaches past the end and must leave even item 3 in
    // place.
    const Case cases[] = {
        {1, 2, true, {"0", "3"}},
        {0, 4, true, {}},
        {4, 0, true, {"0", "1", "2", "3"}},
        {3, 2, false, {"0", "1", "2", "3"}},
        {-1, 1, false, {"0", "1", "2", "3"}},
        {0, -1, false, {"0", "1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + ", " + std::to_string(c.count));
        BMenu menu("menu");
        for (const char* label : {"0", "1", "2", "3"})
            menu.AddItem(new CountedItem(label));
        EXPECT_EQ(menu.RemoveItems(c.index, c.count, true), c.removed);
        EXPECT_EQ(Labels(menu), c.left);
        // The items left in the menu are still alive, so the live count has to equal their number.
        // The menu goes out of scope at the end of each turn and deletes them, so the next case
        // starts from zero.
        EXPECT_EQ(liveItems, int(c.left.size())) << "removed items were deleted";
    }
    EXPECT_EQ(liveItems, 0);

    BMenu menu("kept");
    BMenuItem* kept = new BMenuItem("kept", nullptr);
    menu.AddItem(kept);
    // Leaving out the third argument removes the item without deleting it.
    EXPECT_TRUE(menu.RemoveItems(0, 1));
    EXPECT_EQ(kept->Menu(), nullptr) << "without deleteItems the caller owns them";
    delete kept;
}

TEST(Menu, OwnershipDeletesEveryItemAndSubmenuExactlyOnce) {
    {
        CountedMenu* root = new CountedMenu("root");
        CountedMenu* sub = new CountedMenu("sub");
        sub->AddItem(new CountedItem("leaf"));
        root->AddItem(new CountedItem(sub));
        root->AddItem(new CountedItem("plain"));
        // The three are the leaf, the item that opens the submenu, and the plain one. Deleting the
        // root must pass through the opener to the submenu and on to its leaf.
        EXPECT_EQ(liveItems, 3);
        EXPECT_EQ(liveMenus, 2);
        delete root;
    }
    EXPECT_EQ(liveItems, 0);
    EXPECT_EQ(liveMenus, 0);

    BMenu menu("menu");
    CountedMenu* sub = new CountedMenu("sub");
    BMenuItem* opener = new BMenuItem(sub);
    menu.AddItem(opener);
    menu.AddItem(new CountedItem("doomed"));
    // The item has to take itself out of the menu as it is deleted, or the menu's destructor would
    // delete it a second time.
    delete menu.ItemAt(1);
    EXPECT_EQ(menu.CountItems(), 1) << "a deleted item leaves its menu";
    // The opener is still in the menu and would delete its submenu later, so it has to forget the
    // pointer now.
    delete sub;
    EXPECT_EQ(opener->Submenu(), nullptr) << "a deleted submenu leaves its item";
    EXPECT_EQ(liveItems, 0);
    EXPECT_EQ(liveMenus, 0);
}

TEST(Menu, LooksUpItemsThroughSubmenus) {
    BMenu root("root");
    BMenu* recent = new BMenu("Recent");
    BMenuItem* deep = new BMenuItem("one.png", new BMessage('deep'));
    recent->AddItem(deep);
    root.AddItem(new BMenuItem("Open...", new BMessage('open')));
    // Adding a menu makes an item for it, labelled with the menu's name. The item at index 1 is
    // therefore one the test did not create.
    EXPECT_TRUE(root.AddItem(recent));
    EXPECT_FALSE(root.AddItem(recent)) << "a submenu has one superitem";

    BMenuItem* opener = root.ItemAt(1);
    EXPECT_STREQ(opener->Label(), "Recent");
    EXPECT_EQ(opener->Submenu(), recent);
    EXPECT_EQ(root.SubmenuAt(1), recent);
    EXPECT_EQ(root.SubmenuAt(0), nullptr);
    EXPECT_EQ(recent->Superitem(), opener);
    EXPECT_EQ(recent->Supermenu(), &root);
    EXPECT_EQ(root.Supermenu(), nullptr);

    // The item is in the submenu, not in the root, so the search must go down a level, both by
    // label and by command.
    EXPECT_EQ(root.FindItem("one.png"), deep);
    EXPECT_EQ(root.FindItem('deep'), deep);
    EXPECT_EQ(root.FindItem('open'), root.ItemAt(0));
    EXPECT_EQ(root.FindItem("missing"), nullptr);
    EXPECT_EQ(root.FindItem(uint32('none')), nullptr);
    // The cast selects the search by command, as a plain 0 could mean a null label. Searching for
    // 0 must not match an item merely because it has no message.
    EXPECT_EQ(root.FindItem(uint32(0)), nullptr) << "items without a message have no command";
}

TEST(Menu, SetTargetForItemsReachesTheItemsOfThatMenuOnly) {
    BLooper looper("target");
    BHandler handler("handler");
    // The looper has to be locked while handlers are added to it or removed from it.
    looper.Lock();
    looper.AddHandler(&handler);
    BMenu root("root");
    BMenu* sub = new BMenu("sub");
    sub->AddItem(new BMenuItem("deep", nullptr));
    root.AddItem(new BMenuItem("a", nullptr));
    root.AddItem(sub);

    EXPECT_EQ(root.SetTargetForItems(&handler), B_OK);
    EXPECT_EQ(root.ItemAt(0)->Target(), &handler);
    EXPECT_EQ(root.ItemAt(1)->Target(), &handler);
    // The item that opens the submenu gets the target, but the call does not go on to the items
    // inside.
    EXPECT_FALSE(sub->ItemAt(0)->HasTarget());
    EXPECT_EQ(sub->SetTargetForItems(BMessenger(nullptr, &looper)), B_OK);
    EXPECT_TRUE(sub->ItemAt(0)->HasTarget());
    // A messenger made from a looper alone names no handler, so the item has a target while
    // Target() returns null.
    EXPECT_EQ(sub->ItemAt(0)->Target(), nullptr) << "the looper's preferred handler";
    // Both objects are on the stack, so the handler leaves the looper before either is destroyed.
    looper.RemoveHandler(&handler);
    looper.Unlock();
}

// Whether an item is enabled is worked out through the chain of leaf, submenu, opener and root.
// Each switch is turned back on before the next is turned off, so each false result has a single
// cause.
TEST(Menu, AnItemIsEnabledOnlyWhenItsMenusAndSubmenuAre) {
    BMenu root("root");
    BMenu* sub = new BMenu("sub");
    BMenuItem* leaf = new BMenuItem("leaf", nullptr);
    sub->AddItem(leaf);
    root.AddItem(sub);
    BMenuItem* opener = root.ItemAt(0);

    EXPECT_TRUE(leaf->IsEnabled());
    sub->SetEnabled(false);
    EXPECT_FALSE(opener->IsEnabled()) << "a disabled submenu disables its item";
    EXPECT_FALSE(leaf->IsEnabled());
    sub->SetEnabled(true);
    root.SetEnabled(false);
    EXPECT_FALSE(sub->IsEnabled()) << "and a disabled menu everything below it";
    EXPECT_FALSE(leaf->IsEnabled());
    root.SetEnabled(true);
    opener->SetEnabled(false);
    EXPECT_FALSE(leaf->IsEnabled());
    opener->SetEnabled(true);
    EXPECT_TRUE(leaf->IsEnabled());

    BSeparatorItem separator;
    // The request is made so that the check below shows it has no effect.
    separator.SetEnabled(true);
    EXPECT_FALSE(separator.IsEnabled()) << "a separator is never chosen";
}

TEST(Menu, ShortcutsAlwaysCarryTheCommandKey) {
    BMenuItem open("Open...", nullptr, 'O');
    BMenuItem saveAs("Save as", nullptr, 'S', B_SHIFT_KEY);
    BMenuItem plain("Plain", nullptr);
    uint32 modifiers = 0;
    EXPECT_EQ(open.Shortcut(&modifiers), 'O');
    EXPECT_EQ(modifiers, B_COMMAND_KEY);
    EXPECT_EQ(saveAs.Shortcut(&modifiers), 'S');
    EXPECT_EQ(modifiers, B_COMMAND_KEY | B_SHIFT_KEY);
    EXPECT_EQ(plain.Shortcut(&modifiers), 0);
    // The variable still held both modifiers from the call before, so 0 proves that it is written
    // even for an item with no shortcut.
    EXPECT_EQ(modifiers, 0u);
}

TEST(Menu, InvokingNeedsAMessageAndSomewhereToSendIt) {
    BMenu menu("alone");
    BMenuItem* withMessage = new BMenuItem("a", new BMessage('aaaa'));
    BMenuItem* withoutMessage = new BMenuItem("b", nullptr);
    menu.AddItem(withMessage);
    menu.AddItem(withoutMessage);
    EXPECT_EQ(withMessage->Invoke(), B_BAD_PORT_ID) << "no target and no window";
    // This item has nowhere to send to either, so the result shows that a missing message is
    // reported ahead of a missing target.
    EXPECT_EQ(withoutMessage->Invoke(), B_BAD_VALUE);
}

TEST(Menu, AColumnStacksItemsAsWideAsTheWidestWithRoomForMarksAndGlyphs) {
    BMenu menu("column");
    PlainItem* open = new PlainItem("Open...", new BMessage('open'), 'O');
    menu.AddItem(open);
    menu.AddItem(new BoxItem(100, 40));
    menu.AddSeparatorItem();
    menu.AddItem(new BMenu("Recent"));
    float contentWidth = 0, contentHeight = 0;
    open->GetContentSize(&contentWidth, &contentHeight);

    float width = 0, height = 0;
    // Asking for the preferred size lays the menu out, so the frames read below are current.
    menu.GetPreferredSize(&width, &height);
    BRect previous;
    for (int32 i = 0; i < menu.CountItems(); i++) {
        SCOPED_TRACE(i);
        BRect frame = menu.ItemAt(i)->Frame();
        EXPECT_EQ(frame.left, menu.ItemAt(0)->Frame().left);
        EXPECT_EQ(frame.right, menu.ItemAt(0)->Frame().right);
        if (i > 0) {
            EXPECT_EQ(frame.top, previous.bottom + 1) << "no gaps, no overlaps";
        }
        EXPECT_TRUE(BRect(0, 0, width, height).Contains(frame));
        previous = frame;
    }
    BRect openFrame = open->Frame();
    BPoint content = open->ContentLocation();
    // The label thus starts at least 19 pixels into the item: 15 for the glyph and 4 of margin
    // before it.
    EXPECT_GE(content.x - 15, openFrame.left + 4) << "a glyph 15 px left of the label fits";
    EXPECT_GE(content.y, openFrame.top + 1);
    EXPECT_LE(content.y + contentHeight, openFrame.bottom);
    // With margins of m in total the heights are 40 + m and contentHeight + m, so the difference
    // cancels the margins and the test need not know them.
    EXPECT_EQ(menu.ItemAt(1)->Frame().Height() - openFrame.Height(), 40 - contentHeight)
        << "items are as high as their content plus the same margins";
    EXPECT_LT(menu.ItemAt(2)->Frame().Height(), openFrame.Height()) << "a separator is thin";
    // The shortcut stands after the widest content in the whole menu, the box of 100 pixels, and
    // not just after its own label, with at least 10 pixels between them.
    EXPECT_GE(openFrame.right - content.x, 100 + 10 + menu.StringWidth("Ctrl+O"))
        << "room for the widest content and the shortcut after it";

    menu.AddItem(new BMenuItem("A label much wider than a hundred pixels", nullptr));
    menu.GetPreferredSize(&width, nullptr);
    EXPECT_GE(width, content.x + menu.StringWidth("A label much wider than a hundred pixels"));
    EXPECT_EQ(open->Frame().right, menu.ItemAt(4)->Frame().right) << "all items widen";
    // No layout call is made here, so the new label itself must cause the menu to measure its
    // items again.
    open->SetLabel("An even wider label than that one, to widen the menu again");
    float relabelled = 0;
    menu.GetPreferredSize(&relabelled, nullptr);
    EXPECT_GT(relabelled, width);
}

TEST(Menu, ARowPutsItemsSideBySideWithTheirContentCentred) {
    BMenu row("row", B_ITEMS_IN_ROW);
    PlainItem* file = new PlainItem("File", nullptr);
    row.AddItem(file);
    row.AddItem(new BoxItem(30, 30));
    row.AddItem(new BMenuItem("Window", nullptr));
    float width = 0, height = 0;
    row.GetPreferredSize(&width, &height);
    for (int32 i = 1; i < row.CountItems(); i++) {
        EXPECT_EQ(row.ItemAt(i)->Frame().left, row.ItemAt(i - 1)->Frame().right + 1);
        EXPECT_EQ(row.ItemAt(i)->Frame().top, file->Frame().top);
        EXPECT_EQ(row.ItemAt(i)->Frame().bottom, file->Frame().bottom);
    }
    // The box sets the height for the whole row, including the items whose labels are lower.
    EXPECT_GE(file->Frame().Height(), 30) << "as high as the highest content";
    EXPECT_GT(row.ItemAt(2)->Frame().right,
              row.ItemAt(2)->Frame().left + row.StringWidth("Window"));
    EXPECT_LT(row.ItemAt(2)->Frame().right, width);
    float labelWidth = 0, labelHeight = 0;
    file->GetContentSize(&labelWidth, &labelHeight);
    BRect frame = file->Frame();
    float above = file->ContentLocation().y - frame.top;
    // The label's last row is its top plus its height minus 1. In a frame from 0 to 30, a label 14
    // high at 8 ends at 21, leaving 8 rows above and 9 below. A difference of 1 is allowed because
    // an odd number of spare rows cannot be split evenly.
    float below = frame.bottom - (file->ContentLocation().y + labelHeight - 1);
    EXPECT_LE(std::fabs(above - below), 1) << "the label is centred vertically";
}

TEST(Menu, ContentSizeIsTheLabelInTheMenusCurrentFont) {
    BMenu menu("menu");
    PlainItem* item = new PlainItem("Tile horizontal", nullptr);
    menu.AddItem(item);
    float before = 0;
    menu.GetPreferredSize(&before, nullptr);

    BFont large(*be_plain_font);
    large.SetSize(20);
    menu.SetFont(&large);
    float width = 0, height = 0;
    // Measured before the layout is renewed, which shows that the content size follows the menu's
    // font at once.
    item->GetContentSize(&width, &height);
    font_height metrics;
    large.GetHeight(&metrics);
    EXPECT_FLOAT_EQ(width, large.StringWidth("Tile horizontal"));
    // The height is ascent plus descent rounded up to whole pixels, without the leading: 15.2 and
    // 4.1 would give 20.
    EXPECT_EQ(height, std::ceil(metrics.ascent + metrics.descent));

    // The earlier layout was made in the smaller font, so it is dropped before the menu is
    // measured again.
    menu.InvalidateLayout();
    float after = 0;
    menu.GetPreferredSize(&after, nullptr);
    EXPECT_GT(after, before);
    EXPECT_GE(after, item->ContentLocation().x + width);
}

// Puts a menu straight into a window as an ordinary view, so its drawing can be read back without
// opening it. The first two items share a label, so any difference between them comes from the
// bold face and the shift.
class MenuDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        window = new BWindow(BRect(100, 100, 399, 249), "drawing", B_TITLED_WINDOW, 0);
        menu = new BMenu("column");
        plain = new PlainItem("Stack", nullptr);
        shifted = new ShiftedBoldItem("Stack", 30);
        menu->AddItem(plain);
        menu->AddItem(shifted);
        menu->AddItem(new BMenu("Recent"));
        WindowLock lock(window);
        menu->MoveTo(10, 10);
        // Done after the items are added, so that the size covers all three.
        menu->ResizeToPreferred();
        window->AddChild(menu);
    }

    // Pixels are read in window coordinates while item frames are in the menu's. With the menu at
    // 10, 10, its point 0, 0 becomes 10, 10.
    BRect InWindow(BRect rect) {
        WindowLock lock(window);
        return menu->ConvertToWindow(rect);
    }

    // As a member it exists before SetUp makes the window and lasts until after the test body.
    harness::Harness harness;
    BWindow* window = nullptr;
    BMenu* menu = nullptr;
    PlainItem* plain = nullptr;
    ShiftedBoldItem* shifted = nullptr;
};

// The framework's glyph item moves the pen and switches fonts around the base class's
// drawing; the label must land where the pen says, and switching fonts must not start
// endless relayouts and redraws.
TEST_F(MenuDrawing, DrawContentDrawsTheLabelWithItsTopAtThePen) {
    harness.Show(window);
    harness::SaveWindow(window, "column");
    float labelHeight = 0, plainWidth = 0, boldWidth = 0, boldHeight = 0;
    BPoint plainContent, shiftedContent;
    {
        WindowLock lock(window);
        plain->GetContentSize(&plainWidth, &labelHeight);
        shifted->GetContentSize(&boldWidth, &boldHeight);
        plainContent = plain->ContentLocation();
        shiftedContent = shifted->ContentLocation();
    }
    // The shift of 30 is part of the measured width, so it is taken off to compare the labels
    // alone.
    EXPECT_GT(boldWidth - 30, plainWidth) << "measured in bold";

    BRect plainInk = InkBounds(window, InWindow(plain->Frame()));
    BRect shiftedInk = InkBounds(window, InWindow(shifted->Frame()));
    // The conversion takes a rectangle, so the point goes through as one whose corners coincide.
    BPoint plainAt = InWindow(BRect(plainContent, plainContent)).LeftTop();
    BPoint shiftedAt = InWindow(BRect(shiftedContent, shiftedContent)).LeftTop();
    ASSERT_TRUE(plainInk.IsValid());
    ASSERT_TRUE(shiftedInk.IsValid());
    // Two pixels of tolerance allow for the blank space beside the first letter and for its soft
    // edge.
    EXPECT_NEAR(plainInk.left, plainAt.x, 2);
    EXPECT_NEAR(shiftedInk.left, shiftedAt.x + 30, 2);
    for (auto [ink, top] : {std::pair{plainInk, plainAt.y}, std::pair{shiftedInk, shiftedAt.y}}) {
        EXPECT_GE(ink.top, top) << "no ink above the pen";
        EXPECT_LE(ink.bottom, top + labelHeight) << "nor below the label's height";
    }
    EXPECT_GT(shiftedInk.Width(), plainInk.Width()) << "drawn in bold";
    WindowLock lock(window);
    BFont font;
    menu->GetFont(&font);
    EXPECT_EQ(font, *be_plain_font) << "the item gave the menu its font back";
}

TEST_F(MenuDrawing, MarksAndSubmenuArrowsSitInTheMarginsAndRedrawWhenChanged) {
    harness.Show(window);
    BRect recent = InWindow(menu->ItemAt(2)->Frame());
    // Covers the last 15 columns of the item, as both edges are included.
    BRect arrowArea(recent.right - 14, recent.top, recent.right, recent.bottom);
    BRect markArea(recent.left, recent.top, recent.left + 18, recent.bottom);
    BRect plainMark = InWindow(plain->Frame());
    plainMark.right = plainMark.left + 18;
    EXPECT_TRUE(InkBounds(window, arrowArea).IsValid()) << "the submenu arrow";
    EXPECT_FALSE(InkBounds(window, markArea).IsValid());
    // The area must be blank now, or the ink found after marking would prove nothing.
    EXPECT_FALSE(InkBounds(window, plainMark).IsValid());
    {
        WindowLock lock(window);
        // Nothing here asks for a redraw, so changing the mark has to do that itself. The wait
        // below lets it finish before pixels are read.
        plain->SetMarked(true);
    }
    harness.WaitIdle(window);
    harness::SaveWindow(window, "marked");
    EXPECT_TRUE(InkBounds(window, plainMark).IsValid()) << "the check mark";
}
