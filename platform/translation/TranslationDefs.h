// Type codes and records shared by the translator roster and the streams it fills.
#pragma once

#include "GraphicsDefs.h"
#include "Rect.h"
#include "SupportDefs.h"

// The kit's own bitmap format: what translators produce for pictures.
inline constexpr uint32 B_TRANSLATOR_BITMAP = 'bits';

typedef uint32 translator_id;

// What the roster found out about a stream: the translator that reads it and the format
// it takes the data for.
struct translator_info {
    uint32 type = 0;               // B_TRANSLATOR_BITMAP for every image format
    translator_id translator = 0;  // 1, 2, ... in the roster's order; 0 for none
    uint32 group = 0;              // B_TRANSLATOR_BITMAP
    float quality = 0;             // how well the translator handles the format, 0..1
    float capability = 0;          // how sure the match is, 0..1
    char name[251] = {};           // the format, such as "PNG image"
    char mimeType[251] = {};       // such as "image/png"
};

// The header that starts a flattened bitmap in a stream, its fields big-endian on the
// wire; the rows follow, `rowBytes` each, `dataSize` in all.
struct TranslatorBitmap {
    uint32 magic = B_TRANSLATOR_BITMAP;
    BRect bounds;
    uint32 rowBytes = 0;
    color_space colors = B_RGB32;
    uint32 dataSize = 0;
};

inline constexpr size_t kTranslatorBitmapHeaderSize = 32;

// int32 fields of a translation's extension message: the smallest size, upright, the
// picture is wanted at. A translator may then deliver it smaller than the image, never
// smaller than this (see ImageTranslator::DecodeCovering).
inline constexpr char B_TRANSLATOR_EXT_COVER_WIDTH[] = "/coverWidth";
inline constexpr char B_TRANSLATOR_EXT_COVER_HEIGHT[] = "/coverHeight";
