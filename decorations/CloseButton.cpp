#include "CloseButton.h"

CCloseButton::CCloseButton(BView* view) : CShadedButton(view, {63, 72, 33, 21}) {}

std::span<const CShadedButton::Line> CCloseButton::Lines() const {
    return {};
}
