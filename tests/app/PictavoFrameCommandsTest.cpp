// The viewer's main window with pictures open: maximizing one into the place of "MDIScroller"
// and restoring it by the button on the menu bar, the Window menu while maximized, File ▸
// Close and Ctrl+W, Window ▸ Next and Previous window and Ctrl+Tab.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AppDefs.h"
#include "AppFixtures.h"
#include "Harness.h"
#include "MDIClientView.h"
#include "MDIMessages.h"
#include "MDIView.h"
#include "MaximizeButtonView.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "Message.h"
#include "PictavoWindow.h"
#include "ScrollView.h"

using harness::PixelIs;
using harness::WindowLock;
using namespace app_test;

namespace {

// Both bits go with each shortcut, since the menus match their shortcuts on the command modifier
// while the key held down is Control.
constexpr uint32 kCtrl = B_CONTROL_KEY | B_COMMAND_KEY;
const std::string kTab(1, char(B_TAB));

// Rounded down to whole coordinates, so that clicks and pixel checks land on a pixel: edges 0 and
// 59 give 29, not 29.5.
BPoint Centre(BRect rect) {
    return BPoint(std::floor((rect.left + rect.right) / 2),
                  std::floor((rect.top + rect.bottom) / 2));
}

rgb_color Colour(Rgba rgba) {
    return make_color(rgba.red, rgba.green, rgba.blue);
}

// a.png red, b.png green, c.png blue, opened in that order: c.png is active.
class PictavoFrameCommands : public ::testing::Test {
protected:
    // All three references travel in one message, and their order in it decides which picture ends
    // up active. The window is locked only after it has settled, because its own thread needs the
    // lock to handle the message and open the frames.
    void SetUp() override {
        window = new CPictavoWindow(BRect(50, 50, 750, 750));
        harness.Show(window);
        BMessage refs(B_REFS_RECEIVED);
        for (const auto& [name, colour] :
             {std::pair{"a.png", kRed}, std::pair{"b.png", kGreen}, std::pair{"c.png", kBlue}}) {
            const entry_ref ref(folder.Png(name, Solid(60, 40, colour)).c_str());
            refs.AddRef("refs", &ref);
        }
        ASSERT_EQ(BMessenger(window).SendMessage(&refs), B_OK);
        WaitUntilSettled(harness, window);
        WindowLock lock(window);
        client = dynamic_cast<CMDIClientView*>(window->FindView("ClientView"));
        ASSERT_NE(client, nullptr);
        scroller = client->Parent();
        bar = window->KeyMenuBar();
    }

    // Gives an empty string when no frame is left. The title is copied into the result while the
    // lock is held, so callers may compare it afterwards.
    std::string ActiveTitle() {
        WindowLock lock(window);
        return client->ActiveView() != nullptr ? client->ActiveView()->Title() : "";
    }
    int32 Count() {
        WindowLock lock(window);
        return client->CountMDIViews();
    }

    // Clicks the bar's item, then the item of its menu with that label.
    void Choose(int32 barIndex, const char* label) {
        BPoint where;
        {
            // The lock covers just the lookup: it has to be released before the click, which the
            // window's thread can handle only when it gets the lock itself.
            WindowLock lock(window);
            where = Centre(bar->ConvertToWindow(bar->ItemAt(barIndex)->Frame()));
        }
        harness.Click(window, where);
        {
            WindowLock lock(window);
            // Looked up after the first click, because a submenu has no window, and so no place to
            // click, until it is open.
            BMenu* menu = bar->SubmenuAt(barIndex);
            BMenuItem* item = menu->FindItem(label);
            ASSERT_NE(item, nullptr) << label;
            ASSERT_NE(menu->Window(), nullptr) << "the menu did not open";
            ASSERT_TRUE(item->IsEnabled()) << label;
            where = Centre(menu->ConvertToWindow(item->Frame()));
        }
        harness.Click(window, where);
    }

    // Takes the lock itself, yet is also called by tests already holding it; that works because a
    // looper's lock nests within one thread. Null when the window has no such view.
    CMaximizeButtonView* RestoreButton() {
        WindowLock lock(window);
        return dynamic_cast<CMaximizeButtonView*>(window->FindView("RestoreButton"));
    }

    // Declared before the harness and so destroyed after it: the picture files outlast it.
    ImageFolder folder;
    harness::Harness harness;
    CPictavoWindow* window = nullptr;
    // This pointer and the two below are borrowed from the window's view tree, so they are good
    // only as long as the window lives.
    CMDIClientView* client = nullptr;
    BView* scroller = nullptr;
    BMenuBar* bar = nullptr;
};

}  // namespace

TEST_F(PictavoFrameCommands, AMaximizedPictureTakesTheScrollViewsPlaceUntilTheButtonRestoresIt) {
    BView* picture = nullptr;
    BRect scrollerFrame, barFrame;
    {
        WindowLock lock(window);
        // Fetched before maximizing, which takes the picture out of its frame; afterwards the
        // frame has no child to find it by.
        picture = client->ActiveView()->ChildAt(0);
        scrollerFrame = scroller->Frame();
        barFrame = bar->Frame();
    }
    harness.KeyDown(window, "m", kCtrl | B_SHIFT_KEY);
    BPoint glyph;
    {
        WindowLock lock(window);
        ASSERT_TRUE(client->SomeViewMaximized());
        EXPECT_EQ(picture->Parent(), nullptr) << "a top-level view of the window";
        // The picture starts right below the bar and spans one less than the scroll view each way.
        // With a bar bottom of 19 and a scroll view 700 by 680, it runs from (0, 20) to (699,
        // 699).
        EXPECT_EQ(picture->Frame(), BRect(0, barFrame.bottom + 1, scrollerFrame.Width() - 1,
                                          barFrame.bottom + scrollerFrame.Height()));
        EXPECT_TRUE(scroller->IsHidden());
        const float side = barFrame.Height();
        // The bar gives up the button's side and one more: from a right edge of 700 and a side of
        // 19 it shrinks to 680, and the button spans 680 to 699.
        EXPECT_EQ(bar->Frame().right, barFrame.right - (side + 1));
        CMaximizeButtonView* button = RestoreButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Frame(), BRect(bar->Frame().right, 0, bar->Frame().right + side, side));
        glyph = button->ConvertToWindow(Centre(button->MaximizeButtonRect()));
        EXPECT_TRUE(PixelIs(window, Centre(picture->Frame()), Colour(kBlue)));
        EXPECT_STREQ(window->Title(), "MDI Pictavo - c.png");
    }
    harness.Click(window, glyph);
    WindowLock lock(window);
    EXPECT_FALSE(client->SomeViewMaximized());
    EXPECT_EQ(picture->Parent(), client->ActiveView());
    EXPECT_FALSE(scroller->IsHidden());
    EXPECT_EQ(bar->Frame(), barFrame);
    // Restoring hides the button but leaves it in the window, where it is still found by name.
    EXPECT_TRUE(RestoreButton()->IsHidden());
    EXPECT_TRUE(PixelIs(window, picture->ConvertToWindow(BPoint(30, 20)), Colour(kBlue)));
}

TEST_F(PictavoFrameCommands, ChoosingAnotherFrameFromTheWindowMenuWhileMaximizedMaximizesIt) {
    harness.KeyDown(window, "m", kCtrl | B_SHIFT_KEY);
    // Item 0 of the bar is the File menu, item 1 the Window menu.
    Choose(1, "a.png");
    WindowLock lock(window);
    EXPECT_EQ(std::string(client->ActiveView()->Title()), "a.png");
    EXPECT_TRUE(client->SomeViewMaximized());
    EXPECT_EQ(client->ActiveView()->CountChildren(), 0) << "its picture is shown maximized";
    EXPECT_TRUE(PixelIs(window, BPoint(300, 300), Colour(kRed)));
    EXPECT_FALSE(RestoreButton()->IsHidden());
}

TEST_F(PictavoFrameCommands, FileCloseAndCtrlWCloseTheActiveFrame) {
    Choose(0, "Close");
    EXPECT_EQ(Count(), 2);
    // Each closing hands activity to the frame opened before the closed one: c, then b, then a.
    EXPECT_EQ(ActiveTitle(), "b.png");
    harness.KeyDown(window, "w", kCtrl);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(ActiveTitle(), "a.png");
    harness.KeyDown(window, "w", kCtrl);
    EXPECT_EQ(Count(), 0);
    {
        WindowLock lock(window);
        EXPECT_STREQ(window->Title(), "MDI Pictavo");
    }
    // With nothing to close the item is greyed when the menu opens.
    BPoint file;
    {
        WindowLock lock(window);
        file = Centre(bar->ConvertToWindow(bar->ItemAt(0)->Frame()));
    }
    harness.Click(window, file);
    WindowLock lock(window);
    EXPECT_FALSE(bar->SubmenuAt(0)->FindItem("Close")->IsEnabled());
}

// The order is a, b, c by title, wherever the frames lie in the stack. From c, next wraps to a and
// Ctrl+Tab goes on to b; previous returns to a, and with Shift the step back from a wraps to c.
TEST_F(PictavoFrameCommands, NextAndPreviousWindowAndCtrlTabStepThroughTheFramesByTitle) {
    Choose(1, "Next window");
    EXPECT_EQ(ActiveTitle(), "a.png") << "past the last title to the first";
    harness.KeyDown(window, kTab, kCtrl);
    EXPECT_EQ(ActiveTitle(), "b.png");
    Choose(1, "Previous window");
    EXPECT_EQ(ActiveTitle(), "a.png");
    harness.KeyDown(window, kTab, kCtrl | B_SHIFT_KEY);
    EXPECT_EQ(ActiveTitle(), "c.png");
}
