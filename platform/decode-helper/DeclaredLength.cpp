#include "DeclaredLength.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "DecodeProtocol.h"

namespace {

using decode_protocol::FitsPixels;
using Kind = LengthVerdict::Kind;

LengthVerdict NeedMore(uint64 length) {
    return {Kind::NeedMore, length, B_OK};
}

LengthVerdict Exactly(uint64 length) {
    return {Kind::Exactly, length, B_OK};
}

LengthVerdict ToTheEnd() {
    return {Kind::ToTheEnd, 0, B_OK};
}

LengthVerdict Refused(status_t why) {
    return {Kind::Refused, 0, why};
}

// offset + length, or the largest value when that overflows: such an end lies past any
// input.
uint64 EndOf(uint64 offset, uint64 length) {
    return offset > std::numeric_limits<uint64>::max() - length ? std::numeric_limits<uint64>::max()
                                                                : offset + length;
}

// a × b, or the largest value when that overflows.
uint64 Product(uint64 a, uint64 b) {
    return b != 0 && a > std::numeric_limits<uint64>::max() / b ? std::numeric_limits<uint64>::max()
                                                                : a * b;
}

enum class ByteOrder { Little, Big };

uint64 ReadNumber(const uint8* bytes, int length, ByteOrder order) {
    uint64 value = 0;
    for (int i = 0; i < length; i++) {
        const uint8 byte = bytes[order == ByteOrder::Little ? length - 1 - i : i];
        value = value << 8 | byte;
    }
    return value;
}

uint32 Little16(const uint8* bytes) {
    return uint32(ReadNumber(bytes, 2, ByteOrder::Little));
}

uint32 Little32(const uint8* bytes) {
    return uint32(ReadNumber(bytes, 4, ByteOrder::Little));
}

// Where the headers, the colour masks that follow a 40-byte header and the palette of a
// BMP of up to 8 bits a pixel end.
uint64 BmpHeadersEnd(const uint8* data, uint32 infoSize, uint32 bitsPerPixel,
                     uint32 compression) {
    const bool os2 = infoSize == 12;
    uint64 end = 14 + uint64(infoSize);
    if (infoSize == 40 && (compression == 3 || compression == 6))
        end += compression == 3 ? 12 : 16;
    if (bitsPerPixel <= 8) {
        const uint64 most = uint64(1) << bitsPerPixel;
        const uint64 used = os2 ? 0 : Little32(data + 46);
        end += (used == 0 || used > most ? most : used) * (os2 ? 3 : 4);
    }
    return end;
}

// What a BMP's headers say of it, once they are all in view.
struct BmpHeader {
    int64 width = 0;
    int64 height = 0;  // made positive: negative for rows stored top-down
    uint32 bitsPerPixel = 0;
    uint32 compression = 0;
    uint32 imageSize = 0;
    BmpSections sections;
};

// Null verdict when the header is read; else what to say of the input.
std::optional<LengthVerdict> ReadBmpHeader(const uint8* data, size_t size, BmpHeader* header) {
    constexpr size_t kFileHeader = 14;
    if (size < kFileHeader + 4)
        return NeedMore(kFileHeader + 4);
    const uint32 infoSize = Little32(data + kFileHeader);
    const bool os2 = infoSize == 12;
    if (!os2 && infoSize < 40)
        return ToTheEnd();
    if (size < kFileHeader + (os2 ? 12 : 40))
        return NeedMore(kFileHeader + (os2 ? 12 : 40));
    if (os2) {
        header->width = Little16(data + 18);
        header->height = Little16(data + 20);
        header->bitsPerPixel = Little16(data + 24);
    } else {
        header->width = int32(Little32(data + 18));
        header->height = int32(Little32(data + 22));
        header->bitsPerPixel = Little16(data + 28);
        header->compression = Little32(data + 30);
        header->imageSize = Little32(data + 34);
    }
    header->height = header->height < 0 ? -header->height : header->height;
    const uint64 headersEnd =
        BmpHeadersEnd(data, infoSize, header->bitsPerPixel, header->compression);
    header->sections = {headersEnd, std::max<uint64>(Little32(data + 10), headersEnd)};
    return std::nullopt;
}

// Uncompressed rows (BI_RGB, BI_BITFIELDS, BI_ALPHABITFIELDS) have a known size; RLE data
// declares its own in the header, when the writer filled it in. The pixels start where the
// pixel offset says, or right after the headers when it points inside them.
LengthVerdict JudgeBmp(const uint8* data, size_t size, uint64 maxPixels) {
    BmpHeader header;
    if (std::optional<LengthVerdict> unread = ReadBmpHeader(data, size, &header))
        return *unread;
    if (header.width <= 0 || header.height == 0)
        return ToTheEnd();
    if (!FitsPixels(uint64(header.width), uint64(header.height), maxPixels))
        return Refused(B_NO_MEMORY);
    const uint64 pixelsStart = header.sections.pixelsStart;
    switch (header.compression) {
        case 0:
        case 3:
        case 6: {
            const uint64 rowBytes = (uint64(header.width) * header.bitsPerPixel + 31) / 32 * 4;
            return Exactly(EndOf(pixelsStart, Product(rowBytes, uint64(header.height))));
        }
        case 1:
        case 2:
            if (header.imageSize > 0)
                return Exactly(EndOf(pixelsStart, header.imageSize));
            break;
        default:
            break;
    }
    // However long the pixels are, they begin at their offset.
    return size < pixelsStart ? NeedMore(pixelsStart) : ToTheEnd();
}

// The canvas size of a WebP's first chunk: VP8X, lossless VP8L or lossy VP8.
bool WebpSize(const uint8* data, size_t size, uint64* width, uint64* height) {
    if (size >= 30 && std::memcmp(data + 12, "VP8X", 4) == 0) {
        *width = ReadNumber(data + 24, 3, ByteOrder::Little) + 1;
        *height = ReadNumber(data + 27, 3, ByteOrder::Little) + 1;
        return true;
    }
    if (size >= 25 && std::memcmp(data + 12, "VP8L", 4) == 0 && data[20] == 0x2f) {
        const uint32 bits = Little32(data + 21);
        *width = (bits & 0x3fff) + 1;
        *height = ((bits >> 14) & 0x3fff) + 1;
        return true;
    }
    if (size >= 30 && std::memcmp(data + 12, "VP8 ", 4) == 0) {
        *width = Little16(data + 26) & 0x3fff;
        *height = Little16(data + 28) & 0x3fff;
        return true;
    }
    return false;
}

// RIFF files (WebP, animated cursors) declare their length in their first eight bytes.
LengthVerdict JudgeRiff(std::string_view format, const uint8* data, size_t size, uint64 maxPixels) {
    if (size < 12)
        return NeedMore(12);
    if (std::memcmp(data, "RIFF", 4) != 0)
        return ToTheEnd();
    // The body holds at least its form type and the header of one chunk.
    constexpr uint64 kSmallestBody = 4 + 8;
    const uint64 body = Little32(data + 4);
    if (body < kSmallestBody)
        return Refused(B_ILLEGAL_DATA);
    const uint64 length = 8 + body;
    if (format == "webp") {
        const uint64 header = std::min<uint64>(30, length);
        if (size < header)
            return NeedMore(header);
        uint64 width, height;
        // Only what the file declares is its; bytes after it must not change the verdict.
        if (WebpSize(data, size_t(std::min<uint64>(size, length)), &width, &height) &&
            !FitsPixels(width, height, maxPixels))
            return Refused(B_NO_MEMORY);
    }
    return Exactly(length);
}

LengthVerdict JudgeIcns(const uint8* data, size_t size) {
    if (size < 8)
        return NeedMore(8);
    if (std::memcmp(data, "icns", 4) != 0)
        return ToTheEnd();
    const uint64 length = ReadNumber(data + 4, 4, ByteOrder::Big);
    return length < 8 ? Refused(B_ILLEGAL_DATA) : Exactly(length);
}

// The numbers of a PNM header: magic, width, height and, but for bitmaps, the largest
// sample value; one whitespace byte ends the header.
struct PnmHeader {
    char kind = 0;  // '1' to '6'
    uint64 values[3] = {};
    size_t end = 0;  // where the samples start
};

bool IsPnmSpace(uint8 byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\v' ||
           byte == '\f';
}

// False while `size` bytes hold only part of the header, or when a number is malformed
// (then `malformed` is set).
bool ReadPnmHeader(const uint8* data, size_t size, PnmHeader* header, bool* malformed) {
    header->kind = char(data[1]);
    const int count = header->kind == '1' || header->kind == '4' ? 2 : 3;
    size_t at = 2;
    for (int i = 0; i < count; i++) {
        while (at < size && (IsPnmSpace(data[at]) || data[at] == '#')) {
            if (data[at] == '#') {
                while (at < size && data[at] != '\n' && data[at] != '\r')
                    at++;
            } else {
                at++;
            }
        }
        if (at < size && (data[at] < '0' || data[at] > '9')) {
            *malformed = true;
            return false;
        }
        uint64 value = 0;
        for (; at < size && data[at] >= '0' && data[at] <= '9'; at++) {
            value = value * 10 + uint64(data[at] - '0');
            if (value > (uint64(1) << 32)) {
                *malformed = true;
                return false;
            }
        }
        if (at >= size)
            return false;  // the number may go on
        header->values[i] = value;
    }
    header->end = at + 1;
    return true;
}

// Whether the plain (text) samples after the header hold at least `needed` samples.
bool HasPlainSamples(const uint8* data, size_t size, const PnmHeader& header, uint64 needed) {
    uint64 found = 0;
    bool inNumber = false;
    for (size_t at = header.end; at < size && found < needed; at++) {
        const bool digit = data[at] >= '0' && data[at] <= '9';
        if (header.kind == '1') {
            // Bitmap samples may be written without spaces between them.
            found += digit ? 1 : 0;
        } else {
            found += digit && !inNumber ? 1 : 0;
            inNumber = digit;
        }
    }
    return found >= needed;
}

LengthVerdict JudgePnm(const uint8* data, size_t size, bool ended, uint64 maxPixels) {
    constexpr size_t kLongestHeader = 1 << 20;
    if (size < 3)
        return ended ? Refused(B_ILLEGAL_DATA) : NeedMore(3);
    if (data[0] != 'P' || data[1] < '1' || data[1] > '6')
        return ToTheEnd();
    PnmHeader header;
    bool malformed = false;
    if (!ReadPnmHeader(data, size, &header, &malformed)) {
        if (malformed || ended)
            return Refused(B_ILLEGAL_DATA);
        return size < kLongestHeader ? NeedMore(size + 1) : ToTheEnd();
    }
    const uint64 width = header.values[0], height = header.values[1];
    if (!FitsPixels(width, height, maxPixels))
        return Refused(B_NO_MEMORY);
    const uint64 channels = header.kind == '3' || header.kind == '6' ? 3 : 1;
    if (header.kind <= '3') {
        if (!ended)
            return ToTheEnd();
        return HasPlainSamples(data, size, header, Product(width * height, channels))
                   ? Exactly(size)
                   : Refused(B_ILLEGAL_DATA);
    }
    const uint64 sampleBytes = header.values[2] > 255 ? 2 : 1;
    const uint64 rowBytes =
        header.kind == '4' ? (width + 7) / 8 : Product(width, channels * sampleBytes);
    return Exactly(EndOf(header.end, Product(rowBytes, height)));
}

// Where a TIFF keeps one array of numbers of an entry.
struct TiffArray {
    uint32 type = 0;
    uint64 count = 0;
    uint64 offset = 0;
};

struct TiffLayout {
    ByteOrder order;
    bool big;  // BigTIFF: 8-byte offsets and counts
    int OffsetSize() const { return big ? 8 : 4; }
    int CountSize() const { return big ? 8 : 2; }
    int EntrySize() const { return big ? 20 : 12; }
};

uint64 TiffTypeSize(uint32 type) {
    switch (type) {
        case 1:  // BYTE
        case 2:  // ASCII
        case 6:  // SBYTE
        case 7:  // UNDEFINED
            return 1;
        case 3:  // SHORT
        case 8:  // SSHORT
            return 2;
        case 4:   // LONG
        case 9:   // SLONG
        case 11:  // FLOAT
        case 13:  // IFD
            return 4;
        case 5:   // RATIONAL
        case 10:  // SRATIONAL
        case 12:  // DOUBLE
        case 16:  // LONG8
        case 17:  // SLONG8
        case 18:  // IFD8
            return 8;
        default:
            return 0;
    }
}

// Element `index` of an unsigned array; the whole array lies within the data.
uint64 TiffElement(const uint8* data, const TiffLayout& layout, const TiffArray& array,
                   uint64 index) {
    const uint64 size = TiffTypeSize(array.type);
    if (array.type != 3 && array.type != 4 && array.type != 16)
        return 0;
    return ReadNumber(data + array.offset + index * size, int(size), layout.order);
}

// What the first directory says: the picture's size, the directory's own extent and that
// of every value it points to, and where the strips or tiles lie.
struct TiffDirectory {
    uint64 width = 0;
    uint64 height = 0;
    uint64 end = 0;
    TiffArray dataOffsets;
    TiffArray dataLengths;
};

void ReadTiffEntry(const uint8* data, const TiffLayout& layout, uint64 entryOffset,
                   TiffDirectory* directory) {
    const uint8* entry = data + entryOffset;
    const uint32 tag = uint32(ReadNumber(entry, 2, layout.order));
    TiffArray array;
    array.type = uint32(ReadNumber(entry + 2, 2, layout.order));
    array.count = ReadNumber(entry + 4, layout.big ? 8 : 4, layout.order);
    const uint64 valueField = entryOffset + (layout.big ? 12 : 8);
    const uint64 typeSize = TiffTypeSize(array.type);
    if (typeSize == 0 || array.count == 0)
        return;  // libtiff ignores entries of unknown types
    const uint64 bytes = Product(array.count, typeSize);
    if (bytes > uint64(layout.OffsetSize())) {
        array.offset = ReadNumber(entry + (layout.big ? 12 : 8), layout.OffsetSize(), layout.order);
        directory->end = std::max(directory->end, EndOf(array.offset, bytes));
    } else {
        array.offset = valueField;
    }
    switch (tag) {
        case 256:  // ImageWidth
        case 257:  // ImageLength
            if (bytes <= uint64(layout.OffsetSize()))
                (tag == 256 ? directory->width : directory->height) =
                    TiffElement(data, layout, array, 0);
            break;
        case 273:  // StripOffsets
        case 324:  // TileOffsets
            directory->dataOffsets = array;
            break;
        case 279:  // StripByteCounts
        case 325:  // TileByteCounts
            directory->dataLengths = array;
            break;
        default:
            break;
    }
}

LengthVerdict JudgeTiff(const uint8* data, size_t size, uint64 maxPixels) {
    if (size < 8)
        return NeedMore(8);
    if (!(data[0] == 'I' && data[1] == 'I') && !(data[0] == 'M' && data[1] == 'M'))
        return ToTheEnd();
    TiffLayout layout{data[0] == 'I' ? ByteOrder::Little : ByteOrder::Big, false};
    const uint64 magic = ReadNumber(data + 2, 2, layout.order);
    if (magic != 42 && magic != 43)
        return ToTheEnd();
    layout.big = magic == 43;
    const uint64 headerSize = layout.big ? 16 : 8;
    if (size < headerSize)
        return NeedMore(headerSize);
    const uint64 first = ReadNumber(data + (layout.big ? 8 : 4), layout.OffsetSize(), layout.order);
    if (first < headerSize)
        return Refused(B_ILLEGAL_DATA);
    const uint64 countEnd = EndOf(first, uint64(layout.CountSize()));
    if (size < countEnd)
        return NeedMore(countEnd);
    const uint64 entries = ReadNumber(data + first, layout.CountSize(), layout.order);
    if (entries == 0 || entries > 0xffff)
        return Refused(B_ILLEGAL_DATA);
    TiffDirectory directory;
    directory.end = EndOf(countEnd, entries * uint64(layout.EntrySize()) + layout.OffsetSize());
    if (size < directory.end)
        return NeedMore(directory.end);
    for (uint64 i = 0; i < entries; i++) {
        const uint64 entryOffset = countEnd + i * uint64(layout.EntrySize());
        ReadTiffEntry(data, layout, entryOffset, &directory);
    }
    if (directory.width > 0 && directory.height > 0 &&
        !FitsPixels(directory.width, directory.height, maxPixels))
        return Refused(B_NO_MEMORY);
    if (size < directory.end)
        return NeedMore(directory.end);
    if (directory.dataOffsets.count == 0 || directory.dataLengths.count == 0)
        return ToTheEnd();
    uint64 end = directory.end;
    const uint64 pieces = std::min(directory.dataOffsets.count, directory.dataLengths.count);
    for (uint64 i = 0; i < pieces; i++) {
        end = std::max(end, EndOf(TiffElement(data, layout, directory.dataOffsets, i),
                                  TiffElement(data, layout, directory.dataLengths, i)));
    }
    return Exactly(end);
}

uint32 GifColourTableBytes(uint8 flags) {
    return (flags & 0x80) != 0 ? 3u << ((flags & 7) + 1) : 0;
}

// Walks data sub-blocks from `*at`, adding their lengths to `*total`; false while the
// terminating empty block lies beyond `size`.
bool SkipGifSubBlocks(const uint8* data, size_t size, uint64* at, uint64* total) {
    for (;;) {
        if (size < *at + 1)
            return false;
        const uint8 length = data[*at];
        *at += 1 + uint64(length);
        *total += length;
        if (length == 0)
            return true;
    }
}

// The fewest bytes of LZW codes in which a frame of `pixels` pixels can be coded: a code
// stands for at most 4096 pixels (the code table's size) and takes two bits at least.
uint64 MinimumGifFrameBytes(uint64 pixels) {
    return pixels / 4096 * 2 / 8;
}

// The screen size against the pixel limit, and the first frame's size against the limit
// and against the data that codes it.
LengthVerdict JudgeGif(const uint8* data, size_t size, uint64 maxPixels) {
    if (size < 13)
        return NeedMore(13);
    if (std::memcmp(data, "GIF", 3) != 0)
        return ToTheEnd();
    if (!FitsPixels(Little16(data + 6), Little16(data + 8), maxPixels))
        return Refused(B_NO_MEMORY);
    uint64 at = 13 + GifColourTableBytes(data[10]);
    for (;;) {
        if (size < at + 1)
            return NeedMore(at + 1);
        uint64 dataBytes = 0;
        if (data[at] == 0x21) {  // an extension: label, then sub-blocks
            at += 2;
            if (!SkipGifSubBlocks(data, size, &at, &dataBytes))
                return NeedMore(at + 1);
            continue;
        }
        if (data[at] != 0x2c)
            return ToTheEnd();  // the trailer or junk, which the loader judges
        if (size < at + 10)
            return NeedMore(at + 10);
        const uint64 width = Little16(data + at + 5), height = Little16(data + at + 7);
        if (!FitsPixels(width, height, maxPixels))
            return Refused(B_NO_MEMORY);
        at += 10 + GifColourTableBytes(data[at + 9]) + 1;  // and the LZW code size
        if (!SkipGifSubBlocks(data, size, &at, &dataBytes))
            return NeedMore(at + 1);
        return dataBytes < MinimumGifFrameBytes(width * height) ? Refused(B_ILLEGAL_DATA)
                                                                : ToTheEnd();
    }
}

}  // namespace

LengthVerdict JudgeLength(std::string_view format, const uint8* data, size_t size, bool ended,
                          uint64 maxPixels) {
    if (format == "bmp")
        return JudgeBmp(data, size, maxPixels);
    if (format == "webp" || format == "ani")
        return JudgeRiff(format, data, size, maxPixels);
    if (format == "tiff")
        return JudgeTiff(data, size, maxPixels);
    if (format == "pnm")
        return JudgePnm(data, size, ended, maxPixels);
    if (format == "gif")
        return JudgeGif(data, size, maxPixels);
    if (format == "icns")
        return JudgeIcns(data, size);
    return ToTheEnd();
}

std::optional<BmpSections> ReadBmpSections(const uint8* data, size_t size) {
    BmpHeader header;
    if (ReadBmpHeader(data, size, &header) || header.sections.pixelsStart > size)
        return std::nullopt;
    return header.sections;
}

bool IsTextFormat(std::string_view format) {
    return format == "svg" || format == "xpm" || format == "xbm";
}
