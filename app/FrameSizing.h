// The sizes the View menu gives a picture's frame, worked out on whole pixels of the
// frame's content (the picture's area inside the border): zoomed by a factor, fitted into a
// room, all with the picture's proportions kept and within the frame's size limits.
#pragma once

#include "SupportDefs.h"

struct PixelSize {
    int32 width = 0;
    int32 height = 0;

    bool operator==(const PixelSize&) const = default;
};

// The content sizes a frame's size limits allow.
struct SizeRange {
    PixelSize smallest;
    PixelSize largest;
};

// The largest size with `picture`'s proportions that fits in `room`, each side at least 1
// pixel; `room` itself when `picture` has no area.
PixelSize ProportionalFit(PixelSize room, PixelSize picture);

// The content size that shows `picture` `factor` times as large as `content` shows it now
// (the largest it shows with its proportions there), proportions kept. The scale stays
// where `range` lets both sides be; a picture too narrow or too flat for any proportional
// size there keeps its long side within the limits and its short side at the smallest.
PixelSize ZoomedSize(PixelSize content, PixelSize picture, double factor, const SizeRange& range);

// The content size that shows `picture` as large as fits in `room`, proportions kept, the
// scale limited as for ZoomedSize.
PixelSize FittedSize(PixelSize room, PixelSize picture, const SizeRange& range);
