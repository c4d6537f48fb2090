// Small hostile and borderline files for the decoding helper's tests, written byte by
// byte: a tiled TIFF, BMPs of every layout with junk before their pixels, a GIF that
// declares a huge screen, SVGs that cost far more to render than their size suggests; and
// the means to cut files short.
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

// The BMP layouts whose pixels GdkPixbuf reads in different places: at the pixel offset,
// or right after the headers with their masks and palette.
enum class BmpLayout { Rgb24, Palette8, Palette4, Os2Palette8, BitFields16, BitFields32, V4BitFields32 };

// `image` as a BMP of `layout`, rows bottom-up, with `gap` bytes of junk between the
// headers (masks and palette included) and the pixels, which its pixel offset points to.
// A palette holds the image's colours in the order they first appear (the first ones only,
// if the layout takes fewer).
inline Bytes WrittenBmp(const RgbaImage& image, BmpLayout layout, uint32 gap) {
    using enum BmpLayout;
    const bool os2 = layout == Os2Palette8;
    const uint32 infoSize = os2 ? 12 : layout == V4BitFields32 ? 108 : 40;
    const uint32 bits = layout == Rgb24                                  ? 24
                        : layout == Palette8 || layout == Os2Palette8 ? 8
                        : layout == Palette4                             ? 4
                        : layout == BitFields16                          ? 16
                                                                         : 32;
    const bool fields = layout == BitFields16 || layout == BitFields32 || layout == V4BitFields32;
    const uint32 width = uint32(image.Width()), height = uint32(image.Height());
    std::vector<Rgba> palette;
    auto indexOf = [&](Rgba colour) {
        for (size_t i = 0; i < palette.size(); i++) {
            if (palette[i].red == colour.red && palette[i].green == colour.green &&
                palette[i].blue == colour.blue)
                return uint32(i);
        }
        if (palette.size() < (size_t(1) << bits))
            palette.push_back(colour);
        return uint32(palette.size() - 1);
    };
    if (bits <= 8) {
        for (uint32 y = 0; y < height; y++) {
            for (uint32 x = 0; x < width; x++)
                indexOf(image.At(int32(x), int32(y)));
        }
    }
    Bytes out = {'B', 'M'};
    PutLittle32(out, 0);  // the file's size, written last
    PutLittle32(out, 0);
    PutLittle32(out, 0);  // the pixel offset, written last
    PutLittle32(out, infoSize);
    if (os2) {
        PutLittle16(out, width);
        PutLittle16(out, height);
        PutLittle16(out, 1);
        PutLittle16(out, bits);
    } else {
        PutLittle32(out, width);
        PutLittle32(out, height);
        PutLittle16(out, 1);
        PutLittle16(out, bits);
        PutLittle32(out, fields ? 3 : 0);
        for (uint32 field : {0u, 2835u, 2835u})  // image size, pixels per metre
            PutLittle32(out, field);
        PutLittle32(out, uint32(palette.size()));
        PutLittle32(out, 0);
    }
    const uint32 red = bits == 16 ? 0xf800 : 0xff0000, green = bits == 16 ? 0x07e0 : 0xff00,
                 blue = bits == 16 ? 0x001f : 0xff;
    if (layout == V4BitFields32) {
        for (uint32 mask : {red, green, blue, 0u, 0x73524742u})  // and the sRGB colour space
            PutLittle32(out, mask);
        out.resize(14 + infoSize, 0);
    } else if (fields) {
        for (uint32 mask : {red, green, blue})
            PutLittle32(out, mask);
    }
    // An OS/2 header names no count: its palette is always whole.
    palette.resize(os2 ? 256 : palette.size());
    for (const Rgba& colour : palette) {
        out.insert(out.end(), {colour.blue, colour.green, colour.red});
        if (!os2)
            out.push_back(0);
    }
    out.insert(out.end(), gap, 0xa5);
    const uint32 offset = uint32(out.size());
    const size_t rowBytes = (size_t(width) * bits + 31) / 32 * 4;
    for (uint32 y = height; y-- > 0;) {
        Bytes row(rowBytes, 0);
        for (uint32 x = 0; x < width; x++) {
            const Rgba colour = image.At(int32(x), int32(y));
            switch (bits) {
                case 4:
                    row[x / 2] |= uint8(indexOf(colour) << (x % 2 == 0 ? 4 : 0));
                    break;
                case 8:
                    row[x] = uint8(indexOf(colour));
                    break;
                case 16: {
                    const uint32 value = uint32(colour.red >> 3) << 11 |
                                         uint32(colour.green >> 2) << 5 | uint32(colour.blue >> 3);
                    row[x * 2] = uint8(value);
                    row[x * 2 + 1] = uint8(value >> 8);
                    break;
                }
                default: {
                    const size_t at = x * (bits / 8);
                    row[at] = colour.blue;
                    row[at + 1] = colour.green;
                    row[at + 2] = colour.red;
                }
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int i = 0; i < 4; i++) {
        out[size_t(2 + i)] = uint8(uint32(out.size()) >> (8 * i));
        out[size_t(10 + i)] = uint8(offset >> (8 * i));
    }
    return out;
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
