/*
 * Implements the tinting constructors, the saturating arithmetic and the comparisons, and defines
 * the named colours. The compound operators do the work channel by channel, and + and - apply them
 * to a copy of the left operand. The comparisons all come down to the one rgb_color defines. The
 * named greys made from the panel colour differ only in their tint, so they shift together if that
 * system colour has another value at start-up.
 */
#include "Color.h"

#include <algorithm>
#include <cstdio>

namespace {

uint8 SaturatedSum(uint8 a, uint8 b) {
    // The operands are promoted to int, so 200 + 100 is 300 and is capped at 255 instead of
    // wrapping to 44.
    return static_cast<uint8>(std::min(a + b, 255));
}
uint8 SaturatedDifference(uint8 a, uint8 b) {
    // Here too the int result may leave the byte range: 50 - 80 is -30 and becomes 0 instead of
    // wrapping to 226.
    return static_cast<uint8>(std::max(a - b, 0));
}

rgb_color Opaque(rgb_color color) {
    color.alpha = 255;
    return color;
}

}  // namespace

CColor::CColor(color_which which, float tint) : CColor(ui_color(which), tint) {}

CColor::CColor(const rgb_color& color, float tint) : rgb_color(Opaque(tint_color(color, tint))) {}

CColor& CColor::operator=(const rgb_color& color) {
    // Alpha is copied as given, unlike in the tinting constructors, which force it to 255.
    rgb_color::operator=(color);
    return *this;
}

CColor& CColor::operator+=(const CColor& other) {
    red = SaturatedSum(red, other.red);
    green = SaturatedSum(green, other.green);
    blue = SaturatedSum(blue, other.blue);
    alpha = 255;
    return *this;
}

CColor& CColor::operator-=(const CColor& other) {
    red = SaturatedDifference(red, other.red);
    green = SaturatedDifference(green, other.green);
    blue = SaturatedDifference(blue, other.blue);
    alpha = 255;
    return *this;
}

CColor CColor::operator+(const CColor& other) const {
    // The operator returns a reference to the temporary copy, which is copied into the result
    // before the temporary ends.
    return CColor(*this) += other;
}

CColor CColor::operator-(const CColor& other) const {
    return CColor(*this) -= other;
}

void CColor::PrintToStream() const {
    printf("CColor(red: %d green: %d blue: %d alpha: %d)\n", red, green, blue, alpha);
}

bool operator==(const CColor& a, const CColor& b) {
    // The casts select rgb_color's own comparison; without them this function would be the best
    // match and call itself without end.
    return static_cast<const rgb_color&>(a) == static_cast<const rgb_color&>(b);
}
bool operator!=(const CColor& a, const CColor& b) {
    return !(a == b);
}
bool operator==(const CColor& a, const rgb_color& b) {
    return static_cast<const rgb_color&>(a) == b;
}
bool operator!=(const CColor& a, const rgb_color& b) {
    return !(a == b);
}
bool operator==(const rgb_color& a, const CColor& b) {
    // Swapping the operands selects the overload for a CColor on the left, so the mixed forms
    // share one test.
    return b == a;
}
bool operator!=(const rgb_color& a, const CColor& b) {
    return !(b == a);
}

const CColor CColor::Black(0, 0, 0, 255);
const CColor CColor::White(255, 255, 255, 255);
const CColor CColor::Red(255, 0, 0, 255);
const CColor CColor::Green(0, 255, 0, 255);
const CColor CColor::Blue(0, 0, 255, 255);
const CColor CColor::Yellow(255, 255, 0, 255);
const CColor CColor::Cyan(0, 255, 255, 255);
const CColor CColor::Magenta(255, 0, 255, 255);
// Uses the untinted conversion from rgb_color, which leaves alpha alone; a tinting constructor
// would make the colour opaque.
const CColor CColor::Transparent(B_TRANSPARENT_COLOR);

// Dynamically initialised before main; ui_color's defaults are constant-initialised, so they
// are already in place whatever order the files are initialised in.
const CColor CColor::BeBackgroundGray(B_PANEL_BACKGROUND_COLOR, 1.0f);
const CColor CColor::BeMenuBackgroundGray(B_PANEL_BACKGROUND_COLOR, 1.0f);
// tint_color keeps a colour as it is at 1.0, lightens it below that, up to white at 0.0, and
// darkens it above.
const CColor CColor::BeHighlight(B_PANEL_BACKGROUND_COLOR, 0.0f);
const CColor CColor::BeInactiveControlGray(B_PANEL_BACKGROUND_COLOR, 0.385f);
const CColor CColor::BeInactiveGray(B_PANEL_BACKGROUND_COLOR, 0.385f);
const CColor CColor::BeButtonGray(B_PANEL_BACKGROUND_COLOR, 0.59f);
const CColor CColor::BeLightShadow(B_PANEL_BACKGROUND_COLOR, 1.1f);
const CColor CColor::BeShadow(B_PANEL_BACKGROUND_COLOR, 1.295f);
const CColor CColor::BeMenuSelectGray(B_PANEL_BACKGROUND_COLOR, 1.295f);
const CColor CColor::BeDarkShadow(B_PANEL_BACKGROUND_COLOR, 1.49f);
const CColor CColor::BeTitleBarYellow(B_WINDOW_TAB_COLOR, 1.0f);
const CColor CColor::BeFocusBlue(0, 0, 229, 255);
const CColor CColor::BeListSelectGray(178, 178, 178, 255);
