/*
 * Checks the arithmetic that lightens and darkens a colour, and the colours kept for the roles of
 * the user interface. The tint cases are independent of each other, but the role colours are state
 * that outlives a test. A test that changes a role therefore has to put it back, or the check of
 * the defaults would depend on the order in which tests run.
 */
#include "InterfaceDefs.h"

#include <gtest/gtest.h>

#include <cmath>

// Found by argument-dependent lookup, so it has to live beside rgb_color.
static void PrintTo(const rgb_color& c, std::ostream* os) {
    *os << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", " << int(c.alpha)
        << ")";
}

namespace {

// Opaque unless a case gives an alpha, so the tables spell it out just where it matters.
rgb_color Rgb(uint8 r, uint8 g, uint8 b, uint8 a = 255) {
    return make_color(r, g, b, a);
}

// Below 1 a channel moves towards white as 255 - (255 - c) * tint: 0 at 0.5 gives 127.5, rounded
// to 128. Above 1 it moves towards black as c * (2 - tint): 3 at 1.5 gives 1.5, rounded to 2.
TEST(TintColor, FollowsTheLinearScaleRoundedAndClamped) {
    struct Case {
        const char* name;
        rgb_color color;
        float tint;
        rgb_color expected;
    } cases[] = {
        {"no tint", Rgb(216, 100, 3, 77), 1.0f, Rgb(216, 100, 3, 77)},
        {"lighten max gives white", Rgb(216, 100, 0), 0.0f, Rgb(255, 255, 255)},
        {"darken max gives black", Rgb(216, 100, 255), 2.0f, Rgb(0, 0, 0)},
        {"darken 2: 216 * 0.705 = 152.28", Rgb(216, 216, 216), 1.295f, Rgb(152, 152, 152)},
        {"halfway to white rounds .5 up", Rgb(0, 1, 254), 0.5f, Rgb(128, 128, 255)},
        {"halfway to black rounds .5 up", Rgb(255, 1, 3), 1.5f, Rgb(128, 1, 2)},
        {"lighten 2: 255 - 39 * 0.385", Rgb(216, 216, 216), 0.385f, Rgb(240, 240, 240)},
        {"below the scale clamps to white", Rgb(10, 20, 30), -3.0f, Rgb(255, 255, 255)},
        {"above the scale clamps to black", Rgb(10, 20, 30), 7.0f, Rgb(0, 0, 0)},
        {"alpha is kept when lightening", Rgb(0, 0, 0, 10), 0.0f, Rgb(255, 255, 255, 10)},
        {"alpha is kept when darkening", Rgb(9, 9, 9, 0), 2.0f, Rgb(0, 0, 0, 0)},
        {"NaN leaves the colour alone", Rgb(1, 2, 3), std::nanf(""), Rgb(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tint_color(c.color, c.tint), c.expected);
    }
}

TEST(UiColor, DefaultsAreAClassicGreyDesktop) {
    struct Case {
        color_which which;
        rgb_color expected;
    } cases[] = {
        {B_PANEL_BACKGROUND_COLOR, Rgb(216, 216, 216)},
        {B_PANEL_TEXT_COLOR, Rgb(0, 0, 0)},
        {B_DOCUMENT_BACKGROUND_COLOR, Rgb(255, 255, 255)},
        {B_CONTROL_BACKGROUND_COLOR, Rgb(245, 245, 245)},
        {B_CONTROL_BORDER_COLOR, Rgb(160, 160, 160)},
        {B_MENU_BACKGROUND_COLOR, Rgb(216, 216, 216)},
        {B_MENU_SELECTED_BACKGROUND_COLOR, Rgb(168, 168, 168)},
        {B_MENU_ITEM_TEXT_COLOR, Rgb(0, 0, 0)},
        {B_WINDOW_TAB_COLOR, Rgb(255, 203, 0)},
        {B_WINDOW_INACTIVE_TAB_COLOR, Rgb(232, 232, 232)},
        {B_KEYBOARD_NAVIGATION_COLOR, Rgb(0, 0, 229)},
        {B_DESKTOP_COLOR, Rgb(51, 102, 152)},
        {B_SHINE_COLOR, Rgb(255, 255, 255)},
        {B_SHADOW_COLOR, Rgb(0, 0, 0)},
        {B_SUCCESS_COLOR, Rgb(0, 255, 0)},
        {B_FAILURE_COLOR, Rgb(255, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        EXPECT_EQ(ui_color(c.which), c.expected);
    }
    // Takes in the roles up to B_SHADOW_COLOR that have no row in the table above.
    for (int32 which = B_PANEL_BACKGROUND_COLOR; which <= B_SHADOW_COLOR; which++)
        EXPECT_EQ(ui_color(color_which(which)).alpha, 255) << "role " << which;
}

TEST(UiColor, UnknownRolesAnswerOpaqueBlackAndCannotBeSet) {
    // Includes the number just past B_SHADOW_COLOR, where an off-by-one in a range check would
    // show.
    for (int32 which : {0, -1, B_SHADOW_COLOR + 1, 100000}) {
        // Setting comes before reading, so a write that took effect would answer 1, 2, 3 instead
        // of black.
        set_ui_color(color_which(which), Rgb(1, 2, 3));
        EXPECT_EQ(ui_color(color_which(which)), Rgb(0, 0, 0)) << "role " << which;
    }
}

TEST(UiColor, SetChangesExactlyOneRole) {
    const rgb_color tab = ui_color(B_WINDOW_TAB_COLOR);
    const rgb_color textBefore = ui_color(B_WINDOW_TEXT_COLOR);
    const rgb_color inactiveBefore = ui_color(B_WINDOW_INACTIVE_TAB_COLOR);

    // The alpha of 4 has to come back as given, not forced to 255.
    set_ui_color(B_WINDOW_TAB_COLOR, Rgb(1, 2, 3, 4));
    EXPECT_EQ(ui_color(B_WINDOW_TAB_COLOR), Rgb(1, 2, 3, 4));
    EXPECT_EQ(ui_color(B_WINDOW_TEXT_COLOR), textBefore);
    EXPECT_EQ(ui_color(B_WINDOW_INACTIVE_TAB_COLOR), inactiveBefore);

    // The EXPECT checks above do not end the test when they fail, so the old colour is restored in
    // that case too.
    set_ui_color(B_WINDOW_TAB_COLOR, tab);
    EXPECT_EQ(ui_color(B_WINDOW_TAB_COLOR), Rgb(255, 203, 0));
}

}  // namespace
