// The geometry of the kit's menus, shared by the menu's layout, the items' drawing and the
// popup that shows an open menu. Private to the kit. All values are in pixels.
#pragma once

#include <cmath>

#include "Font.h"

namespace menu_metrics {

// Column menus: a dark outline plus a light and dark bevel inside it.
inline constexpr float kColumnBorder = 2;
// Air between the border and the first and last items.
inline constexpr float kColumnEndGap = 1;
// From the menu's left edge to the label in a column: room for the check mark, and for
// glyphs that items draw left of their label (the Window menu's icons start 15 px before).
inline constexpr float kColumnContentLeft = 22;
// Above and below an item's content.
inline constexpr float kItemPadY = 2;
// Between the widest label and the shortcut column.
inline constexpr float kShortcutGap = 20;
// Between the shortcut text (or the submenu arrow) and the item's right edge.
inline constexpr float kItemRightPad = 8;
inline constexpr float kSubmenuArrowWidth = 4;
// Empty column menus still show a small box.
inline constexpr float kMinColumnContentWidth = 40;

// Row menus (bars): a light top line and a dark bottom line around one row of items.
inline constexpr float kRowInsetX = 2;
inline constexpr float kRowItemPadX = 8;

inline constexpr float kSeparatorContentHeight = 4;

// The strips with the scroll arrows above and below a menu that does not fit.
inline constexpr float kScrollerHeight = 12;

// The height of a label in a font, and where its base line lies below the label's top.
inline float LabelHeight(const font_height& height) {
    return std::ceil(height.ascent + height.descent);
}
inline float BaselineOffset(const font_height& height) {
    return std::round(height.ascent);
}

}  // namespace menu_metrics
