// A decoding asked to stop gives up with B_INTERRUPTED and no bitmap, whether the stop was
// asked before it began or while it was reading; outside a stop's life, or with its flag
// clear, decodings go to their end.
#include "DecodeStop.h"

#include <gtest/gtest.h>

#include <atomic>

#include "DecodeFixtures.h"
#include "JpegTranslator.h"
#include "PngTranslator.h"

namespace {

using namespace fixtures;

// Raises `flag` once the reader has read past `after` bytes of the data.
class StoppingIO : public BMemoryIO {
public:
    StoppingIO(const Bytes& bytes, size_t stopAfter, std::atomic<bool>& stopFlag)
        : BMemoryIO(static_cast<const void*>(bytes.data()), bytes.size()), after(stopAfter),
          flag(stopFlag) {}

    ssize_t ReadAt(off_t position, void* buffer, size_t size) override {
        if (size_t(position) + size > after)
            flag = true;
        return BMemoryIO::ReadAt(position, buffer, size);
    }

private:
    const size_t after;
    std::atomic<bool>& flag;
};

std::unique_ptr<BTranslatorRoster> Only(std::unique_ptr<ImageTranslator> translator) {
    auto roster = std::make_unique<BTranslatorRoster>();
    roster->AddTranslator(std::move(translator));
    return roster;
}

struct Format {
    const char* name;
    Bytes bytes;
    std::unique_ptr<ImageTranslator> (*translator)();
};

std::unique_ptr<ImageTranslator> MakeJpeg() {
    return std::make_unique<JpegTranslator>();
}

std::unique_ptr<ImageTranslator> MakePng() {
    return std::make_unique<PngTranslator>();
}

std::vector<Format> Formats() {
    // Tall enough for many bands of rows.
    const RgbaImage image = Textured(300, 700);
    std::vector<Format> formats;
    formats.push_back({"JPEG", EncodeJpeg(image, 90),
                       MakeJpeg});
    formats.push_back({"progressive JPEG", EncodeProgressiveJpeg(image, 90, 0),
                       MakeJpeg});
    formats.push_back({"PNG", EncodePng(image),
                       MakePng});
    return formats;
}

TEST(DecodeStop, ADecodingAskedToStopGivesUpWithoutABitmap) {
    for (const Format& format : Formats()) {
        SCOPED_TRACE(format.name);
        const std::unique_ptr<BTranslatorRoster> roster = Only(format.translator());
        std::atomic<bool> flag{true};
        {
            const DecodeStop stop(flag);
            Decoded decoded = DecodeBytes(format.bytes, roster.get());
            EXPECT_EQ(decoded.status, B_INTERRUPTED) << strerror(decoded.status);
            EXPECT_EQ(decoded.bitmap, nullptr);
        }
        // The stop has gone: the flag no longer counts.
        Decoded decoded = DecodeBytes(format.bytes, roster.get());
        ASSERT_EQ(decoded.status, B_OK) << strerror(decoded.status);
        EXPECT_EQ(Height(*decoded.bitmap), 700);
    }
}

// Raised while the reader is past the header, the flag stops what is under way.
TEST(DecodeStop, AStopAskedWhileDecodingEndsIt) {
    for (const Format& format : Formats()) {
        SCOPED_TRACE(format.name);
        const std::unique_ptr<BTranslatorRoster> roster = Only(format.translator());
        std::atomic<bool> flag{false};
        StoppingIO source(format.bytes, format.bytes.size() / 3, flag);
        const DecodeStop stop(flag);
        Decoded decoded = DecodeStream(&source, roster.get());
        EXPECT_TRUE(flag);
        EXPECT_EQ(decoded.status, B_INTERRUPTED) << strerror(decoded.status);
        EXPECT_EQ(decoded.bitmap, nullptr);
    }
}

TEST(DecodeStop, AnInnerStopGivesWayToTheOuterOneWhenItGoes) {
    std::atomic<bool> outer{true}, inner{false};
    const DecodeStop outerStop(outer);
    EXPECT_TRUE(DecodeStop::Requested());
    {
        const DecodeStop innerStop(inner);
        EXPECT_FALSE(DecodeStop::Requested());
        inner = true;
        EXPECT_TRUE(DecodeStop::Requested());
        inner = false;
    }
    EXPECT_TRUE(DecodeStop::Requested());
    outer = false;
    EXPECT_FALSE(DecodeStop::Requested());
}

}  // namespace
