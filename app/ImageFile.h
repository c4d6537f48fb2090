// Decoding one image file into a bitmap through a translator roster.
#pragma once

#include <memory>

#include "Bitmap.h"
#include "EntryRef.h"
#include "TranslatorRoster.h"

// The decoded image, or null when the file cannot be opened or no translator reads it
// (including a translation that claims success but delivers no bitmap). With both cover
// sides positive the picture may come smaller than the image, as long as it covers them: a
// JPEG is decoded at 1/2, 1/4 or 1/8 of its size when that is enough.
std::unique_ptr<BBitmap> DecodeImageFile(const entry_ref& ref, const BTranslatorRoster& roster,
                                         int32 coverWidth = 0, int32 coverHeight = 0);

// Whether a width x height picture is the width x height image whole, or reduced by 2, 4 or
// 8 with the sides rounded up, as DecodeImageFile may give it.
bool IsWholeOrReduced(int32 width, int32 height, BRect wholeBounds);
