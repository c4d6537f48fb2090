/*
 * Keeps an ordered list of owned items, lays them out on demand and draws them. Adding or removing
 * items goes through ItemsChanged, which marks the layout stale, asks for a repaint and tells a
 * running tracker; the next draw, hit test or size query then passes LayoutIfNeeded, which writes
 * each item's frame and content position into the item itself. Drawing reads those back and leaves
 * the content to the item. Menus form a tree through superitem and attachedSubmenu, which
 * enabling, label limits, searches and shortcuts walk up or down.
 */
#include "Menu.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include "MenuItem.h"
#include "MenuMetrics.h"
#include "MenuTracker.h"
#include "Messenger.h"
#include "Window.h"

using namespace menu_metrics;

namespace {

rgb_color MenuBackground() {
    return ui_color(B_MENU_BACKGROUND_COLOR);
}

// The modifiers that tell menu shortcuts apart besides the command key itself.
constexpr uint32 kShortcutModifiers = B_SHIFT_KEY | B_OPTION_KEY;

// The cast comes first because tolower is undefined for most negative values, which a plain char
// outside ASCII can be. Items set up with 'O' and with 'o' both come out as 'o'.
uint32 NormalizedKey(char key) {
    return uint32(std::tolower(static_cast<unsigned char>(key)));
}

}  // namespace

BMenu::BMenu(const char* name, menu_layout layout)
    : BMenu(BRect(0, 0, 0, 0), name, B_FOLLOW_NONE, B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE, layout) {
}

BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout)
    : BView(frame, name, resizingMode, flags), menuLayout(layout) {
    SetViewColor(MenuBackground());
    SetLowColor(MenuBackground());
}

BMenu::~BMenu() {
    // The tracker is told first, while the items still exist.
    if (tracker != nullptr)
        tracker->MenuDestroyed(this);
    // Clearing the superitem's pointer keeps that item from deleting this menu a second time.
    if (superitem != nullptr)
        superitem->attachedSubmenu = nullptr;
    for (BMenuItem* item : items) {
        // Without an owner the item's destructor does not call RemoveItem, which would erase from
        // `items` during this loop.
        item->ownerMenu = nullptr;
        delete item;
    }
}

bool BMenu::AddItem(BMenuItem* item) {
    return AddItem(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index) {
    if (item == nullptr || item->ownerMenu != nullptr || index < 0 || index > CountItems())
        return false;
    items.insert(items.begin() + index, item);
    item->ownerMenu = this;
    ItemsChanged();
    return true;
}

bool BMenu::AddItem(BMenu* submenu) {
    if (submenu == nullptr || submenu->superitem != nullptr)
        return false;
    return AddItem(new BMenuItem(submenu));
}

bool BMenu::AddSeparatorItem() {
    return AddItem(new BSeparatorItem());
}

bool BMenu::RemoveItem(BMenuItem* item) {
    int32 index = IndexOf(item);
    if (index < 0)
        return false;
    return RemoveItem(index) != nullptr;
}

BMenuItem* BMenu::RemoveItem(int32 index) {
    BMenuItem* item = ItemAt(index);
    if (item == nullptr)
        return nullptr;
    DetachItem(item);
    items.erase(items.begin() + index);
    ItemsChanged();
    return item;
}

bool BMenu::RemoveItems(int32 index, int32 count, bool deleteItems) {
    // Written as a subtraction so that a huge `count` cannot overflow: with 5 items and index 3,
    // count 3 is refused because 3 > 5 - 3, while count 2 passes.
    if (index < 0 || count < 0 || index > CountItems() - count)
        return false;
    auto first = items.begin() + index;
    // The pointers are copied because the erase drops them from `items`. Deletion waits until
    // after ItemsChanged, so the tracker hears of the change while the items still exist.
    std::vector<BMenuItem*> removed(first, first + count);
    for (BMenuItem* item : removed)
        DetachItem(item);
    items.erase(first, first + count);
    ItemsChanged();
    if (deleteItems) {
        for (BMenuItem* item : removed)
            delete item;
    }
    return true;
}

void BMenu::DetachItem(BMenuItem* item) {
    // Cleared directly, not through Select: Highlight would ask for the item's frame and a
    // repaint, and RemoveItem and RemoveItems go on to ItemsChanged, which repaints the whole menu
    // anyway.
    if (selected == item) {
        item->selected = false;
        selected = nullptr;
    }
    item->ownerMenu = nullptr;
}

void BMenu::ItemsChanged() {
    InvalidateLayout();
    Invalidate();
    if (tracker != nullptr)
        tracker->MenuChanged(this);
}

BMenuItem* BMenu::ItemAt(int32 index) const {
    if (index < 0 || index >= CountItems())
        return nullptr;
    return items[index];
}

BMenu* BMenu::SubmenuAt(int32 index) const {
    BMenuItem* item = ItemAt(index);
    return item != nullptr ? item->Submenu() : nullptr;
}

int32 BMenu::IndexOf(const BMenuItem* item) const {
    auto position = std::find(items.begin(), items.end(), item);
    return position != items.end() ? int32(position - items.begin()) : -1;
}

BMenuItem* BMenu::FindItem(const char* label) const {
    if (label == nullptr)
        return nullptr;
    for (BMenuItem* item : items) {
        if (std::strcmp(item->Label(), label) == 0)
            return item;
        if (BMenuItem* found = item->Submenu() ? item->Submenu()->FindItem(label) : nullptr)
            return found;
    }
    return nullptr;
}

BMenuItem* BMenu::FindItem(uint32 command) const {
    for (BMenuItem* item : items) {
        // Items without a message cannot match, but their submenus are still searched.
        if (item->Message() != nullptr && item->Command() == command)
            return item;
        if (BMenuItem* found = item->Submenu() ? item->Submenu()->FindItem(command) : nullptr)
            return found;
    }
    return nullptr;
}

status_t BMenu::SetTargetForItems(BHandler* target) {
    status_t result = B_OK;
    // Goes on after a failure, so the remaining items still get the target.
    for (BMenuItem* item : items) {
        status_t status = item->SetTarget(target);
        if (result == B_OK)
            result = status;
    }
    return result;
}

status_t BMenu::SetTargetForItems(BMessenger messenger) {
    for (BMenuItem* item : items)
        item->SetTarget(messenger);
    return B_OK;
}

void BMenu::SetEnabled(bool enabled) {
    if (enabled == enabledState)
        return;
    enabledState = enabled;
    Invalidate();
    if (superitem != nullptr)
        superitem->InvalidateInMenu();
}

bool BMenu::IsEnabled() const {
    return enabledState && (superitem == nullptr || superitem->IsEnabled());
}

BMenu* BMenu::Supermenu() const {
    return superitem != nullptr ? superitem->Menu() : nullptr;
}

void BMenu::InvalidateLayout() {
    layoutValid = false;
}

// Asks the outermost menu, since a closed submenu has no window of its own. With window bounds 400
// wide, labels at any depth are limited to 200.
float BMenu::LabelWidthLimit() const {
    const BMenu* outermost = this;
    while (outermost->Supermenu() != nullptr)
        outermost = outermost->Supermenu();
    const BWindow* window = outermost->Window();
    return window != nullptr ? window->Bounds().Width() / 2
                             : std::numeric_limits<float>::infinity();
}

void BMenu::LayoutIfNeeded() {
    const float labelLimit = LabelWidthLimit();
    // Resizing the window from 400 to 300 moves the limit from 200 to 150, which forces a new
    // layout though no item changed. Outside a window infinity equals infinity, so the layout
    // stands.
    if (layoutValid && labelLimit == laidOutLabelLimit)
        return;
    // Valid from here on: items may ask for their frames while they are measured.
    layoutValid = true;
    // Stored before measuring for the same reason: a nested call that saw the old limit would
    // start the layout again.
    laidOutLabelLimit = labelLimit;
    if (menuLayout == B_ITEMS_IN_COLUMN)
        LayoutColumn();
    else
        LayoutRow();
}

// Items one below the other, all as wide as the widest; labels line up after the room for
// marks, and shortcuts and submenu arrows line up at the right.
void BMenu::LayoutColumn() {
    std::vector<float> heights(items.size());
    float contentWidth = items.empty() ? kMinColumnContentWidth : 0;
    float trailing = 0;
    for (size_t i = 0; i < items.size(); i++) {
        float width = 0, height = 0;
        items[i]->GetContentSize(&width, &height);
        heights[i] = std::ceil(height);
        contentWidth = std::max(contentWidth, std::ceil(width));
        std::string shortcut = items[i]->ShortcutText();
        // The largest need of any item, not a sum, as shortcuts and arrows share one strip at the
        // right. It is added to the widest label even when the two belong to different items,
        // which keeps the strip clear of the labels.
        if (!shortcut.empty())
            trailing = std::max(trailing, kShortcutGap + std::ceil(StringWidth(shortcut.c_str())));
        if (items[i]->Submenu() != nullptr)
            trailing = std::max(trailing, kShortcutGap + kSubmenuArrowWidth);
    }
    menuWidth = kColumnContentLeft + contentWidth + trailing + kItemRightPad + kColumnBorder;
    float y = kColumnBorder + kColumnEndGap;
    for (size_t i = 0; i < items.size(); i++) {
        BMenuItem* item = items[i];
        // Frames include both edges, hence the - 1: content 12 high with a padding of 2 at y = 5
        // gives 5 to 20, which is 16 rows, and the next item starts at 21.
        item->itemFrame =
            BRect(kColumnBorder, y, menuWidth - kColumnBorder, y + heights[i] + 2 * kItemPadY - 1);
        item->contentLocation = BPoint(kColumnContentLeft, y + kItemPadY);
        y = item->itemFrame.bottom + 1;
    }
    // This is the index of the last row, so a height of 50 covers 51 rows.
    menuHeight = y + kColumnEndGap + kColumnBorder - 1;
}

// Items side by side between a light top line and a dark bottom line, each as wide as its
// content plus padding, their content centred vertically.
void BMenu::LayoutRow() {
    std::vector<BPoint> sizes(items.size());
    font_height metrics;
    GetFontHeight(&metrics);
    // A row without items still gets the height of one label, so it does not collapse.
    float contentHeight = items.empty() ? LabelHeight(metrics) : 0;
    for (size_t i = 0; i < items.size(); i++) {
        items[i]->GetContentSize(&sizes[i].x, &sizes[i].y);
        sizes[i] = BPoint(std::ceil(sizes[i].x), std::ceil(sizes[i].y));
        contentHeight = std::max(contentHeight, sizes[i].y);
    }
    float itemBottom = contentHeight + 2 * kItemPadY;
    float x = kRowInsetX;
    for (size_t i = 0; i < items.size(); i++) {
        BMenuItem* item = items[i];
        // Row 0 is left to the light line of the border and row itemBottom + 1 to the dark one.
        item->itemFrame = BRect(x, 1, x + sizes[i].x + 2 * kRowItemPadX - 1, itemBottom);
        // With a padding of 2, contents 14 and 9 high make itemBottom 18; the first starts at 1 +
        // 2 = 3, the second at 1 + floor(4.5) = 5.
        item->contentLocation =
            BPoint(x + kRowItemPadX, 1 + std::floor((itemBottom - sizes[i].y) / 2));
        x = item->itemFrame.right + 1;
    }
    menuWidth = x + kRowInsetX - 1;
    menuHeight = itemBottom + 1;
}

void BMenu::GetPreferredSize(float* width, float* height) {
    LayoutIfNeeded();
    if (width != nullptr)
        *width = menuWidth;
    if (height != nullptr)
        *height = menuHeight;
}

void BMenu::Draw(BRect updateRect) {
    LayoutIfNeeded();
    for (BMenuItem* item : items) {
        if (item->itemFrame.Intersects(updateRect))
            DrawItem(item);
    }
    DrawBorder();
}

void BMenu::DrawBorder() {
    rgb_color background = MenuBackground();
    rgb_color light = tint_color(background, B_LIGHTEN_2_TINT);
    rgb_color dark = tint_color(background, B_DARKEN_2_TINT);
    BRect bounds = Bounds();
    SetDrawingMode(B_OP_COPY);
    if (menuLayout == B_ITEMS_IN_ROW) {
        BeginLineArray(2);
        AddLine(bounds.LeftTop(), bounds.RightTop(), light);
        AddLine(bounds.LeftBottom(), bounds.RightBottom(), dark);
        EndLineArray();
        return;
    }
    SetHighColor(tint_color(background, B_DARKEN_4_TINT));
    StrokeRect(bounds);
    bounds.InsetBy(1, 1);
    BeginLineArray(4);
    AddLine(bounds.LeftBottom(), bounds.LeftTop(), light);
    AddLine(bounds.LeftTop(), bounds.RightTop(), light);
    AddLine(bounds.RightTop(), bounds.RightBottom(), dark);
    AddLine(bounds.RightBottom(), bounds.LeftBottom(), dark);
    EndLineArray();
}

void BMenu::DrawItem(BMenuItem* item) {
    // A selected item that is disabled keeps the plain background; TextColor tests for disabled
    // first to match.
    bool highlighted = item->IsSelected() && item->IsEnabled();
    rgb_color background =
        highlighted ? ui_color(B_MENU_SELECTED_BACKGROUND_COLOR) : MenuBackground();
    SetDrawingMode(B_OP_COPY);
    SetHighColor(background);
    FillRect(item->itemFrame);
    SetLowColor(background);
    if (item->IsMarked())
        DrawMark(item);
    if (item->Submenu() != nullptr && menuLayout == B_ITEMS_IN_COLUMN)
        DrawSubmenuArrow(item);
    // Without a mark or arrow the high colour is still that of the fill, and text drawn in it
    // would not show.
    SetHighColor(TextColor(item));
    SetDrawingMode(B_OP_COPY);
    // BMenuItem::DrawContent takes its position from the pen, so this must come before it.
    MovePenTo(item->contentLocation);
    item->DrawContent();
}

rgb_color BMenu::TextColor(const BMenuItem* item) const {
    if (!item->IsEnabled())
        return tint_color(MenuBackground(), B_DISABLED_LABEL_TINT);
    if (item->IsSelected())
        return ui_color(B_MENU_SELECTED_ITEM_TEXT_COLOR);
    return ui_color(B_MENU_ITEM_TEXT_COLOR);
}

// A tick in the room left of the label, two pixels thick.
void BMenu::DrawMark(const BMenuItem* item) {
    BRect frame = item->itemFrame;
    float left = frame.left + 6;
    float middle = std::floor((frame.top + frame.bottom) / 2);
    SetHighColor(TextColor(item));
    // For a left of 8 and a middle of 20 the tick runs from (8, 20) to (11, 23) to (17, 17); the
    // second pass repeats it one row lower.
    for (float dy = 0; dy <= 1; dy++) {
        StrokeLine(BPoint(left, middle + dy), BPoint(left + 3, middle + 3 + dy));
        StrokeLine(BPoint(left + 3, middle + 3 + dy), BPoint(left + 9, middle - 3 + dy));
    }
}

// A small triangle pointing right, where shortcuts go in other items.
void BMenu::DrawSubmenuArrow(const BMenuItem* item) {
    BRect frame = item->itemFrame;
    float tip = frame.right - kItemRightPad;
    float middle = std::floor((frame.top + frame.bottom) / 2);
    SetHighColor(TextColor(item));
    // One upright line per column, each shorter than the last: with a width of 4, half goes 3, 2,
    // 1, 0 while x goes from tip - 3 to tip, so the lines are 7, 5, 3 and 1 pixels tall.
    for (float i = 0; i < kSubmenuArrowWidth; i++) {
        float half = kSubmenuArrowWidth - 1 - i;
        float x = tip - kSubmenuArrowWidth + 1 + i;
        StrokeLine(BPoint(x, middle - half), BPoint(x, middle + half));
    }
}

void BMenu::MouseDown(BPoint where) {
    // An open menu gets its input from the tracker; this is a menu that stays in the window.
    if (tracker != nullptr)
        return;
    if (BMenuItem* item = ItemUnder(where))
        MenuTracker::Start(this, IndexOf(item));
}

BMenuItem* BMenu::ItemUnder(BPoint where) {
    LayoutIfNeeded();
    for (BMenuItem* item : items) {
        if (item->itemFrame.Contains(where))
            return item;
    }
    return nullptr;
}

// Null just clears the highlight. Highlight repaints only the item it changes.
void BMenu::Select(BMenuItem* item) {
    if (item == selected)
        return;
    if (selected != nullptr)
        selected->Highlight(false);
    selected = item;
    if (selected != nullptr)
        selected->Highlight(true);
}

// Shift only matters to items that ask for it: Ctrl+Shift+O still reaches a plain Ctrl+O
// item (Shift is how a capital is typed), unless an item asks for Ctrl+Shift+O itself.
bool BMenu::InvokeShortcut(uint32 key, uint32 modifiers) {
    // Drops the command key and other modifiers, which FindShortcut does not expect in its exact
    // comparison.
    modifiers &= kShortcutModifiers;
    BMenuItem* item = FindShortcut(key, modifiers);
    if (item == nullptr && (modifiers & B_SHIFT_KEY))
        item = FindShortcut(key, modifiers & ~B_SHIFT_KEY);
    if (item == nullptr)
        return false;
    // The status is not passed on: true means that an item matched, not that its message was
    // delivered.
    item->Invoke();
    return true;
}

BMenuItem* BMenu::FindShortcut(uint32 key, uint32 modifiers) const {
    for (BMenuItem* item : items) {
        // Skipping a disabled item skips its whole submenu as well.
        if (!item->IsEnabled())
            continue;
        // `key` must already be lower case, as only the item's side is normalized. SetShortcut
        // stores the command key with each shortcut and the mask takes it out, so a plain Ctrl+O
        // item compares as 0.
        if (item->shortcutKey != 0 && NormalizedKey(item->shortcutKey) == key &&
            (item->shortcutModifiers & kShortcutModifiers) == modifiers)
            return item;
        if (item->Submenu() != nullptr) {
            if (BMenuItem* found = item->Submenu()->FindShortcut(key, modifiers))
                return found;
        }
    }
    return nullptr;
}
