/*
 * Holds one item's label, shortcut, state and optional submenu, measures and draws its content for
 * the menu, and sends its message when chosen. Changes that can alter the size go to the menu's
 * ItemsChanged for a new layout, while changes of look only repaint the item's frame. The menu
 * writes that frame, so Frame() first brings the layout up to date. An item and its submenu point
 * at each other, and whichever is destroyed first clears the other's pointer.
 */
#include "MenuItem.h"

#include <cctype>
#include <cmath>

#include "Menu.h"
#include "MenuMetrics.h"
#include "Message.h"
#include "Messenger.h"
#include "Window.h"

using namespace menu_metrics;

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : BInvoker(message, nullptr), labelText(label ? label : "") {
    SetShortcut(shortcut, modifiers);
}

BMenuItem::BMenuItem(BMenu* givenSubmenu, BMessage* message)
    : BInvoker(message, nullptr), attachedSubmenu(givenSubmenu) {
    if (attachedSubmenu == nullptr)
        return;
    labelText = attachedSubmenu->Name() ? attachedSubmenu->Name() : "";
    attachedSubmenu->superitem = this;
}

BMenuItem::~BMenuItem() {
    if (ownerMenu != nullptr)
        ownerMenu->RemoveItem(this);
    if (attachedSubmenu != nullptr) {
        // Unlinked first, so that ~BMenu does not reach back into this item while it is being
        // destroyed.
        attachedSubmenu->superitem = nullptr;
        delete attachedSubmenu;
    }
}

void BMenuItem::SetLabel(const char* label) {
    labelText = label ? label : "";
    if (ownerMenu != nullptr)
        ownerMenu->ItemsChanged();
}

void BMenuItem::SetEnabled(bool enabled) {
    if (enabled == enabledState)
        return;
    enabledState = enabled;
    InvalidateInMenu();
}

bool BMenuItem::IsEnabled() const {
    // Reads the submenu's own flag, not its IsEnabled(), which would ask this item again and never
    // end.
    return enabledState && (attachedSubmenu == nullptr || attachedSubmenu->enabledState) &&
           (ownerMenu == nullptr || ownerMenu->IsEnabled());
}

void BMenuItem::SetMarked(bool marked) {
    if (marked == markedState)
        return;
    markedState = marked;
    InvalidateInMenu();
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers) {
    shortcutKey = shortcut;
    // The command key is implied for every shortcut; a shortcut of 0 clears the modifiers too.
    shortcutModifiers = shortcut != 0 ? modifiers | B_COMMAND_KEY : 0;
    if (ownerMenu != nullptr)
        ownerMenu->ItemsChanged();
}

char BMenuItem::Shortcut(uint32* modifiers) const {
    if (modifiers != nullptr)
        *modifiers = shortcutModifiers;
    return shortcutKey;
}

BRect BMenuItem::Frame() const {
    if (ownerMenu != nullptr)
        ownerMenu->LayoutIfNeeded();
    return itemFrame;
}

BPoint BMenuItem::ContentLocation() const {
    if (ownerMenu != nullptr)
        ownerMenu->LayoutIfNeeded();
    return contentLocation;
}

void BMenuItem::Highlight(bool on) {
    if (on == selected)
        return;
    selected = on;
    InvalidateInMenu();
}

void BMenuItem::InvalidateInMenu() const {
    if (ownerMenu != nullptr && ownerMenu->Window() != nullptr)
        ownerMenu->Invalidate(Frame());
}

status_t BMenuItem::Invoke(BMessage* message) {
    const BMessage* source = message != nullptr ? message : Message();
    if (source == nullptr)
        return B_BAD_VALUE;
    // The copy takes the added fields, so neither the item's own message nor the caller's grows
    // with each choice.
    BMessage copy(*source);
    copy.AddPointer("source", this);
    copy.AddInt32("index", ownerMenu != nullptr ? ownerMenu->IndexOf(this) : -1);
    if (HasTarget())
        return BInvoker::Invoke(&copy);
    // The outermost menu is the bar (or the menu) that stays in the window.
    BMenu* outermost = ownerMenu;
    while (outermost != nullptr && outermost->Supermenu() != nullptr)
        outermost = outermost->Supermenu();
    BWindow* window = outermost != nullptr ? outermost->Window() : nullptr;
    if (window == nullptr)
        return B_BAD_PORT_ID;
    // This path does not go through BInvoker::Invoke, so the time is added here.
    copy.AddInt64("when", system_time());
    return BMessenger(window).SendMessage(&copy);
}

void BMenuItem::GetContentSize(float* width, float* height) {
    BFont font;
    if (ownerMenu != nullptr)
        ownerMenu->GetFont(&font);
    font_height metrics;
    font.GetHeight(&metrics);
    // Measures the label as cut by ShownLabel, the same text that DrawContent draws in the same
    // font; if the two differed, the layout would not fit what is drawn.
    if (width != nullptr)
        *width = font.StringWidth(ShownLabel(font).c_str());
    if (height != nullptr)
        *height = LabelHeight(metrics);
}

void BMenuItem::DrawContent() {
    if (ownerMenu == nullptr)
        return;
    // DrawItem has put the pen at the top left of the content, while DrawString wants the
    // baseline.
    BPoint top = ownerMenu->PenLocation();
    font_height metrics;
    ownerMenu->GetFontHeight(&metrics);
    float baseline = top.y + BaselineOffset(metrics);
    BFont font;
    ownerMenu->GetFont(&font);
    ownerMenu->DrawString(ShownLabel(font).c_str(), BPoint(top.x, baseline));
    std::string shortcut = ShortcutText();
    if (shortcut.empty() || ownerMenu->Layout() != B_ITEMS_IN_COLUMN)
        return;
    // One past the last column the text may use: a frame ending at 99 with a padding of 10 gives
    // 90, and a shortcut 30 wide starts at 60. LayoutRow reserves no room for shortcuts, hence the
    // return above for rows.
    float right = Frame().right - kItemRightPad + 1;
    ownerMenu->DrawString(shortcut.c_str(),
                          BPoint(right - ownerMenu->StringWidth(shortcut.c_str()), baseline));
}

std::string BMenuItem::ShownLabel(const BFont& font) const {
    std::string shown = labelText;
    if (ownerMenu != nullptr)
        font.TruncateString(&shown, B_TRUNCATE_END, ownerMenu->LabelWidthLimit());
    return shown;
}

std::string BMenuItem::ShortcutText() const {
    if (shortcutKey == 0)
        return std::string();
    // An 's' with B_SHIFT_KEY reads "Ctrl+Shift+S"; the key is shown as a capital whether or not
    // Shift is needed.
    std::string text = "Ctrl+";
    if (shortcutModifiers & B_OPTION_KEY)
        text += "Alt+";
    if (shortcutModifiers & B_SHIFT_KEY)
        text += "Shift+";
    text += char(std::toupper(static_cast<unsigned char>(shortcutKey)));
    return text;
}

BSeparatorItem::BSeparatorItem() : BMenuItem("", nullptr) {
    // Called by its qualified name because the override below does nothing, which keeps later
    // SetEnabled calls from enabling a separator.
    BMenuItem::SetEnabled(false);
}

void BSeparatorItem::SetEnabled(bool) {}

void BSeparatorItem::GetContentSize(float* width, float* height) {
    // No width of its own, so a separator does not widen a column.
    if (width != nullptr)
        *width = 0;
    if (height != nullptr)
        *height = kSeparatorContentHeight;
}

void BSeparatorItem::DrawContent() {
    BMenu* menu = Menu();
    if (menu == nullptr)
        return;
    rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
    BRect frame = Frame();
    menu->BeginLineArray(2);
    if (menu->Layout() == B_ITEMS_IN_COLUMN) {
        // For a frame from 20 to 27 the dark line is at 23 and the light one at 24, which together
        // look like a groove.
        float y = std::floor((frame.top + frame.bottom) / 2);
        menu->AddLine(BPoint(frame.left + 1, y), BPoint(frame.right - 1, y),
                      tint_color(background, B_DARKEN_2_TINT));
        menu->AddLine(BPoint(frame.left + 1, y + 1), BPoint(frame.right - 1, y + 1),
                      tint_color(background, B_LIGHTEN_2_TINT));
    } else {
        float x = std::floor((frame.left + frame.right) / 2);
        menu->AddLine(BPoint(x, frame.top + 1), BPoint(x, frame.bottom - 1),
                      tint_color(background, B_DARKEN_2_TINT));
        menu->AddLine(BPoint(x + 1, frame.top + 1), BPoint(x + 1, frame.bottom - 1),
                      tint_color(background, B_LIGHTEN_2_TINT));
    }
    menu->EndLineArray();
}
