#include "JpegTranslator.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "DecodeFixtures.h"
#include "Message.h"

namespace {

using namespace fixtures;

constexpr int32 kWidth = 64;
constexpr int32 kHeight = 48;

// A roster with the JPEG translator alone, so that no other decoder can stand in for it.
BTranslatorRoster* JpegOnly() {
    static const std::unique_ptr<BTranslatorRoster> roster = [] {
        auto made = std::make_unique<BTranslatorRoster>();
        made->AddTranslator(std::make_unique<JpegTranslator>());
        return made;
    }();
    return roster.get();
}

TEST(JpegTranslator, CmykDecodesToItsColours) {
    const RgbaImage image = Quadrants(kWidth, kHeight);
    Decoded decoded = DecodeBytes(EncodeCmykJpeg(image, 95), JpegOnly());
    ASSERT_EQ(decoded.status, B_OK) << strerror(decoded.status);
    const BBitmap& bitmap = *decoded.bitmap;
    EXPECT_EQ(bitmap.ColorSpace(), B_RGB32);
    ASSERT_EQ(Width(bitmap), kWidth);
    ASSERT_EQ(Height(bitmap), kHeight);
    for (int32 y : {kHeight / 4, kHeight * 3 / 4}) {
        for (int32 x : {kWidth / 4, kWidth * 3 / 4}) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            EXPECT_TRUE(ColourNear(PixelAt(bitmap, x, y), image.At(x, y), 12));
        }
    }
}

// Three stray bytes after the first segment that follows the start marker.
Bytes WithStrayBytes(Bytes jpeg) {
    const size_t afterFirstSegment = 4 + (size_t(jpeg[4]) << 8 | jpeg[5]);
    jpeg.insert(jpeg.begin() + afterFirstSegment, {0x00, 0x12, 0x34});
    return jpeg;
}

TEST(JpegTranslator, StrayBytesBetweenMarkersStillDecode) {
    // Junk between two header segments makes libjpeg warn, not fail: cameras and editors
    // write such files and every viewer shows them.
    Decoded decoded = DecodeBytes(WithStrayBytes(EncodeJpeg(Quadrants(kWidth, kHeight), 90)));
    ASSERT_EQ(decoded.status, B_OK) << strerror(decoded.status);
    EXPECT_TRUE(ColourNear(PixelAt(*decoded.bitmap, 8, 8), kRed, 12));
}

Bytes WithEndMarker(Bytes jpeg) {
    jpeg.insert(jpeg.end(), {0xff, 0xd9});
    return jpeg;
}

TEST(JpegTranslator, DataThatEndsBeforeThePictureIsRefused) {
    const RgbaImage image = Textured(96, 64);
    const Bytes rgb = EncodeJpeg(image, 90);
    const Bytes cmyk = EncodeCmykJpeg(image, 90);
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"RGB cut in its scan", Truncated(rgb, rgb.size() * 2 / 3)},
        {"RGB cut, its end marker after the cut", WithEndMarker(Truncated(rgb, rgb.size() / 2))},
        {"RGB without its end marker", Truncated(rgb, rgb.size() - 2)},
        {"RGB with stray bytes, cut, its end marker after the cut",
         WithEndMarker(Truncated(WithStrayBytes(rgb), rgb.size() / 2))},
        {"CMYK cut in its scan", Truncated(cmyk, cmyk.size() * 2 / 3)},
        {"CMYK cut, its end marker after the cut",
         WithEndMarker(Truncated(cmyk, cmyk.size() * 2 / 3))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectBrokenData(c.bytes);  // by the whole roster: no other decoder may show it
    }
}

// Whether TurboJPEG, decoding `jpeg` whole, warns without failing.
bool DecoderWarnsAbout(const Bytes& jpeg, int32 width, int32 height) {
    tjhandle decoder = tjInitDecompress();
    std::vector<uint8> pixels(size_t(width) * size_t(height) * 4);
    const int failed = tjDecompress2(decoder, jpeg.data(), jpeg.size(), pixels.data(), width, 0,
                                     height, TJPF_BGRA, 0);
    const bool warned = failed != 0 && tjGetErrorCode(decoder) == TJERR_WARNING;
    tjDestroy(decoder);
    return warned;
}

TEST(JpegTranslator, DamagedButCompleteDataStillDecodes) {
    // A damaged code makes the decoder warn and go on: the picture shows a smudge, as in
    // every other viewer, where an early end would have left it grey.
    Bytes jpeg = EncodeJpeg(Textured(96, 64), 90);
    jpeg[jpeg.size() * 2 / 3] ^= 0x5a;
    ASSERT_TRUE(DecoderWarnsAbout(jpeg, 96, 64)) << "the fixture should make the decoder warn";
    Decoded decoded = DecodeBytes(jpeg);
    ASSERT_EQ(decoded.status, B_OK) << strerror(decoded.status);
    EXPECT_EQ(Width(*decoded.bitmap), 96);
}

// Every scan of a progressive picture passes over all of its coefficients, so a file of
// endless scans costs minutes in a few megabytes; TurboJPEG's limit is 500.
TEST(JpegTranslator, ProgressivePicturesOfTooManyScansAreRefused) {
    const RgbaImage image = Textured(kWidth, kHeight);
    for (int repeats : {0, 20}) {
        SCOPED_TRACE(testing::Message() << repeats << " repeats of the last scan");
        Decoded decoded = DecodeBytes(EncodeProgressiveJpeg(image, 90, repeats), JpegOnly());
        ASSERT_EQ(decoded.status, B_OK) << strerror(decoded.status);
        EXPECT_TRUE(ColourNear(PixelAt(*decoded.bitmap, 5, 5), image.At(5, 5), 24));
    }
    ExpectBrokenData(EncodeProgressiveJpeg(image, 90, 600));
}

TEST(JpegTranslator, FileFarSmallerThanItsFrameIsRefusedBeforeItsPixelsAreAllocated) {
    // 16384 × 16384 would be a 1 GB bitmap, decoded grey but for its first blocks.
    const Bytes jpeg = JpegHeaderClaiming(16384, 16384);
    ASSERT_LT(jpeg.size(), 1000u);
    ExpectDecodingWithin(jpeg, B_ILLEGAL_DATA, 64u << 20);
}

TEST(JpegTranslator, FlatPicturesStillDecode) {
    // A picture of one colour compresses to the least a Huffman-coded JPEG can: a few bits
    // for each block.
    for (const RgbaImage& flat : {RgbaImage(2048, 2048, kGreen), RgbaImage(4000, 8, kRed)}) {
        for (const Bytes& jpeg : {EncodeJpeg(flat, 50), EncodeCmykJpeg(flat, 50)}) {
            Decoded decoded = DecodeBytes(jpeg, JpegOnly());
            ASSERT_EQ(decoded.status, B_OK) << strerror(decoded.status);
            EXPECT_EQ(Width(*decoded.bitmap), flat.Width());
            EXPECT_TRUE(
                ColourNear(PixelAt(*decoded.bitmap, flat.Width() - 1, 0), flat.At(0, 0), 8));
        }
    }
}


Decoded DecodeCovering(const Bytes& jpeg, int32 width, int32 height) {
    BMemoryIO source(static_cast<const void*>(jpeg.data()), jpeg.size());
    BMessage wanted;
    wanted.AddInt32(B_TRANSLATOR_EXT_COVER_WIDTH, width);
    wanted.AddInt32(B_TRANSLATOR_EXT_COVER_HEIGHT, height);
    BBitmapStream stream;
    Decoded result;
    result.status =
        JpegOnly()->Translate(&source, nullptr, &wanted, &stream, B_TRANSLATOR_BITMAP);
    BBitmap* bitmap = nullptr;
    stream.DetachBitmap(&bitmap);
    result.bitmap.reset(bitmap);
    return result;
}

// Wanted smaller, a JPEG is decoded at the smallest of 1/2, 1/4 and 1/8 of its size that
// still covers the size wanted (sides rounded up); a turned one by its upright sides.
TEST(JpegTranslator, WantedSmallerItDecodesAtTheSmallestReductionThatCovers) {
    const struct {
        int tag;
        int32 wantedWidth, wantedHeight;
        int32 width, height;
    } cases[] = {
        {1, 0, 0, 203, 101},      {1, 300, 200, 203, 101},  {1, 203, 101, 203, 101},
        {1, 102, 51, 102, 51},    {1, 102, 52, 203, 101},   {1, 101, 51, 102, 51},
        {1, 52, 26, 102, 51},     {1, 51, 26, 51, 26},      {1, 26, 13, 26, 13},
        {1, 1, 1, 26, 13},        {6, 51, 102, 51, 102},    {6, 102, 51, 101, 203},
        {6, 13, 26, 13, 26},      {8, 26, 51, 26, 51},
    };
    const RgbaImage stored = Textured(203, 101);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.tag << ", wanted " << c.wantedWidth
                                        << " x " << c.wantedHeight);
        Decoded decoded = DecodeCovering(EncodeJpeg(stored, 90, c.tag), c.wantedWidth,
                                         c.wantedHeight);
        ASSERT_EQ(decoded.status, B_OK);
        EXPECT_EQ(Width(*decoded.bitmap), c.width);
        EXPECT_EQ(Height(*decoded.bitmap), c.height);
    }
}

// The compressed data is read a block at a time as the decoding goes; these pictures are
// several blocks long.
constexpr size_t kReadBlock = 64 * 1024;

// A stream whose reads fail with `failure` once they reach `failAt`, though its size tells
// of more: a disk that fails, or a file cut short while it is being read (`failure` 0).
class FailingIO : public BMemoryIO {
public:
    FailingIO(const Bytes& bytes, size_t givenFailAt, ssize_t givenFailure)
        : BMemoryIO(static_cast<const void*>(bytes.data()), bytes.size()),
          failAt(givenFailAt),
          failure(givenFailure) {}

    ssize_t ReadAt(off_t position, void* buffer, size_t size) override {
        if (size_t(position) >= failAt)
            return failure;
        return BMemoryIO::ReadAt(position, buffer, std::min(size, failAt - size_t(position)));
    }

private:
    const size_t failAt;
    const ssize_t failure;
};

TEST(JpegTranslator, ReadingThatFailsPartWayIsReportedAndNothingShown) {
    const Bytes jpeg = EncodeJpeg(Textured(900, 700), 95);
    ASSERT_GT(jpeg.size(), 3 * kReadBlock) << "the failure should come at a later block";
    const struct {
        const char* name;
        ssize_t failure;
        status_t expected;
    } cases[] = {
        {"the stream's error", B_FILE_ERROR, B_FILE_ERROR},
        {"cut short after its size was taken", 0, B_IO_ERROR},
    };
    for (const auto& c : cases) {
        for (size_t failAt : {kReadBlock, jpeg.size() * 3 / 4}) {
            SCOPED_TRACE(testing::Message() << c.name << ", at byte " << failAt);
            FailingIO source(jpeg, failAt, c.failure);
            Decoded decoded = DecodeStream(&source, JpegOnly());
            EXPECT_EQ(decoded.status, c.expected) << strerror(decoded.status);
            EXPECT_EQ(decoded.bitmap, nullptr);
        }
    }
}

// `count` APP2 segments of the largest size, as ICC profiles are written, after the start
// marker: segments the decoder has no use for and jumps over, across its read blocks.
Bytes WithLargeSegments(Bytes jpeg, int count) {
    Bytes segments;
    for (int i = 0; i < count; i++) {
        segments.insert(segments.end(), {0xff, 0xe2, 0xff, 0xff});
        segments.insert(segments.end(), 0xffff - 2, uint8(0x41 + i));
    }
    jpeg.insert(jpeg.begin() + 2, segments.begin(), segments.end());
    return jpeg;
}

// Only a block of the compressed file is held at a time: decoding a detailed photograph
// takes the memory a flat picture of its size takes, whose file is a few kilobytes, not
// the photograph's file on top.
TEST(JpegTranslator, DecodingPeaksAtItsPixelsWithoutItsFileBeside) {
    constexpr int32 w = 2000, h = 1500;
    constexpr uint64 kPictureBytes = uint64(w) * h * 4;
    constexpr uint64 kAllowance = 1u << 20;
    // Large blocks are mapped and given back one by one, so that what the heap kept from
    // earlier work (encoding the files) does not hide an allocation.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    const Bytes detailed = EncodeJpeg(Textured(w, h), 100);
    const Bytes flat = EncodeJpeg(RgbaImage(w, h, kGreen), 50);
    ASSERT_GT(detailed.size(), flat.size() + 2 * kAllowance)
        << "the file should outweigh the allowance";
    const auto riseOf = [](const Bytes& jpeg) {
        return PeakRiseOf([&] { EXPECT_EQ(DecodeBytes(jpeg, JpegOnly()).status, B_OK); });
    };
    const std::optional<uint64> flatRise = riseOf(flat);
    if (!flatRise.has_value())
        GTEST_SKIP() << "this kernel does not let a process reset its peak of memory";
    EXPECT_GE(*flatRise, kPictureBytes * 9 / 10) << "the measurement must see the picture";
    const uint64 detailedRise = *riseOf(detailed);
    EXPECT_LE(detailedRise, *flatRise + kAllowance)
        << "file " << detailed.size() / 1024 << " KB, peak rise " << detailedRise / 1024
        << " KB against " << *flatRise / 1024 << " KB";
}

TEST(JpegTranslator, SegmentsLargerThanAReadBlockAreSkippedToTheSameFrame) {
    const Bytes plain = EncodeJpeg(Textured(300, 200), 90);
    Decoded expected = DecodeBytes(plain, JpegOnly());
    ASSERT_EQ(expected.status, B_OK);
    for (int count : {1, 3}) {
        SCOPED_TRACE(testing::Message() << count << " segments");
        Decoded decoded = DecodeBytes(WithLargeSegments(plain, count), JpegOnly());
        ASSERT_EQ(decoded.status, B_OK) << strerror(decoded.status);
        ASSERT_EQ(decoded.bitmap->BitsLength(), expected.bitmap->BitsLength());
        EXPECT_EQ(std::memcmp(decoded.bitmap->Bits(), expected.bitmap->Bits(),
                              size_t(expected.bitmap->BitsLength())),
                  0);
    }
}

}  // namespace
