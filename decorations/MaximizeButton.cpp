/*
 * Holds the strokes of the maximize box, with one outline shared by two separately written faces.
 * Each face is joined to the outline at compile time into a single array per state. Lines()
 * returns a span over the array that matches the pressed flag, and the inherited Draw() paints it
 * in array order, outline first.
 */
#include "MaximizeButton.h"

#include <algorithm>
#include <array>

namespace {

using Line = CShadedButton::Line;
using enum CShadedButton::Shade;

// clang-format off
// Both squares' outlines, the same in either state.
constexpr std::array<Line, 8> kOutline = {{
    {{0, 0}, {7, 0}, dark},
    {{0, 0}, {0, 7}, dark},
    {{9, 3}, {13, 3}, dark},
    {{3, 9}, {3, 13}, dark},
    {{8, 8}, {8, 1}, light},
    {{1, 8}, {8, 8}, light},
    {{13, 4}, {13, 13}, light},
    {{12, 13}, {4, 13}, light},
}};

constexpr std::array<Line, 23> kNormalFace = {{
    {{7, 2}, {7, 7}, dark},
    {{2, 7}, {6, 7}, dark},
    {{12, 5}, {12, 12}, dark},
    {{5, 12}, {11, 12}, dark},
    {{1, 1}, {7, 1}, light},
    {{1, 1}, {1, 7}, light},
    {{9, 4}, {12, 4}, light},
    {{4, 9}, {4, 12}, light},
    {{2, 2}, {2, 2}, light},
    {{2, 3}, {3, 2}, midLight},
    {{2, 4}, {4, 2}, midLight},
    {{3, 5}, {5, 3}, midLight},
    {{5, 9}, {5, 11}, midLight},
    {{6, 9}, {6, 10}, midLight},
    {{7, 9}, {7, 9}, midLight},
    {{9, 5}, {11, 5}, midLight},
    {{9, 6}, {10, 6}, midLight},
    {{9, 7}, {9, 7}, midLight},
    {{8, 10}, {10, 8}, midLight},
    {{4, 6}, {6, 6}, midDark},
    {{6, 4}, {6, 6}, midDark},
    {{6, 11}, {11, 11}, midDark},
    {{11, 6}, {11, 11}, midDark},
}};

// The first eight strokes are those of the normal face with light and dark exchanged. They are
// written out rather than derived, so moving a bevel stroke means editing both tables.
constexpr std::array<Line, 20> kPressedFace = {{
    {{7, 2}, {7, 7}, light},
    {{2, 7}, {6, 7}, light},
    {{12, 5}, {12, 12}, light},
    {{5, 12}, {11, 12}, light},
    {{1, 1}, {7, 1}, dark},
    {{1, 1}, {1, 7}, dark},
    {{9, 4}, {12, 4}, dark},
    {{4, 9}, {4, 12}, dark},
    {{2, 2}, {2, 4}, midDark},
    {{2, 2}, {4, 2}, midDark},
    {{3, 6}, {6, 3}, midLight},
    {{4, 6}, {6, 4}, midLight},
    {{5, 6}, {6, 5}, midLight},
    {{6, 6}, {6, 6}, midLight},
    {{5, 11}, {10, 11}, midLight},
    {{11, 5}, {11, 11}, midLight},
    {{10, 10}, {10, 10}, midLight},
    {{8, 10}, {10, 8}, midLight},
    {{6, 10}, {7, 9}, midLight},
    {{10, 6}, {9, 7}, midLight},
}};
// clang-format on

// The outline followed by one state's face: a line array is drawn from one run of lines.
template <size_t FaceCount>
constexpr std::array<Line, kOutline.size() + FaceCount> WithOutline(
    const std::array<Line, FaceCount>& face) {
    std::array<Line, kOutline.size() + FaceCount> lines{};
    // The inner copy returns the position after the last outline stroke, index 8, and the face is
    // written from there.
    std::copy(face.begin(), face.end(), std::copy(kOutline.begin(), kOutline.end(), lines.begin()));
    return lines;
}

constexpr auto kNormalLines = WithOutline(kNormalFace);
constexpr auto kPressedLines = WithOutline(kPressedFace);
// 8 + 23 and 8 + 20 strokes. Adding or removing one stops the build until the count here is
// changed too.
static_assert(kNormalLines.size() == 31 && kPressedLines.size() == 28);

}  // namespace

CMaximizeButton::CMaximizeButton(BView* givenView) : CShadedButton(givenView, {63, 45, 33, 21}) {}

std::span<const CShadedButton::Line> CMaximizeButton::Lines() const {
    // The arrays differ in length and so in type; converting each to a span gives both branches
    // one type.
    return pressed ? std::span<const Line>(kPressedLines) : std::span<const Line>(kNormalLines);
}
