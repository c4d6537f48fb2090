#include "MaximizeButton.h"

CMaximizeButton::CMaximizeButton(BView* view) : CShadedButton(view, {63, 45, 33, 21}) {}

std::span<const CShadedButton::Line> CMaximizeButton::Lines() const {
    return {};
}
