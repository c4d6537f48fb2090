// A first decoding's preview is the picture smoothly scaled. Decoding a file again on a
// worker for a copy smaller than the picture: a JPEG is decoded at a reduced scale that still
// covers the copy, and the copy comes out as a fresh smooth scaling of the whole picture
// would, within what the reduced decoding changes. A job cancelled while it decodes stops the
// decoding under way.
#include "DecodeJob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <thread>

#include "AppFixtures.h"
#include "BitmapScaling.h"
#include "GatedTranslator.h"
#include "ImageFile.h"

using namespace app_test;

namespace {

constexpr int32 kWidth = 1600, kHeight = 1200;

// Smooth shading, stripes of several widths and a little grain: what a photograph has at
// every scale.
RgbaImage PhotoLike(int32 width, int32 height) {
    RgbaImage image(width, height);
    uint32 grain = 12345;
    for (int32 y = 0; y < height; y++) {
        for (int32 x = 0; x < width; x++) {
            grain = grain * 1664525u + 1013904223u;
            const double shade = 0.5 + 0.5 * std::sin(x * 0.004 + y * 0.003);
            const double stripes = std::sin(x * 0.05) * std::sin(y * 0.021 + x * 0.002);
            const int noise = int(grain >> 28) - 8;
            auto channel = [&](double base, double weight) {
                return uint8(std::clamp(int(base + weight * stripes) + noise, 0, 255));
            };
            image.Set(x, y,
                      {channel(60 + 150 * shade, 40), channel(90 + 100 * shade, 30),
                       channel(200 - 120 * shade, 50), 255});
        }
    }
    return image;
}

struct Difference {
    double mean = 0;
    int largest = 0;
};

Difference Compare(const BBitmap& a, const BBitmap& b) {
    Difference difference;
    const int32 width = fixtures::Width(a), height = fixtures::Height(a);
    uint64 sum = 0;
    for (int32 y = 0; y < height; y++) {
        for (int32 x = 0; x < width; x++) {
            const Rgba p = fixtures::PixelAt(a, x, y), q = fixtures::PixelAt(b, x, y);
            for (int d : {p.red - q.red, p.green - q.green, p.blue - q.blue}) {
                sum += uint64(std::abs(d));
                difference.largest = std::max(difference.largest, std::abs(d));
            }
        }
    }
    difference.mean = double(sum) / (3.0 * width * height);
    return difference;
}

// Each preview pixel against the mean of the picture's pixels whose centres fall in the
// block it stands for: an area average, the smoothest scaling there is.
Difference CompareWithAreaMean(const BBitmap& preview, const BBitmap& picture) {
    const int32 width = fixtures::Width(preview), height = fixtures::Height(preview);
    const double blockX = double(fixtures::Width(picture)) / width;
    const double blockY = double(fixtures::Height(picture)) / height;
    Difference difference;
    double sum = 0;
    for (int32 y = 0; y < height; y++) {
        const int32 top = int32(std::ceil(y * blockY - 0.5));
        const int32 bottom = int32(std::ceil((y + 1) * blockY - 0.5));
        for (int32 x = 0; x < width; x++) {
            const int32 left = int32(std::ceil(x * blockX - 0.5));
            const int32 right = int32(std::ceil((x + 1) * blockX - 0.5));
            double mean[3] = {};
            for (int32 v = top; v < bottom; v++) {
                for (int32 u = left; u < right; u++) {
                    const Rgba p = fixtures::PixelAt(picture, u, v);
                    mean[0] += p.red, mean[1] += p.green, mean[2] += p.blue;
                }
            }
            const Rgba got = fixtures::PixelAt(preview, x, y);
            const int channels[3] = {got.red, got.green, got.blue};
            for (int i = 0; i < 3; i++) {
                const double d =
                    std::abs(channels[i] - mean[i] / ((bottom - top) * (right - left)));
                sum += d;
                difference.largest = std::max(difference.largest, int(std::lround(d)));
            }
        }
    }
    difference.mean = sum / (3.0 * width * height);
    return difference;
}

// Upright, mirrored and turned, a height of no whole number of the scaling's bands, a PNG,
// and a picture no larger than a preview, which is its own. Each preview is close to the area
// mean: on these pictures 1.2 levels of 255 apart on average and at most 9, where the stripes
// are finest (the bounds leave a little room); a band out of place, a turn or a coarse filter
// is far off.
TEST(DecodeJob, AFirstDecodingsPreviewIsTheWholePictureSmoothlyScaled) {
    ImageFolder folder;
    const struct {
        const char* name;
        Bytes file;
        int32 previewWidth, previewHeight;
    } cases[] = {
        {"upright", EncodeJpeg(PhotoLike(kWidth, kHeight + 3), 90), 512, 385},
        {"mirrored", EncodeJpeg(PhotoLike(kWidth, kHeight), 90, 2), 512, 384},
        {"upside down", EncodeJpeg(PhotoLike(kWidth, kHeight), 90, 3), 512, 384},
        {"turned", EncodeJpeg(PhotoLike(kWidth, kHeight), 90, 6), 384, 512},
        {"png", EncodePng(PhotoLike(kHeight, kWidth)), 384, 512},
        {"small", EncodeJpeg(PhotoLike(400, 300), 90), 400, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const entry_ref ref(folder.Write(std::string(c.name) + ".file", c.file).c_str());
        CDecodeJob job(*BTranslatorRoster::Default(), ref);
        job.Perform();
        const std::shared_ptr<const BBitmap>& full = job.Decoded().full;
        const std::shared_ptr<const BBitmap>& preview = job.Decoded().preview;
        ASSERT_NE(full, nullptr);
        ASSERT_NE(preview, nullptr);
        ASSERT_EQ(fixtures::Width(*preview), c.previewWidth);
        ASSERT_EQ(fixtures::Height(*preview), c.previewHeight);
        if (fixtures::Width(*full) == c.previewWidth) {
            EXPECT_EQ(preview, full);
            continue;
        }
        const Difference fromMean = CompareWithAreaMean(*preview, *full);
        EXPECT_LT(fromMean.mean, 1.5);
        EXPECT_LE(fromMean.largest, 12);
    }
}

// Libjpeg's reduced scales average each 8 x 8 block in the frequency domain, where the smooth
// scaling averages decoded pixels, and the colour planes are upsampled at another size: the
// roundings differ. On this picture the copies differ from a fresh scaling by 0.4 to 1.2
// levels of 255 on average and by 3 at most; the bounds leave some room for other versions
// of libjpeg-turbo (mean below 1.5, none above 6), far below what a pixel out of place, a
// wrong turn or a coarse filter gives.
TEST(DecodeJob, ACopyDecodedAtAReducedScaleEqualsAFreshSmoothScaleOfTheWhole) {
    ImageFolder folder;
    const struct {
        int tag;
        int32 width, height;  // the copy, upright
    } cases[] = {
        {1, 700, 525},  // decoded at 1/2
        {1, 320, 240},  // at 1/4
        {1, 150, 100},  // at 1/8, another shape
        {6, 200, 300},  // turned, at 1/4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "orientation " << c.tag << ", copy " << c.width << " x " << c.height);
        const std::string path =
            folder.Write("photo.jpg", EncodeJpeg(PhotoLike(kWidth, kHeight), 90, c.tag));
        const entry_ref ref(path.c_str());
        const BTranslatorRoster& roster = *BTranslatorRoster::Default();
        const std::unique_ptr<BBitmap> whole = DecodeImageFile(ref, roster);
        ASSERT_NE(whole, nullptr);
        const std::unique_ptr<BBitmap> fresh =
            ScaleBitmap(*whole, c.width, c.height, bitmap_scaling::smooth);

        CDecodeJob job(roster, ref, *StampOf(ref), whole->Bounds(), c.width, c.height);
        job.Perform();
        ASSERT_EQ(job.Decoded().outcome, CDecodeJob::Outcome::Decoded);
        EXPECT_EQ(job.Decoded().full, nullptr);
        const std::shared_ptr<const BBitmap>& copy = job.Decoded().copy;
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(fixtures::Width(*copy), c.width);
        ASSERT_EQ(fixtures::Height(*copy), c.height);
        const Difference difference = Compare(*copy, *fresh);
        EXPECT_LT(difference.mean, 1.5);
        EXPECT_LE(difference.largest, 6);
    }
}

// The decoding waits at the gate until the job is cancelled, then goes on into a decoder that
// sees the stop; the same file decoded by a job that nobody cancels comes out whole.
TEST(DecodeJob, ACancelledJobStopsItsDecodingUnderWay) {
    constexpr int32 kGatedWidth = 37;
    ImageFolder folder;
    const entry_ref ref(
        folder.Png("tall.png", Solid(kGatedWidth, 2000, {10, 200, 30, 255})).c_str());
    BTranslatorRoster roster;
    auto translator = std::make_unique<GatedPng>(kGatedWidth);
    GatedPng* gate = translator.get();
    roster.AddTranslator(std::move(translator));

    CDecodeJob cancelled(roster, ref);
    std::thread worker([&cancelled] { cancelled.Perform(); });
    gate->WaitUntilOneWaits();
    cancelled.Cancel();
    gate->Open();
    worker.join();
    EXPECT_TRUE(cancelled.Done());
    EXPECT_EQ(cancelled.Decoded().full, nullptr);
    EXPECT_EQ(cancelled.Decoded().preview, nullptr);

    CDecodeJob kept(roster, ref);
    kept.Perform();
    ASSERT_NE(kept.Decoded().full, nullptr);
    EXPECT_EQ(fixtures::Height(*kept.Decoded().full), 2000);
}

}  // namespace
