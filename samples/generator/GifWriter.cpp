/*
 * Turns a picture into a complete GIF in memory. EncodeGif first tries to give each distinct
 * colour its own palette entry and, past 256 of them, starts again with a fixed, dithered palette;
 * both ways fill one IndexedImage. The header, palette and image descriptor follow byte by byte,
 * then CompressIndices turns the indices into codes that CodeWriter packs into sub-blocks. Alpha
 * is never read, and a picture needs at least one pixel.
 */
#include "GifWriter.h"

#include <map>

namespace {

// The highest code that fits in the 12 bits GIF allows.
constexpr int kMaxCode = 4095;

struct IndexedImage {
    std::vector<Rgba> palette;  // a power of two entries, at least 4
    std::vector<uint8> indices;
    int bitsPerIndex = 2;
};

// The header and the LZW data give the palette's size only as a bit count, so it is rounded up: 5
// colours give 3 bits and 8 entries, the cube's 216 give 8 bits and 256. Counting starts at 2
// because GIF has no smaller minimum code size.
void PadPalette(IndexedImage* indexed) {
    indexed->bitsPerIndex = 2;
    while ((size_t(1) << indexed->bitsPerIndex) < indexed->palette.size())
        indexed->bitsPerIndex++;
    indexed->palette.resize(size_t(1) << indexed->bitsPerIndex);
}

// Numbers the colours in order of first appearance. At the 257th it gives up and leaves a partly
// filled palette and indices, which IndexWithColourCube clears.
bool IndexExactly(const RgbaImage& image, IndexedImage* indexed) {
    std::map<uint32, uint8> known;
    for (int32 y = 0; y < image.Height(); y++) {
        for (int32 x = 0; x < image.Width(); x++) {
            const Rgba c = image.At(x, y);
            const uint32 key = uint32(c.red) << 16 | c.green << 8 | c.blue;
            auto found = known.find(key);
            if (found == known.end()) {
                if (known.size() == 256)
                    return false;
                found = known.emplace(key, uint8(known.size())).first;
                indexed->palette.push_back({c.red, c.green, c.blue, 255});
            }
            indexed->indices.push_back(found->second);
        }
    }
    PadPalette(indexed);
    return true;
}

// A 4 × 4 Bayer matrix spreads the rounding error of the six levels per channel.
void IndexWithColourCube(const RgbaImage& image, IndexedImage* indexed) {
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    indexed->palette.clear();
    indexed->indices.clear();
    for (int r = 0; r < 6; r++) {
        for (int g = 0; g < 6; g++) {
            for (int b = 0; b < 6; b++)
                indexed->palette.push_back({uint8(r * 51), uint8(g * 51), uint8(b * 51), 255});
        }
    }
    auto level = [](uint8 value, int threshold) {
        // Adds up to 15/16 of a level before rounding down. The value 128 is about 2.5 levels:
        // thresholds 0 to 7 give 2, 8 to 15 give 3, so a flat area mixes both equally. Multiples
        // of 51 give the same level at every threshold.
        const int scaled = value * 5 * 16 + threshold * 255;
        return std::min(5, scaled / (255 * 16));
    };
    for (int32 y = 0; y < image.Height(); y++) {
        for (int32 x = 0; x < image.Width(); x++) {
            const Rgba c = image.At(x, y);
            const int t = kBayer[y % 4][x % 4];
            // The weights 36, 6 and 1 follow the nesting of the palette loops above.
            indexed->indices.push_back(
                uint8(level(c.red, t) * 36 + level(c.green, t) * 6 + level(c.blue, t)));
        }
    }
    PadPalette(indexed);
}

// Packs variable-width codes least significant bit first into 255-byte sub-blocks.
class CodeWriter {
public:
    explicit CodeWriter(Bytes* out) : out_(out) {}

    void Write(int code, int width) {
        // At most 7 bits remain from the previous call and a code has at most 12, so 32 bits are
        // enough.
        bits_ |= uint32(code) << bitCount_;
        bitCount_ += width;
        while (bitCount_ >= 8) {
            Push(uint8(bits_));
            bits_ >>= 8;
            bitCount_ -= 8;
        }
    }

    void Finish() {
        if (bitCount_ > 0)
            Push(uint8(bits_));
        FlushBlock();
        out_->push_back(0);  // the block terminator
    }

private:
    void Push(uint8 byte) {
        block_.push_back(byte);
        if (block_.size() == 255)
            FlushBlock();
    }

    void FlushBlock() {
        // A block of length zero would read as the terminator and end the image data early.
        if (block_.empty())
            return;
        out_->push_back(uint8(block_.size()));
        out_->insert(out_->end(), block_.begin(), block_.end());
        block_.clear();
    }

    Bytes* out_;
    Bytes block_;
    uint32 bits_ = 0;
    int bitCount_ = 0;
};

// LZW as GIF uses it: the code width grows when a new code needs another bit, and the
// table starts over with a clear code once it is full.
void CompressIndices(const IndexedImage& indexed, Bytes* out) {
    const int minimumCodeSize = indexed.bitsPerIndex;
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    out->push_back(uint8(minimumCodeSize));
    CodeWriter writer(out);
    // Zero can mean "none" because new codes start above endCode.
    std::vector<uint16> table(size_t(kMaxCode + 1) * 256);  // (prefix, index) -> code; 0: none
    int codeSize = minimumCodeSize + 1;
    int lastCode = endCode;
    writer.Write(clearCode, codeSize);
    int prefix = indexed.indices[0];
    for (size_t i = 1; i < indexed.indices.size(); i++) {
        const uint8 next = indexed.indices[i];
        uint16& entry = table[size_t(prefix) * 256 + next];
        if (entry != 0) {
            prefix = entry;
            continue;
        }
        writer.Write(prefix, codeSize);
        entry = uint16(++lastCode);
        // The decoder adds each entry one code later than this table does, so the width grows when
        // the code just assigned no longer fits, not one earlier. With 3-bit codes, assigning 8
        // makes the next code 4 bits wide.
        if (lastCode >= (1 << codeSize))
            codeSize++;
        // The clear code still goes out at the old width; only after it do both sides return to
        // the starting width and an empty table.
        if (lastCode == kMaxCode) {
            writer.Write(clearCode, codeSize);
            std::fill(table.begin(), table.end(), 0);
            codeSize = minimumCodeSize + 1;
            lastCode = endCode;
        }
        prefix = next;
    }
    writer.Write(prefix, codeSize);
    writer.Write(endCode, codeSize);
    writer.Finish();
}

void AppendLittle16(Bytes* out, uint32 value) {
    out->push_back(uint8(value));
    out->push_back(uint8(value >> 8));
}

}  // namespace

Bytes EncodeGif(const RgbaImage& image) {
    IndexedImage indexed;
    if (!IndexExactly(image, &indexed))
        IndexWithColourCube(image, &indexed);

    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    AppendLittle16(&out, uint32(image.Width()));
    AppendLittle16(&out, uint32(image.Height()));
    // The low three bits hold the palette's bit count less one: 8 entries give 0x82.
    out.push_back(uint8(0x80 | (indexed.bitsPerIndex - 1)));  // a global colour table
    out.push_back(0);                                         // background colour
    out.push_back(0);                                         // square pixels
    for (const Rgba& c : indexed.palette)
        out.insert(out.end(), {c.red, c.green, c.blue});
    out.push_back(',');  // image descriptor: the whole screen, no local table
    AppendLittle16(&out, 0);
    AppendLittle16(&out, 0);
    AppendLittle16(&out, uint32(image.Width()));
    AppendLittle16(&out, uint32(image.Height()));
    out.push_back(0);
    CompressIndices(indexed, &out);
    out.push_back(';');
    return out;
}
