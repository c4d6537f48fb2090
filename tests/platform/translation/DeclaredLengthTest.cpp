/*
 * Checks how much of an encoded file EncodedInput maps, and which files it refuses, judging by
 * what the header declares. ReadAs puts the bytes in a memory file and returns the status and
 * mapped length. B_ILLEGAL_DATA stands for data that is broken or ends early, B_NO_MEMORY for a
 * picture over the pixel limit or an input over the byte cap. The tests build valid files, then
 * cut, extend or patch them to land on either side of each boundary.
 */
#include "DeclaredLength.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "DecodeFixtures.h"
#include "EncodedInput.h"
#include "GifWriter.h"
#include "HostileFiles.h"

namespace {

using namespace fixtures;
using hostile::BytesOf;
using hostile::Cut;
using hostile::Textured;

// 2^28 pixels, for example a picture of 16384 x 16384.
constexpr uint64 kDefaultPixels = uint64(256) << 20;
// 2^40 bytes, far beyond any input here, so the cap matters only in tests that pass their own.
constexpr uint64 kNoCap = uint64(1) << 40;

struct Read {
    status_t status;
    size_t length;
};

// Reads `bytes` as the helper's child reads its input: from a file, mapped, up to what
// the header declares.
Read ReadAs(const char* format, const Bytes& bytes, uint64 maxPixels = kDefaultPixels,
            uint64 maxBytes = kNoCap) {
    // The write leaves the file position at the end and nothing rewinds it, so Map has to work
    // from the start of the file regardless.
    const int fd = memfd_create("input", MFD_CLOEXEC);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    EncodedInput input;
    const status_t status = input.Map(fd, format, maxPixels, maxBytes);
    close(fd);
    // The size is asked for after the descriptor is closed, so the mapping must not depend on it.
    // A refused input reports length 0.
    return {status, status == B_OK ? input.Size() : 0};
}

Bytes WithJunk(Bytes bytes) {
    bytes.insert(bytes.end(), 300, 0xa5);
    return bytes;
}

TEST(DeclaredLength, PicturesAreReadToTheirDeclaredEndAndRefusedWhenShorter) {
    const RgbaImage image = Textured(61, 40);
    struct Format {
        const char* name;
        Bytes bytes;
    } formats[] = {
        {"bmp", EncodeWithGdkPixbuf(image, "bmp")},
        {"webp", EncodeWithGdkPixbuf(image, "webp", {{"quality", "90"}})},
        {"tiff", EncodeTiff(image)},
        {"tiff", hostile::TiledTiff(image, 16)},
        {"pnm", EncodePpm(image)},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        // Keeps the cuts below distinct: half of the file is then at least 50 bytes, above the
        // fixed cuts of 30 and 9.
        ASSERT_GT(f.bytes.size(), 100u);
        const size_t whole = f.bytes.size();
        const Read complete = ReadAs(f.name, f.bytes);
        EXPECT_EQ(complete.status, B_OK);
        EXPECT_EQ(complete.length, whole);
        const Read followed = ReadAs(f.name, WithJunk(f.bytes));
        EXPECT_EQ(followed.status, B_OK);
        EXPECT_EQ(followed.length, whole) << "what follows the picture is not read on";
        for (size_t length : {whole - 1, whole / 2, size_t(30), size_t(9)}) {
            SCOPED_TRACE(testing::Message() << "cut to " << length << " bytes");
            EXPECT_EQ(ReadAs(f.name, Cut(f.bytes, length)).status, B_ILLEGAL_DATA);
        }
    }
}

// Bytes 10 to 13 of a BMP hold the offset of its pixels, little-endian: 53 is stored as 35 00 00
// 00 in hexadecimal.
Bytes WithPixelOffset(Bytes bmp, uint32 offset) {
    for (int i = 0; i < 4; i++)
        bmp[size_t(10 + i)] = uint8(offset >> (8 * i));
    return bmp;
}

TEST(DeclaredLength, BmpPixelOffsetsInsideTheHeadersMeanPixelsRightAfterThem) {
    for (const RgbaImage& image : {Textured(1, 1), Textured(13, 9)}) {
        const Bytes bmp = EncodeWithGdkPixbuf(image, "bmp");
        // The two headers take 54 bytes, so 53 is the largest offset that still points inside
        // them.
        for (uint32 offset : {0u, 1u, 20u, 53u}) {
            SCOPED_TRACE(testing::Message()
                         << image.Width() << " x " << image.Height() << ", offset " << offset);
            const Bytes moved = WithPixelOffset(bmp, offset);
            const Read whole = ReadAs("bmp", moved);
            EXPECT_EQ(whole.status, B_OK);
            EXPECT_EQ(whole.length, bmp.size());
            // If an offset of 20 were believed, the computed end would come 34 bytes early and
            // this missing last byte would go unnoticed.
            EXPECT_EQ(ReadAs("bmp", Cut(moved, moved.size() - 1)).status, B_ILLEGAL_DATA);
        }
    }
}

// RLE data that does not declare its size runs to the end of the file, from its offset: a
// file that ends before that offset holds no pixels at all.
TEST(DeclaredLength, BmpRunLengthDataOfNoDeclaredSizeStartsAtItsOffset) {
    Bytes rle = hostile::WrittenBmp(Textured(13, 9), hostile::BmpLayout::Palette8, 0);
    rle[30] = 1;  // RLE8, its image size left 0
    EXPECT_EQ(ReadAs("bmp", rle).status, B_OK);
    EXPECT_EQ(ReadAs("bmp", rle).length, rle.size());
    // An offset equal to the file size would already leave no data; this one lies a byte past it.
    EXPECT_EQ(ReadAs("bmp", WithPixelOffset(rle, uint32(rle.size()) + 1)).status, B_ILLEGAL_DATA);
}

TEST(DeclaredLength, RiffBodiesTooShortForAnyChunkAreRefused) {
    const Bytes webp = EncodeWithGdkPixbuf(Textured(13, 9), "webp", {{"quality", "90"}});
    // A RIFF body needs 4 bytes of form type and 8 of chunk header, so 11 is the largest that
    // cannot hold a chunk.
    for (uint32 body : {0u, 4u, 11u}) {
        SCOPED_TRACE(testing::Message() << "a body of " << body << " bytes");
        Bytes declared = webp;
        for (int i = 0; i < 4; i++)
            declared[size_t(4 + i)] = uint8(body >> (8 * i));
        EXPECT_EQ(ReadAs("webp", declared).status, B_ILLEGAL_DATA);
        EXPECT_EQ(ReadAs("ani", declared).status, B_ILLEGAL_DATA);
    }
}

// What follows the declared end is not the picture's, even where a header of a size over
// the limit would be: the verdict stays what the declared bytes alone give.
TEST(DeclaredLength, RiffHeadersAreReadWithinTheDeclaredLength) {
    Bytes webp = BytesOf("RIFF");
    // A body of 13 puts the declared end at 8 + 13 = 21, one byte into the VP8X data. The canvas
    // size sits in bytes 24 to 29, beyond that end.
    hostile::PutLittle32(webp, 13);
    const Bytes chunk = BytesOf("WEBPVP8X");
    webp.insert(webp.end(), chunk.begin(), chunk.end());
    hostile::PutLittle32(webp, 10);
    hostile::PutLittle32(webp, 0);
    webp.resize(30, 0xff);  // a canvas of 2^24 x 2^24, past the declared end
    const Read whole = ReadAs("webp", webp);
    const Read declared = ReadAs("webp", Cut(webp, 21));
    // Reading the canvas would turn the verdict for the longer file into B_NO_MEMORY, since 2^48
    // pixels exceed the default limit.
    EXPECT_EQ(whole.status, declared.status);
    EXPECT_EQ(whole.length, declared.length);
}

TEST(DeclaredLength, HeadersOverThePixelLimitAreRefusedBeforeTheirData) {
    const RgbaImage image = Textured(64, 48);
    const uint64 pixels = 64 * 48;
    // Each cut keeps enough of the file to learn the picture's size but drops data needed to
    // decode it.
    struct Case {
        const char* format;
        Bytes bytes;
    } cases[] = {
        {"bmp", Cut(EncodeWithGdkPixbuf(image, "bmp"), 54)},
        {"webp", Cut(EncodeWithGdkPixbuf(image, "webp", {{"quality", "90"}}), 40)},
        {"webp", Cut(EncodeWithGdkPixbuf(image, "webp", {{"lossless", "1"}}), 40)},
        {"tiff", Cut(EncodeTiff(image), 200)},
        {"pnm", Cut(EncodePpm(image), 20)},
        {"gif", Cut(EncodeGif(image), 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(ReadAs(c.format, c.bytes, pixels - 1).status, B_NO_MEMORY);
        // The limit is inclusive: 3072 pixels pass it and 3071 do not. The cut file may still fail
        // here, but not for its size.
        EXPECT_NE(ReadAs(c.format, c.bytes, pixels).status, B_NO_MEMORY);
    }
}

TEST(DeclaredLength, GifWhoseFrameDataCannotCoverItsAreaIsRefused) {
    // The screen is exactly at the default limit, so only its data gives it away.
    const Bytes huge = hostile::HugeScreenGif();
    ASSERT_EQ(huge.size(), 35u);
    EXPECT_EQ(ReadAs("gif", huge).status, B_ILLEGAL_DATA);
    // One pixel less and the size check answers first, before the frame data is weighed.
    EXPECT_EQ(ReadAs("gif", huge, kDefaultPixels - 1).status, B_NO_MEMORY);

    const Bytes gif = EncodeGif(Textured(64, 48));
    EXPECT_EQ(ReadAs("gif", gif).length, gif.size());
    EXPECT_EQ(ReadAs("gif", Cut(gif, 30)).status, B_ILLEGAL_DATA) << "ends in its first frame";
    // A flat picture compresses as far as LZW goes, and still passes.
    RgbaImage flat(2000, 2000);
    flat.FillRect(0, 0, 2000, 2000, kRed);
    // Four million pixels of one colour: the least data demanded per pixel must not exceed what
    // the best LZW compression produces.
    EXPECT_EQ(ReadAs("gif", EncodeGif(flat)).status, B_OK);
}

TEST(DeclaredLength, TiffDirectoriesThatPointNowhereAreRefused) {
    const Bytes tiff = EncodeTiff(Textured(8, 8));
    Bytes noDirectory = tiff;
    // Bytes 4 to 7 hold the offset of the first directory; zero means there is none.
    noDirectory[4] = noDirectory[5] = noDirectory[6] = noDirectory[7] = 0;
    // A little-endian header pointing to offset 8, where a directory of zero entries and no
    // successor follows.
    Bytes emptyDirectory = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes farDirectory = tiff;
    farDirectory[7] = 0x70;  // 1.8 GB into a file of a few hundred bytes
    EXPECT_EQ(ReadAs("tiff", noDirectory).status, B_ILLEGAL_DATA);
    EXPECT_EQ(ReadAs("tiff", emptyDirectory).status, B_ILLEGAL_DATA);
    EXPECT_EQ(ReadAs("tiff", farDirectory).status, B_ILLEGAL_DATA);
    // With a cap of 1 MB the same offset is over the cap, and that is reported rather than the end
    // of the file.
    EXPECT_EQ(ReadAs("tiff", farDirectory, kDefaultPixels, 1 << 20).status, B_NO_MEMORY);
}

TEST(DeclaredLength, PlainPnmNeedsAllItsSamples) {
    const std::string header = "P3\n# two by two\n2 2\n255\n";
    const std::string samples = "255 0 0  0 255 0\n0 0 255  9 9 9\n";
    EXPECT_EQ(ReadAs("pnm", BytesOf(header + samples)).status, B_OK);
    // Twenty characters hold 8 of the 12 samples that 2 x 2 pixels of three colours need.
    EXPECT_EQ(ReadAs("pnm", BytesOf(header + samples.substr(0, 20))).status, B_ILLEGAL_DATA);
    // Plain bitmaps may run their digits together, so each digit counts as one sample: 4 x 2 needs
    // eight, and the next case has seven.
    EXPECT_EQ(ReadAs("pnm", BytesOf("P1\n4 2\n01100110")).status, B_OK);
    EXPECT_EQ(ReadAs("pnm", BytesOf("P1\n4 2\n0110011")).status, B_ILLEGAL_DATA);
    EXPECT_EQ(ReadAs("pnm", BytesOf("P6\n4 x\n255\n")).status, B_ILLEGAL_DATA);
}

TEST(DeclaredLength, TextFormatsStopAtANulByteAndEveryInputAtTheCap) {
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>";
    Bytes withNul = BytesOf(svg);
    withNul.resize(withNul.size() + 100000, 0);
    EXPECT_EQ(ReadAs("svg", BytesOf(svg)).status, B_OK);
    // The text before the first NUL is a complete document, yet the input is refused instead of
    // being shortened to it.
    EXPECT_EQ(ReadAs("svg", withNul).status, B_ILLEGAL_DATA);
    // An input exactly as long as the cap is accepted; one byte over is not.
    EXPECT_EQ(ReadAs("svg", BytesOf(svg), kDefaultPixels, svg.size()).status, B_OK);
    EXPECT_EQ(ReadAs("svg", BytesOf(svg), kDefaultPixels, svg.size() - 1).status, B_NO_MEMORY);
    // A declared length beyond the cap is refused before it is read.
    const Bytes bmp = EncodeWithGdkPixbuf(Textured(64, 48), "bmp");
    EXPECT_EQ(ReadAs("bmp", bmp, kDefaultPixels, bmp.size() - 1).status, B_NO_MEMORY);
    // An empty file is broken data, not a successful read of length 0.
    EXPECT_EQ(ReadAs("gif", Bytes()).status, B_ILLEGAL_DATA);
}

}  // namespace
