// A GIF89a encoder: one frame, LZW-compressed. Pictures of at most 256 colours keep them
// exactly; others are reduced to a 6 × 6 × 6 colour cube with ordered dithering.
#pragma once

#include "ImageWriters.h"

Bytes EncodeGif(const RgbaImage& image);
