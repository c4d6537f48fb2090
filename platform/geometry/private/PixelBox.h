// The pixels a rect covers (the rule of Pixel.h) as a pixman box, whose right and bottom
// edges lie past it: the form in which regions, the update pass and the painter work.
#pragma once

#include <pixman.h>

#include "Pixel.h"
#include "Rect.h"

namespace pixel {

// Sets `box` to the pixels `rect` covers (BRect::PixelEdges); false when it covers none.
inline bool BoxOf(const BRect& rect, pixman_box32_t& box) {
    int32 pixels[4];
    if (!rect.PixelEdges(pixels))
        return false;
    // The right and bottom pixels are inside the rectangle, pixman's edges are past them.
    box = {pixels[0], pixels[1], pixels[2] + 1, pixels[3] + 1};
    return true;
}

}  // namespace pixel
