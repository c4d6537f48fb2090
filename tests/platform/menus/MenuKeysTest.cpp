// Menus worked from the keyboard: the arrow keys, Escape and F10 in open menus, and the Ctrl
// shortcuts that choose items without opening them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MenuBarFixture.h"

using harness::WindowLock;
using namespace menu_test;

// Drives the fixture's menus with keys and checks which message codes come out and which menus
// stay open. Several tests run a table of cases through one window: a case clears the recorded
// messages, opens a menu or sends a shortcut, and compares the codes that arrive. Cases share the
// window, so each has to leave the menus closed for the next. Where the content view has the
// focus, any key that slips past the menus is caught in its recorded keys.
TEST_F(MenuBarTest, KeysMoveThroughOpenMenus) {
    struct Case {
        const char* name;
        int32 barItem;
        // Each char is one key press, sent in order.
        std::string keys;
        uint32 chosen;  // 0: nothing
    };
    // A click opens a menu with nothing highlighted, so the first Down takes item 0 and an early
    // Enter does nothing. Right and Left open the neighbouring menu with its first item
    // highlighted: from Edit, Right wraps to File at Open, and Down then skips the separator to
    // Quit.
    const Case cases[] = {
        {"down, down, enter", 1, {B_DOWN_ARROW, B_DOWN_ARROW, B_ENTER}, kCopy},
        {"down skips the separator", 0, {B_DOWN_ARROW, B_DOWN_ARROW, B_ENTER}, kQuit},
        {"down stops at the end",
         1,
         {B_DOWN_ARROW, B_DOWN_ARROW, B_DOWN_ARROW, B_DOWN_ARROW, B_ENTER},
         kPaste},
        {"up starts from the end", 1, {B_UP_ARROW, B_UP_ARROW, B_ENTER}, kCopy},
        {"right opens the next menu at its first item", 0, {B_RIGHT_ARROW, B_ENTER}, kCut},
        {"right wraps around the bar", 1, {B_RIGHT_ARROW, B_DOWN_ARROW, B_ENTER}, kQuit},
        {"left opens the previous menu", 1, {B_LEFT_ARROW, B_ENTER}, kOpen},
        {"end and home", 1, {B_END, B_HOME, B_ENTER}, kCut},
        {"enter with nothing highlighted", 1, {B_ENTER, B_DOWN_ARROW, B_ENTER}, kCut},
        {"escape closes", 1, {B_DOWN_ARROW, B_ESCAPE}, 0},
    };
    {
        WindowLock lock(window);
        // Without the focus here, a key that escaped the menus would not be recorded and the check
        // at the end of the loop would prove little.
        content->MakeFocus();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            WindowLock lock(window);
            // The messages are cleared for each case, but the content's keys are not, since they
            // have to stay empty throughout.
            window->messages.clear();
            content->messages.clear();
        }
        harness.Click(window, BarItem(c.barItem));
        for (char key : c.keys)
            Key(key);
        harness.WaitIdle(window);
        // The next case depends on this: a click on the bar item of an open menu would close it
        // instead of opening it.
        EXPECT_FALSE(IsOpen(file));
        EXPECT_FALSE(IsOpen(edit));
        // File's items answer to the window and Edit's to the content, so the two lists are
        // joined. A message sent twice shows up as an extra code.
        std::vector<uint32> chosen = WindowCodes();
        for (uint32 code : ContentCodes())
            chosen.push_back(code);
        EXPECT_EQ(chosen, c.chosen ? std::vector<uint32>{c.chosen} : std::vector<uint32>{});
        WindowLock lock(window);
        EXPECT_TRUE(content->keys.empty()) << "keys go to the menus while they are open";
    }
}

TEST_F(MenuBarTest, EscapeClosesOnlyTheInnermostMenu) {
    BMenu* recent = new BMenu("Recent");
    recent->AddItem(new BMenuItem("one.png", new BMessage(kAdded)));
    {
        WindowLock lock(window);
        file->AddItem(new BMenuItem(recent), 1);
    }
    harness.Click(window, BarItem(0));
    harness.MouseMove(window, Item(file, 1));
    ASSERT_TRUE(IsOpen(recent));
    // Closes Recent alone; File needs an Escape of its own.
    Key(B_ESCAPE);
    EXPECT_FALSE(IsOpen(recent));
    EXPECT_TRUE(IsOpen(file));
    Key(B_ESCAPE);
    EXPECT_FALSE(IsOpen(file));
    WindowLock lock(window);
    // Closing the submenu did not end the session, so one ending is counted for both Escapes.
    EXPECT_EQ(window->endings, 1);
}

TEST_F(MenuBarTest, F10OpensTheFirstMenuAtItsFirstItemAndTheKeysWorkIt) {
    struct Case {
        const char* name;
        std::string keys;
        uint32 chosen;  // 0: nothing
    };
    // Unlike a click, F10 opens File with Open already highlighted. One Down therefore reaches
    // Quit, and Right followed by Down goes to Cut and then Copy.
    const Case cases[] = {
        {"enter chooses the first item", {B_ENTER}, kOpen},
        {"down moves from the first item", {B_DOWN_ARROW, B_ENTER}, kQuit},
        {"right goes to the next menu", {B_RIGHT_ARROW, B_DOWN_ARROW, B_ENTER}, kCopy},
        {"left wraps to the last menu", {B_LEFT_ARROW, B_ENTER}, kCut},
        {"escape closes", {B_ESCAPE}, 0},
    };
    {
        WindowLock lock(window);
        content->MakeFocus();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            WindowLock lock(window);
            window->messages.clear();
            content->messages.clear();
        }
        harness.FunctionKey(window, B_F10_KEY);
        // Stops the whole test, since the keys below would otherwise go to the content.
        ASSERT_TRUE(IsOpen(file));
        for (char key : c.keys)
            Key(key);
        EXPECT_FALSE(IsOpen(file));
        EXPECT_FALSE(IsOpen(edit));
        std::vector<uint32> chosen = WindowCodes();
        for (uint32 code : ContentCodes())
            chosen.push_back(code);
        EXPECT_EQ(chosen, c.chosen ? std::vector<uint32>{c.chosen} : std::vector<uint32>{});
        WindowLock lock(window);
        EXPECT_TRUE(content->keys.empty()) << "F10 and the keys after it go to the menus";
    }
}

TEST_F(MenuBarTest, F10WhileMenusAreOpenClosesThemAllAndAgainReopens) {
    BMenu* recent = new BMenu("Recent");
    recent->AddItem(new BMenuItem("one.png", new BMessage(kAdded)));
    {
        WindowLock lock(window);
        file->AddItem(new BMenuItem(recent), 1);
    }
    // Starts with Edit so that the reopening below can be told apart: F10 brings up File, the
    // first menu, and not the one that was closed.
    harness.Click(window, BarItem(1));
    ASSERT_TRUE(IsOpen(edit));
    harness.FunctionKey(window, B_F10_KEY);
    EXPECT_FALSE(IsOpen(edit));
    {
        WindowLock lock(window);
        EXPECT_EQ(window->endings, 1);
    }
    harness.FunctionKey(window, B_F10_KEY);
    ASSERT_TRUE(IsOpen(file));
    // Open is highlighted already, so one Down reaches Recent at index 1, and Right opens it.
    Key(B_DOWN_ARROW);
    Key(B_RIGHT_ARROW);
    ASSERT_TRUE(IsOpen(recent));
    // One press closes both levels, where Escape would close them one at a time.
    harness.FunctionKey(window, B_F10_KEY);
    EXPECT_FALSE(IsOpen(recent));
    EXPECT_FALSE(IsOpen(file));
    WindowLock lock(window);
    EXPECT_EQ(window->endings, 2);
    // Opening, moving and closing choose nothing, so no message may have been sent.
    EXPECT_TRUE(window->messages.empty());
}

TEST_F(MenuBarTest, OtherFunctionKeysAndCtrlF10LeaveTheMenusClosed) {
    harness.FunctionKey(window, B_F9_KEY);
    EXPECT_FALSE(IsOpen(file));
    harness.FunctionKey(window, B_F10_KEY, B_COMMAND_KEY);
    EXPECT_FALSE(IsOpen(file));
    {
        WindowLock lock(window);
        // The bar stays in the window and merely stops being the key one.
        window->SetKeyMenuBar(nullptr);
    }
    harness.FunctionKey(window, B_F10_KEY);
    EXPECT_FALSE(IsOpen(file)) << "without a key menu bar F10 opens nothing";
}

TEST_F(MenuBarTest, CtrlShortcutsChooseItemsWithoutOpeningMenus) {
    BMenu* recent = new BMenu("Recent");
    // Sits one level down, to show that the search for a shortcut goes into submenus.
    recent->AddItem(new BMenuItem("Clear", new BMessage(kAdded), 'K'));
    {
        WindowLock lock(window);
        file->AddItem(new BMenuItem("Save", new BMessage('save'), 'S'));
        // Shares its letter with Save and differs by Shift alone, so the modifiers have to decide
        // between them.
        file->AddItem(new BMenuItem("Save as", new BMessage('svas'), 'S', B_SHIFT_KEY));
        file->AddItem(recent);
        // The command key is implied: with modifiers 0 this answers to Ctrl+N.
        window->AddShortcut('N', 0, new BMessage('new '));
        content->MakeFocus();
    }
    struct Case {
        const char* name;
        std::string key;
        uint32 modifiers;
        uint32 chosen;
    };
    // Shift is a preference and not a bar: Ctrl+Shift+S picks the item that asks for Shift, while
    // Ctrl+Shift+O falls back to Open because no item claims that combination. Alt does rule a
    // match out. Letter case does not matter, and the control bit beside the command bit changes
    // nothing.
    const Case cases[] = {
        {"Ctrl+O", "o", B_COMMAND_KEY | B_CONTROL_KEY, kOpen},
        {"Ctrl+Q", "q", B_COMMAND_KEY | B_CONTROL_KEY, kQuit},
        {"a capital letter", "Q", B_COMMAND_KEY, kQuit},
        {"Shift held for an item that does not ask for it", "O", B_COMMAND_KEY | B_SHIFT_KEY,
         kOpen},
        {"Shift chooses the item that asks for it", "S", B_COMMAND_KEY | B_SHIFT_KEY, 'svas'},
        {"without Shift the plain item", "s", B_COMMAND_KEY, 'save'},
        {"in a submenu", "k", B_COMMAND_KEY, kAdded},
        {"Alt is not ignored", "o", B_COMMAND_KEY | B_OPTION_KEY, 0},
        {"window shortcuts still work", "n", B_COMMAND_KEY, 'new '},
        {"no command key", "o", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            WindowLock lock(window);
            window->messages.clear();
        }
        harness.KeyDown(window, c.key, c.modifiers);
        harness.WaitIdle(window);
        // Comparing the whole list also catches a shortcut that fires twice.
        EXPECT_EQ(WindowCodes(), c.chosen ? std::vector<uint32>{c.chosen} : std::vector<uint32>{});
    }
    WindowLock lock(window);
    EXPECT_EQ(window->beginnings, 0) << "no menu opened";
    // One "o" comes from the Alt case and one from the case without the command key. The keys are
    // not cleared between cases, so both are here and nothing else is.
    EXPECT_EQ(content->keys, "oo") << "keys that choose nothing reach the focus view";
}

TEST_F(MenuBarTest, AShortcutWhileMenusAreOpenClosesThemAndIsChosen) {
    BMenu* recent = new BMenu("Recent");
    recent->AddItem(new BMenuItem("one.png", new BMessage(kAdded)));
    {
        WindowLock lock(window);
        file->AddItem(new BMenuItem(recent), 1);
        window->AddShortcut('N', 0, new BMessage('new '));
    }
    constexpr uint32 kCtrl = B_COMMAND_KEY | B_CONTROL_KEY;
    struct Case {
        const char* name;
        // A callable, because the cases start from different states: a plain click, an open
        // submenu, or a button still held down.
        std::function<void()> open;
        std::string key;
        uint32 chosen;
    };
    const Case cases[] = {
        {"Ctrl+Q in a menu opened by a click", [&] { harness.Click(window, BarItem(1)); }, "q",
         kQuit},
        {"Ctrl+O with a submenu open",
         [&] {
             harness.Click(window, BarItem(0));
             harness.MouseMove(window, Item(file, 1));
         },
         "o", kOpen},
        {"a shortcut of the window's own", [&] { harness.Click(window, BarItem(0)); }, "n", 'new '},
        {"Ctrl+Q while the press that opened the menu is held",
         [&] {
             // Pressed and not released, so the shortcut arrives in the middle of a drag.
             harness.MouseMove(window, BarItem(0));
             harness.MouseDown(window, BarItem(0));
         },
         "q", kQuit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            WindowLock lock(window);
            window->messages.clear();
            // Reset so that the check below counts this case alone: one session, ended once.
            window->endings = 0;
        }
        c.open();
        // Which menu is open depends on the case, so either will do.
        ASSERT_TRUE(IsOpen(file) || IsOpen(edit));
        harness.KeyDown(window, c.key, kCtrl);
        harness.WaitIdle(window);
        EXPECT_FALSE(IsOpen(file));
        EXPECT_FALSE(IsOpen(edit));
        EXPECT_FALSE(IsOpen(recent));
        EXPECT_EQ(WindowCodes(), std::vector<uint32>{c.chosen});
        // A held button is let go over the content: its release does not choose anything.
        harness.MouseUp(window, BPoint(390, 290));
        // In the cases that began with a full click no button is down, so there the extra release
        // must have no effect either.
        harness.WaitIdle(window);
        // Checked a second time because the release could have chosen an item after the shortcut
        // did.
        EXPECT_EQ(WindowCodes(), std::vector<uint32>{c.chosen});
        WindowLock lock(window);
        EXPECT_EQ(window->endings, 1);
        EXPECT_EQ(content->presses, 0);
        EXPECT_EQ(content->keys, "") << "the shortcut's key went nowhere else";
    }
    // The menus still work afterwards, keys included.
    {
        WindowLock lock(window);
        window->messages.clear();
    }
    harness.Click(window, BarItem(0));
    // The click leaves nothing highlighted, so Down takes Open and Enter chooses it.
    for (char key : std::string{B_DOWN_ARROW, B_ENTER})
        Key(key);
    harness.WaitIdle(window);
    EXPECT_EQ(WindowCodes(), std::vector<uint32>{kOpen});
}
