#include "MenuTracker.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "AppDefs.h"
#include "InterfaceDefs.h"
#include "Menu.h"
#include "MenuItem.h"
#include "MenuMetrics.h"
#include "Message.h"
#include "Messenger.h"
#include "Window.h"

using namespace menu_metrics;

namespace {

// Posted by the repeater thread to the root menu while the pointer rests on a scroll arrow.
constexpr uint32 kScrollTick = '_MST';
constexpr auto kScrollTickInterval = std::chrono::milliseconds(30);
// Lines scrolled per unit of wheel movement.
constexpr float kWheelLines = 3;

struct Placement {
    BRect frame;
    bool scrolls;
};

float FitHorizontally(float left, float width, BRect area) {
    if (left + width > area.right)
        left = area.right - width;
    return std::max(left, area.left);
}

// A bar's menu: below its item, else above it, else on the side with more room, scrolling.
Placement PlaceBelow(BRect item, float width, float height, BRect area) {
    float left = FitHorizontally(item.left, width, area);
    if (item.bottom + 1 + height <= area.bottom)
        return {BRect(left, item.bottom + 1, left + width, item.bottom + 1 + height), false};
    if (item.top - 1 - height >= area.top)
        return {BRect(left, item.top - 1 - height, left + width, item.top - 1), false};
    if (area.bottom - item.bottom >= item.top - area.top)
        return {BRect(left, item.bottom + 1, left + width, area.bottom), true};
    return {BRect(left, area.top, left + width, item.top - 1), true};
}

// A column's submenu: right of its menu with its first item level with the item that opens
// it, else left of the menu; moved up to fit, scrolling when taller than the area.
Placement PlaceBeside(BRect item, BRect menu, float width, float height, BRect area) {
    float left = menu.right + 1;
    if (left + width > area.right) {
        float leftSide = menu.left - 1 - width;
        left = leftSide >= area.left ? leftSide : FitHorizontally(left, width, area);
    }
    float top = std::min(item.top - kColumnBorder - kColumnEndGap, area.bottom - height);
    if (top >= area.top)
        return {BRect(left, top, left + width, top + height), false};
    return {BRect(left, area.top, left + width, area.bottom), true};
}

bool HasSubmenu(const BMenuItem* item) {
    return item != nullptr && item->Submenu() != nullptr && item->IsEnabled();
}

// The next enabled item after `from` in the direction of `step`; rows wrap around, columns
// stop at their ends. `from` may be one step outside the menu, to start at an end.
BMenuItem* NextSelectable(const BMenu* menu, int32 from, int32 step) {
    int32 count = menu->CountItems();
    bool wrap = menu->Layout() == B_ITEMS_IN_ROW;
    int32 index = from;
    for (int32 tried = 0; tried < count; tried++) {
        index += step;
        if (wrap)
            index = (index % count + count) % count;
        BMenuItem* item = menu->ItemAt(index);
        if (item == nullptr)
            return nullptr;
        if (item->IsEnabled())
            return item;
    }
    return nullptr;
}

BMenuItem* FirstSelectable(const BMenu* menu) {
    return NextSelectable(menu, -1, 1);
}

BMenuItem* LastSelectable(const BMenu* menu) {
    return NextSelectable(menu, menu->CountItems(), -1);
}

// The height of one plain item: the unit of scrolling.
float LineHeight(const BMenu* menu) {
    font_height metrics;
    menu->GetFontHeight(&metrics);
    return LabelHeight(metrics) + 2 * kItemPadY;
}

}  // namespace

// The window's new tracker, or null when it has none to get.
MenuTracker* MenuTracker::Create(BMenu* root) {
    BWindow* window = root->Window();
    if (window == nullptr || window->menuTracker != nullptr)
        return nullptr;
    auto tracker = std::make_unique<MenuTracker>(window, root);
    MenuTracker* created = tracker.get();
    window->menuTracker = std::move(tracker);
    return created;
}

void MenuTracker::Start(BMenu* root, int32 index) {
    MenuTracker* tracker = Create(root);
    if (tracker == nullptr)
        return;
    BMessage* press = tracker->window->CurrentMessage();
    uint32 buttons = press ? uint32(press->GetInt32("buttons", B_PRIMARY_MOUSE_BUTTON)) : 0;
    tracker->Begin(index, buttons);
}

void MenuTracker::StartFromKeyboard(BMenu* root, int32 index) {
    MenuTracker* tracker = Create(root);
    if (tracker == nullptr)
        return;
    tracker->Begin(index, 0);
    if (!tracker->closed && tracker->Deepest() == 1)
        tracker->SelectWithKeys(1, FirstSelectable(tracker->levels[1].menu));
}

MenuTracker::MenuTracker(BWindow* givenWindow, BMenu* root) : window(givenWindow) {
    levels.push_back({root, nullptr});
    root->tracker = this;
}

MenuTracker::~MenuTracker() {
    Close(Notify::Nobody);
}

void MenuTracker::Begin(int32 index, uint32 givenButtons) {
    buttons = givenButtons;
    window->MenusBeginning();
    // The hook may have changed the root's items, or even destroyed it.
    if (closed)
        return;
    BMenu* root = levels[0].menu;
    Hover(0, root->ItemAt(index));
}

int32 MenuTracker::LevelOf(const BMenu* menu) const {
    for (size_t i = 0; i < levels.size(); i++) {
        if (levels[i].menu == menu)
            return int32(i);
    }
    return -1;
}

void MenuTracker::MenuChanged(BMenu* menu) {
    int32 level = LevelOf(menu);
    if (level < 0)
        return;
    CloseAbove(level);
    // An open submenu is reopened to take its new size.
    if (level > 0) {
        CloseAbove(level - 1);
        OpenSubmenu(level - 1);
    }
}

void MenuTracker::MenuDestroyed(BMenu* menu) {
    int32 level = LevelOf(menu);
    if (level == 0)
        Close(Notify::Window);
    else if (level > 0)
        CloseAbove(level - 1);
}

bool MenuTracker::HandleMessage(BMessage* message) {
    bool pointerMessage = message->what == B_MOUSE_DOWN || message->what == B_MOUSE_UP ||
                          message->what == B_MOUSE_MOVED;
    if (pointerMessage)
        buttons = uint32(message->GetInt32("buttons", 0));
    if (closed) {
        // The press that closed the menus is not for the views below them, nor its release.
        return pointerMessage;
    }
    BPoint where = message->GetPoint("where", pointer);
    switch (message->what) {
        case B_MOUSE_MOVED:
            OnMouseMoved(where);
            return true;
        case B_MOUSE_DOWN:
            OnMouseDown(where);
            return true;
        case B_MOUSE_UP:
            OnMouseUp(where);
            return true;
        case B_MOUSE_WHEEL_CHANGED:
            OnWheel(message->GetFloat("be:wheel_delta_y", 0));
            return true;
        case B_KEY_DOWN:
            // A shortcut closes the menus and goes on to the window, as without them.
            if (uint32(message->GetInt32("modifiers", 0)) & B_COMMAND_KEY) {
                Close(Notify::Window);
                return false;
            }
            OnKeyDown(message);
            return true;
        case B_KEY_UP:
            return true;
        case kScrollTick:
            OnScrollTick();
            return true;
        case B_WINDOW_ACTIVATED:
        case B_WINDOW_RESIZED:
            // Menus do not outlive the window's focus or its size; the window still handles
            // both messages.
            if (message->what == B_WINDOW_RESIZED || !message->GetBool("active", true)) {
                buttons = 0;
                Close(Notify::Window);
            }
            return false;
        default:
            return false;
    }
}

MenuTracker::Hit MenuTracker::HitTest(BPoint where) const {
    for (int32 level = Deepest(); level > 0; level--) {
        const Level& open = levels[level];
        MenuPopup::Part part = open.popup->PartAt(where);
        if (part == MenuPopup::Part::Outside)
            continue;
        BMenuItem* item = nullptr;
        if (part == MenuPopup::Part::Menu)
            item = open.menu->ItemUnder(open.menu->ConvertFromWindow(where));
        return {level, part, item};
    }
    BMenu* root = levels[0].menu;
    BPoint local = root->ConvertFromWindow(where);
    if (!root->Bounds().Contains(local))
        return {};
    return {0, MenuPopup::Part::Menu, root->ItemUnder(local)};
}

void MenuTracker::OnMouseMoved(BPoint where) {
    pointer = where;
    Hit hit = HitTest(where);
    UpdateRepeater(hit);
    if (hit.level < 0) {
        // Off the menus, the innermost one highlights nothing; the others keep the path
        // to it.
        if (Deepest() > 0)
            levels.back().menu->Select(nullptr);
        return;
    }
    if (hit.part == MenuPopup::Part::Menu)
        Hover(hit.level, hit.item);
}

void MenuTracker::OnMouseDown(BPoint where) {
    pointer = where;
    Hit hit = HitTest(where);
    bool onBar = hit.level == 0;
    // Outside the menus, on the bar's background or on the bar item whose menu is open: a
    // press closes the menus.
    if (hit.level < 0 || (onBar && hit.item == nullptr) ||
        (onBar && hit.item == levels[0].menu->Selected() && Deepest() > 0)) {
        Close(Notify::Window);
        return;
    }
    if (hit.part == MenuPopup::Part::Menu) {
        Hover(hit.level, hit.item);
        return;
    }
    MenuPopup* popup = levels[hit.level].popup.get();
    float page =
        std::max(1.0f, std::floor(popup->VisibleRect().Height() / LineHeight(popup->Menu())) - 1);
    Scroll(popup, hit.part == MenuPopup::Part::UpArrow ? -page : page);
}

void MenuTracker::OnMouseUp(BPoint where) {
    pointer = where;
    if (buttons != 0)
        return;
    Hit hit = HitTest(where);
    if (hit.level < 0) {
        Close(Notify::Window);
        return;
    }
    // Elsewhere on the menus (the bar item that opened them, an item with a submenu, a
    // separator, a scroll arrow) the menus stay open for a click.
    if (hit.item != nullptr && hit.item->IsEnabled() && hit.item->Submenu() == nullptr)
        Choose(hit.item);
}

void MenuTracker::OnKeyDown(const BMessage* message) {
    char key = message->GetString("bytes", "")[0];
    BMenu* menu = levels[Deepest()].menu;
    switch (key) {
        case B_FUNCTION_KEY:
            if (message->GetInt32("key", 0) == B_F10_KEY)
                Close(Notify::Window);
            break;
        case B_ESCAPE:
            if (Deepest() <= 1)
                Close(Notify::Window);
            else
                CloseAbove(Deepest() - 1);
            break;
        case B_ENTER:
        case B_SPACE: {
            BMenuItem* item = menu->Selected();
            if (HasSubmenu(item))
                EnterSubmenu(Deepest());
            else if (item != nullptr && item->IsEnabled())
                Choose(item);
            break;
        }
        case B_HOME:
        case B_END:
            if (menu->Layout() == B_ITEMS_IN_COLUMN)
                SelectWithKeys(Deepest(),
                               key == B_HOME ? FirstSelectable(menu) : LastSelectable(menu));
            break;
        case B_UP_ARROW:
        case B_DOWN_ARROW:
        case B_LEFT_ARROW:
        case B_RIGHT_ARROW:
            OnArrowKey(key);
            break;
        default:
            break;
    }
}

void MenuTracker::OnArrowKey(char key) {
    int32 level = Deepest();
    bool column = levels[level].menu->Layout() == B_ITEMS_IN_COLUMN;
    bool vertical = key == B_UP_ARROW || key == B_DOWN_ARROW;
    int32 step = (key == B_DOWN_ARROW || key == B_RIGHT_ARROW) ? 1 : -1;
    if (column && vertical) {
        MoveInColumn(level, step);
        return;
    }
    // Down on a bar item, Right on a column item, goes into its submenu.
    if (key == (column ? B_RIGHT_ARROW : B_DOWN_ARROW) && EnterSubmenu(level))
        return;
    if (vertical)
        return;
    if (key == B_LEFT_ARROW && level > 1)
        CloseAbove(level - 1);
    else
        StepAlongRoot(step);
}

void MenuTracker::MoveInColumn(int32 level, int32 step) {
    BMenu* menu = levels[level].menu;
    int32 from = menu->IndexOf(menu->Selected());
    if (from < 0)
        from = step > 0 ? -1 : menu->CountItems();
    SelectWithKeys(level, NextSelectable(menu, from, step));
}

void MenuTracker::OnWheel(float delta) {
    Hit hit = HitTest(pointer);
    int32 level = hit.level > 0 ? hit.level : Deepest();
    if (level > 0)
        Scroll(levels[level].popup.get(), delta * kWheelLines);
}

void MenuTracker::OnScrollTick() {
    Hit hit = HitTest(pointer);
    UpdateRepeater(hit);
    if (hit.part == MenuPopup::Part::UpArrow || hit.part == MenuPopup::Part::DownArrow)
        Scroll(levels[hit.level].popup.get(), hit.part == MenuPopup::Part::UpArrow ? -1 : 1);
}

void MenuTracker::Hover(int32 level, BMenuItem* item) {
    BMenu* menu = levels[level].menu;
    if (item != nullptr && !item->IsEnabled())
        item = nullptr;
    // The gaps between a bar's items keep the menu that is open.
    if (item == nullptr && level == 0)
        return;
    if (item != menu->Selected()) {
        CloseAbove(level);
        menu->Select(item);
    }
    if (Deepest() == level)
        OpenSubmenu(level);
}

void MenuTracker::OpenSubmenu(int32 level) {
    BMenu* parent = levels[level].menu;
    BMenuItem* item = parent->Selected();
    if (!HasSubmenu(item) || Deepest() != level)
        return;
    BMenu* submenu = item->Submenu();
    float width = 0, height = 0;
    submenu->GetPreferredSize(&width, &height);
    BRect itemFrame = parent->ConvertToWindow(item->Frame());
    BRect parentShown = parent->ConvertToWindow(parent->Bounds());
    Placement placement;
    if (parent->Layout() == B_ITEMS_IN_ROW) {
        // Below the bar's bottom line, not over it.
        itemFrame.top = parentShown.top;
        itemFrame.bottom = parentShown.bottom;
        placement = PlaceBelow(itemFrame, width, height, window->Bounds());
    } else {
        BRect parentFrame = levels[level].popup ? levels[level].popup->Frame() : parentShown;
        placement = PlaceBeside(itemFrame, parentFrame, width, height, window->Bounds());
    }
    auto popup = std::make_unique<MenuPopup>(submenu, placement.frame, placement.scrolls);
    submenu->tracker = this;
    window->AddChild(popup.get());
    levels.push_back({submenu, std::move(popup)});
}

bool MenuTracker::EnterSubmenu(int32 level) {
    if (!HasSubmenu(levels[level].menu->Selected()))
        return false;
    OpenSubmenu(level);
    if (Deepest() == level + 1)
        SelectWithKeys(level + 1, FirstSelectable(levels[level + 1].menu));
    return true;
}

// Left and Right beyond a column's submenus go to the neighbouring menu of a bar.
void MenuTracker::StepAlongRoot(int32 step) {
    BMenu* root = levels[0].menu;
    if (root->Layout() != B_ITEMS_IN_ROW) {
        if (step < 0)
            CloseAbove(0);
        return;
    }
    BMenuItem* next = NextSelectable(root, root->IndexOf(root->Selected()), step);
    if (next == nullptr || next == root->Selected())
        return;
    CloseAbove(0);
    root->Select(next);
    OpenSubmenu(0);
    if (Deepest() == 1)
        SelectWithKeys(1, FirstSelectable(levels[1].menu));
}

void MenuTracker::SelectWithKeys(int32 level, BMenuItem* item) {
    if (item == nullptr)
        return;
    CloseAbove(level);
    levels[level].menu->Select(item);
    if (MenuPopup* popup = levels[level].popup.get())
        popup->ScrollToShow(item->Frame());
}

void MenuTracker::Choose(BMenuItem* item) {
    // The message is only posted: its target sees it after the menus have closed.
    item->Invoke();
    Close(Notify::Window);
}

void MenuTracker::CloseAbove(int32 level) {
    while (Deepest() > level) {
        Level& open = levels.back();
        open.menu->tracker = nullptr;
        open.menu->Select(nullptr);
        levels.pop_back();
    }
}

void MenuTracker::Close(Notify notify) {
    if (closed)
        return;
    closed = true;
    repeater = std::jthread();
    CloseAbove(0);
    BMenu* root = levels[0].menu;
    root->Select(nullptr);
    root->tracker = nullptr;
    levels.clear();
    if (notify == Notify::Window)
        window->MenusEnded();
}

void MenuTracker::Scroll(MenuPopup* popup, float lines) {
    if (popup != nullptr && popup->Scrolls())
        popup->ScrollBy(lines * LineHeight(popup->Menu()));
}

void MenuTracker::UpdateRepeater(const Hit& hit) {
    bool onArrow = hit.part == MenuPopup::Part::UpArrow || hit.part == MenuPopup::Part::DownArrow;
    if (!onArrow || closed) {
        repeater = std::jthread();
        return;
    }
    if (repeater.joinable())
        return;
    BMessenger target(levels[0].menu, window);
    repeater = std::jthread([target](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wakeUp;
        std::unique_lock lock(mutex);
        while (!wakeUp.wait_for(lock, stop, kScrollTickInterval, [] { return false; }) &&
               !stop.stop_requested())
            target.SendMessage(kScrollTick);
    });
}
