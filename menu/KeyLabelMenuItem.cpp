#include "KeyLabelMenuItem.h"

#include "Menu.h"

namespace {

// As far from the label, and from the item's right edge, as the kit's shortcuts are.
constexpr float kLabelGap = 20;
constexpr float kRightPad = 8;

}  // namespace

CKeyLabelMenuItem::CKeyLabelMenuItem(const char* label, BMessage* message,
                                     const char* givenKeyLabel)
    : BMenuItem(label, message), keyLabel(givenKeyLabel != nullptr ? givenKeyLabel : "") {}

void CKeyLabelMenuItem::GetContentSize(float* width, float* height) {
    float labelWidth = 0;
    BMenuItem::GetContentSize(&labelWidth, height);
    if (width == nullptr)
        return;
    *width = labelWidth;
    if (Menu() != nullptr)
        *width += kLabelGap + Menu()->StringWidth(keyLabel.c_str());
}

void CKeyLabelMenuItem::DrawContent() {
    BMenuItem::DrawContent();
    BMenu* menu = Menu();
    if (menu == nullptr || menu->Layout() != B_ITEMS_IN_COLUMN)
        return;
    // The label's drawing left the pen on its base line.
    const float baseline = menu->PenLocation().y;
    const float right = Frame().right - kRightPad + 1;
    menu->DrawString(keyLabel.c_str(),
                     BPoint(right - menu->StringWidth(keyLabel.c_str()), baseline));
}
