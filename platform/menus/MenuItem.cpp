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
    : BInvoker(message, nullptr), label_(label ? label : "") {
    SetShortcut(shortcut, modifiers);
}

BMenuItem::BMenuItem(BMenu* givenSubmenu, BMessage* message)
    : BInvoker(message, nullptr), submenu_(givenSubmenu) {
    if (submenu_ == nullptr)
        return;
    label_ = submenu_->Name() ? submenu_->Name() : "";
    submenu_->superitem_ = this;
}

BMenuItem::~BMenuItem() {
    if (menu_ != nullptr)
        menu_->RemoveItem(this);
    if (submenu_ != nullptr) {
        submenu_->superitem_ = nullptr;
        delete submenu_;
    }
}

void BMenuItem::SetLabel(const char* label) {
    label_ = label ? label : "";
    if (menu_ != nullptr)
        menu_->ItemsChanged();
}

void BMenuItem::SetEnabled(bool newEnabled) {
    if (newEnabled == enabled_)
        return;
    enabled_ = newEnabled;
    InvalidateInMenu();
}

bool BMenuItem::IsEnabled() const {
    return enabled_ && (submenu_ == nullptr || submenu_->enabled_) &&
           (menu_ == nullptr || menu_->IsEnabled());
}

void BMenuItem::SetMarked(bool newMarked) {
    if (newMarked == marked_)
        return;
    marked_ = newMarked;
    InvalidateInMenu();
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers) {
    shortcut_ = shortcut;
    modifiers_ = shortcut != 0 ? modifiers | B_COMMAND_KEY : 0;
    if (menu_ != nullptr)
        menu_->ItemsChanged();
}

char BMenuItem::Shortcut(uint32* modifiers) const {
    if (modifiers != nullptr)
        *modifiers = modifiers_;
    return shortcut_;
}

BRect BMenuItem::Frame() const {
    if (menu_ != nullptr)
        menu_->LayoutIfNeeded();
    return frame_;
}

BPoint BMenuItem::ContentLocation() const {
    if (menu_ != nullptr)
        menu_->LayoutIfNeeded();
    return contentLocation_;
}

void BMenuItem::Highlight(bool on) {
    if (on == selected_)
        return;
    selected_ = on;
    InvalidateInMenu();
}

void BMenuItem::InvalidateInMenu() const {
    if (menu_ != nullptr && menu_->Window() != nullptr)
        menu_->Invalidate(Frame());
}

status_t BMenuItem::Invoke(BMessage* message) {
    const BMessage* source = message != nullptr ? message : Message();
    if (source == nullptr)
        return B_BAD_VALUE;
    BMessage copy(*source);
    copy.AddPointer("source", this);
    copy.AddInt32("index", menu_ != nullptr ? menu_->IndexOf(this) : -1);
    if (HasTarget())
        return BInvoker::Invoke(&copy);
    // The outermost menu is the bar (or the menu) that stays in the window.
    BMenu* outermost = menu_;
    while (outermost != nullptr && outermost->Supermenu() != nullptr)
        outermost = outermost->Supermenu();
    BWindow* window = outermost != nullptr ? outermost->Window() : nullptr;
    if (window == nullptr)
        return B_BAD_PORT_ID;
    copy.AddInt64("when", system_time());
    return BMessenger(window).SendMessage(&copy);
}

void BMenuItem::GetContentSize(float* width, float* height) {
    BFont font;
    if (menu_ != nullptr)
        menu_->GetFont(&font);
    font_height metrics;
    font.GetHeight(&metrics);
    if (width != nullptr)
        *width = font.StringWidth(ShownLabel(font).c_str());
    if (height != nullptr)
        *height = LabelHeight(metrics);
}

void BMenuItem::DrawContent() {
    if (menu_ == nullptr)
        return;
    BPoint top = menu_->PenLocation();
    font_height metrics;
    menu_->GetFontHeight(&metrics);
    float baseline = top.y + BaselineOffset(metrics);
    BFont font;
    menu_->GetFont(&font);
    menu_->DrawString(ShownLabel(font).c_str(), BPoint(top.x, baseline));
    std::string shortcut = ShortcutText();
    if (shortcut.empty() || menu_->Layout() != B_ITEMS_IN_COLUMN)
        return;
    float right = Frame().right - kItemRightPad + 1;
    menu_->DrawString(shortcut.c_str(),
                      BPoint(right - menu_->StringWidth(shortcut.c_str()), baseline));
}

std::string BMenuItem::ShownLabel(const BFont& font) const {
    std::string shown = label_;
    if (menu_ != nullptr)
        font.TruncateString(&shown, B_TRUNCATE_END, menu_->LabelWidthLimit());
    return shown;
}

std::string BMenuItem::ShortcutText() const {
    if (shortcut_ == 0)
        return std::string();
    std::string text = "Ctrl+";
    if (modifiers_ & B_OPTION_KEY)
        text += "Alt+";
    if (modifiers_ & B_SHIFT_KEY)
        text += "Shift+";
    text += char(std::toupper(static_cast<unsigned char>(shortcut_)));
    return text;
}

BSeparatorItem::BSeparatorItem() : BMenuItem("", nullptr) {
    BMenuItem::SetEnabled(false);
}

void BSeparatorItem::SetEnabled(bool) {}

void BSeparatorItem::GetContentSize(float* width, float* height) {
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
