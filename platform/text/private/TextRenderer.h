// Draws text for the view layer: shaped with HarfBuzz exactly as BFont measures it, glyphs
// rasterised once by FreeType and composited from the glyph cache with pixman.
#pragma once

#include <pixman.h>

#include "Font.h"
#include "GraphicsDefs.h"
#include "Point.h"

// Draws `length` bytes of UTF-8 `string` (ending early at a NUL) into `target`, an
// x8r8g8b8 image, limited to `clip` (null: the whole image); both are in the target's
// pixel coordinates. `baseline` is the left end of the base line and may be fractional:
// ink above the base line ends in the pixel row above baseline.y. Glyphs are antialiased
// coverage masks composited with a solid `color` (its alpha ignored) by PIXMAN_OP_OVER.
// The target's own clip is neither used nor changed. Returns the pen's advance, which is
// exactly font.StringWidth(string, length). Safe to call from several threads at once for
// different targets.
float DrawText(const BFont& font, pixman_image_t* target, const pixman_region32_t* clip,
               BPoint baseline, const char* string, int32 length, rgb_color color);

// Where the caret before byte `offset` of `length` bytes of `string` stands, in pixels right
// of where DrawText starts the text: between the glyphs DrawText draws, also in right-to-left
// runs. 0 for empty text.
float CaretPosition(const BFont& font, const char* string, int32 length, int32 offset);
