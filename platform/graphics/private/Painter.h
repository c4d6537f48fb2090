// Pixel work of the drawing layer on a window's back buffer: every operation takes its
// geometry in window (buffer) coordinates and draws only inside the given clip.
#pragma once

#include <pixman.h>

#include "GraphicsDefs.h"
#include "Rect.h"
#include "Region.h"

class BBitmap;

class Painter {
public:
    Painter(pixman_image_t* givenTarget, const BRegion& givenClip)
        : target(givenTarget), clip(givenClip) {}

    // Pixels (x, y) with left <= x <= right, top <= y <= bottom after flooring.
    void FillRect(BRect rect, rgb_color color, drawing_mode mode);
    void FillRegion(const BRegion& area, rgb_color color, drawing_mode mode);
    // Fills the whole clip.
    void FillClip(rgb_color color, drawing_mode mode);
    // A pattern's set bits in `high`, clear bits in `low`; the pattern is anchored at
    // `patternOrigin` (the drawing coordinate origin, in window coordinates).
    void FillPattern(const BRegion& area, const pattern& p, BPoint patternOrigin, rgb_color high,
                     rgb_color low, drawing_mode mode);
    // A one-pixel line including both end points.
    void StrokeLine(BPoint start, BPoint end, rgb_color color, drawing_mode mode);
    void DrawBitmap(const BBitmap& bitmap, BRect source, BRect destination, drawing_mode mode);

private:
    // Fills boxes that already lie inside the clip.
    void FillBoxes(const pixman_box32_t* boxes, int count, rgb_color color, drawing_mode mode);
    void PlotPixel(int32 x, int32 y, rgb_color color, drawing_mode mode);
    // Fills the part of `box` (already inside the clip) inside the target with `pixel`;
    // false when pixman has no fill for the target, which then takes the image path.
    bool StoreBox(const pixman_box32_t& box, uint32 pixel);

    pixman_image_t* target;
    const BRegion& clip;
};
