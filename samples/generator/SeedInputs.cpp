/*
 * Builds named byte strings in the layouts that the fuzz targets read. Bitmap, location and result
 * seeds are made from constants here, while DeclaredLengthSeeds wraps pictures handed to it and
 * adds altered BMPs. AppendLittle writes the integers in front of the result records and the
 * pictures.
 */
#include "SeedInputs.h"

#include <string>

#include "BitmapStream.h"
#include "DecodeProtocol.h"

namespace {

// A bitmap flattened by the kit's own bitmap stream: its header and rows.
Bytes Flattened(BRect bounds, color_space space) {
    BBitmapStream stream(new BBitmap(bounds, space));
    off_t size = 0;
    stream.GetSize(&size);
    Bytes bytes(static_cast<size_t>(size));
    stream.ReadAt(0, bytes.data(), bytes.size());
    return bytes;
}

// Writes the lowest byte first and drops what does not fit: 0x1234 in two bytes is 34 12.
void AppendLittle(Bytes& out, uint64 value, int bytes) {
    for (int i = 0; i < bytes; i++)
        out.push_back(uint8(value >> (8 * i)));
}

// The record is copied as it lies in memory, so the seeds suit only a reader with the same struct
// layout and byte order.
Bytes ResultInput(uint64 pixelBytes, uint64 maxPixels, const decode_protocol::Result& result) {
    Bytes input;
    AppendLittle(input, pixelBytes, 8);
    AppendLittle(input, maxPixels, 8);
    const auto* record = reinterpret_cast<const uint8*>(&result);
    input.insert(input.end(), record, record + sizeof(result));
    return input;
}

decode_protocol::Result Failure(status_t status) {
    decode_protocol::Result result;
    result.status = status;
    return result;
}

// The prefix to judge is half the picture, though all of it follows: 300 bytes give a length of
// 150. Two bytes hold that only for pictures below 128 KiB.
Seed LengthInput(const std::string& format, const Seed& picture) {
    Bytes input = TextOf(format);
    input.push_back(0);
    AppendLittle(input, picture.bytes.size() / 2, 2);
    input.insert(input.end(), picture.bytes.begin(), picture.bytes.end());
    return {picture.name, input};
}

// A BMP keeps the offset of its pixels in bytes 10 to 13, little-endian, so the file needs at
// least 14 bytes. The seed passed in stays unchanged.
Seed WithBmpPixelOffset(const Seed& bmp, uint32 offset) {
    Seed changed{bmp.name + ".offset" + std::to_string(offset), bmp.bytes};
    for (int i = 0; i < 4; i++)
        changed.bytes[size_t(10 + i)] = uint8(offset >> (8 * i));
    return changed;
}

}  // namespace

// BRect includes its right and bottom edges, so these are 4 by 3, 5 by 2 and 3 by 3 pixels. Three
// RGB24 pixels take 9 bytes, not a multiple of four, which brings in row padding.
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
    // No Ctrl+A here: this edits the text already in the field, and four of the six characters go
    // again, leaving "/a" typed.
    typed.push_back("/alpha" + backspace + backspace + backspace + backspace);
    typed.push_back(selectAll + "with space/x.jpg" + shift + left + shift + left + backspace);
    typed.push_back(selectAll + "a.png" + enter + selectAll + "Beta");
    // Names come from positions, so a new entry anywhere but at the end renames those after it.
    std::vector<Seed> seeds;
    for (size_t i = 0; i < typed.size(); i++)
        seeds.push_back({"typed-" + std::to_string(i), TextOf(typed[i])});
    return seeds;
}

// Sizes sit on the edges of the checks, at four bytes a pixel: 13 * 9 * 4 = 468 bytes fit exactly,
// and "beyond-memory" offers 467. The strip's 2^20 pixels fill its 2^22 bytes exactly. "cut-short"
// lacks the record's last byte.
std::vector<Seed> DecodeResultSeeds() {
    using decode_protocol::PixelLayout;
    using decode_protocol::SuccessResult;
    constexpr uint64 kLimit = uint64(1) << 22;
    Bytes cut = ResultInput(13 * 9 * 4, kLimit, SuccessResult(13, 9, PixelLayout::Opaque));
    cut.pop_back();
    return {
        {"opaque", ResultInput(13 * 9 * 4, kLimit, SuccessResult(13, 9, PixelLayout::Opaque))},
        {"translucent",
         ResultInput(1 << 16, kLimit, SuccessResult(12, 10, PixelLayout::Translucent))},
        {"beyond-memory",
         ResultInput(13 * 9 * 4 - 1, kLimit, SuccessResult(13, 9, PixelLayout::Opaque))},
        {"strip",
         ResultInput(uint64(1) << 22, kLimit, SuccessResult(1 << 20, 1, PixelLayout::Opaque))},
        {"no-memory", ResultInput(64, kLimit, Failure(B_NO_MEMORY))},
        {"illegal-data", ResultInput(64, kLimit, Failure(B_ILLEGAL_DATA))},
        {"cut-short", cut},
    };
}

std::vector<Seed> DeclaredLengthSeeds(const SeedFolders& pictures) {
    std::vector<Seed> pictureSeeds;
    for (const auto& [kind, whole] : pictures) {
        if (kind != "bmp" && kind != "webp" && kind != "tiff" && kind != "pnm" && kind != "gif")
            continue;
        for (const Seed& picture : whole)
            pictureSeeds.push_back(LengthInput(kind, picture));
        // GdkPixbuf reads a BMP whose pixel offset is 0: its pixels are not to be taken to
        // start inside its header, which would cut the file short.
        if (kind == "bmp") {
            // Needs at least one seed in the BMP list, as front() of an empty vector is undefined.
            pictureSeeds.push_back(LengthInput(kind, WithBmpPixelOffset(whole.front(), 0)));
            // With a single pixel the file is nearly all header, so the half-length prefix ends
            // inside it.
            const Seed dot{"dot.bmp", EncodeWithGdkPixbuf(RgbaImage(1, 1), "bmp")};
            pictureSeeds.push_back(LengthInput(kind, WithBmpPixelOffset(dot, 0)));
        }
    }
    return pictureSeeds;
}
