// Decoding one image file into a bitmap through a translator roster.
#pragma once

#include <memory>

#include "Bitmap.h"
#include "EntryRef.h"
#include "TranslatorRoster.h"

// The decoded image, or null when the file cannot be opened or no translator reads it
// (including a translation that claims success but delivers no bitmap).
std::unique_ptr<BBitmap> DecodeImageFile(const entry_ref& ref, const BTranslatorRoster& roster);
