/*
 * Tests how the roster picks a translator for a stream and what it hands back. The first half
 * encodes small known pictures in memory, damages or enlarges their headers where needed, decodes
 * them through the shared default roster and checks status, size and a few pixels. The later tests
 * mostly build a roster of their own from scripted translators, so that the order of attempts, the
 * ids and the moment late translators are made can be seen without a real codec. The default
 * roster's pixel limit is state shared by the tests, so changes to it are kept to small scopes or
 * to child processes.
 */
#include "TranslatorRoster.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ScratchFolder.h"
#include "DecodeFixtures.h"
#include "File.h"
#include "GifWriter.h"

namespace {

using namespace fixtures;

// Both sides divide by four, so the quadrants are exactly 32 by 24 pixels and their centres fall
// on whole pixels.
constexpr int32 kWidth = 64;
constexpr int32 kHeight = 48;
// Pictures made with either of these two colours are expected to decode as B_RGBA32, while the
// opaque ones are expected as B_RGB32.
constexpr Rgba kTranslucent{250, 250, 250, 96};
constexpr Rgba kClear{10, 20, 30, 0};

// Takes only the size from the image. The four colours are fixed here and have to match what
// Quadrants paints by default, because the decoded SVG is compared with that image. The sides
// should be even, since each rectangle is half a side and an odd last row or column would stay
// unpainted.
std::string SvgOf(const RgbaImage& image) {
    // The alpha of the colour is not written, so only opaque colours come out as given.
    auto rect = [](int x, int y, int w, int h, Rgba c) {
        char text[160];
        std::snprintf(text, sizeof(text),
                      "<rect x='%d' y='%d' width='%d' height='%d' fill='rgb(%d,%d,%d)'/>", x, y, w,
                      h, c.red, c.green, c.blue);
        return std::string(text);
    };
    const int w = image.Width(), h = image.Height();
    return "<?xml version='1.0'?>\n<svg xmlns='http://www.w3.org/2000/svg' width='" +
           std::to_string(w) + "' height='" + std::to_string(h) + "'>" +
           rect(0, 0, w / 2, h / 2, kRed) + rect(w / 2, 0, w / 2, h / 2, kGreen) +
           rect(0, h / 2, w / 2, h / 2, kBlue) + rect(w / 2, h / 2, w / 2, h / 2, kWhite) +
           "</svg>\n";
}

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The colours are reduced to grey before encoding, so that a grey PNG can be held to its source
// with tolerance 0. The weights add up to 1000, which keeps white at 255; a pure red of 255 gives
// 76245 / 1000 = 76.
RgbaImage GreyQuadrants() {
    RgbaImage image = Quadrants(kWidth, kHeight);
    for (int32 y = 0; y < kHeight; y++) {
        for (int32 x = 0; x < kWidth; x++) {
            const Rgba c = image.At(x, y);
            const uint8 grey = uint8((c.red * 299 + c.green * 587 + c.blue * 114) / 1000);
            image.Set(x, y, {grey, grey, grey, 255});
        }
    }
    return image;
}

// One picture in one encoding with what decoding it must give. The image is the reference for the
// pixels, and the encoded bytes are made from the same picture.
struct FormatCase {
    const char* name;
    RgbaImage image;
    Bytes encoded;
    color_space space;
    // The difference ColourNear accepts: 0 for the lossless formats, more for JPEG, WebP and AVIF,
    // whose compression alters colours, and 1 for the SVG, which is rendered.
    int tolerance;
    const char* mime;
};

// Encodes everything anew at each call. An encoder that yields no bytes still gives a case here;
// the test that walks the list is what notices the empty encoding.
std::vector<FormatCase> FormatCases() {
    const RgbaImage opaque = Quadrants(kWidth, kHeight);
    const RgbaImage translucent = Quadrants(kWidth, kHeight, kTranslucent);
    const RgbaImage clear = Quadrants(kWidth, kHeight, kClear);
    const RgbaImage grey = GreyQuadrants();
    std::vector<FormatCase> cases;
    cases.push_back({"PNG", opaque, EncodePng(opaque), B_RGB32, 0, "image/png"});
    cases.push_back({"interlaced PNG", opaque, EncodePng(opaque, {PngLayout::Rgb, true}), B_RGB32,
                     0, "image/png"});
    cases.push_back(
        {"16-bit PNG", opaque, EncodePng(opaque, {PngLayout::Rgb16}), B_RGB32, 0, "image/png"});
    cases.push_back(
        {"grey PNG", grey, EncodePng(grey, {PngLayout::Grey}), B_RGB32, 0, "image/png"});
    cases.push_back({"PNG with alpha", translucent, EncodePng(translucent, {PngLayout::Rgba}),
                     B_RGBA32, 0, "image/png"});
    // The palette's clear entry must be enough to turn the result into B_RGBA32, although palette
    // pixels carry no alpha of their own.
    cases.push_back({"PNG palette with a clear colour", clear,
                     EncodePng(clear, {PngLayout::Palette}), B_RGBA32, 0, "image/png"});
    cases.push_back({"JPEG", opaque, EncodeJpeg(opaque, 92), B_RGB32, 12, "image/jpeg"});
    cases.push_back({"GIF", opaque, EncodeGif(opaque), B_RGB32, 0, "image/gif"});
    cases.push_back({"BMP", opaque, EncodeWithGdkPixbuf(opaque, "bmp"), B_RGB32, 0, "image/bmp"});
    cases.push_back({"TIFF", opaque, EncodeTiff(opaque), B_RGB32, 0, "image/tiff"});
    cases.push_back({"PPM", opaque, EncodePpm(opaque), B_RGB32, 0, "image/x-portable-anymap"});
    cases.push_back({"ICO with alpha", translucent, EncodeWithGdkPixbuf(translucent, "ico"),
                     B_RGBA32, 0, "image/x-icon"});
    cases.push_back({"WebP", opaque, EncodeWithGdkPixbuf(opaque, "webp", {{"quality", "100"}}),
                     B_RGB32, 16, "image/webp"});
    cases.push_back({"AVIF", opaque, EncodeWithGdkPixbuf(opaque, "avif", {{"quality", "100"}}),
                     B_RGB32, 16, "image/avif"});
    cases.push_back({"SVG", opaque, BytesOf(SvgOf(opaque)), B_RGB32, 1, "image/svg+xml"});
    return cases;
}

TEST(BTranslatorRoster, EveryFormatDecodesWithItsSizeAndPixels) {
    for (const FormatCase& c : FormatCases()) {
        SCOPED_TRACE(c.name);
        // An encoder that fails would otherwise look like a decoder that fails. As this is an
        // ASSERT, the first empty encoding also ends the whole test, leaving the later formats
        // untried.
        ASSERT_FALSE(c.encoded.empty()) << "the fixture could not be encoded";

        BMemoryIO source(static_cast<const void*>(c.encoded.data()), c.encoded.size());
        translator_info info;
        // Identify is asked separately from the decoding below, so a wrong choice of translator
        // shows up as a wrong MIME type even when the pixels come out right.
        ASSERT_EQ(BTranslatorRoster::Default()->Identify(&source, nullptr, &info), B_OK);
        EXPECT_STREQ(info.mimeType, c.mime);
        EXPECT_EQ(info.type, B_TRANSLATOR_BITMAP);

        Decoded decoded = DecodeBytes(c.encoded);
        ASSERT_EQ(decoded.status, B_OK) << strerror(decoded.status);
        const BBitmap& bitmap = *decoded.bitmap;
        EXPECT_EQ(Width(bitmap), kWidth);
        EXPECT_EQ(Height(bitmap), kHeight);
        EXPECT_EQ(bitmap.ColorSpace(), c.space);
        // Samples the centre of each quadrant, x at 16 and 48 and y at 12 and 36. This stays far
        // from the edges between colours, where lossy formats blur.
        for (int32 y : {kHeight / 4, kHeight * 3 / 4}) {
            for (int32 x : {kWidth / 4, kWidth * 3 / 4}) {
                SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
                EXPECT_TRUE(ColourNear(PixelAt(bitmap, x, y), c.image.At(x, y), c.tolerance));
            }
        }
    }
}

// Two files carry the extension of the other format and must still decode. Text and an empty file
// are called .png and must be turned down as unrecognised, not reported as broken pictures.
TEST(BTranslatorRoster, ContentDecidesNotTheFileName) {
    ScratchFolder scratch;
    const RgbaImage image = Quadrants(kWidth, kHeight);
    WriteFile(scratch / "really-a-png.jpg", EncodePng(image));
    WriteFile(scratch / "really-a-jpeg.png", EncodeJpeg(image, 90));
    WriteFile(scratch / "notes.png", BytesOf("These are not the pixels you are looking for.\n"));
    WriteFile(scratch / "empty.png", Bytes());
    struct Case {
        const char* name;
        status_t expected;
    } cases[] = {
        {"really-a-png.jpg", B_OK},
        {"really-a-jpeg.png", B_OK},
        {"notes.png", B_NO_TRANSLATOR},
        {"empty.png", B_NO_TRANSLATOR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens the file through an entry_ref, so the stream given to the roster is a real file
        // and not memory.
        const entry_ref ref((scratch / c.name).c_str());
        BFile file(&ref, B_READ_ONLY);
        ASSERT_EQ(file.InitCheck(), B_OK);
        Decoded decoded = DecodeStream(&file);
        EXPECT_EQ(decoded.status, c.expected) << strerror(decoded.status);
        // The bitmap is only looked at after success, as the refused files have none to measure.
        if (decoded.status == B_OK) {
            EXPECT_EQ(Width(*decoded.bitmap), kWidth);
        }
    }
}

TEST(BTranslatorRoster, BrokenDataFailsCleanly) {
    const RgbaImage image = Textured(96, 64);
    const Bytes png = EncodePng(image);
    const Bytes jpeg = EncodeJpeg(image, 90);
    const Bytes gif = EncodeGif(image);
    Bytes corruptPng = png;
    corruptPng[png.size() / 2] ^= 0x5a;  // inside the image data: its checksum fails
    // Each case still begins with the signature bytes of its format, so it is the content after
    // them that fails. The PNG end chunk is 12 bytes long, so dropping 6 leaves its length and the
    // first two letters of its type.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"PNG cut in its image data", Truncated(png, png.size() / 2)},
        {"PNG cut before its end chunk", Truncated(png, png.size() - 6)},
        {"PNG signature alone", Truncated(png, 8)},
        {"PNG with a corrupt byte", corruptPng},
        {"JPEG cut in its scan", Truncated(jpeg, jpeg.size() / 2)},
        {"JPEG cut in its header", Truncated(jpeg, 120)},
        {"JPEG markers alone", Bytes{0xff, 0xd8, 0xff}},
        {"GIF cut in its image data", Truncated(gif, gif.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectBrokenData(c.bytes);
    }
}

// Makes a real 16 by 16 GIF and overwrites only its sizes, so everything else in the file stays
// well formed.
Bytes GifHeaderClaiming(uint16 width, uint16 height) {
    Bytes gif = EncodeGif(Quadrants(16, 16));
    const size_t descriptor = 13 + 3 * 4;  // header, screen, a four-colour table
    // The size stands in two places: at byte 6 for the screen, and 5 bytes into the image
    // descriptor, at 25 + 5 = 30. Both are changed so that they agree. Values are little-endian:
    // 20000 is 0x4e20 and is stored as 0x20, 0x4e. The offset holds only while the encoder writes
    // a four-colour table for this picture.
    for (size_t at : {size_t(6), descriptor + 5}) {
        gif[at] = uint8(width);
        gif[at + 1] = uint8(width >> 8);
        gif[at + 2] = uint8(height);
        gif[at + 3] = uint8(height >> 8);
    }
    return gif;
}

// Overwrites the 32-bit little-endian width at byte 18 and height at byte 22, then keeps only the
// 14-byte file header and the 40-byte info header. No pixel data remains, so a refusal has to come
// from the header.
Bytes BmpHeaderClaiming(int32 width, int32 height) {
    Bytes bmp = EncodeWithGdkPixbuf(Quadrants(16, 16), "bmp");
    for (int i = 0; i < 4; i++) {
        bmp[18 + i] = uint8(uint32(width) >> (8 * i));
        bmp[22 + i] = uint8(uint32(height) >> (8 * i));
    }
    return Truncated(bmp, 54);
}

TEST(BTranslatorRoster, OversizedImagesAreRefusedFromTheirHeaders) {
    // 20000 × 14000 is 280 megapixels, over the default limit of 256; a 1.1 GB bitmap would
    // be allocated (and the missing data then fail as B_ILLEGAL_DATA) if the size were not
    // checked first.
    ASSERT_EQ(BTranslatorRoster::Default()->MaxImagePixels(),
              BTranslatorRoster::kDefaultMaxImagePixels);
    // The sides multiply to 280000000, above the default of 268435456, yet each fits the 16-bit
    // size fields of GIF and JPEG. It is the product that is too large, not a single side.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"PNG", PngHeaderClaiming(20000, 14000)},
        {"JPEG", JpegHeaderClaiming(20000, 14000)},
        {"GIF", GifHeaderClaiming(20000, 14000)},
        {"BMP", BmpHeaderClaiming(20000, 14000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded decoded = DecodeBytes(c.bytes);
        EXPECT_EQ(decoded.status, B_NO_MEMORY) << strerror(decoded.status);
    }
}

TEST(BTranslatorRoster, PixelLimitIsASettingWithAnExactBoundary) {
    const RgbaImage image = Quadrants(kWidth, kHeight);
    const Bytes encodings[] = {EncodePng(image), EncodeJpeg(image, 90), EncodeGif(image),
                               EncodeTiff(image)};
    // The limit is inclusive: 64 x 48 = 3072 pixels decode under a limit of 3072 and are refused
    // under 3071. Each limit lives in its own block, so the first is gone before the second is
    // set.
    const uint64 pixels = uint64(kWidth) * kHeight;
    for (const Bytes& bytes : encodings) {
        {
            PixelLimit limit(pixels);
            EXPECT_EQ(DecodeBytes(bytes).status, B_OK);
        }
        {
            PixelLimit limit(pixels - 1);
            EXPECT_EQ(DecodeBytes(bytes).status, B_NO_MEMORY);
        }
    }
}

TEST(BTranslatorRoster, PixelLimitComesFromTheEnvironmentOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process reads it anew
    constexpr uint64 kDefault = BTranslatorRoster::kDefaultMaxImagePixels;
    // One line, said once however many rosters read the setting.
    const char* said =
        "^KIT_MAX_IMAGE_PIXELS is not a whole number from 1 to 1099511627776; using the "
        "default, 268435456\n$";
    // The expected standard error is a pattern anchored at both ends: "^$" demands silence for
    // accepted values, and the other demands the one line and nothing more. The second and third
    // values sit on either side of the largest accepted limit.
    struct Case {
        const char* value;
        uint64 expected;
        const char* standardError;
    } cases[] = {
        {"1000", 1000, "^$"},
        {"1099511627776", BTranslatorRoster::kLargestImagePixels, "^$"},
        {"1099511627777", kDefault, said},
        {"99999999999999999999", kDefault, said},
        {"abc", kDefault, said},
        {"0", kDefault, said},
        {"-5", kDefault, said},
        {"12abc", kDefault, said},
        {" 5", kDefault, said},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The statement runs in a child process, so its setenv calls do not reach the other cases.
        // The variable is changed to 77 after the first reading, and a newly built roster must
        // still report the first value. Exit code 0 means that both checks held.
        EXPECT_EXIT(
            {
                setenv("KIT_MAX_IMAGE_PIXELS", c.value, 1);
                const uint64 first = BTranslatorRoster::Default()->MaxImagePixels();
                setenv("KIT_MAX_IMAGE_PIXELS", "77", 1);
                const bool once = BTranslatorRoster().MaxImagePixels() == first;
                std::exit(first == c.expected && once ? 0 : 1);
            },
            testing::ExitedWithCode(0), c.standardError);
    }
}

// A translator that claims every stream (unless told to recognise none) and answers as told.
class ScriptedTranslator : public ImageTranslator {
public:
    // The bitmap is chosen independently of the status, so a translator can succeed without one or
    // fail after making one. A relevance of 0 stands for not recognising the stream.
    ScriptedTranslator(status_t result, bool makesBitmap, int32 relevance = 50)
        : result_(result), makesBitmap_(makesBitmap), relevance_(relevance) {}
    const char* Name() const override { return "scripted"; }
    const char* MimeType() const override { return "image/x-scripted"; }
    int32 Recognize(const uint8*, size_t) const override { return relevance_; }
    status_t Decode(BPositionIO*, uint64, BBitmap** outBitmap) const override {
        // BRect includes its right and bottom edges, so this bitmap is 4 by 3 pixels; the tests
        // recognise it by its width of 4.
        if (makesBitmap_)
            *outBitmap = new BBitmap(BRect(0, 0, 3, 2), B_RGB32);
        return result_;
    }

private:
    status_t result_;
    bool makesBitmap_;
    int32 relevance_;
};

// A translator that reports B_OK but leaves the bitmap null must not pass as a success, or callers
// would use a null bitmap. The roster has to turn that into B_ERROR.
TEST(BTranslatorRoster, SuccessWithoutABitmapIsAFailure) {
    BTranslatorRoster roster;
    roster.AddTranslator(std::make_unique<ScriptedTranslator>(B_OK, false));
    const Bytes anything = BytesOf("anything");
    Decoded decoded = DecodeBytes(anything, &roster);
    EXPECT_EQ(decoded.status, B_ERROR);
    EXPECT_EQ(decoded.bitmap, nullptr);
}

TEST(BTranslatorRoster, NextMatchReadsWhatTheBestCannotAndFailuresLeakNothing) {
    BTranslatorRoster roster;
    roster.AddTranslator(std::make_unique<ScriptedTranslator>(B_NO_TRANSLATOR, true));
    roster.AddTranslator(std::make_unique<ScriptedTranslator>(B_ILLEGAL_DATA, true));
    const Bytes anything = BytesOf("anything");
    // The second is tried after the first, and its half-made bitmap is freed, not returned.
    EXPECT_EQ(DecodeBytes(anything, &roster).status, B_ILLEGAL_DATA);

    // B_NO_TRANSLATOR from the first translator means only that it cannot read this stream, so the
    // roster goes on and the second one's success is the result.
    BTranslatorRoster fallback;
    fallback.AddTranslator(std::make_unique<ScriptedTranslator>(B_NO_TRANSLATOR, false));
    fallback.AddTranslator(std::make_unique<ScriptedTranslator>(B_OK, true));
    Decoded decoded = DecodeBytes(anything, &fallback);
    ASSERT_EQ(decoded.status, B_OK);
    EXPECT_EQ(Width(*decoded.bitmap), 4);
}

// One late translator that reads every stream.
BTranslatorRoster::Translators OneReadingAll() {
    BTranslatorRoster::Translators late;
    late.push_back(std::make_unique<ScriptedTranslator>(B_OK, true));
    return late;
}

// GdkPixbuf's formats come late: a picture that the kit's own translators read must not pay
// for setting them up.
TEST(BTranslatorRoster, LateTranslatorsAreMadeOnlyForStreamsTheOthersCannotRead) {
    struct Case {
        const char* name;
        status_t firstResult;
        // With a relevance of 0 the first translator is never asked to decode, so its B_OK in the
        // last case has no effect and the late one is needed.
        int32 firstRelevance;
        int expectedMakes;
    };
    const Case cases[] = {
        {"the first reads it", B_OK, 50, 0},
        {"the first refuses its variant", B_NO_TRANSLATOR, 50, 1},
        {"the first does not recognise it", B_OK, 0, 1},
    };
    const Bytes anything = BytesOf("anything");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the roster, whose callback holds a reference to it, so that it outlives
        // the roster.
        int makes = 0;
        BTranslatorRoster roster;
        roster.AddTranslator(
            std::make_unique<ScriptedTranslator>(c.firstResult, true, c.firstRelevance));
        roster.AddLateTranslators([&makes] {
            makes++;
            return OneReadingAll();
        });
        // Decoding twice shows that the late translators are kept: the count must be 1 after both
        // rounds, not 2.
        for (int round = 0; round < 2; round++) {
            Decoded decoded = DecodeBytes(anything, &roster);
            ASSERT_EQ(decoded.status, B_OK);
            EXPECT_EQ(Width(*decoded.bitmap), 4);
        }
        EXPECT_EQ(makes, c.expectedMakes);
    }
}

// The ordinary translator has id 1 but recognises nothing, so Identify must reach the late one and
// report id 2. Translate must then accept that id, while 3, one past the last, finds no
// translator.
TEST(BTranslatorRoster, LateTranslatorsTakeTheIdsAfterTheOthers) {
    BTranslatorRoster roster;
    roster.AddTranslator(std::make_unique<ScriptedTranslator>(B_OK, true, 0));
    roster.AddLateTranslators(OneReadingAll);
    const Bytes anything = BytesOf("anything");
    BMemoryIO source(static_cast<const void*>(anything.data()), anything.size());
    translator_info info;
    ASSERT_EQ(roster.Identify(&source, nullptr, &info), B_OK);
    EXPECT_EQ(info.translator, 2u);
    BBitmapStream stream;
    EXPECT_EQ(roster.Translate(&source, &info, nullptr, &stream, B_TRANSLATOR_BITMAP), B_OK);
    info.translator = 3;
    EXPECT_EQ(roster.Translate(&source, &info, nullptr, &stream, B_TRANSLATOR_BITMAP),
              B_NO_TRANSLATOR);
}

TEST(BTranslatorRoster, ChosenTranslatorAndRequestChecks) {
    BTranslatorRoster* roster = BTranslatorRoster::Default();
    const Bytes png = EncodePng(Quadrants(kWidth, kHeight));
    BMemoryIO source(static_cast<const void*>(png.data()), png.size());
    BBitmapStream stream;

    translator_info info;
    ASSERT_EQ(roster->Identify(&source, nullptr, &info), B_OK);
    EXPECT_EQ(roster->Translate(&source, &info, nullptr, &stream, B_TRANSLATOR_BITMAP), B_OK);

    // A translator named by the caller is binding: the roster must not fall back to the PNG
    // translator that could read this stream.
    translator_info jpegInfo = info;
    jpegInfo.translator = 1;  // the JPEG translator, which cannot read a PNG
    EXPECT_EQ(roster->Translate(&source, &jpegInfo, nullptr, &stream, B_TRANSLATOR_BITMAP),
              B_NO_TRANSLATOR);
    translator_info bogus;
    bogus.translator = 9999;
    EXPECT_EQ(roster->Translate(&source, &bogus, nullptr, &stream, B_TRANSLATOR_BITMAP),
              B_NO_TRANSLATOR);
    // The stream is a readable PNG, so it is the requested output type that is turned down. A
    // missing source or a missing output stream, below, is a caller's error and gives B_BAD_VALUE
    // instead.
    EXPECT_EQ(roster->Translate(&source, nullptr, nullptr, &stream, 'TEXT'), B_NO_TRANSLATOR);
    EXPECT_EQ(roster->Translate(nullptr, nullptr, nullptr, &stream, B_TRANSLATOR_BITMAP),
              B_BAD_VALUE);
    EXPECT_EQ(roster->Translate(&source, nullptr, nullptr, nullptr, B_TRANSLATOR_BITMAP),
              B_BAD_VALUE);
}

// Four threads decode three encodings ten times each, 120 decodes through the one default roster.
// The encoded bytes are shared but only read; each decode has its own source and output stream.
TEST(BTranslatorRoster, DecodesFromSeveralThreadsAtOnce) {
    const RgbaImage image = Quadrants(kWidth, kHeight);
    const Bytes encodings[] = {EncodePng(image), EncodeJpeg(image, 90), EncodeGif(image)};
    std::vector<std::thread> threads;
    // Each thread counts in its own element and the vector keeps its size while they run, so no
    // lock is needed.
    std::vector<int> failures(4, 0);
    for (size_t t = 0; t < failures.size(); t++) {
        // The index is captured by value, because the loop changes it while the thread is running.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; round++) {
                for (const Bytes& bytes : encodings) {
                    BMemoryIO source(static_cast<const void*>(bytes.data()), bytes.size());
                    BBitmapStream stream;
                    if (BTranslatorRoster::Default()->Translate(&source, nullptr, nullptr, &stream,
                                                                B_TRANSLATOR_BITMAP) != B_OK)
                        failures[t]++;
                }
            }
        });
    }
    // The counts may be read only after every thread has been joined, and a joinable thread must
    // not be destroyed.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(failures.size(), 0));
}

}  // namespace
