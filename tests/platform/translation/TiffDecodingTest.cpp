// TIFFs through the decoding helper, which reads them with libtiff: stored in tiles or
// strips, in the layouts other programs write, they decode to the pixels of the same
// picture as PNG. The TIFFs are written by ImageMagick's convert from a PNG the test
// writes, or byte by byte by the test itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "DecodeFixtures.h"
#include "File.h"
#include "HostileFiles.h"

namespace {

using namespace fixtures;

// Colours that change from pixel to pixel, and an alpha that runs from 0 to 255 across
// the picture, in rows of their own, when `translucent`.
RgbaImage Picture(int32 width, int32 height, bool translucent) {
    RgbaImage image = hostile::Textured(width, height);
    if (!translucent)
        return image;
    for (int32 y = 0; y < height; y++) {
        for (int32 x = 0; x < width; x++) {
            Rgba c = image.At(x, y);
            c.alpha = uint8(y % 4 == 0 ? 255 : x * 255 / (width - 1));
            image.Set(x, y, c);
        }
    }
    return image;
}

Decoded DecodeFile(const std::string& path) {
    BFile file(path.c_str(), B_READ_ONLY);
    EXPECT_EQ(file.InitCheck(), B_OK) << path;
    return DecodeStream(&file);
}

// Runs ImageMagick's convert on `from` with `options`, writing `to`.
::testing::AssertionResult Convert(const std::string& from, const std::string& options,
                                   const std::string& to) {
    const std::string command = "convert '" + from + "' " + options + " '" + to + "'";
    if (std::system(command.c_str()) != 0)
        return ::testing::AssertionFailure() << "could not run: " << command;
    return ::testing::AssertionSuccess();
}

Rgba Premultiplied(Rgba c) {
    auto times = [&](uint8 v) { return uint8((v * c.alpha + 127) / 255); };
    return {times(c.red), times(c.green), times(c.blue), c.alpha};
}

// How far the TIFF's pixels may be from the PNG's: not at all, or by `tolerance` in the
// premultiplied colour (alpha must match exactly), as libtiff's RGBA interface gives
// straight alpha back only through premultiplied values.
struct Closeness {
    bool exact;
    int tolerance;
};

void ExpectSamePixels(const BBitmap& actual, const BBitmap& expected, Closeness closeness) {
    ASSERT_EQ(Width(actual), Width(expected));
    ASSERT_EQ(Height(actual), Height(expected));
    EXPECT_EQ(actual.ColorSpace(), expected.ColorSpace());
    int wrong = 0;
    for (int32 y = 0; y < Height(expected); y++) {
        for (int32 x = 0; x < Width(expected); x++) {
            const Rgba got = PixelAt(actual, x, y), want = PixelAt(expected, x, y);
            const bool same = closeness.exact
                                  ? std::memcmp(&got, &want, sizeof(Rgba)) == 0
                                  : bool(ColourNear(Premultiplied(got), Premultiplied(want),
                                                    closeness.tolerance));
            if (!same && wrong++ < 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y
                              << "): " << ColourNear(got, want, closeness.tolerance).message();
        }
    }
    EXPECT_EQ(wrong, 0);
}

class TiffDecoding : public ::testing::Test {
protected:
    // The picture as a PNG, written by the test, and as a TIFF that convert makes from it.
    void ExpectTiffLikePng(const RgbaImage& image, const std::string& tiffOptions,
                           Closeness closeness) {
        SCOPED_TRACE(tiffOptions);
        PngOptions png;
        png.layout = image.IsOpaque() ? PngLayout::Rgb : PngLayout::Rgba;
        const std::string pngPath = scratch_ / "picture.png";
        const std::string tiffPath = scratch_ / "picture.tif";
        ASSERT_TRUE(WriteFile(pngPath, EncodePng(image, png)));
        ASSERT_TRUE(Convert(pngPath, tiffOptions, tiffPath));
        Decoded fromPng = DecodeFile(pngPath);
        Decoded fromTiff = DecodeFile(tiffPath);
        ASSERT_EQ(fromPng.status, B_OK);
        ASSERT_EQ(fromTiff.status, B_OK) << strerror(fromTiff.status);
        ExpectSamePixels(*fromTiff.bitmap, *fromPng.bitmap, closeness);
    }

    ScratchFolder scratch_;
};

TEST_F(TiffDecoding, TiledPicturesDecodeToThePixelsOfTheSamePictureAsPng) {
    // Sides that are no multiple of the tiles, so that the last tiles are partly outside.
    for (bool translucent : {false, true}) {
        const RgbaImage image = Picture(150, 100, translucent);
        for (const char* tiles : {"16x16", "64x64"}) {
            for (const char* compression : {"none", "lzw"}) {
                ExpectTiffLikePng(image,
                                  std::string("-define tiff:tile-geometry=") + tiles +
                                      " -compress " + compression,
                                  {true, 0});
            }
        }
    }
}

TEST_F(TiffDecoding, OtherLayoutsDecodeToTheSamePictureAsPng) {
    const RgbaImage opaque = Picture(90, 60, false);
    const RgbaImage translucent = Picture(90, 60, true);
    RgbaImage grey(90, 60);
    RgbaImage fewColours(90, 60);
    for (int32 y = 0; y < 60; y++) {
        for (int32 x = 0; x < 90; x++) {
            const uint8 level = uint8(x * 2 + y);
            grey.Set(x, y, {level, level, level, uint8(y % 3 == 0 ? 255 : x * 2)});
            fewColours.Set(x, y, (x / 10 + y / 10) % 2 == 0 ? kRed : kBlue);
        }
    }
    ExpectTiffLikePng(opaque, "-compress none", {true, 0});
    ExpectTiffLikePng(translucent, "-compress zip -define tiff:rows-per-strip=7", {true, 0});
    ExpectTiffLikePng(grey, "-compress none", {true, 0});
    ExpectTiffLikePng(translucent, "-depth 16 -compress lzw", {false, 1});
    ExpectTiffLikePng(translucent, "-define tiff:alpha=associated -compress none", {false, 1});
    ExpectTiffLikePng(fewColours, "-type Palette -compress none", {true, 0});
    ExpectTiffLikePng(opaque, "-compress jpeg -quality 95", {false, 24});
}

TEST_F(TiffDecoding, TiledTiffWrittenByteByByteDecodes) {
    const RgbaImage image = Picture(61, 40, false);
    Decoded decoded = DecodeBytes(hostile::TiledTiff(image, 16));
    ASSERT_EQ(decoded.status, B_OK) << strerror(decoded.status);
    for (int32 y = 0; y < 40; y++) {
        for (int32 x = 0; x < 61; x++)
            ASSERT_TRUE(ColourNear(PixelAt(*decoded.bitmap, x, y), image.At(x, y), 0))
                << x << ", " << y;
    }
}

TEST_F(TiffDecoding, TilesWhoseDataEndsEarlyAreRefused) {
    const RgbaImage image = Picture(61, 40, false);
    // The file holds every byte its directory points to, but the last tile's count is
    // short of what a tile needs.
    ExpectBrokenData(hostile::TiledTiff(image, 16, 20));
    // The tile data itself is cut, and the file with it.
    const Bytes whole = hostile::TiledTiff(image, 16);
    ExpectBrokenData(hostile::Cut(whole, whole.size() / 2));
}

}  // namespace
