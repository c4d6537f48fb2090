// Copies of a bitmap turned by quarter turns: a picture's orientation chosen by the person
// looking at it, applied to the copy at the size shown so that drawing stays a plain copy.
#pragma once

#include <memory>

#include "Bitmap.h"

// A new bitmap holding `source` turned clockwise by `quarterTurns` quarter turns (any
// integer; negative turns counter-clockwise), its sides swapped for an odd number. Pixels
// move exactly, none is resampled; B_RGB24 comes out as B_RGB32, the other 32-bit spaces
// as they are. Null when `source` is not valid or the pixels cannot be had. Reads only the
// source's Bits(), so any thread may turn a bitmap while others draw it.
std::unique_ptr<BBitmap> RotateBitmap(const BBitmap& source, int32 quarterTurns);
