// Menus as a person uses them: a window with a menu bar, driven with the mouse and the keys
// through the offscreen backend.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AppDefs.h"
#include "Harness.h"
#include "Menu.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "Message.h"
#include "MessageFilter.h"
#include "View.h"
#include "Window.h"

using harness::WindowLock;

namespace {

constexpr uint32 kOpen = 'open';
constexpr uint32 kQuit = 'quit';
constexpr uint32 kCut = 'cut ';
constexpr uint32 kCopy = 'copy';
constexpr uint32 kPaste = 'past';
constexpr uint32 kAdded = 'addd';

const rgb_color kContentColor = make_color(40, 120, 200);

// Records what menus send it and the presses and keys that reach it.
class Recorder : public BView {
public:
    explicit Recorder(BRect frame) : BView(frame, "content", B_FOLLOW_ALL_SIDES, 0) {
        SetViewColor(kContentColor);
    }
    void MessageReceived(BMessage* message) override { messages.push_back(*message); }
    void MouseDown(BPoint) override { presses++; }
    void KeyDown(const char* bytes, int32 length) override { keys.append(bytes, length); }

    std::vector<BMessage> messages;
    int presses = 0;
    std::string keys;
};

class MenuWindow : public BWindow {
public:
    explicit MenuWindow(BRect frame) : BWindow(frame, "menus", B_TITLED_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override { messages.push_back(*message); }
    void MenusBeginning() override {
        beginnings++;
        if (onBeginning)
            onBeginning();
    }
    void MenusEnded() override { endings++; }

    std::vector<BMessage> messages;
    int beginnings = 0;
    int endings = 0;
    std::function<void()> onBeginning;
};

// Sends every press to one view, as the MDI framework's window filter retargets presses to
// the frame under the pointer; counts what it sees.
class RetargetPresses : public BMessageFilter {
public:
    RetargetPresses(BView* target, int* seen)
        : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE), target_(target), seen_(seen) {}
    filter_result Filter(BMessage* message, BHandler** target) override {
        // Like the MDI filter, it leaves the menu bar alone: the bar lies outside the frames.
        bool pointer = message->what == B_MOUSE_DOWN || message->what == B_MOUSE_UP;
        if (pointer && dynamic_cast<BMenuBar*>(*target) == nullptr) {
            (*seen_)++;
            *target = target_;
        }
        return B_DISPATCH_MESSAGE;
    }

private:
    BView* target_;
    int* seen_;
};

BPoint Centre(BRect rect) {
    return BPoint(std::floor((rect.left + rect.right) / 2),
                  std::floor((rect.top + rect.bottom) / 2));
}

std::vector<uint32> Codes(const std::vector<BMessage>& messages) {
    std::vector<uint32> codes;
    for (const BMessage& message : messages)
        codes.push_back(message.what);
    return codes;
}

// Pixels of a rectangle clearly darker than the menu's grey: text and glyphs.
int32 CountInk(BWindow* window, BRect rect) {
    int32 ink = 0;
    for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
        for (int32 x = int32(rect.left); x <= int32(rect.right); x++) {
            uint32 pixel = window->PixelAt(x, y);
            if (((pixel >> 8) & 0xff) < 128)
                ink++;
        }
    }
    return ink;
}

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override { Build(BRect(100, 100, 499, 399)); }

    void Build(BRect frame) {
        window = new MenuWindow(frame);
        bar = new BMenuBar(BRect(0, 0, 0, 0), "bar");
        file = new BMenu("File");
        file->AddItem(new BMenuItem("Open...", new BMessage(kOpen), 'O'));
        file->AddSeparatorItem();
        file->AddItem(new BMenuItem("Quit", new BMessage(kQuit), 'Q'));
        edit = new BMenu("Edit");
        edit->AddItem(new BMenuItem("Cut", new BMessage(kCut)));
        edit->AddItem(new BMenuItem("Copy", new BMessage(kCopy)));
        edit->AddItem(new BMenuItem("Paste", new BMessage(kPaste)));
        {
            WindowLock lock(window);
            window->AddChild(bar);
            window->SetKeyMenuBar(bar);
            BRect below(0, bar->Bounds().Height() + 1, window->Bounds().right,
                        window->Bounds().bottom);
            content = new Recorder(below);
            window->AddChild(content);
            bar->AddItem(file);
            bar->AddItem(edit);
            edit->SetTargetForItems(content);
        }
        harness.Show(window);
    }

    BPoint BarItem(int32 index) {
        WindowLock lock(window);
        return Centre(bar->ConvertToWindow(bar->ItemAt(index)->Frame()));
    }
    // The centre of an item of an open menu, in window coordinates.
    BPoint Item(BMenu* menu, int32 index) {
        WindowLock lock(window);
        EXPECT_NE(menu->Window(), nullptr) << menu->Name() << " is not open";
        return Centre(menu->ConvertToWindow(menu->ItemAt(index)->Frame()));
    }
    BRect ItemFrame(BMenu* menu, int32 index) {
        WindowLock lock(window);
        return menu->ConvertToWindow(menu->ItemAt(index)->Frame());
    }
    // The part of an open menu that shows, in window coordinates.
    BRect Shown(BMenu* menu) {
        WindowLock lock(window);
        return menu->Window() ? menu->ConvertToWindow(menu->Bounds()) : BRect();
    }
    bool IsOpen(BMenu* menu) {
        WindowLock lock(window);
        return menu->Window() != nullptr;
    }
    std::vector<uint32> WindowCodes() {
        WindowLock lock(window);
        return Codes(window->messages);
    }
    std::vector<uint32> ContentCodes() {
        WindowLock lock(window);
        return Codes(content->messages);
    }
    void Key(char key, uint32 modifiers = 0) {
        harness.KeyDown(window, std::string(1, key), modifiers);
    }
    void ClickOutsideMenus() { harness.Click(window, BPoint(390, 290)); }

    harness::Harness harness;
    MenuWindow* window = nullptr;
    BMenuBar* bar = nullptr;
    BMenu* file = nullptr;
    BMenu* edit = nullptr;
    Recorder* content = nullptr;
};

}  // namespace

TEST_F(MenuBarTest, TakesTheWindowWidthAndItsPreferredHeightAsSoonAsItIsAdded) {
    WindowLock lock(window);
    float height = 0;
    bar->GetPreferredSize(nullptr, &height);
    font_height metrics;
    bar->GetFontHeight(&metrics);
    EXPECT_EQ(bar->Bounds(), BRect(0, 0, 399, height)) << "items added later keep the width";
    EXPECT_GT(height, metrics.ascent + metrics.descent);
    EXPECT_LE(height, metrics.ascent + metrics.descent + 10);
    EXPECT_EQ(content->Frame().top, height + 1) << "the window laid its content out below";
}

TEST_F(MenuBarTest, TheFirstBarAddedBecomesTheKeyMenuBarUntilItLeaves) {
    WindowLock lock(window);
    window->SetKeyMenuBar(nullptr);
    BMenuBar* second = new BMenuBar(BRect(0, 100, 0, 100), "second");
    window->AddChild(second);
    EXPECT_EQ(window->KeyMenuBar(), second);
    BMenuBar* third = new BMenuBar(BRect(0, 150, 0, 150), "third");
    window->AddChild(third);
    EXPECT_EQ(window->KeyMenuBar(), second);
    second->RemoveSelf();
    EXPECT_EQ(window->KeyMenuBar(), nullptr);
    delete second;
    window->SetKeyMenuBar(third);
    delete third;
    EXPECT_EQ(window->KeyMenuBar(), nullptr) << "nor does one deleted in the window";
}

TEST_F(MenuBarTest, ClickToOpenThenClickAnItemSendsItsMessageToItsTarget) {
    harness.Click(window, BarItem(1));
    ASSERT_TRUE(IsOpen(edit));
    EXPECT_FALSE(IsOpen(file));
    bigtime_t before = system_time();
    harness.Click(window, Item(edit, 1));
    bigtime_t after = system_time();
    harness.WaitIdle(window);

    EXPECT_FALSE(IsOpen(edit));
    WindowLock lock(window);
    ASSERT_EQ(Codes(content->messages), std::vector<uint32>{kCopy});
    const BMessage& sent = content->messages[0];
    int64 when = 0;
    ASSERT_EQ(sent.FindInt64("when", &when), B_OK);
    EXPECT_GE(when, before);
    EXPECT_LE(when, after);
    EXPECT_EQ(sent.GetPointer("source"), edit->ItemAt(1));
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
    BPoint quit = Item(file, 2);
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
        bar->AddItem(new BMenuItem("Help", new BMessage(kAdded)));
    }
    harness.Click(window, BarItem(2));
    harness.WaitIdle(window);
    EXPECT_EQ(WindowCodes(), std::vector<uint32>{kAdded});
    WindowLock lock(window);
    EXPECT_EQ(window->endings, 1);
}

TEST_F(MenuBarTest, ReleasingOnTheBarKeepsTheMenuOpenAndPressingOutsideClosesIt) {
    harness.Click(window, BarItem(0));
    EXPECT_TRUE(IsOpen(file));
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
    harness.MouseDown(window, BarItem(1));
    harness.MouseUp(window, BarItem(1));
    EXPECT_FALSE(IsOpen(file));
    EXPECT_TRUE(IsOpen(edit));
    harness.Click(window, BarItem(1));
    EXPECT_FALSE(IsOpen(edit));
    WindowLock lock(window);
    EXPECT_EQ(window->beginnings, 1);
    EXPECT_EQ(window->endings, 1);
}

TEST_F(MenuBarTest, ReleasingADragOutsideTheMenusChoosesNothing) {
    harness.Drag(window, BarItem(1), BPoint(390, 290));
    EXPECT_FALSE(IsOpen(edit));
    harness.WaitIdle(window);
    EXPECT_TRUE(ContentCodes().empty());
    WindowLock lock(window);
    EXPECT_EQ(content->presses, 0);
}

TEST_F(MenuBarTest, MovingAlongTheBarSwitchesMenusWithinOneSession) {
    harness.Click(window, BarItem(0));
    harness.MouseMove(window, BarItem(1));
    EXPECT_FALSE(IsOpen(file));
    EXPECT_TRUE(IsOpen(edit));
    harness.MouseMove(window, BarItem(0));
    EXPECT_TRUE(IsOpen(file));
    EXPECT_FALSE(IsOpen(edit));
    WindowLock lock(window);
    EXPECT_EQ(window->beginnings, 1);
    EXPECT_EQ(window->endings, 0);
}

TEST_F(MenuBarTest, MenusBeginningRunsOncePerSessionBeforeTheMenuIsLaidOut) {
    bool shownInHook = false;
    {
        WindowLock lock(window);
        // As the viewer's window does with its Window menu.
        window->onBeginning = [this, &shownInHook] {
            shownInHook = shownInHook || edit->Window() != nullptr || file->Window() != nullptr;
            edit->AddItem(new BMenuItem("Added in the hook", new BMessage(kAdded)));
            edit->SetTargetForItems(content);
        };
    }
    harness.Click(window, BarItem(1));
    {
        WindowLock lock(window);
        EXPECT_FALSE(shownInHook) << "no menu is on screen yet when the hook runs";
        ASSERT_EQ(edit->CountItems(), 4);
        EXPECT_TRUE(Shown(edit).Contains(edit->ConvertToWindow(edit->ItemAt(3)->Frame())))
            << "the popup is sized after the hook";
        EXPECT_GE(edit->Bounds().Width(), edit->StringWidth("Added in the hook"));
    }
    harness.MouseMove(window, BarItem(0));
    harness.MouseMove(window, BarItem(1));
    harness.Click(window, Item(edit, 3));
    harness.WaitIdle(window);
    EXPECT_EQ(ContentCodes(), std::vector<uint32>{kAdded});
    harness.Click(window, BarItem(1));
    ClickOutsideMenus();
    WindowLock lock(window);
    EXPECT_EQ(window->beginnings, 2);
    EXPECT_EQ(window->endings, 2);
    EXPECT_EQ(edit->CountItems(), 5);
}

TEST_F(MenuBarTest, KeysMoveThroughOpenMenus) {
    struct Case {
        const char* name;
        int32 barItem;
        std::string keys;
        uint32 chosen;  // 0: nothing
    };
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
        content->MakeFocus();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            WindowLock lock(window);
            window->messages.clear();
            content->messages.clear();
        }
        harness.Click(window, BarItem(c.barItem));
        for (char key : c.keys)
            Key(key);
        harness.WaitIdle(window);
        EXPECT_FALSE(IsOpen(file));
        EXPECT_FALSE(IsOpen(edit));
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
    Key(B_ESCAPE);
    EXPECT_FALSE(IsOpen(recent));
    EXPECT_TRUE(IsOpen(file));
    Key(B_ESCAPE);
    EXPECT_FALSE(IsOpen(file));
    WindowLock lock(window);
    EXPECT_EQ(window->endings, 1);
}

TEST_F(MenuBarTest, F10OpensTheFirstMenuAtItsFirstItemAndTheKeysWorkIt) {
    struct Case {
        const char* name;
        std::string keys;
        uint32 chosen;  // 0: nothing
    };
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
    Key(B_DOWN_ARROW);
    Key(B_RIGHT_ARROW);
    ASSERT_TRUE(IsOpen(recent));
    harness.FunctionKey(window, B_F10_KEY);
    EXPECT_FALSE(IsOpen(recent));
    EXPECT_FALSE(IsOpen(file));
    WindowLock lock(window);
    EXPECT_EQ(window->endings, 2);
    EXPECT_TRUE(window->messages.empty());
}

TEST_F(MenuBarTest, OtherFunctionKeysAndCtrlF10LeaveTheMenusClosed) {
    harness.FunctionKey(window, B_F9_KEY);
    EXPECT_FALSE(IsOpen(file));
    harness.FunctionKey(window, B_F10_KEY, B_COMMAND_KEY);
    EXPECT_FALSE(IsOpen(file));
    {
        WindowLock lock(window);
        window->SetKeyMenuBar(nullptr);
    }
    harness.FunctionKey(window, B_F10_KEY);
    EXPECT_FALSE(IsOpen(file)) << "without a key menu bar F10 opens nothing";
}

TEST_F(MenuBarTest, SubmenusOpenBesideTheirItemAndTheirItemsCanBeChosen) {
    BMenu* recent = new BMenu("Recent");
    recent->AddItem(new BMenuItem("one.png", new BMessage(kAdded)));
    recent->AddItem(new BMenuItem("two.png", new BMessage(kAdded)));
    {
        WindowLock lock(window);
        file->AddItem(new BMenuItem(recent), 1);
    }
    harness.Click(window, BarItem(0));
    harness.MouseMove(window, Item(file, 1));
    ASSERT_TRUE(IsOpen(recent));
    harness::SaveWindow(window, "submenu");
    BRect parent = Shown(file), sub = Shown(recent);
    EXPECT_EQ(sub.left, parent.right + 1);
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
    for (char key : std::string{B_DOWN_ARROW, B_DOWN_ARROW, B_RIGHT_ARROW})
        Key(key);
    EXPECT_TRUE(IsOpen(recent));
    Key(B_LEFT_ARROW);
    EXPECT_FALSE(IsOpen(recent));
    EXPECT_TRUE(IsOpen(file));
    Key(B_ESCAPE);
}

TEST_F(MenuBarTest, CtrlShortcutsChooseItemsWithoutOpeningMenus) {
    BMenu* recent = new BMenu("Recent");
    recent->AddItem(new BMenuItem("Clear", new BMessage(kAdded), 'K'));
    {
        WindowLock lock(window);
        file->AddItem(new BMenuItem("Save", new BMessage('save'), 'S'));
        file->AddItem(new BMenuItem("Save as", new BMessage('svas'), 'S', B_SHIFT_KEY));
        file->AddItem(recent);
        window->AddShortcut('N', 0, new BMessage('new '));
        content->MakeFocus();
    }
    struct Case {
        const char* name;
        std::string key;
        uint32 modifiers;
        uint32 chosen;
    };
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
        EXPECT_EQ(WindowCodes(), c.chosen ? std::vector<uint32>{c.chosen} : std::vector<uint32>{});
    }
    WindowLock lock(window);
    EXPECT_EQ(window->beginnings, 0) << "no menu opened";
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
            window->endings = 0;
        }
        c.open();
        ASSERT_TRUE(IsOpen(file) || IsOpen(edit));
        harness.KeyDown(window, c.key, kCtrl);
        harness.WaitIdle(window);
        EXPECT_FALSE(IsOpen(file));
        EXPECT_FALSE(IsOpen(edit));
        EXPECT_FALSE(IsOpen(recent));
        EXPECT_EQ(WindowCodes(), std::vector<uint32>{c.chosen});
        // A held button is let go over the content: its release does not choose anything.
        harness.MouseUp(window, BPoint(390, 290));
        harness.WaitIdle(window);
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
    for (char key : std::string{B_DOWN_ARROW, B_ENTER})
        Key(key);
    harness.WaitIdle(window);
    EXPECT_EQ(WindowCodes(), std::vector<uint32>{kOpen});
}

TEST_F(MenuBarTest, DisabledItemsAreNotChosen) {
    {
        WindowLock lock(window);
        file->ItemAt(0)->SetEnabled(false);
        edit->ItemAt(1)->SetEnabled(false);
    }
    harness.KeyDown(window, "o", B_COMMAND_KEY);
    harness.Click(window, BarItem(1));
    harness.Click(window, Item(edit, 1));
    EXPECT_TRUE(IsOpen(edit)) << "a click on a disabled item leaves the menu open";
    for (char key : std::string{B_DOWN_ARROW, B_DOWN_ARROW, B_ENTER})
        Key(key);
    harness.WaitIdle(window);
    EXPECT_TRUE(WindowCodes().empty());
    EXPECT_EQ(ContentCodes(), std::vector<uint32>{kPaste}) << "the keys skip the disabled item";
    // A disabled menu disables its bar item: nothing opens, its shortcuts do nothing.
    {
        WindowLock lock(window);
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
    int afterOpening = filtered;
    harness.Click(window, Item(edit, 2));
    harness.WaitIdle(window);
    EXPECT_EQ(ContentCodes(), std::vector<uint32>{kPaste});
    WindowLock lock(window);
    EXPECT_EQ(filtered, afterOpening) << "the filter saw none of the clicks on the open menu";
    EXPECT_EQ(content->presses, 0);
}

TEST_F(MenuBarTest, ItemsRemovedWhileClosedAreGoneWhenTheMenuOpens) {
    {
        WindowLock lock(window);
        BMenuItem* copy = edit->RemoveItem(1);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Menu(), nullptr);
        delete copy;
        EXPECT_TRUE(file->RemoveItems(0, 2, true));
    }
    harness.Click(window, BarItem(1));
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
    harness.MouseMove(window, BarItem(0));
    EXPECT_TRUE(IsOpen(file)) << "the session goes on with the remaining menus";
    {
        WindowLock lock(window);
        file->AddItem(new BMenuItem("Wider than everything before", new BMessage(kAdded)));
        EXPECT_GE(file->Bounds().Width(), file->StringWidth("Wider than everything before"))
            << "an open menu takes its new size";
    }
    Key(B_END);
    Key(B_ENTER);
    harness.WaitIdle(window);
    EXPECT_EQ(WindowCodes(), std::vector<uint32>{kAdded});
}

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
        ASSERT_GT(right, width);
        window->ResizeTo(right, 299);
        float narrowed = 0;
        wide->GetPreferredSize(&narrowed, nullptr);
        ASSERT_EQ(narrowed, width) << "the label is still narrower than half the window";
    }
    harness.Click(window, BarItem(2));
    ASSERT_TRUE(IsOpen(wide));
    BRect shown = Shown(wide);
    EXPECT_EQ(shown.right, right);
    EXPECT_EQ(shown.left, right - width);
    EXPECT_EQ(shown.top, Shown(bar).bottom + 1);
    Key(B_ESCAPE);
}

TEST_F(MenuBarTest, AMenuThatDoesNotFitBelowOpensAboveItsBar) {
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

class LongMenuTest : public MenuBarTest {
protected:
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

    float ScrollOffset() {
        WindowLock lock(window);
        return many->Bounds().top;
    }
    bool LastItemShows() {
        WindowLock lock(window);
        return many->Bounds().Contains(many->ItemAt(499)->Frame());
    }
    int32 ChosenNumber() {
        harness.WaitIdle(window);
        WindowLock lock(window);
        if (window->messages.size() != 1)
            return -1;
        return window->messages[0].GetInt32("number", -1);
    }

    BMenu* many = nullptr;
};

TEST_F(LongMenuTest, ScrollsWithinTheWindowAndTheKeysReachItsLastItem) {
    harness.Click(window, BarItem(2));
    ASSERT_TRUE(IsOpen(many));
    BRect popup;
    {
        WindowLock lock(window);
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
    BPoint downArrow(Centre(shown).x, shown.bottom + 6);
    BPoint upArrow(Centre(shown).x, shown.top - 6);
    harness.MouseMove(window, downArrow);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ScrollOffset() < 100 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(ScrollOffset(), 100) << "resting on the down arrow scrolls";
    harness.MouseMove(window, Centre(shown));
    harness.WaitIdle(window);
    float rested = ScrollOffset();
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

TEST_F(MenuBarTest, DrawsTheClassicGreyMenuWithHighlightAndShortcutText) {
    {
        WindowLock lock(window);
        file->ItemAt(2)->SetMarked(true);
        edit->ItemAt(2)->SetEnabled(false);
    }
    harness.Click(window, BarItem(0));
    harness.MouseMove(window, Item(file, 2));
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
        labelLeft = file->ConvertToWindow(BPoint(0, 0)).x + 22;
        labelWidth = file->StringWidth("Quit");
        shortcutWidth = file->StringWidth("Ctrl+Q");
    }
    EXPECT_TRUE(harness::PixelIs(window, fileTitle.LeftTop() + BPoint(2, 2), highlight))
        << "the bar item of the open menu";
    EXPECT_TRUE(harness::PixelIs(window, BPoint(quit.right - 2, quit.top + 1), highlight));
    EXPECT_TRUE(harness::PixelIs(window, BPoint(open.right - 2, open.top + 1), background));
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
    BRect shortcut(quit.right - 8 - shortcutWidth, quit.top, quit.right - 8, quit.bottom);
    EXPECT_GT(CountInk(window, shortcut), 10) << "the shortcut text at the right";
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
    EXPECT_GT(CountInk(window, cut), 10) << "an enabled label is dark";
    EXPECT_EQ(CountInk(window, paste), 0) << "a disabled label is greyed";
    EXPECT_TRUE(harness::RectIs(window, BRect(paste.left, paste.top, paste.left + 10, paste.bottom),
                                background));
}

TEST_F(MenuBarTest, ClosingTheWindowWithMenusOpenLeavesNothingBehind) {
    BMenu* recent = new BMenu("Recent");
    recent->AddItem(new BMenuItem("one.png", nullptr));
    {
        WindowLock lock(window);
        file->AddItem(recent);
    }
    harness.Click(window, BarItem(0));
    harness.MouseMove(window, Item(file, 3));
    ASSERT_TRUE(IsOpen(recent));
    // The sanitiser build reports any menu, item or popup left over or freed twice.
    harness.Close(window);
}
