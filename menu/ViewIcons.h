// The Window menu's state icons: a small window drawn as active, visible or hidden, each
// icon_width x icon_height pixels of packed red, green, blue bytes, rows top to bottom.
// Background pixels have B_TRANSPARENT_COLOR, which a glyph item leaves unpainted.
#pragma once

#include <array>

#include "SupportDefs.h"

inline constexpr int32 icon_width = 23;
inline constexpr int32 icon_height = 15;

inline constexpr int32 icon_active_view_size = icon_width * icon_height * 3;
inline constexpr int32 icon_visible_view_size = icon_width * icon_height * 3;
inline constexpr int32 icon_hidden_view_size = icon_width * icon_height * 3;

extern const std::array<uint8, icon_active_view_size> icon_active_view;
extern const std::array<uint8, icon_visible_view_size> icon_visible_view;
extern const std::array<uint8, icon_hidden_view_size> icon_hidden_view;
