// The system colour table and the tint scale.
#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "InterfaceDefs.h"

namespace {

constexpr int32 kFirstRole = B_PANEL_BACKGROUND_COLOR;
constexpr int32 kLastRole = B_SHADOW_COLOR;

constexpr rgb_color kDefaultColors[] = {
    {216, 216, 216, 255},  // B_PANEL_BACKGROUND_COLOR
    {0, 0, 0, 255},        // B_PANEL_TEXT_COLOR
    {255, 255, 255, 255},  // B_DOCUMENT_BACKGROUND_COLOR
    {0, 0, 0, 255},        // B_DOCUMENT_TEXT_COLOR
    {245, 245, 245, 255},  // B_CONTROL_BACKGROUND_COLOR
    {0, 0, 0, 255},        // B_CONTROL_TEXT_COLOR
    {160, 160, 160, 255},  // B_CONTROL_BORDER_COLOR
    {102, 152, 203, 255},  // B_CONTROL_HIGHLIGHT_COLOR
    {0, 0, 229, 255},      // B_KEYBOARD_NAVIGATION_COLOR
    {216, 216, 216, 255},  // B_MENU_BACKGROUND_COLOR
    {168, 168, 168, 255},  // B_MENU_SELECTED_BACKGROUND_COLOR
    {0, 0, 0, 255},        // B_MENU_ITEM_TEXT_COLOR
    {0, 0, 0, 255},        // B_MENU_SELECTED_ITEM_TEXT_COLOR
    {96, 96, 96, 255},     // B_MENU_SELECTED_BORDER_COLOR
    {255, 203, 0, 255},    // B_WINDOW_TAB_COLOR
    {0, 0, 0, 255},        // B_WINDOW_TEXT_COLOR
    {232, 232, 232, 255},  // B_WINDOW_INACTIVE_TAB_COLOR
    {80, 80, 80, 255},     // B_WINDOW_INACTIVE_TEXT_COLOR
    {255, 255, 208, 255},  // B_TOOL_TIP_BACKGROUND_COLOR
    {0, 0, 0, 255},        // B_TOOL_TIP_TEXT_COLOR
    {0, 255, 0, 255},      // B_SUCCESS_COLOR
    {255, 0, 0, 255},      // B_FAILURE_COLOR
    {51, 102, 152, 255},   // B_DESKTOP_COLOR
    {255, 255, 255, 255},  // B_SHINE_COLOR
    {0, 0, 0, 255},        // B_SHADOW_COLOR
};
static_assert(std::size(kDefaultColors) == kLastRole - kFirstRole + 1, "one colour per role");

// Constant-initialised so that ui_color gives the defaults even to static initialisers of
// other files (the framework's named colours are computed from it before main).
constinit std::array sColors = std::to_array(kDefaultColors);
constinit std::mutex sColorsLock;

// What an unknown role answers: opaque black, the colour of text on every default panel.
constexpr rgb_color kUnknownRoleColor = {0, 0, 0, 255};

bool IsKnownRole(color_which which) {
    return which >= kFirstRole && which <= kLastRole;
}

uint8 TintChannel(uint8 channel, float tint) {
    float tinted = tint < 1.0f ? 255.0f - (255.0f - channel) * tint : channel * (2.0f - tint);
    return static_cast<uint8>(std::lround(std::clamp(tinted, 0.0f, 255.0f)));
}

}  // namespace

rgb_color ui_color(color_which which) {
    if (!IsKnownRole(which))
        return kUnknownRoleColor;
    std::lock_guard lock(sColorsLock);
    return sColors[which - kFirstRole];
}

void set_ui_color(color_which which, rgb_color color) {
    if (!IsKnownRole(which))
        return;
    std::lock_guard lock(sColorsLock);
    sColors[which - kFirstRole] = color;
}

rgb_color tint_color(rgb_color color, float tint) {
    // A NaN tint would turn every channel into garbage; it means "no tint" here.
    tint = std::isnan(tint) ? 1.0f : std::clamp(tint, 0.0f, 2.0f);
    return {TintChannel(color.red, tint), TintChannel(color.green, tint),
            TintChannel(color.blue, tint), color.alpha};
}
