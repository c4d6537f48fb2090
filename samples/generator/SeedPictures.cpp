/*
 * Renders a few tiny pictures and encodes them in each format, grouped under the format's name,
 * which DeclaredLengthSeeds later selects by. PNG text chunks are spliced by hand into an encoded
 * file, and SVGs are written out as text. WithTruncations then works on any list of seeds,
 * whatever the format.
 */
#include "SeedPictures.h"

#include <zlib.h>

#include <algorithm>

#include "GifWriter.h"
#include "Patterns.h"

namespace {

void AppendBig32(Bytes& out, uint32 value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8(value >> shift));
}

// A PNG chunk of `type` with `data`, put right after the IHDR chunk.
Bytes WithPngChunk(Bytes png, const char* type, const Bytes& data) {
    // A chunk is the length of the data, the type, the data and a checksum, so the 10 bytes of the
    // "Title" text make 22. The picture comes in by value, which lets PngSeeds reuse one encoding
    // for three files.
    Bytes chunk;
    AppendBig32(chunk, uint32(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The checksum covers type and data but not the length, hence the 4 bytes skipped.
    AppendBig32(chunk, uint32(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4))));
    // The signature takes 8 bytes and IHDR 25: 4 for the length, 4 for the type, 13 of data and 4
    // of checksum. The picture must have at least these 33 bytes.
    constexpr size_t kAfterHeader = 8 + 25;
    png.insert(png.begin() + kAfterHeader, chunk.begin(), chunk.end());
    return png;
}

Bytes Compressed(const std::string& text) {
    // compressBound gives the worst case, so compress cannot run out of room. It takes the
    // capacity in length and leaves the size used there, to which the buffer is then cut.
    Bytes out(compressBound(uLong(text.size())));
    uLongf length = uLongf(out.size());
    compress(out.data(), &length, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
    out.resize(length);
    return out;
}

std::vector<Seed> PngSeeds(const RgbaImage& opaque, const RgbaImage& translucent) {
    const Bytes plain = EncodePng(opaque);
    // Keyword, its NUL, then compression method 0, after which zTXt expects a zlib stream. The
    // NULs are added as characters because a string made from a literal would end at the first
    // one.
    Bytes ztxt = TextOf(std::string("Comment") + '\0' + '\0');
    const Bytes deflated = Compressed("a compressed comment, long enough to be worth it");
    ztxt.insert(ztxt.end(), deflated.begin(), deflated.end());
    // The options are positional: layout, interlaced, compression level, orientation, eXIf after
    // the data. Reordering PngOptions would change these seeds. In the iTXt chunk the two NULs
    // after the keyword's own are the compression flag and method, followed by language,
    // translated keyword and UTF-8 text.
    return {
        {"rgb.png", plain},
        {"rgba.png", EncodePng(translucent, {PngLayout::Rgba})},
        {"grey.png", EncodePng(opaque, {PngLayout::Grey})},
        {"rgb16.png", EncodePng(opaque, {PngLayout::Rgb16})},
        {"palette-alpha.png", EncodePng(translucent, {PngLayout::Palette})},
        {"interlaced.png", EncodePng(translucent, {PngLayout::Rgba, true})},
        {"exif-rotated.png", EncodePng(opaque, {PngLayout::Rgb, false, 6, 6})},
        {"interlaced-rotated.png", EncodePng(translucent, {PngLayout::Rgba, true, 6, 8})},
        {"exif-after-data.png", EncodePng(opaque, {PngLayout::Rgb, false, 6, 5, true})},
        {"text.png", WithPngChunk(plain, "tEXt", TextOf(std::string("Title") + '\0' + "seed"))},
        {"ztxt.png", WithPngChunk(plain, "zTXt", ztxt)},
        {"itxt.png", WithPngChunk(plain, "iTXt",
                                  TextOf(std::string("Author") + '\0' + '\0' + '\0' + "en" + '\0' +
                                         "Autor" + '\0' + "caf\xc3\xa9"))},
    };
}

std::vector<Seed> SvgSeeds() {
    // One case each for a plain shape, a viewBox scaled from 4 units to 12 pixels, a gradient
    // found by its id, and a filter.
    const char* svgs[][2] = {
        {"rect.svg",
         "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='6'>"
         "<rect x='1' y='1' width='5' height='3' fill='#c04020'/></svg>"},
        {"viewbox.svg",
         "<?xml version='1.0'?><svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4' "
         "width='12' height='12'><circle cx='2' cy='2' r='1.5' fill-opacity='0.5'/></svg>"},
        {"gradient.svg",
         "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><defs>"
         "<linearGradient id='g'><stop offset='0' stop-color='red'/>"
         "<stop offset='1' stop-color='blue'/></linearGradient></defs>"
         "<rect width='10' height='10' fill='url(#g)'/></svg>"},
        {"blur.svg",
         "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><filter id='f'>"
         "<feGaussianBlur stdDeviation='1'/></filter>"
         "<rect x='4' y='4' width='8' height='8' filter='url(#f)'/></svg>"},
    };
    std::vector<Seed> seeds;
    for (const auto& svg : svgs)
        seeds.push_back({svg[0], TextOf(svg[1])});
    return seeds;
}

}  // namespace

// Goes by the string's length, so NULs inside it are kept, as the PNG chunks need.
Bytes TextOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

SeedFolders PictureSeeds() {
    // Odd sizes reach the edge cases: 13 RGB pixels make 39 bytes, which a BMP row pads to 40. The
    // 33 by 17 JPEG below is one pixel past a multiple of 16 both ways, the block size at 4:2:0.
    const RgbaImage opaque = MountainLake(13, 9);
    const RgbaImage translucent = TranslucentBubbles(12, 10);
    return {
        {"jpeg",
         {{"q90.jpg", EncodeJpeg(opaque, 90)},
          {"q20.jpg", EncodeJpeg(MountainLake(33, 17), 20)},
          {"exif-rotated.jpg", EncodeJpeg(opaque, 75, 6)},
          {"cmyk.jpg", EncodeCmykJpeg(opaque, 80)}}},
        {"png", PngSeeds(opaque, translucent)},
        {"gif", {{"rings.gif", EncodeGif(ColourRings(11, 7))}}},
        {"bmp", {{"opaque.bmp", EncodeWithGdkPixbuf(opaque, "bmp")}}},
        {"webp",
         {{"lossy.webp", EncodeWithGdkPixbuf(opaque, "webp")},
          {"alpha.webp", EncodeWithGdkPixbuf(translucent, "webp")}}},
        {"tiff", {{"plain.tiff", EncodeTiff(opaque)}, {"rotated.tiff", EncodeTiff(opaque, 8)}}},
        {"pnm", {{"plain.ppm", EncodePpm(opaque)}}},
        {"svg", SvgSeeds()},
    };
}

std::vector<Seed> WithTruncations(const std::vector<Seed>& whole) {
    std::vector<Seed> seeds = whole;
    for (const Seed& seed : whole) {
        // A 300-byte file is cut to 150 and to 40 bytes. Up to 81 bytes both cuts are the same,
        // and the list gets two equal entries.
        const size_t cuts[] = {seed.bytes.size() / 2, std::min(seed.bytes.size() / 2, size_t(40))};
        // The loops read the argument and append to the copy, so cut seeds are not cut again and
        // push_back cannot invalidate the reference.
        for (size_t cut : cuts) {
            const Bytes part(seed.bytes.begin(), seed.bytes.begin() + long(cut));
            seeds.push_back({seed.name + ".cut" + std::to_string(cut), part});
        }
    }
    return seeds;
}
