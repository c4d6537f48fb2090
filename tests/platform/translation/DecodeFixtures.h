// Small generated pictures and the calls that decode them through a roster, for the
// translation tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "BitmapStream.h"
#include "DataIO.h"
#include "ImageWriters.h"
#include "TranslatorRoster.h"

namespace fixtures {

inline constexpr Rgba kRed{220, 30, 30, 255};
inline constexpr Rgba kGreen{30, 200, 60, 255};
inline constexpr Rgba kBlue{40, 50, 210, 255};
inline constexpr Rgba kWhite{250, 250, 250, 255};

// Four flat quadrants: red top left, green top right, blue bottom left, white bottom right.
inline RgbaImage Quadrants(int32 width, int32 height, Rgba bottomRight = kWhite) {
    RgbaImage image(width, height);
    image.FillRect(0, 0, width / 2, height / 2, kRed);
    image.FillRect(width / 2, 0, width - width / 2, height / 2, kGreen);
    image.FillRect(0, height / 2, width / 2, height - height / 2, kBlue);
    image.FillRect(width / 2, height / 2, width - width / 2, height - height / 2, bottomRight);
    return image;
}

struct Decoded {
    status_t status = B_NO_INIT;
    std::unique_ptr<BBitmap> bitmap;
};

// Decodes `source` into a bitmap stream and takes the bitmap from it.
inline Decoded DecodeStream(BPositionIO* source,
                            BTranslatorRoster* roster = BTranslatorRoster::Default()) {
    BBitmapStream stream;
    Decoded result;
    result.status = roster->Translate(source, nullptr, nullptr, &stream, B_TRANSLATOR_BITMAP);
    BBitmap* bitmap = nullptr;
    const status_t detached = stream.DetachBitmap(&bitmap);
    result.bitmap.reset(bitmap);
    // Success and a bitmap in the stream must go together.
    EXPECT_EQ(result.status == B_OK, detached == B_OK);
    return result;
}

inline Decoded DecodeBytes(const Bytes& bytes,
                           BTranslatorRoster* roster = BTranslatorRoster::Default()) {
    BMemoryIO source(static_cast<const void*>(bytes.data()), bytes.size());
    return DecodeStream(&source, roster);
}

// Expects the default roster to refuse `bytes` as broken or truncated, leaving no bitmap.
inline void ExpectBrokenData(const Bytes& bytes) {
    Decoded decoded = DecodeBytes(bytes);
    EXPECT_EQ(decoded.status, B_ILLEGAL_DATA) << strerror(decoded.status);
    EXPECT_EQ(decoded.bitmap, nullptr);
}

inline Rgba PixelAt(const BBitmap& bitmap, int32 x, int32 y) {
    const uint8* pixel =
        static_cast<const uint8*>(bitmap.Bits()) + y * bitmap.BytesPerRow() + x * 4;
    return {pixel[2], pixel[1], pixel[0], pixel[3]};
}

inline int32 Width(const BBitmap& bitmap) {
    return bitmap.Bounds().IntegerWidth() + 1;
}

inline int32 Height(const BBitmap& bitmap) {
    return bitmap.Bounds().IntegerHeight() + 1;
}

inline ::testing::AssertionResult ColourNear(Rgba actual, Rgba expected, int tolerance) {
    auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.red, expected.red) && near(actual.green, expected.green) &&
        near(actual.blue, expected.blue) && actual.alpha == expected.alpha)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.red) << ", " << int(actual.green) << ", " << int(actual.blue)
           << ", " << int(actual.alpha) << "), expected (" << int(expected.red) << ", "
           << int(expected.green) << ", " << int(expected.blue) << ", " << int(expected.alpha)
           << ") within " << tolerance;
}

inline Bytes Truncated(Bytes bytes, size_t length) {
    bytes.resize(std::min(length, bytes.size()));
    return bytes;
}

// A photograph-like picture, so that its compressed data is long enough to cut.
inline RgbaImage Textured(int32 width, int32 height) {
    RgbaImage image(width, height);
    for (int32 y = 0; y < height; y++) {
        for (int32 x = 0; x < width; x++)
            image.Set(x, y, {uint8(x * 7 + y), uint8(x * y), uint8(255 - y * 3), 255});
    }
    return image;
}

inline uint64 ProcessKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stoull(line.substr(field.size() + 1));
    }
    return 0;
}

// How far resident memory rose above what it was while `work` ran, in bytes; none when the
// kernel cannot reset the process's peak.
inline std::optional<uint64> PeakRiseOf(const std::function<void()>& work) {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";  // the peak of resident memory starts again from what is resident now
    reset.close();
    if (!reset)
        return std::nullopt;
    const uint64 before = ProcessKilobytes("VmRSS");
    work();
    return (ProcessKilobytes("VmHWM") - before) * 1024;
}

inline uint32 Crc32(const uint8* data, size_t length) {
    uint32 crc = 0xffffffffu;
    for (size_t i = 0; i < length; i++) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; bit++)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PutBig32(uint8* out, uint32 value) {
    for (int i = 0; i < 4; i++)
        out[i] = uint8(value >> (24 - 8 * i));
}

// The signature and IHDR chunk of a PNG.
inline constexpr size_t kPngHeaderSize = 8 + 25;

// The header of a PNG claiming `width` × `height`, with the image data left out: a
// translator that allocated before checking would fail later, on the missing data.
inline Bytes PngHeaderClaiming(uint32 width, uint32 height) {
    Bytes png = Truncated(EncodePng(Quadrants(8, 8)), kPngHeaderSize);
    PutBig32(&png[16], width);
    PutBig32(&png[20], height);
    PutBig32(&png[29], Crc32(&png[12], 17));
    return png;
}

// A small JPEG whose frame claims `width` × `height`.
inline Bytes JpegHeaderClaiming(uint16 width, uint16 height) {
    Bytes jpeg = EncodeJpeg(Quadrants(16, 16), 90);
    for (size_t i = 2; i + 8 < jpeg.size(); i++) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            jpeg[i + 5] = uint8(height >> 8);
            jpeg[i + 6] = uint8(height);
            jpeg[i + 7] = uint8(width >> 8);
            jpeg[i + 8] = uint8(width);
            break;
        }
    }
    return jpeg;
}

inline uint64 PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return uint64(usage.ru_maxrss) * 1024;
}

// Decodes `bytes` in a fresh process, a death test's child, whose peak of resident memory
// then tells what the decoding cost: it must end in `expected` and raise the peak by less
// than `bound` bytes.
inline void ExpectDecodingWithin(const Bytes& bytes, status_t expected, uint64 bound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            BTranslatorRoster::Default();  // setting up the roster is not the decoding's cost
            const uint64 before = PeakResidentBytes();
            const status_t status = DecodeBytes(bytes).status;
            const uint64 grown = PeakResidentBytes() - before;
            std::fprintf(stderr, "%s, the peak of resident memory grew by %llu KB\n",
                         strerror(status), static_cast<unsigned long long>(grown / 1024));
            std::exit(status == expected && grown < bound ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Restores the default roster's pixel limit when a test that changed it ends.
class PixelLimit {
public:
    explicit PixelLimit(uint64 pixels) : previous_(BTranslatorRoster::Default()->MaxImagePixels()) {
        BTranslatorRoster::Default()->SetMaxImagePixels(pixels);
    }
    ~PixelLimit() { BTranslatorRoster::Default()->SetMaxImagePixels(previous_); }

private:
    uint64 previous_;
};

}  // namespace fixtures
