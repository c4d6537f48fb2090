// A window with a menu bar of two menus and a content view that records what reaches it,
// driven through the offscreen backend, for the tests of menus as a person uses them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AppDefs.h"
#include "Harness.h"
#include "Menu.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "Message.h"
#include "View.h"
#include "Window.h"

namespace menu_test {

using harness::WindowLock;

// Builds one window with a bar, two menus and a content view before each test, and gives the tests
// short ways to find, open and inspect them. The File items have no target set, while the Edit
// items are aimed at the content view, so the list in which a message lands shows the route it
// took. Positions are worked out from the live frames under the window's lock, which is why a menu
// has to be open before a point inside it is asked for.
constexpr uint32 kOpen = 'open';
constexpr uint32 kQuit = 'quit';
constexpr uint32 kCut = 'cut ';
constexpr uint32 kCopy = 'copy';
constexpr uint32 kPaste = 'past';
// Carried by items that single tests add, so their messages stand apart from those of the
// fixture's own items.
constexpr uint32 kAdded = 'addd';

const rgb_color kContentColor = make_color(40, 120, 200);

// Records what menus send it and the presses and keys that reach it.
class Recorder : public BView {
public:
    explicit Recorder(BRect frame) : BView(frame, "content", B_FOLLOW_ALL_SIDES, 0) {
        SetViewColor(kContentColor);
    }
    // Keeps a copy and does not call BView, so the message stops here and cannot show up in the
    // window's list as well.
    void MessageReceived(BMessage* message) override { messages.push_back(*message); }
    void MouseDown(BPoint) override { presses++; }
    // Appends by length, so the bytes need no terminator.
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
        // An empty std::function throws when called, and most tests set no hook.
        if (onBeginning)
            onBeginning();
    }
    void MenusEnded() override { endings++; }

    std::vector<BMessage> messages;
    int beginnings = 0;
    int endings = 0;
    std::function<void()> onBeginning;
};

// Rounds down to a whole pixel: edges 10 and 21 give 15.5, so 15.
inline BPoint Centre(BRect rect) {
    return BPoint(std::floor((rect.left + rect.right) / 2),
                  std::floor((rect.top + rect.bottom) / 2));
}

inline std::vector<uint32> Codes(const std::vector<BMessage>& messages) {
    std::vector<uint32> codes;
    for (const BMessage& message : messages)
        codes.push_back(message.what);
    return codes;
}

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override { Build(BRect(100, 100, 499, 399)); }

    void Build(BRect frame) {
        window = new MenuWindow(frame);
        // An empty frame is enough, as the bar sizes itself when it is added.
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
            // The bar goes in first because the content's top is taken from its height.
            window->AddChild(bar);
            window->SetKeyMenuBar(bar);
            // Height() is bottom minus top: a bar covering rows 0 to 19 has height 19, so the
            // content starts at row 20.
            BRect below(0, bar->Bounds().Height() + 1, window->Bounds().right,
                        window->Bounds().bottom);
            content = new Recorder(below);
            window->AddChild(content);
            bar->AddItem(file);
            bar->AddItem(edit);
            // Reaches the items already in the menu; one added later needs another call.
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
        // A closed menu has no window to convert to, so the failure names it.
        EXPECT_NE(menu->Window(), nullptr) << menu->Name() << " is not open";
        return Centre(menu->ConvertToWindow(menu->ItemAt(index)->Frame()));
    }
    // Also takes the bar, which is itself a BMenu.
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
    // The window's bounds end at (399, 299), so this lies in the content's far corner, away from
    // the menus at the left.
    void ClickOutsideMenus() { harness.Click(window, BPoint(390, 290)); }

    harness::Harness harness;
    MenuWindow* window = nullptr;
    BMenuBar* bar = nullptr;
    BMenu* file = nullptr;
    BMenu* edit = nullptr;
    Recorder* content = nullptr;
};

}  // namespace menu_test
