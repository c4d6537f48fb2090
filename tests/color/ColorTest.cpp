/*
 * Exercises CColor as an extension of the platform's rgb_color: how it is built and tinted, how it
 * is assigned, added, subtracted, compared and printed, and whether it still passes wherever an
 * rgb_color is wanted. Expected values are written as plain rgb_color through Rgb(), so that the
 * class under test does not supply its own answers, and the PrintTo overloads make failed
 * comparisons readable. Several tests walk a table of cases with non-fatal checks, so one bad row
 * does not hide the rows after it. The system colours are shared by the whole process: the
 * constructor test reads them, and the last test changes one and must restore it.
 */
#include "Color.h"

#include <gtest/gtest.h>

#include <string>

// Found by argument-dependent lookup, so they have to live beside the colour types.
static void PrintTo(const rgb_color& c, std::ostream* os) {
    *os << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", " << int(c.alpha)
        << ")";
}
// The cast to the base type selects the rgb_color overload above; without it the call would
// resolve to this function again and recurse without end.
static void PrintTo(const CColor& c, std::ostream* os) {
    PrintTo(static_cast<const rgb_color&>(c), os);
}

namespace {

rgb_color Rgb(uint8 r, uint8 g, uint8 b, uint8 a) {
    return make_color(r, g, b, a);
}

// Passes through an rgb_color parameter, as SetHighColor and friends take one.
rgb_color AsPlatformColor(rgb_color color) {
    return color;
}

// Alpha is kept when a colour is merely copied, but any constructor that takes a tint yields 255,
// even with the neutral tint 1.0: alpha 0 stays 0 in the third row and becomes 255 in the fourth.
// A tint below 1 lightens, down to 0.0 for white; one above 1 darkens by the factor 2 - tint, so
// 1.295 turns the panel's 216 into 216 * 0.705 = 152.28, stored as 152.
TEST(CColor, ConstructorsKeepOrFixAlphaAsDocumented) {
    const rgb_color seeThrough = Rgb(10, 20, 30, 0);
    struct Case {
        const char* name;
        CColor color;
        rgb_color expected;
    } cases[] = {
        {"default is opaque black", CColor(), Rgb(0, 0, 0, 255)},
        {"channels in order", CColor(1, 2, 3, 4), Rgb(1, 2, 3, 4)},
        {"copy of rgb_color keeps alpha", CColor(seeThrough), Rgb(10, 20, 30, 0)},
        {"untinted rgb_color becomes opaque", CColor(seeThrough, 1.0f), Rgb(10, 20, 30, 255)},
        {"tinted rgb_color", CColor(Rgb(200, 100, 0, 7), 0.0f), Rgb(255, 255, 255, 255)},
        {"system role tinted", CColor(B_PANEL_BACKGROUND_COLOR, 1.295f), Rgb(152, 152, 152, 255)},
        {"system role untinted", CColor(B_WINDOW_TAB_COLOR, 1.0f), Rgb(255, 203, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.color, c.expected);
    }
}

TEST(CColor, CopyAndAssignmentCopyAllFourChannels) {
    // The starting value 9 occurs in neither source colour, so a channel that an assignment forgot
    // to copy would show up.
    CColor color(9, 9, 9, 9);
    color = Rgb(1, 2, 3, 0);
    EXPECT_EQ(color, Rgb(1, 2, 3, 0));

    const CColor other(4, 5, 6, 7);
    color = other;
    EXPECT_EQ(color, Rgb(4, 5, 6, 7));
    CColor copy(other);
    EXPECT_EQ(copy, other);
}

// Each colour channel is clamped to 0..255 on its own and the alphas of the operands are ignored.
// In the first row red is 200 + 100 = 300, held at 255, while green is exactly 200; in the second,
// red is 10 - 20, held at 0. Adding or subtracting zero is not a no-op either, because alpha 0
// still comes out as 255.
TEST(CColor, SaturatingArithmeticMakesTheResultOpaque) {
    struct Case {
        CColor left;
        char op;
        CColor right;
        rgb_color expected;
    } cases[] = {
        {CColor(200, 100, 50, 10), '+', CColor(100, 100, 100, 0), Rgb(255, 200, 150, 255)},
        {CColor(10, 20, 30, 40), '-', CColor(20, 10, 40, 0), Rgb(0, 10, 0, 255)},
        {CColor(1, 2, 3, 0), '+', CColor(0, 0, 0, 0), Rgb(1, 2, 3, 255)},
        {CColor(1, 2, 3, 0), '-', CColor(0, 0, 0, 0), Rgb(1, 2, 3, 255)},
        {CColor(255, 255, 255, 0), '+', CColor(255, 255, 255, 0), Rgb(255, 255, 255, 255)},
        {CColor(0, 0, 0, 0), '-', CColor(255, 255, 255, 255), Rgb(0, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.left.red) << c.op << int(c.right.red));
        const CColor left = c.left;
        const CColor result = c.op == '+' ? c.left + c.right : c.left - c.right;
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(c.left, left) << "the binary operator must not change its operand";

        // The compound operators write to their left side and the row is const, so they run on a
        // copy. They must reach the same result as the binary forms.
        CColor inPlace = c.left;
        CColor& returned = c.op == '+' ? (inPlace += c.right) : (inPlace -= c.right);
        // Comparing addresses proves that the operator returns the object itself and not some
        // other colour of equal value, which chained calls rely on.
        EXPECT_EQ(&returned, &inPlace);
        EXPECT_EQ(inPlace, c.expected);
    }
}

// Opaque black and transparent black differ in alpha alone, so they must compare as unequal.
TEST(CColor, EqualityIncludesAlphaAndAgreesWithRgbColor) {
    EXPECT_TRUE(CColor() == CColor(0, 0, 0, 255));
    EXPECT_FALSE(CColor() != CColor(0, 0, 0, 255));
    EXPECT_FALSE(CColor() == CColor(0, 0, 0, 0));
    EXPECT_TRUE(CColor() != CColor(0, 0, 0, 0));

    const CColor pairs[][2] = {
        {CColor(1, 2, 3, 4), CColor(1, 2, 3, 4)},
        {CColor(1, 2, 3, 4), CColor(1, 2, 3, 5)},
        {CColor(1, 2, 3, 4), CColor(0, 2, 3, 4)},
        {CColor(1, 2, 3, 4), CColor(1, 2, 4, 4)},
    };
    for (const auto& pair : pairs) {
        // Binding to the base type makes a == b use the platform's comparison, which then serves
        // as the reference for CColor against CColor and for both mixed orders.
        const rgb_color& a = pair[0];
        const rgb_color& b = pair[1];
        EXPECT_EQ(pair[0] == pair[1], a == b);
        EXPECT_EQ(pair[0] != pair[1], a != b);
        EXPECT_EQ(pair[0] == b, a == b);
        EXPECT_EQ(a == pair[1], a == b);
        EXPECT_NE(pair[0] == pair[1], pair[0] != pair[1]);
    }
}

TEST(CColor, PrintToStreamWritesOneLineInChannelOrder) {
    const CColor color(1, 2, 3, 4);
    // Output is captured from stdout, and reading it back ends the capture, so the second colour
    // needs a capture of its own. The whole text is compared, including the final newline.
    testing::internal::CaptureStdout();
    color.PrintToStream();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CColor(red: 1 green: 2 blue: 3 alpha: 4)\n");

    testing::internal::CaptureStdout();
    CColor(255, 0, 128, 255).PrintToStream();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "CColor(red: 255 green: 0 blue: 128 alpha: 255)\n");
}

TEST(CColor, IsUsableWhereAnRgbColorIsExpected) {
    rgb_color plain = CColor::Yellow;
    EXPECT_EQ(plain, Rgb(255, 255, 0, 255));
    EXPECT_EQ(AsPlatformColor(CColor::BeShadow), Rgb(152, 152, 152, 255));

    // Byte-compatible: an array of CColor reads as an array of rgb_color.
    const CColor colors[2] = {CColor(1, 2, 3, 4), CColor(5, 6, 7, 8)};
    // Indexing through the base pointer steps by sizeof(rgb_color). raw[1] lands on the second
    // colour only while CColor adds no data member and no virtual function, either of which would
    // make its elements larger.
    const rgb_color* raw = colors;
    EXPECT_EQ(raw[1], Rgb(5, 6, 7, 8));
}

TEST(CColor, NamedConstantsHaveTheirValues) {
    struct Case {
        const char* name;
        const CColor& color;
        rgb_color expected;
    } cases[] = {
        {"Black", CColor::Black, Rgb(0, 0, 0, 255)},
        {"White", CColor::White, Rgb(255, 255, 255, 255)},
        {"Red", CColor::Red, Rgb(255, 0, 0, 255)},
        {"Green", CColor::Green, Rgb(0, 255, 0, 255)},
        {"Blue", CColor::Blue, Rgb(0, 0, 255, 255)},
        {"Yellow", CColor::Yellow, Rgb(255, 255, 0, 255)},
        {"Cyan", CColor::Cyan, Rgb(0, 255, 255, 255)},
        {"Magenta", CColor::Magenta, Rgb(255, 0, 255, 255)},
        {"Transparent", CColor::Transparent, B_TRANSPARENT_COLOR},
        // Panel grey 216 through the tint scale.
        {"BeBackgroundGray", CColor::BeBackgroundGray, Rgb(216, 216, 216, 255)},
        {"BeMenuBackgroundGray", CColor::BeMenuBackgroundGray, Rgb(216, 216, 216, 255)},
        {"BeHighlight", CColor::BeHighlight, Rgb(255, 255, 255, 255)},
        // 255 - 39 * 0.385 = 239.985
        {"BeInactiveControlGray", CColor::BeInactiveControlGray, Rgb(240, 240, 240, 255)},
        {"BeInactiveGray", CColor::BeInactiveGray, Rgb(240, 240, 240, 255)},
        // 255 - 39 * 0.59 = 231.99
        {"BeButtonGray", CColor::BeButtonGray, Rgb(232, 232, 232, 255)},
        // 216 * 0.9 = 194.4
        {"BeLightShadow", CColor::BeLightShadow, Rgb(194, 194, 194, 255)},
        // 216 * 0.705 = 152.28
        {"BeShadow", CColor::BeShadow, Rgb(152, 152, 152, 255)},
        {"BeMenuSelectGray", CColor::BeMenuSelectGray, Rgb(152, 152, 152, 255)},
        // 216 * 0.51 = 110.16
        {"BeDarkShadow", CColor::BeDarkShadow, Rgb(110, 110, 110, 255)},
        {"BeTitleBarYellow", CColor::BeTitleBarYellow, Rgb(255, 203, 0, 255)},
        {"BeFocusBlue", CColor::BeFocusBlue, Rgb(0, 0, 229, 255)},
        {"BeListSelectGray", CColor::BeListSelectGray, Rgb(178, 178, 178, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.color, c.expected);
    }
}

// A CColor built from a system role looks the role up at construction, while the named constants
// keep the values they already had.
TEST(CColor, NamedConstantsIgnoreLaterSystemColourChanges) {
    const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
    set_ui_color(B_PANEL_BACKGROUND_COLOR, Rgb(100, 0, 0, 255));

    EXPECT_EQ(CColor(B_PANEL_BACKGROUND_COLOR, 1.0f), Rgb(100, 0, 0, 255));
    EXPECT_EQ(CColor::BeBackgroundGray, Rgb(216, 216, 216, 255));
    EXPECT_EQ(CColor::BeShadow, Rgb(152, 152, 152, 255));

    // Later tests in the same process depend on this: with the panel still at red 100, the tinted
    // role in the constructor test would give a red of about 70 instead of 152. The checks above
    // are EXPECTs, which do not return early, so a failure among them cannot skip this line.
    set_ui_color(B_PANEL_BACKGROUND_COLOR, panel);
}

}  // namespace
