// Small generated pictures and the calls that decode them through a roster, for the
// translation tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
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
