// Copies of a bitmap at another size. A picture shown smaller than it is costs a resampling
// of all its pixels at every redraw; a copy at the size shown is made once and then drawn
// pixel for pixel.
#pragma once

#include <memory>

#include "Bitmap.h"

enum class bitmap_scaling {
    // Every source pixel counts: a side more than twice as long as the copy's is first
    // halved, each pixel of the result the mean of two, until it is at most twice as long;
    // then the result is sampled bilinearly, so that every pixel it has lies within a
    // sample's reach. Its cost grows with the source's pixels.
    smooth,
    // Bilinear sampling of the source alone: four source pixels per copied pixel, whatever
    // the ratio. Shrinking by much more than half skips most of the source; for pictures
    // shown while their size is still changing.
    fast,
};

// Whether a copy `scaleX` x `scaleY` times the source's size (copy pixels per source pixel)
// shows the source's pixels as sharp squares, nearest sampling, instead of blurring them: at
// twice the size or more on both axes a small picture is looked at for its pixels. Shrinking
// and slight enlargements stay smooth. Every scaled copy and scaled drawing of the kit
// follows it.
bool EnlargesSharply(double scaleX, double scaleY);

// A new bitmap of `width` x `height` pixels holding all of `source`, stretched or shrunk on
// each axis on its own: B_RGBA32 with straight alpha when `source` is B_RGBA32, B_RGB32
// otherwise; enlarged sharply as EnlargesSharply says. Null when `source` is not valid, a side is not positive or the pixels cannot be
// had. The smooth way needs, besides the copy, a few rows of the source at each halving and
// the last halved picture (at most four times the copy's pixels). Reads only the source's
// Bits(), so any thread may scale a bitmap while others draw it.
std::unique_ptr<BBitmap> ScaleBitmap(const BBitmap& source, int32 width, int32 height,
                                     bitmap_scaling scaling);
