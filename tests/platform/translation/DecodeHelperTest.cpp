/*
 * Puts pictures through a decoding in the helper process and holds the outcome against the same
 * bytes decoded inside this program. DecodeBytes and DecodeStream give a status and a bitmap; Rows
 * reduces the bitmap to its bare pixel bytes, which are compared with those of DecodedInProcess or
 * KitBytes. Further tests feed cut, sparse, costly and slow input and expect a failure status,
 * little growth of this process's peak memory or nothing on standard error. The time limit test
 * makes helpers of its own, since limits are given at construction.
 */
#include "DecodeHelper.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "DecodeFixtures.h"
#include "File.h"
#include "GifWriter.h"
#include "HostileFiles.h"
#include "Patterns.h"
#include "PixbufDecoder.h"

namespace {

using namespace fixtures;
using hostile::BytesOf;
using hostile::Cut;
using hostile::Textured;
using hostile::WrittenBmp;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The bytes of an in-process decoding, as the translator made them before decoding moved
// into the helper.
std::vector<uint8> DecodedInProcess(const char* format, const Bytes& bytes) {
    pixbuf_decoder::PixbufPtr picture;
    EXPECT_EQ(pixbuf_decoder::DecodePixbuf(format, bytes.data(), bytes.size(),
                                           BTranslatorRoster::kDefaultMaxImagePixels, &picture),
              B_OK);
    // The failure is already recorded above; returning no bytes lets the caller's comparison fail
    // too instead of using a null picture.
    if (picture == nullptr)
        return {};
    const decode_protocol::Result shape = pixbuf_decoder::Describe(picture.get());
    std::vector<uint8> pixels(size_t(shape.bytesPerRow) * shape.height);
    pixbuf_decoder::ConvertPixels(picture.get(), pixels.data(), shape.bytesPerRow);
    return pixels;
}

// Copies four bytes a pixel from each row and skips whatever the bitmap keeps after them, so the
// result compares with tightly packed pixels: a row 61 pixels wide gives 244 bytes.
std::vector<uint8> Rows(const BBitmap& bitmap) {
    std::vector<uint8> rows;
    const uint8* bits = static_cast<const uint8*>(bitmap.Bits());
    for (int32 y = 0; y < Height(bitmap); y++) {
        const uint8* row = bits + size_t(y) * size_t(bitmap.BytesPerRow());
        rows.insert(rows.end(), row, row + size_t(Width(bitmap)) * 4);
    }
    return rows;
}

TEST(DecodeHelper, SamplesDecodeToTheSamePixelsAsInProcess) {
    struct Sample {
        const char* format;
        Bytes bytes;
    } samples[] = {
        {"gif", EncodeGif(ColourRings(640, 480))},
        {"webp", EncodeWithGdkPixbuf(SunsetLandscape(1200, 800, 3), "webp", {{"quality", "85"}})},
        {"bmp", EncodeWithGdkPixbuf(Textured(61, 40), "bmp")},
        {"tiff", EncodeTiff(Textured(61, 40))},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.format);
        Decoded decoded = DecodeBytes(sample.bytes);
        ASSERT_EQ(decoded.status, B_OK) << strerror(decoded.status);
        EXPECT_TRUE(Rows(*decoded.bitmap) == DecodedInProcess(sample.format, sample.bytes));
    }
}

// GdkPixbuf takes the pixels of a BMP whose pixel offset lies inside its headers to follow
// them: the file is shown whole, and refused when it ends a byte early.
TEST(DecodeHelper, BmpWithItsPixelOffsetInsideItsHeadersIsShownWhole) {
    for (const RgbaImage& image : {Textured(1, 1), Textured(13, 9)}) {
        const Bytes bmp = EncodeWithGdkPixbuf(image, "bmp");
        Bytes moved = bmp;
        // Bytes 10 to 13 of a BMP hold its pixel offset; zero points at the very start of the
        // file, inside the headers.
        std::fill(moved.begin() + 10, moved.begin() + 14, uint8(0));
        SCOPED_TRACE(testing::Message() << image.Width() << " x " << image.Height());
        Decoded decoded = DecodeBytes(moved);
        ASSERT_EQ(decoded.status, B_OK) << strerror(decoded.status);
        EXPECT_TRUE(Rows(*decoded.bitmap) == DecodedInProcess("bmp", bmp));
        EXPECT_EQ(DecodeBytes(Cut(moved, moved.size() - 1)).status, B_ILLEGAL_DATA);
    }
}

// The bytes of `image` as the kit keeps them: blue, green, red, alpha.
std::vector<uint8> KitBytes(const RgbaImage& image) {
    std::vector<uint8> bytes;
    for (int32 y = 0; y < image.Height(); y++) {
        for (int32 x = 0; x < image.Width(); x++) {
            const Rgba colour = image.At(x, y);
            bytes.insert(bytes.end(), {colour.blue, colour.green, colour.red, colour.alpha});
        }
    }
    return bytes;
}

// A BMP's pixels start where its pixel offset says, past its headers, their masks and
// palette and whatever lies between, in every layout (GdkPixbuf alone reads a palette or
// bit-field BMP's pixels right after the headers); the length the helper reads counts
// from the same place, so the file is refused when its last byte is missing.
TEST(DecodeHelper, BmpPixelsAreReadFromWhereTheirOffsetSaysInEveryLayout) {
    using enum hostile::BmpLayout;
    // BMP rows are padded to a multiple of four bytes, and 13 pixels make that matter in each
    // layout below 32 bits: 39 bytes become 40 at 24 bits, 26 become 28 at 16, 13 become 16 at 8
    // and 7 become 8 at 4.
    const RgbaImage image = Quadrants(13, 9);
    for (hostile::BmpLayout layout :
         {Rgb24, Palette8, Palette4, Os2Palette8, BitFields16, BitFields32, V4BitFields32}) {
        // Five bits of red and blue and six of green are read back as their own shades.
        const std::vector<uint8> expected =
            layout == BitFields16 ? DecodedInProcess("bmp", WrittenBmp(image, layout, 0))
                                  : KitBytes(image);
        // A gap of 0 is the plain file, where the offset and the end of the headers agree. A gap
        // of 3 is no multiple of four, so an offset rounded to one would shift the pixels.
        for (uint32 gap : {0u, 3u, 64u}) {
            SCOPED_TRACE(testing::Message() << "layout " << int(layout) << ", gap " << gap);
            const Bytes bmp = WrittenBmp(image, layout, gap);
            Decoded decoded = DecodeBytes(bmp);
            ASSERT_EQ(decoded.status, B_OK) << strerror(decoded.status);
            EXPECT_TRUE(Rows(*decoded.bitmap) == expected);
            EXPECT_EQ(DecodeBytes(Cut(bmp, bmp.size() - 1)).status, B_ILLEGAL_DATA);
        }
    }
}

TEST(DecodeHelper, FilesWhoseDataEndsEarlyAreRefused) {
    const RgbaImage image = Textured(96, 64);
    const Bytes bmp = EncodeWithGdkPixbuf(image, "bmp");
    const Bytes webp = EncodeWithGdkPixbuf(image, "webp", {{"quality", "90"}});
    const Bytes tiff = EncodeTiff(image);
    const Bytes tiled = hostile::TiledTiff(image, 16);
    const Bytes ppm = EncodePpm(image);
    const Bytes gif = EncodeGif(image);
    // The cuts range from a single byte to half the file, so the loss falls at the very end as
    // well as in the middle. The last case claims some 268 million pixels, 1 GiB at four bytes
    // each.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"BMP", Cut(bmp, bmp.size() - 100)},
        {"WebP", Cut(webp, webp.size() * 2 / 3)},
        {"TIFF", Cut(tiff, tiff.size() / 2)},
        {"tiled TIFF", Cut(tiled, tiled.size() - 20)},
        {"PPM", Cut(ppm, ppm.size() - 1)},
        {"GIF", Cut(gif, gif.size() / 2)},
        {"GIF of a 16384 x 16384 screen in 35 bytes", hostile::HugeScreenGif()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded decoded = DecodeBytes(c.bytes);
        EXPECT_EQ(decoded.status, B_ILLEGAL_DATA) << strerror(decoded.status);
        EXPECT_EQ(decoded.bitmap, nullptr);
    }
}

TEST(DecodeHelper, AFileIsReadFromItsStartAndKeepsItsPosition) {
    ScratchFolder scratch;
    const Bytes webp = EncodeWithGdkPixbuf(Textured(64, 48), "webp", {{"quality", "80"}});
    const std::string path = scratch / "picture.webp";
    ASSERT_TRUE(WriteFile(path, webp));
    BFile file(path.c_str(), B_READ_ONLY);
    ASSERT_EQ(file.InitCheck(), B_OK);
    // A position away from the start tests both halves of the rule: decoding from byte 7 would
    // miss the header, and a reader that moved the file would leave another position behind.
    ASSERT_EQ(file.Seek(7, SEEK_SET), 7);
    BBitmap* bitmap = nullptr;
    ASSERT_EQ(DecodeHelper::Default().Decode("webp", &file,
                                             BTranslatorRoster::kDefaultMaxImagePixels, &bitmap),
              B_OK);
    std::unique_ptr<BBitmap> owned(bitmap);
    EXPECT_TRUE(Rows(*owned) == DecodedInProcess("webp", webp));
    EXPECT_EQ(file.Position(), 7);
}

// A 2 GB file that holds nothing but a header: reading it whole would cost gigabytes.
std::string SparseFile(const ScratchFolder& scratch, const char* name, const Bytes& header) {
    const std::string path = scratch / name;
    EXPECT_TRUE(WriteFile(path, header));
    // truncate lengthens the file with a hole that reads as zeros. The cast comes before the shift
    // because 2 << 30 is 2^31, one more than a 32-bit int holds.
    EXPECT_EQ(truncate(path.c_str(), off_t(2) << 30), 0);
    return path;
}

// Linux gives ru_maxrss in kilobytes. It is the highest value so far and never falls, so the
// difference of two calls shows only growth past the earlier peak; RUSAGE_SELF leaves the running
// helper process out.
long PeakKilobytes() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(DecodeHelper, SparseGigabyteFilesAreRefusedWithoutBeingRead) {
    ScratchFolder scratch;
    Bytes tiffFarStrip = EncodeTiff(Textured(8, 8));
    // The strip offset of the 10-entry directory, moved to 1.9 GB into the file.
    const size_t stripEntry = 8 + 2 + 5 * 12;
    ASSERT_EQ(tiffFarStrip[stripEntry], 273 & 0xff);
    tiffFarStrip[stripEntry + 11] = 0x71;
    struct Case {
        const char* name;
        Bytes header;
        status_t expected;
    } cases[] = {
        {"tiff-header.tif", {'I', 'I', 42, 0, 8, 0, 0, 0}, B_ILLEGAL_DATA},
        {"tiff-far-strip.tif", tiffFarStrip, B_NO_MEMORY},
        {"svg-header.svg", BytesOf("<svg xmlns='http://www.w3.org/2000/svg' width='64'"),
         B_ILLEGAL_DATA},
    };
    const long before = PeakKilobytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BFile file(SparseFile(scratch, c.name, c.header).c_str(), B_READ_ONLY);
        ASSERT_EQ(file.InitCheck(), B_OK);
        EXPECT_EQ(DecodeStream(&file).status, c.expected);
    }
    // The bound is 64 MB, in kilobytes like the peak; holding one of the files whole would add
    // about 2,097,152.
    EXPECT_LT(PeakKilobytes() - before, 64 * 1024) << "the program's memory grew by gigabytes";
}

TEST(DecodeHelper, CostlySvgFiltersEndWithinTheHelpersLimits) {
    if (kSanitized)
        GTEST_SKIP() << "the sanitizers reserve address space, so the helper runs without its "
                        "limit on it";
    const long before = PeakKilobytes();
    for (const std::string& svg : {hostile::BlurBombSvg(), hostile::FilterResultsSvg()}) {
        SCOPED_TRACE(svg);
        Decoded decoded = DecodeBytes(BytesOf(svg));
        // Just a failure is asked for, not a particular status, so it does not matter which limit
        // ends the work.
        EXPECT_NE(decoded.status, B_OK);
    }
    EXPECT_LT(PeakKilobytes() - before, 64 * 1024);
}

TEST(DecodeHelper, CpuAndWallTimeLimitsEndARunawayDecoding) {
    const Bytes slow = BytesOf(hostile::SlowSvg());
    // Each set changes one limit and leaves the other at its default, so both ways of being
    // stopped get their turn. They are expected to end in the same status, so the result does not
    // tell which limit struck.
    DecodeHelper::Limits cpuBound;
    cpuBound.cpuSeconds = 1;
    DecodeHelper::Limits wallBound;
    wallBound.wallMilliseconds = 300;
    for (const DecodeHelper::Limits& limits : {cpuBound, wallBound}) {
        DecodeHelper helper(DecodeHelper::DefaultProgram(), limits);
        BMemoryIO source(static_cast<const void*>(slow.data()), slow.size());
        BBitmap* bitmap = nullptr;
        EXPECT_EQ(helper.Decode("svg", &source, BTranslatorRoster::kDefaultMaxImagePixels, &bitmap),
                  B_ILLEGAL_DATA);
        EXPECT_EQ(bitmap, nullptr);
    }
}

TEST(DecodeHelper, LibraryMessagesStayOutOfStandardError) {
    // Broken AVIF and HEIF files make libheif and its GdkPixbuf loader warn.
    const Bytes avif = EncodeWithGdkPixbuf(Textured(64, 48), "avif", {{"quality", "60"}});
    // With nothing encoded, the cuts below would fail for want of data and prove nothing about
    // broken files.
    ASSERT_FALSE(avif.empty());
    testing::internal::CaptureStderr();
    for (size_t length : {avif.size() / 2, size_t(40)})
        EXPECT_NE(DecodeBytes(Cut(avif, length)).status, B_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(DecodeHelper, SvgTextIsDrawn) {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='40'>"
        "<rect width='120' height='40' fill='white'/>"
        "<text x='4' y='32' font-size='36' font-family='sans-serif'>MMM</text></svg>";
    Decoded decoded = DecodeBytes(BytesOf(svg));
    ASSERT_EQ(decoded.status, B_OK) << strerror(decoded.status);
    int dark = 0;
    for (int32 y = 0; y < 40; y++) {
        // The background's red is 255 and the text's default black has 0, so red below 128 picks
        // out the letters. Smoothed edges may fall on either side, hence a floor of 200 among the
        // 4800 pixels and no exact count.
        for (int32 x = 0; x < 120; x++)
            dark += PixelAt(*decoded.bitmap, x, y).red < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 200) << "the helper found no font for the text";
}

}  // namespace
