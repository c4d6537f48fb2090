// Writes the seed corpora of the fuzz targets, one folder per kind of input, into FOLDER:
//   make-seeds FOLDER
// Pictures are tiny (libFuzzer mutates small inputs best) and come whole and cut short;
// the bitmap folder holds flattened bitmap streams, the location folder typed paths.
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BitmapStream.h"
#include "GifWriter.h"
#include "ImageWriters.h"
#include "Patterns.h"

namespace {

struct Seed {
    std::string name;
    Bytes bytes;
};

void AppendBig32(Bytes& out, uint32 value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8(value >> shift));
}

// A PNG chunk of `type` with `data`, put right after the IHDR chunk.
Bytes WithPngChunk(Bytes png, const char* type, const Bytes& data) {
    Bytes chunk;
    AppendBig32(chunk, uint32(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    AppendBig32(chunk, uint32(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4))));
    constexpr size_t kAfterHeader = 8 + 25;
    png.insert(png.begin() + kAfterHeader, chunk.begin(), chunk.end());
    return png;
}

Bytes TextOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes Compressed(const std::string& text) {
    Bytes out(compressBound(uLong(text.size())));
    uLongf length = uLongf(out.size());
    compress(out.data(), &length, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
    out.resize(length);
    return out;
}

std::vector<Seed> PngSeeds(const RgbaImage& opaque, const RgbaImage& translucent) {
    const Bytes plain = EncodePng(opaque);
    Bytes ztxt = TextOf(std::string("Comment") + '\0' + '\0');
    const Bytes deflated = Compressed("a compressed comment, long enough to be worth it");
    ztxt.insert(ztxt.end(), deflated.begin(), deflated.end());
    return {
        {"rgb.png", plain},
        {"rgba.png", EncodePng(translucent, {PngLayout::Rgba})},
        {"grey.png", EncodePng(opaque, {PngLayout::Grey})},
        {"rgb16.png", EncodePng(opaque, {PngLayout::Rgb16})},
        {"palette-alpha.png", EncodePng(translucent, {PngLayout::Palette})},
        {"interlaced.png", EncodePng(translucent, {PngLayout::Rgba, true})},
        {"exif-rotated.png", EncodePng(opaque, {PngLayout::Rgb, false, 6, 6})},
        {"text.png", WithPngChunk(plain, "tEXt", TextOf(std::string("Title") + '\0' + "seed"))},
        {"ztxt.png", WithPngChunk(plain, "zTXt", ztxt)},
        {"itxt.png", WithPngChunk(plain, "iTXt",
                                  TextOf(std::string("Author") + '\0' + '\0' + '\0' + "en" + '\0' +
                                         "Autor" + '\0' + "caf\xc3\xa9"))},
    };
}

std::vector<Seed> SvgSeeds() {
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

// Every picture whole, cut in half and cut to its first few bytes: each decoder must refuse
// data that ends early.
std::vector<Seed> WithTruncations(const std::vector<Seed>& whole) {
    std::vector<Seed> seeds = whole;
    for (const Seed& seed : whole) {
        const size_t cuts[] = {seed.bytes.size() / 2, std::min(seed.bytes.size() / 2, size_t(40))};
        for (size_t cut : cuts) {
            const Bytes part(seed.bytes.begin(), seed.bytes.begin() + long(cut));
            seeds.push_back({seed.name + ".cut" + std::to_string(cut), part});
        }
    }
    return seeds;
}

// A bitmap flattened by the kit's own bitmap stream: its header and rows.
Bytes Flattened(BRect bounds, color_space space) {
    BBitmapStream stream(new BBitmap(bounds, space));
    off_t size = 0;
    stream.GetSize(&size);
    Bytes bytes(static_cast<size_t>(size));
    stream.ReadAt(0, bytes.data(), bytes.size());
    return bytes;
}

std::vector<Seed> BitmapSeeds() {
    return {
        {"rgb32.bits", Flattened(BRect(0, 0, 3, 2), B_RGB32)},
        {"rgba32.bits", Flattened(BRect(0, 0, 4, 1), B_RGBA32)},
        {"rgb24-padded.bits", Flattened(BRect(0, 0, 2, 2), B_RGB24)},
    };
}

// What a user types into the Open panel's location field, in the keys of the location
// fuzz target: most replace the field's text (Ctrl+A) with a path; some edit it.
std::vector<Seed> LocationSeeds() {
    const std::string selectAll = "\x0f", backspace = "\x08", left = "\x1c", shift = "\x0e",
                      enter = "\n";
    std::vector<std::string> typed;
    for (const char* path :
         {"alpha", "alpha/inner.png", "~", "~/pictures/p.gif", "/", "../", "nowhere", "pipe",
          "to-alpha/deep/../inner.png", "caf\xe9.png", "dangling", "loop"})
        typed.push_back(selectAll + path);
    typed.push_back("/alpha" + backspace + backspace + backspace + backspace);
    typed.push_back(selectAll + "with space/x.jpg" + shift + left + shift + left + backspace);
    typed.push_back(selectAll + "a.png" + enter + selectAll + "Beta");
    std::vector<Seed> seeds;
    for (size_t i = 0; i < typed.size(); i++)
        seeds.push_back({"typed-" + std::to_string(i), TextOf(typed[i])});
    return seeds;
}

bool SaveAll(const std::string& folder, const std::vector<Seed>& seeds) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool ok = true;
    for (const Seed& seed : seeds) {
        if (seed.bytes.empty() || !WriteFile(folder + "/" + seed.name, seed.bytes)) {
            std::fprintf(stderr, "make-seeds: could not write %s/%s\n", folder.c_str(),
                         seed.name.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-seeds FOLDER\n");
        return 2;
    }
    const std::string root = argv[1];
    const RgbaImage opaque = MountainLake(13, 9);
    const RgbaImage translucent = TranslucentBubbles(12, 10);
    const std::pair<const char*, std::vector<Seed>> kinds[] = {
        {"jpeg", WithTruncations({{"q90.jpg", EncodeJpeg(opaque, 90)},
                                  {"q20.jpg", EncodeJpeg(MountainLake(33, 17), 20)},
                                  {"exif-rotated.jpg", EncodeJpeg(opaque, 75, 6)}})},
        {"png", WithTruncations(PngSeeds(opaque, translucent))},
        {"gif", WithTruncations({{"rings.gif", EncodeGif(ColourRings(11, 7))}})},
        {"bmp", WithTruncations({{"opaque.bmp", EncodeWithGdkPixbuf(opaque, "bmp")}})},
        {"webp", WithTruncations({{"lossy.webp", EncodeWithGdkPixbuf(opaque, "webp")},
                                  {"alpha.webp", EncodeWithGdkPixbuf(translucent, "webp")}})},
        {"tiff", WithTruncations({{"plain.tiff", EncodeTiff(opaque)},
                                  {"rotated.tiff", EncodeTiff(opaque, 8)}})},
        {"svg", WithTruncations(SvgSeeds())},
        {"bitmap", BitmapSeeds()},
        {"location", LocationSeeds()},
    };
    bool ok = true;
    for (const auto& [kind, seeds] : kinds)
        ok = SaveAll(root + "/" + kind, seeds) && ok;
    return ok ? 0 : 1;
}
