/*
 * Holds the strokes of the close box and picks the set for the current state. The pressed set is
 * computed from the normal one at compile time, so an edited stroke changes both. Lines() returns
 * a span over one of the two static arrays, which the inherited Draw() then walks.
 */
#include "CloseButton.h"

#include <array>

namespace {

using Line = CShadedButton::Line;
using enum CShadedButton::Shade;

constexpr size_t kLineCount = 25;
// Lines 5 to 8 are the inner bevel, 9 to the end the face.
constexpr size_t kFirstBevelLine = 4;
// An index, so the bevel is 4 to 7. A stroke inserted before the face means moving these bounds,
// or PressedFrom() handles it as the wrong part.
constexpr size_t kFirstFaceLine = 8;
constexpr float kFarSide = 13;

// clang-format off
constexpr std::array<Line, kLineCount> kNormalLines = {{
    {{0, 0}, {0, 13}, dark},
    {{0, 0}, {13, 0}, dark},
    {{1, 13}, {13, 13}, light},
    {{13, 1}, {13, 13}, light},
    {{1, 13}, {1, 1}, light},
    {{1, 1}, {12, 1}, light},
    {{2, 12}, {12, 12}, dark},
    {{12, 12}, {12, 2}, dark},
    {{2, 2}, {2, 2}, light},
    {{2, 3}, {3, 2}, midLight},
    {{2, 4}, {4, 2}, light},
    {{2, 5}, {5, 2}, midLight},
    {{2, 6}, {6, 2}, midLight},
    {{2, 7}, {7, 2}, midLight},
    {{2, 8}, {8, 2}, midLight},
    {{2, 9}, {2, 9}, midLight},
    {{9, 2}, {9, 2}, midLight},
    {{2, 10}, {10, 2}, midLight},
    {{3, 11}, {4, 10}, midLight},
    {{11, 3}, {10, 4}, midLight},
    {{7, 9}, {9, 7}, midDark},
    {{8, 11}, {11, 8}, midDark},
    {{9, 11}, {11, 9}, midDark},
    {{10, 11}, {11, 10}, midDark},
    {{11, 11}, {11, 11}, midDark},
}};
// clang-format on

constexpr BPoint TurnedAboutCentre(BPoint point) {
    // Coordinates run from 0 to 13, so (2, 3) goes to (11, 10) and the square lands on itself.
    return BPoint(kFarSide - point.x, kFarSide - point.y);
}

// Pressed, the inner bevel swaps its shades and the face turns by 180 degrees; the outer
// frame stays.
constexpr std::array<Line, kLineCount> PressedFrom(std::array<Line, kLineCount> lines) {
    // Only light and dark occur in this range; another shade would turn light.
    for (size_t i = kFirstBevelLine; i < kFirstFaceLine; i++)
        lines[i].shade = lines[i].shade == light ? dark : light;
    for (size_t i = kFirstFaceLine; i < kLineCount; i++) {
        lines[i].from = TurnedAboutCentre(lines[i].from);
        lines[i].to = TurnedAboutCentre(lines[i].to);
    }
    return lines;
}

constexpr std::array<Line, kLineCount> kPressedLines = PressedFrom(kNormalLines);

}  // namespace

CCloseButton::CCloseButton(BView* givenView) : CShadedButton(givenView, {63, 72, 33, 21}) {}

std::span<const CShadedButton::Line> CCloseButton::Lines() const {
    return pressed ? std::span<const Line>(kPressedLines) : std::span<const Line>(kNormalLines);
}
