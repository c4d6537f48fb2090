// The colour value of the framework's drawing code: an rgb_color (same four bytes, usable
// wherever one is expected) with system-colour and tint constructors, saturating arithmetic
// and the named colours the frames, title bars and buttons are drawn with.
#pragma once

#include <cstddef>
#include <type_traits>

#include "GraphicsDefs.h"
#include "InterfaceDefs.h"

class CColor : public rgb_color {
public:
    // Opaque black.
    constexpr CColor() : rgb_color{0, 0, 0, 255} {}
    constexpr CColor(uint8 r, uint8 g, uint8 b, uint8 a) : rgb_color{r, g, b, a} {}
    // The system colour of `which` tinted by `tint`, made opaque.
    CColor(color_which which, float tint);
    // `color` tinted by `tint`, made opaque.
    CColor(const rgb_color& color, float tint);
    constexpr CColor(const rgb_color& color) : rgb_color(color) {}
    constexpr CColor(const CColor& color) = default;

    constexpr CColor& operator=(const CColor& color) = default;
    CColor& operator=(const rgb_color& color);

    // Per channel sums capped at 255 and differences floored at 0; the result is opaque
    // whatever the operands' alpha.
    CColor& operator+=(const CColor& other);
    CColor& operator-=(const CColor& other);
    CColor operator+(const CColor& other) const;
    CColor operator-(const CColor& other) const;

    // One line "CColor(red: r green: g blue: b alpha: a)" on standard output.
    void PrintToStream() const;

    static const CColor Black;
    static const CColor White;
    static const CColor Red;
    static const CColor Green;
    static const CColor Blue;
    static const CColor Yellow;
    static const CColor Cyan;
    static const CColor Magenta;
    // B_TRANSPARENT_COLOR as it is, alpha 0 included: a view colour that leaves the
    // background unerased.
    static const CColor Transparent;

    // Taken from the system colours when the program starts; later changes of the system
    // colours do not reach them.
    static const CColor BeBackgroundGray;
    static const CColor BeMenuBackgroundGray;
    static const CColor BeHighlight;
    static const CColor BeInactiveControlGray;
    static const CColor BeInactiveGray;
    static const CColor BeButtonGray;
    static const CColor BeLightShadow;
    static const CColor BeShadow;
    static const CColor BeMenuSelectGray;
    static const CColor BeDarkShadow;
    static const CColor BeTitleBarYellow;
    static const CColor BeFocusBlue;
    static const CColor BeListSelectGray;
};

static_assert(sizeof(CColor) == sizeof(rgb_color) && std::is_standard_layout_v<CColor>,
              "CColor must keep rgb_color's four bytes");
static_assert(offsetof(CColor, red) == 0 && offsetof(CColor, green) == 1 &&
                  offsetof(CColor, blue) == 2 && offsetof(CColor, alpha) == 3,
              "CColor must keep rgb_color's channel order");

// Equal when all four channels are, alpha included. The mixed forms keep comparisons of a
// CColor with a plain rgb_color unambiguous.
bool operator==(const CColor& a, const CColor& b);
bool operator!=(const CColor& a, const CColor& b);
bool operator==(const CColor& a, const rgb_color& b);
bool operator!=(const CColor& a, const rgb_color& b);
bool operator==(const rgb_color& a, const CColor& b);
bool operator!=(const rgb_color& a, const CColor& b);
