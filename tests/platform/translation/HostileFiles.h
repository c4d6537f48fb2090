// Small hostile and borderline files for the decoding helper's tests, written byte by
// byte: a tiled TIFF, a GIF that declares a huge screen, SVGs that cost far more to render
// than their size suggests; and the means to cut files short.
#pragma once

#include <algorithm>
#include <string>

#include "ImageWriters.h"

namespace hostile {

inline Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

inline Bytes Cut(Bytes bytes, size_t length) {
    bytes.resize(std::min(length, bytes.size()));
    return bytes;
}

// A photograph-like picture, so that compressed formats have data worth cutting.
inline RgbaImage Textured(int32 width, int32 height) {
    RgbaImage image(width, height);
    for (int32 y = 0; y < height; y++) {
        for (int32 x = 0; x < width; x++)
            image.Set(x, y, {uint8(x * 7 + y), uint8(x * y), uint8(255 - y * 3), 255});
    }
    return image;
}

inline void PutLittle16(Bytes& out, uint32 value) {
    out.push_back(uint8(value));
    out.push_back(uint8(value >> 8));
}

inline void PutLittle32(Bytes& out, uint32 value) {
    PutLittle16(out, value & 0xffff);
    PutLittle16(out, value >> 16);
}

inline void PutTiffEntry(Bytes& out, uint16 tag, uint16 type, uint32 count, uint32 value) {
    PutLittle16(out, tag);
    PutLittle16(out, type);
    PutLittle32(out, count);
    PutLittle32(out, value);
}

// An uncompressed RGB TIFF stored in `tile` × `tile` tiles, its directory after the
// pixels, as ImageMagick writes them; the last tile's byte count says `shortLast` bytes
// fewer than the tile holds.
inline Bytes TiledTiff(const RgbaImage& image, uint32 tile, uint32 shortLast = 0) {
    const uint32 width = uint32(image.Width()), height = uint32(image.Height());
    const uint32 across = (width + tile - 1) / tile, down = (height + tile - 1) / tile;
    const uint32 tileBytes = tile * tile * 3;
    Bytes out = {'I', 'I', 42, 0, 0, 0, 0, 0};
    for (uint32 row = 0; row < down; row++) {
        for (uint32 column = 0; column < across; column++) {
            for (uint32 y = row * tile; y < (row + 1) * tile; y++) {
                for (uint32 x = column * tile; x < (column + 1) * tile; x++) {
                    const Rgba c = x < width && y < height ? image.At(int32(x), int32(y)) : Rgba{};
                    out.insert(out.end(), {c.red, c.green, c.blue});
                }
            }
        }
    }
    const uint32 bitsOffset = uint32(out.size());
    for (int i = 0; i < 3; i++)
        PutLittle16(out, 8);
    const uint32 offsetsOffset = uint32(out.size());
    for (uint32 i = 0; i < across * down; i++)
        PutLittle32(out, 8 + i * tileBytes);
    const uint32 countsOffset = uint32(out.size());
    for (uint32 i = 0; i < across * down; i++)
        PutLittle32(out, i + 1 < across * down ? tileBytes : tileBytes - shortLast);
    const uint32 directory = uint32(out.size());
    out[4] = uint8(directory);
    out[5] = uint8(directory >> 8);
    out[6] = uint8(directory >> 16);
    out[7] = uint8(directory >> 24);
    constexpr uint16 kShort = 3, kLong = 4;
    PutLittle16(out, 11);
    PutTiffEntry(out, 256, kLong, 1, width);
    PutTiffEntry(out, 257, kLong, 1, height);
    PutTiffEntry(out, 258, kShort, 3, bitsOffset);
    PutTiffEntry(out, 259, kShort, 1, 1);  // no compression
    PutTiffEntry(out, 262, kShort, 1, 2);  // RGB
    PutTiffEntry(out, 277, kShort, 1, 3);
    PutTiffEntry(out, 284, kShort, 1, 1);
    PutTiffEntry(out, 322, kLong, 1, tile);
    PutTiffEntry(out, 323, kLong, 1, tile);
    PutTiffEntry(out, 324, kLong, across * down, offsetsOffset);
    PutTiffEntry(out, 325, kLong, across * down, countsOffset);
    PutLittle32(out, 0);
    return out;
}

// 35 bytes: a 16384 × 16384 screen (exactly 256 megapixels) and one frame as large, coded
// in two bytes.
inline Bytes HugeScreenGif() {
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    PutLittle16(gif, 16384);
    PutLittle16(gif, 16384);
    gif.insert(gif.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});  // two colours
    gif.push_back(0x2c);
    PutLittle32(gif, 0);
    PutLittle16(gif, 16384);
    PutLittle16(gif, 16384);
    gif.insert(gif.end(), {0, 2, 2, 0x44, 0x01, 0, 0x3b});
    return gif;
}

// One blur over a 16000 × 16000 picture: the pixel limit allows it, the memory its
// filter needs is many times that.
inline std::string BlurBombSvg() {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='16000' height='16000'>"
           "<filter id='b'><feGaussianBlur stdDeviation='4000'/></filter>"
           "<rect width='16000' height='16000' fill='red' filter='url(#b)'/></svg>";
}

// Six intermediate filter results of a 12000 × 12000 picture.
inline std::string FilterResultsSvg() {
    std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='12000' height='12000'><filter id='f'>";
    for (int i = 0; i < 6; i++) {
        svg += "<feFlood flood-color='#" + std::to_string(100000 + i * 11111) + "' result='r" +
               std::to_string(i) + "'/>";
    }
    svg += "<feMerge>";
    for (int i = 0; i < 6; i++)
        svg += "<feMergeNode in='r" + std::to_string(i) + "'/>";
    svg += "</feMerge></filter><rect width='12000' height='12000' filter='url(#f)'/></svg>";
    return svg;
}

// Turbulence over 3000 × 3000 pixels: little memory, seconds of work.
inline std::string SlowSvg() {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='3000' height='3000'>"
           "<filter id='t'><feTurbulence baseFrequency='0.01' numOctaves='40'/></filter>"
           "<rect width='3000' height='3000' filter='url(#t)'/></svg>";
}

}  // namespace hostile
