/*
 * Turns drawings made of letters into the packed red, green and blue bytes that the Window menu
 * copies into its glyphs. Compile walks an icon row by row and asks ColourOf for each letter's
 * palette entry. Both are consteval, so the work is done while building: a mistake in the art is a
 * compile error, and the finished arrays need no initialising at run time.
 */
#include "ViewIcons.h"

#include <array>
#include <string_view>

namespace {

using IconArt = std::array<std::string_view, icon_height>;
using IconBytes = std::array<uint8, icon_active_view_size>;

struct PaletteEntry {
    char letter;
    uint8 red, green, blue;
};

// One letter a pixel, so that the icons can be read and checked in the source.
constexpr PaletteEntry kPalette[] = {
    {'.', 0x77, 0x74, 0x77},  // B_TRANSPARENT_COLOR
    {'W', 255, 255, 255},    {'K', 0, 0, 0},       {'g', 200, 200, 200}, {'s', 192, 192, 192},
    {'b', 184, 184, 184},    {'n', 152, 152, 152}, {'m', 120, 120, 120}, {'d', 96, 96, 96},
    {'Y', 255, 255, 102},    {'O', 255, 175, 19},
};

// The throw is never executed in the program: reaching it means the call is no constant
// expression, which the compiler rejects. Were a letter listed twice, the first entry would win.
consteval PaletteEntry ColourOf(char letter) {
    for (const PaletteEntry& entry : kPalette) {
        if (entry.letter == letter)
            return entry;
    }
    throw "a letter of an icon is not in the palette";
}

// Compiles the art into packed bytes; a row of the wrong length or an unknown letter stops
// the build.
consteval IconBytes Compile(const IconArt& art) {
    IconBytes bytes{};
    size_t at = 0;
    for (std::string_view row : art) {
        // This catches missing rows too: an array element left out of the art is an empty
        // string_view, whose size is 0.
        if (row.size() != size_t(icon_width))
            throw "an icon row must be icon_width letters long";
        for (char letter : row) {
            const PaletteEntry colour = ColourOf(letter);
            // Three bytes a pixel, with rows following each other directly: in a 23-letter row,
            // the pixel at row 1, column 10 starts at byte (23 + 10) * 3 = 99.
            bytes[at++] = colour.red;
            bytes[at++] = colour.green;
            bytes[at++] = colour.blue;
        }
    }
    return bytes;
}

}  // namespace

const IconBytes icon_active_view = Compile({
    "..........mmmmmmmmm....",
    "..........mYYYYYYYK....",
    "..........mddOOOOOmmmmm",
    "..........mddsggggggggK",
    "..........ddbbWWWWWWWgK",
    "..........ddbWWWWWWWWgK",
    "....dd...ddsbWWWWWWWWgK",
    "....dd...ddsWWWWWWWWWgK",
    ".....dd.ddnsWWWWWWWWWgK",
    ".....dd.ddngWWWWWWWWWgK",
    "......dddbngWWWWWWWWWgK",
    "......dddbmgWWWWWWWWWgK",
    ".......dbbmgggggggggggK",
    "..........KKKKKKKKKKKKK",
    ".......................",
});

// The same window outline as the active icon, in the same columns; the space left of it, where the
// active icon has its mark, stays transparent.
const IconBytes icon_visible_view = Compile({
    "..........mmmmmmmmm....",
    "..........mYYYYYYYK....",
    "..........mOOOOOOOmmmmm",
    "..........mgggggggggggK",
    "..........mgWWWWWWWWWgK",
    "..........mgWWWWWWWWWgK",
    "..........mgWWWWWWWWWgK",
    "..........mgWWWWWWWWWgK",
    "..........mgWWWWWWWWWgK",
    "..........mgWWWWWWWWWgK",
    "..........mgWWWWWWWWWgK",
    "..........mgWWWWWWWWWgK",
    "..........mgggggggggggK",
    "..........KKKKKKKKKKKKK",
    ".......................",
});

// Differs from the visible icon only in colour: a grey title bar and a grey inside instead of a
// white one.
const IconBytes icon_hidden_view = Compile({
    "..........mmmmmmmmm....",
    "..........mnnnnnnnK....",
    "..........mnnnnnnnmmmmm",
    "..........mgggggggggggK",
    "..........mgggggggggggK",
    "..........mgggggggggggK",
    "..........mgggggggggggK",
    "..........mgggggggggggK",
    "..........mgggggggggggK",
    "..........mgggggggggggK",
    "..........mgggggggggggK",
    "..........mgggggggggggK",
    "..........mgggggggggggK",
    "..........KKKKKKKKKKKKK",
    ".......................",
});
