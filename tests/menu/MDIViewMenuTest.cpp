// The Window menu over a real client view, opened and chosen from with the mouse through the
// offscreen backend, its icons read back from the window's pixels.
#include "MDIViewMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "GlyphMenuItem.h"
#include "Harness.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "Message.h"
#include "TitleView.h"
#include "Window.h"

using harness::WindowLock;

namespace {

// The icons as the menu must show them, one letter a pixel; '.' lets the menu show through.
const std::vector<std::string> kActiveArt = {
    "..........mmmmmmmmm....", "..........mYYYYYYYK....", "..........mddOOOOOmmmmm",
    "..........mddsggggggggK", "..........ddbbWWWWWWWgK", "..........ddbWWWWWWWWgK",
    "....dd...ddsbWWWWWWWWgK", "....dd...ddsWWWWWWWWWgK", ".....dd.ddnsWWWWWWWWWgK",
    ".....dd.ddngWWWWWWWWWgK", "......dddbngWWWWWWWWWgK", "......dddbmgWWWWWWWWWgK",
    ".......dbbmgggggggggggK", "..........KKKKKKKKKKKKK", ".......................",
};
// ShowsIcon reads 15 rows of 23 letters and does not check the lengths, so an edited row must keep
// its 23 letters.
const std::vector<std::string> kVisibleArt = {
    "..........mmmmmmmmm....", "..........mYYYYYYYK....", "..........mOOOOOOOmmmmm",
    "..........mgggggggggggK", "..........mgWWWWWWWWWgK", "..........mgWWWWWWWWWgK",
    "..........mgWWWWWWWWWgK", "..........mgWWWWWWWWWgK", "..........mgWWWWWWWWWgK",
    "..........mgWWWWWWWWWgK", "..........mgWWWWWWWWWgK", "..........mgWWWWWWWWWgK",
    "..........mgggggggggggK", "..........KKKKKKKKKKKKK", ".......................",
};
// The outline of kVisibleArt with the yellow, orange and white replaced by greys.
const std::vector<std::string> kHiddenArt = {
    "..........mmmmmmmmm....", "..........mnnnnnnnK....", "..........mnnnnnnnmmmmm",
    "..........mgggggggggggK", "..........mgggggggggggK", "..........mgggggggggggK",
    "..........mgggggggggggK", "..........mgggggggggggK", "..........mgggggggggggK",
    "..........mgggggggggggK", "..........mgggggggggggK", "..........mgggggggggggK",
    "..........mgggggggggggK", "..........KKKKKKKKKKKKK", ".......................",
};
// The values have the 0x00rrggbb form that PixelAt returns. '.' has no entry, since its colour is
// whatever the menu shows there; ShowsIcon handles it before it looks a letter up, as at() throws
// for a missing key.
const std::map<char, uint32> kPalette = {
    {'W', 0xffffff}, {'K', 0x000000}, {'g', 0xc8c8c8}, {'s', 0xc0c0c0}, {'b', 0xb8b8b8},
    {'n', 0x989898}, {'m', 0x787878}, {'d', 0x606060}, {'Y', 0xffff66}, {'O', 0xffaf13},
};

// BMenuItem::ContentLocation is for subclasses; a member pointer taken through one reads
// it for any item.
struct ContentLocationOf : BMenuItem {
    // Protected access is checked against the class that names the member, which here is this
    // struct. The pointer's type still belongs to BMenuItem, where the method is declared, so it
    // can be applied to an item of any kind without a cast.
    static BPoint Of(const BMenuItem* item) {
        return (item->*(&ContentLocationOf::ContentLocation))();
    }
};

// Calls MenusBeginning as the viewer's main window does: target and rebuild the list.
class MenuWindow : public BWindow {
public:
    MenuWindow() : BWindow(BRect(60, 60, 559, 459), "menus", B_TITLED_WINDOW, 0) {}
    void MenusBeginning() override {
        beginnings++;
        // This covers the items already in the menu, the fixed ones among them. The frames' items
        // do not depend on it: a test below finds the client view as their target after
        // UpdateViewItems alone.
        windowMenu->SetTargetForItems(clientView);
        windowMenu->UpdateViewItems();
    }

    // Both pointers are used unchecked in MenusBeginning, so SetUp fills them in before a test
    // shows the window and opens a menu.
    CMDIViewMenu* windowMenu = nullptr;
    CMDIClientView* clientView = nullptr;
    int beginnings = 0;
};

// What one frame's item held when FrameItems ran. The label is a copy and outlives a rebuild of
// the menu; `frame` and `target` are plain pointers that own nothing. An item without a message is
// listed with a null frame and a code of 0.
struct Listed {
    std::string label;
    CMDIView* frame;
    uint32 what;
    BHandler* target;
};

// Tests show the window, add frames and then get the list in one of two ways: Rebuild() calls the
// menu directly, while OpenWindowMenu() clicks the bar and so goes through MenusBeginning. Item
// frames and icon pixels can be read only in the second case, while the menu is open.
class MDIViewMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new MenuWindow();
        WindowLock lock(window);
        bar = new BMenuBar(BRect(0, 0, 0, 0), "bar");
        window->AddChild(bar);
        // Height() is one less than the number of rows, so adding 1 places the client view on the
        // first row below the bar.
        const float top = bar->Bounds().Height() + 1;
        client = new CMDIClientView(BRect(0, top, 499, 399), "ClientView", B_FOLLOW_ALL_SIDES,
                                    B_FRAME_EVENTS);
        menu = new CMDIViewMenu(client, "Window", B_ITEMS_IN_COLUMN);
        // Three fixed items: FrameItems and the tests count on this number, with the separator at
        // index 3 and the frames' items from index 4.
        for (const char* label : {"Tile vertical", "Tile horizontal", "Stack"})
            menu->AddItem(new BMenuItem(label, new BMessage('fix ')));
        // "File" goes in first so that the Window menu is at index 1 of the bar, where
        // OpenWindowMenu clicks.
        bar->AddItem(new BMenu("File"));
        bar->AddItem(menu);
        window->AddChild(client);
        window->windowMenu = menu;
        window->clientView = client;
    }

    void Show() { harness.Show(window); }

    CMDIView* AddFrame(const char* title, BPoint where = BPoint(30, 50)) {
        WindowLock lock(window);
        auto* content = new BView(BRect(0, 0, 79, 59), "content", B_FOLLOW_ALL_SIDES, 0);
        // The caller gets a pointer to use but the client view holds the frame. A test that takes
        // it out with RemoveMDIView has to delete it and its title view.
        auto* frame = new CMDIView(BRect(where, where + BPoint(10, 10)), title, content, 0,
                                   CMDIView::kFitToClient);
        client->AddMDIView(frame);
        return frame;
    }

    void Rebuild() {
        WindowLock lock(window);
        menu->UpdateViewItems();
    }

    // The items below the fixed ones, after checking that a separator leads them.
    std::vector<Listed> FrameItems() {
        WindowLock lock(window);
        std::vector<Listed> listed;
        // With no frames listed the separator must be absent as well, so exactly the three fixed
        // items are left.
        if (menu->CountItems() == 3)
            return listed;
        EXPECT_NE(dynamic_cast<BSeparatorItem*>(menu->ItemAt(3)), nullptr);
        for (int32 i = 4; i < menu->CountItems(); i++) {
            BMenuItem* item = menu->ItemAt(i);
            EXPECT_NE(dynamic_cast<CGlyphMenuItem*>(item), nullptr) << item->Label();
            void* frame = nullptr;
            const BMessage* message = item->Message();
            if (message != nullptr)
                message->FindPointer(MDI_MSG_DATA_VIEW, &frame);
            listed.push_back({item->Label(), static_cast<CMDIView*>(frame),
                              message != nullptr ? message->what : 0, item->Target()});
        }
        return listed;
    }

    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (const Listed& item : FrameItems())
            labels.push_back(item.label);
        return labels;
    }

    BPoint BarItemCentre(int32 index) {
        WindowLock lock(window);
        const BRect frame = bar->ConvertToWindow(bar->ItemAt(index)->Frame());
        // Rounded down to whole pixels, so that the click falls on a pixel and not between two.
        return BPoint(std::floor((frame.left + frame.right) / 2),
                      std::floor((frame.top + frame.bottom) / 2));
    }
    void OpenWindowMenu() { harness.Click(window, BarItemCentre(1)); }

    // Finds the item by the frame pointer in its message and not by its label, so equal titles
    // cannot be mixed up. Look the item up again after each opening, because MenusBeginning
    // rebuilds the list.
    BMenuItem* ItemFor(CMDIView* frame) {
        WindowLock lock(window);
        for (int32 i = 0; i < menu->CountItems(); i++) {
            void* pointer = nullptr;
            BMessage* message = menu->ItemAt(i)->Message();
            if (message != nullptr && message->FindPointer(MDI_MSG_DATA_VIEW, &pointer) == B_OK &&
                pointer == frame)
                return menu->ItemAt(i);
        }
        ADD_FAILURE() << "no item for " << frame->Title();
        return nullptr;
    }
    // Window coordinates of an open menu's item.
    BRect ItemFrameInWindow(BMenuItem* item) {
        WindowLock lock(window);
        return menu->ConvertToWindow(item->Frame());
    }
    BPoint GlyphCornerInWindow(BMenuItem* item) {
        WindowLock lock(window);
        // (-15, 0) is the offset at which the Window menu's glyphs are expected; the icon's
        // top-left pixel lies there, left of the content's own origin.
        return menu->ConvertToWindow(ContentLocationOf::Of(item) + BPoint(-15, 0));
    }

    // Compares the 23 x 15 pixels at the item's glyph corner with `art`; the transparent
    // ones must show the item's own background, read right of everything it draws.
    ::testing::AssertionResult ShowsIcon(BMenuItem* item, const std::vector<std::string>& art) {
        const BPoint corner = GlyphCornerInWindow(item);
        const BRect frame = ItemFrameInWindow(item);
        // Read again on each call, because the background is different while the item is
        // highlighted.
        const uint32 background = window->PixelAt(int32(frame.right) - 2, int32(frame.top) + 1);
        if (background == 0x777477)
            return ::testing::AssertionFailure() << "the transparent colour was painted";
        for (int32 y = 0; y < 15; y++) {
            for (int32 x = 0; x < 23; x++) {
                const char letter = art[size_t(y)][size_t(x)];
                const uint32 want = letter == '.' ? background : kPalette.at(letter);
                const uint32 got = window->PixelAt(int32(corner.x) + x, int32(corner.y) + y);
                // The first wrong pixel ends the comparison and saves a picture, so a failure
                // names one position instead of up to 345.
                if (got != want) {
                    harness::SaveWindow(window, "icon");
                    return ::testing::AssertionFailure()
                           << "pixel " << x << ", " << y << " ('" << letter << "') is " << std::hex
                           << got << ", not " << want;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    harness::Harness harness;
    MenuWindow* window = nullptr;
    BMenuBar* bar = nullptr;
    CMDIClientView* client = nullptr;
    CMDIViewMenu* menu = nullptr;
};

TEST_F(MDIViewMenuTest, WithoutFramesOnlyTheFixedItemsRemain) {
    Show();
    Rebuild();
    EXPECT_TRUE(FrameItems().empty());
    WindowLock lock(window);
    ASSERT_EQ(menu->CountItems(), 3);
    EXPECT_STREQ(menu->ItemAt(2)->Label(), "Stack");
}

struct SortCase {
    const char* name;
    std::vector<std::string> titles;  // in the order the frames are added
    std::vector<std::string> listed;
};

// Takes over the whole fixture and adds a SortCase as parameter, so each case runs against a fresh
// window and menu.
class SortedTitles : public MDIViewMenuTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortedTitles, FramesAreListedByTitleByteForByte) {
    Show();
    // In every case the order of adding differs from the order expected, so a menu that merely
    // kept the frames as they came would fail.
    for (const std::string& title : GetParam().titles)
        AddFrame(title.c_str());
    Rebuild();
    EXPECT_EQ(Labels(), GetParam().listed);
}

// "été" starts with byte 0xc3: compared as a signed char it would come first.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortedTitles,
    ::testing::Values(
        SortCase{"CapitalsFirst", {"b", "A", "a"}, {"A", "a", "b"}},
        SortCase{"PrefixFirst", {"Image 2", "Image"}, {"Image", "Image 2"}},
        SortCase{"BytesUnsigned", {"\xc3\xa9t\xc3\xa9", "zoo"}, {"zoo", "\xc3\xa9t\xc3\xa9"}},
        SortCase{"EmptyTitleFirst", {"x", ""}, {"", "x"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(MDIViewMenuTest, EqualTitlesAreAllListedInTheOrderOfTheirFramesAddresses) {
    Show();
    std::vector<CMDIView*> frames = {AddFrame("Same"), AddFrame("Same"), AddFrame("Same")};
    AddFrame("Other");
    Rebuild();
    // std::less gives a total order even for pointers to unrelated objects, which the plain <
    // operator does not promise.
    std::sort(frames.begin(), frames.end(), std::less<CMDIView*>());
    std::vector<Listed> listed = FrameItems();
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0].label, "Other");
    for (size_t i = 0; i < 3; i++) {
        // "Other" sorts before "Same" and takes position 0, so the equal titles start at position
        // 1.
        EXPECT_EQ(listed[i + 1].label, "Same");
        EXPECT_EQ(listed[i + 1].frame, frames[i]) << "position " << i;
    }
}

TEST_F(MDIViewMenuTest, EachItemActivatesItsFrameInTheClientViewAndKeepsTheWholeTitle) {
    Show();
    // 604 bytes. The capital 'L' (0x4c) sorts before the 'f' (0x66) of "first", so this frame is
    // listed first although it was added second.
    const std::string longTitle = std::string(600, 'L') + ".png";
    CMDIView* first = AddFrame("first");
    CMDIView* longOne = AddFrame(longTitle.c_str());
    Rebuild();
    std::vector<Listed> listed = FrameItems();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].label, longTitle) << "not shortened";
    EXPECT_EQ(listed[0].frame, longOne);
    EXPECT_EQ(listed[1].frame, first);
    for (const Listed& item : listed) {
        EXPECT_EQ(item.what, uint32(MDI_MSG_ACTIVATE));
        // MenusBeginning has not run here, so the target comes from UpdateViewItems itself.
        EXPECT_EQ(item.target, client);
    }
}

TEST_F(MDIViewMenuTest, OpeningTheMenusAgainRebuildsTheSameListInsteadOfAddingToIt) {
    Show();
    AddFrame("one");
    AddFrame("two");
    OpenWindowMenu();
    const std::vector<std::string> first = Labels();
    // Escape closes the menu without choosing an item, so that the next click on the bar opens it
    // anew.
    harness.KeyDown(window, "\x1b");
    OpenWindowMenu();
    harness.KeyDown(window, "\x1b");
    // One call for each opening; with fewer, the equal lists below would not show that a rebuild
    // took place.
    EXPECT_EQ(window->beginnings, 2);
    EXPECT_EQ(Labels(), first);
    EXPECT_EQ(first, (std::vector<std::string>{"one", "two"}));
    WindowLock lock(window);
    // Three fixed items, one separator and two frames. A second separator or doubled entries would
    // raise the count above 6.
    EXPECT_EQ(menu->CountItems(), 3 + 1 + 2);
}

TEST_F(MDIViewMenuTest, TheListIsASnapshotThatFollowsRemovedAndAddedFramesAtTheNextRebuild) {
    Show();
    CMDIView* gone = AddFrame("gone");
    AddFrame("stays");
    Rebuild();
    {
        WindowLock lock(window);
        client->RemoveMDIView(gone);
        // The title view is reached through the frame, so it has to be deleted first.
        delete gone->TitleView();
        delete gone;
    }
    AddFrame("new");
    Rebuild();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"new", "stays"}));
    {
        // Removed frames are handed back to the caller, title views included.
        WindowLock lock(window);
        // Two frames remain, "stays" and "new". Asking for the first one each time works because
        // the one before it has already been removed.
        for (int i = 0; i < 2; i++) {
            CMDIView* frame = client->GetNextMDIView(nullptr);
            client->RemoveMDIView(frame);
            delete frame->TitleView();
            delete frame;
        }
    }
    Rebuild();
    EXPECT_TRUE(FrameItems().empty()) << "the separator goes with the last frame";
}

TEST_F(MDIViewMenuTest, ChoosingAFramesItemActivatesThatFrameAndBringsItToTheFront) {
    Show();
    // The two frames are added in this order so that `front` is the active one before the click,
    // and choosing `back` has to change both.
    CMDIView* back = AddFrame("back", BPoint(20, 40));
    CMDIView* front = AddFrame("front", BPoint(60, 80));
    OpenWindowMenu();
    BMenuItem* item = ItemFor(back);
    ASSERT_NE(item, nullptr);
    const BRect frame = ItemFrameInWindow(item);
    harness.Click(window, BPoint(frame.left + 30, std::floor((frame.top + frame.bottom) / 2)));
    // Taken only after Click has returned: by then the window is idle and the chosen item's
    // message has been handled.
    WindowLock lock(window);
    EXPECT_TRUE(back->Active());
    EXPECT_FALSE(front->Active());
    EXPECT_EQ(client->GetNextMDIView(nullptr), back);
    // The window's title follows the active frame: its own name, "menus", then the frame's title.
    EXPECT_STREQ(window->Title(), "menus - back");
}

TEST_F(MDIViewMenuTest, IconsShowTheActiveTheVisibleAndTheHiddenFramesPixelForPixel) {
    Show();
    // The frame added last is the active one, so `active` has to come last. The leading letters
    // make the menu list the three in the opposite order, so an icon given out by order of adding
    // would land on the wrong item.
    CMDIView* hidden = AddFrame("c hidden");
    CMDIView* visible = AddFrame("b visible");
    CMDIView* active = AddFrame("a active");
    {
        WindowLock lock(window);
        client->HideView(hidden);
    }
    OpenWindowMenu();
    harness::SaveWindow(window, "open");
    EXPECT_TRUE(ShowsIcon(ItemFor(active), kActiveArt));
    EXPECT_TRUE(ShowsIcon(ItemFor(visible), kVisibleArt));
    EXPECT_TRUE(ShowsIcon(ItemFor(hidden), kHiddenArt));

    // Highlighted, the item's background changes, and shows through the same pixels.
    const BRect frame = ItemFrameInWindow(ItemFor(visible));
    // The same spot that ShowsIcon samples. It has to change under the mouse, or the second
    // comparison would only repeat the first.
    const uint32 plain = window->PixelAt(int32(frame.right) - 2, int32(frame.top) + 1);
    harness.MouseMove(window, BPoint(frame.left + 40, frame.top + 3));
    EXPECT_NE(window->PixelAt(int32(frame.right) - 2, int32(frame.top) + 1), plain);
    EXPECT_TRUE(ShowsIcon(ItemFor(visible), kVisibleArt));
}

// The test for the active icon comes first, so a hidden active frame shows as active.
TEST_F(MDIViewMenuTest, AnActiveFrameGetsTheActiveIconEvenWhenHidden) {
    Show();
    AddFrame("other");
    CMDIView* active = AddFrame("active");
    {
        WindowLock lock(window);
        active->Hide();  // behind the client view's back, which would activate another
        // Both conditions have to hold together, or the icon checked below would not tell which of
        // the two tests wins.
        ASSERT_TRUE(active->Active());
        ASSERT_TRUE(active->IsHidden());
    }
    OpenWindowMenu();
    EXPECT_TRUE(ShowsIcon(ItemFor(active), kActiveArt));
}

}  // namespace

namespace {

class ForeignTitles : public MDIViewMenuTest, public ::testing::WithParamInterface<std::string> {
protected:
    // The window pixels of an open item's label, right of its icon.
    std::vector<uint32> LabelPixels(BMenuItem* item) {
        const BRect frame = ItemFrameInWindow(item);
        // The label starts at the icon's Width() of 22 plus the gap of 5, so the icon is left out
        // of the comparison.
        const float labelLeft = GlyphCornerInWindow(item).x + 27;
        // Items in one column share their left and right edges, so the lists for two labels have
        // equally long rows and can be compared pixel by pixel.
        return harness::PixelsIn(window, BRect(labelLeft, frame.top, frame.right - 2, frame.bottom));
    }
};

}  // namespace

// Each character of a listed title comes from a font that has it: the same title with one
// character swapped for a character no font has, listed beside it, looks different.
TEST_P(ForeignTitles, AreListedWithEveryCharacterShown) {
    Show();
    const std::string& title = GetParam();
    std::vector<CMDIView*> copies;
    // One copy for each non-ASCII character: four for the Japanese title and nine for the Arabic
    // one. The space and ".jpg" produce none.
    for (const std::string& missing : harness::WithOneCharacterMissing(title))
        copies.push_back(AddFrame(missing.c_str()));
    CMDIView* frame = AddFrame(title.c_str());
    {
        WindowLock lock(window);
        // The title's own frame was added last and would otherwise be the active one. This needs
        // at least one copy, so a title used here must contain a non-ASCII character.
        client->ActivateView(copies.front());  // the same icon for all the others
    }
    OpenWindowMenu();
    // The first character takes three bytes in UTF-8, hence the 3; the result only names the
    // picture.
    harness::SaveWindow(window, title.substr(0, 3) == "写" ? "japanese" : "arabic");
    const std::vector<uint32> shown = LabelPixels(ItemFor(frame));
    for (size_t i = 1; i < copies.size(); i++)
        EXPECT_NE(LabelPixels(ItemFor(copies[i])), shown) << copies[i]->Title();
    EXPECT_NE(LabelPixels(ItemFor(copies[0])), shown) << copies[0]->Title();
}

INSTANTIATE_TEST_SUITE_P(Names, ForeignTitles, ::testing::Values("写真の海.jpg", "صورة جديدة.jpg"),
                         [](const auto& paramInfo) {
                             // Test names may hold only ASCII letters, digits and underscores, so
                             // the title itself cannot serve as one. The index follows the order
                             // of the values above.
                             return paramInfo.index == 0 ? "Japanese" : "Arabic";
                         });

// A file name of 200 characters is cut short at its end with an ellipsis, its label no
// wider than half the window, so that the menu stays inside the window; choosing it still
// finds its frame by the whole title. Narrowing the window narrows the label too.
TEST_F(MDIViewMenuTest, ALongTitleIsCutShortToHalfTheWindowsWidth) {
    Show();
    std::string title;
    // The phrase has 27 characters, so eight rounds give 216. Cut to 196 and with ".jpg" added,
    // the title has exactly 200.
    while (title.size() < 200)
        title += "Wide mountain lake at dawn ";
    title.resize(196);
    title += ".jpg";
    CMDIView* frame = AddFrame(title.c_str());
    AddFrame("short");
    // The wide window comes first, so the second round shows that the label is measured again for
    // the new width. Half the width is 249.5 in the first round and 149.5 in the second.
    for (const float windowWidth : {499.0f, 299.0f}) {
        SCOPED_TRACE(windowWidth);
        {
            WindowLock lock(window);
            window->ResizeTo(windowWidth, 399);
        }
        // Waits with the lock released, so that the window's thread can handle the resize before
        // the menu is opened and measured.
        harness.WaitIdle(window);
        OpenWindowMenu();
        BMenuItem* item = ItemFor(frame);
        const BRect itemFrame = ItemFrameInWindow(item);
        BRect menuFrame;
        {
            WindowLock lock(window);
            menuFrame = menu->ConvertToWindow(menu->Bounds());
            // Only the drawn text is shortened; the item's label keeps the whole title.
            EXPECT_EQ(std::string(item->Label()), title);
        }
        EXPECT_GE(menuFrame.left, 0);
        EXPECT_LE(menuFrame.right, windowWidth);

        // The label's ink: filling its room, and ending in three dots on the base line.
        const float labelLeft = GlyphCornerInWindow(item).x + 27;
        const uint32 background = window->PixelAt(int32(itemFrame.right) - 2, int32(itemFrame.top) + 1);
        auto inkIn = [&](float left, float top, float right, float bottom) {
            for (uint32 pixel : harness::PixelsIn(window, BRect(left, top, right, bottom))) {
                if (pixel != background)
                    return true;
            }
            return false;
        };
        // Walks left from the right side of the item, one column at a time, until a column holds a
        // pixel that is not background. That column is the right end of the drawn label.
        float lastInk = itemFrame.right - 2;
        while (lastInk > labelLeft && !inkIn(lastInk, itemFrame.top, lastInk, itemFrame.bottom))
            lastInk--;
        EXPECT_LE(lastInk, labelLeft + windowWidth / 2);
        // The text is cut between characters, so it seldom fills the room exactly; up to 15 pixels
        // may stay empty.
        EXPECT_GT(lastInk, labelLeft + windowWidth / 2 - 15) << "the label fills its room";
        font_height metrics;
        be_plain_font->GetHeight(&metrics);
        // The base line is reckoned as two pixels below the item's top plus the font's ascent,
        // rounded down.
        const float baseLine = itemFrame.top + 2 + std::floor(metrics.ascent);
        // In the last nine columns nothing may rise more than three pixels above the base line, as
        // a letter would; the next check then finds the dots in that low strip.
        EXPECT_FALSE(inkIn(lastInk - 8, itemFrame.top + 1, lastInk, baseLine - 4))
            << "only dots at the end";
        EXPECT_TRUE(inkIn(lastInk - 8, baseLine - 3, lastInk, baseLine));
        harness::SaveWindow(window, std::to_string(int(windowWidth)));
        // Closes the menu, so that the next round's click opens it again and MenusBeginning
        // rebuilds the items for the narrower window.
        harness.KeyDown(window, std::string(1, char(B_ESCAPE)));
        harness.WaitIdle(window);
    }
}
