// How a scroll bar draws: the classic grey bar, its arrow buttons, its sunken track and its
// raised thumb.
#include "ScrollBar.h"

#include <algorithm>
#include <cmath>

namespace {

// The classic grey bar in shades of the panel colour; a disabled bar is paler and flat.
struct Palette {
    // Both factories below fill these fields by position. As all have the same type, a swapped
    // field would still compile and just give wrong colours, so keep the order in step with both
    // lists.
    rgb_color outline;
    rgb_color light;
    rgb_color face;
    rgb_color pressedFace;
    rgb_color shadow;
    rgb_color track;
    rgb_color trackShadow;
    rgb_color glyph;

    static Palette For(bool enabled) { return enabled ? Enabled() : Disabled(); }

    // The shadow equals the face and the track shadow equals the track, so the drawing code can
    // lay the same edge lines as for an enabled bar and let these merge into their fill.
    static Palette Disabled() {
        rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
        rgb_color pale = tint_color(panel, B_LIGHTEN_1_TINT);
        return {tint_color(panel, B_DARKEN_1_TINT), pale, panel, panel, panel, pale, pale,
                tint_color(panel, B_DARKEN_1_TINT)};
    }

    // Pressed face and shadow share one tint, so a pressed arrow's top-left edge merges with its
    // face and the lighter bottom-right edge stands out.
    static Palette Enabled() {
        rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
        return {tint_color(panel, B_DARKEN_3_TINT),
                tint_color(panel, B_LIGHTEN_MAX_TINT),
                panel,
                tint_color(panel, B_DARKEN_1_TINT),
                tint_color(panel, B_DARKEN_1_TINT),
                tint_color(panel, B_DARKEN_1_TINT),
                tint_color(panel, B_DARKEN_2_TINT),
                tint_color(panel, B_DARKEN_4_TINT)};
    }
};

}  // namespace

// Repaints the whole bar whatever the update rectangle. The thumb comes last because it lies over
// the track and may cover the separators drawn with the arrows.
void BScrollBar::Draw(BRect) {
    Layout layout = CurrentLayout();
    Palette palette = Palette::For(IsEnabled());
    SetHighColor(palette.outline);
    StrokeRect(Bounds());
    DrawArrow(layout, Part::DecrementArrow);
    DrawArrow(layout, Part::IncrementArrow);
    DrawTrack(layout);
    if (IsEnabled())
        DrawThumb(layout);
}

void BScrollBar::DrawArrow(const Layout& layout, Part arrow) {
    Palette palette = Palette::For(IsEnabled());
    bool decrement = arrow == Part::DecrementArrow;
    // Both ends are inclusive: with last 100 and a button length of 15, the increment arrow runs
    // from 86 to 100 and its separator is at 86.
    float start = decrement ? 0 : layout.last - layout.buttonLength + 1;
    float end = start + layout.buttonLength - 1;
    float across = AcrossExtent();
    bool arrowPressed = pressed == arrow;

    float separator = decrement ? end : start;
    SetHighColor(palette.outline);
    StrokeLine(AxisPoint(separator, 0), AxisPoint(separator, across));
    float innerStart = start + 1;
    float innerEnd = end - 1;
    SetHighColor(arrowPressed ? palette.pressedFace : palette.face);
    FillRect(AxisRect(innerStart, 1, innerEnd, across - 1));

    // Raised when up, sunken while pressed: the light edge is the top-left one when up.
    rgb_color topLeft = arrowPressed ? palette.shadow : palette.light;
    rgb_color bottomRight = arrowPressed ? palette.face : palette.shadow;
    // The triangle points away from the track; its rows shrink towards the tip.
    float center = std::floor((innerStart + innerEnd) / 2);
    float middle = std::floor(across / 2);
    // A quarter of the shorter side, at least 1: across 14 and a button length of 15 give 3. The
    // integer division rows / 2 then puts the decrement arrow's tip at 6 and its base at 9, around
    // a center of 7.
    int32 rows = int32(std::max(1.0f, std::floor(std::min(across, layout.buttonLength) / 4)));
    float tip = decrement ? center - rows / 2 : center + rows / 2;
    // Four edge lines plus rows + 1 for the glyph, since the loop includes row == rows.
    BeginLineArray(4 + rows + 1);
    AddLine(AxisPoint(innerStart, 1), AxisPoint(innerEnd, 1), topLeft);
    AddLine(AxisPoint(innerStart, 1), AxisPoint(innerStart, across - 1), topLeft);
    // Starting at 2 here, and at innerStart + 1 in the next line, leaves the shared corners in the
    // top-left colour.
    AddLine(AxisPoint(innerEnd, 2), AxisPoint(innerEnd, across - 1), bottomRight);
    AddLine(AxisPoint(innerStart + 1, across - 1), AxisPoint(innerEnd, across - 1), bottomRight);
    for (int32 row = 0; row <= rows; row++) {
        float along = decrement ? tip + row : tip - row;
        AddLine(AxisPoint(along, middle - row), AxisPoint(along, middle + row), palette.glyph);
    }
    EndLineArray();
}

void BScrollBar::DrawTrack(const Layout& layout) {
    // The fill is inset by a pixel at either end, so a track from 14 to 15 would give a reversed
    // rectangle from 15 to 14.
    if (layout.TrackPixels() <= 2)
        return;
    Palette palette = Palette::For(IsEnabled());
    float across = AcrossExtent();
    SetHighColor(palette.track);
    FillRect(AxisRect(layout.trackStart + 1, 1, layout.trackEnd - 1, across - 1));
    // A shadow along the top-left inner edges sinks the track below the buttons.
    BeginLineArray(2);
    AddLine(AxisPoint(layout.trackStart + 1, 1), AxisPoint(layout.trackEnd - 1, 1),
            palette.trackShadow);
    AddLine(AxisPoint(layout.trackStart + 1, 1), AxisPoint(layout.trackStart + 1, across - 1),
            palette.trackShadow);
    EndLineArray();
}

void BScrollBar::DrawThumb(const Layout& layout) {
    if (layout.thumbLength <= 2)
        return;
    // Draw calls this only for an enabled bar, so the palette needs no choice.
    Palette palette = Palette::Enabled();
    float across = AcrossExtent();
    float start = layout.thumbStart;
    float end = layout.ThumbEnd();
    SetHighColor(palette.outline);
    StrokeRect(AxisRect(start, 0, end, across));
    SetHighColor(palette.face);
    FillRect(AxisRect(start + 1, 1, end - 1, across - 1));
    BeginLineArray(4);
    AddLine(AxisPoint(start + 1, 1), AxisPoint(end - 1, 1), palette.light);
    AddLine(AxisPoint(start + 1, 1), AxisPoint(start + 1, across - 1), palette.light);
    AddLine(AxisPoint(end - 1, 2), AxisPoint(end - 1, across - 1), palette.shadow);
    AddLine(AxisPoint(start + 2, across - 1), AxisPoint(end - 1, across - 1), palette.shadow);
    EndLineArray();
}
