/*
 * Checks the validation of the two records of the decoding protocol, mostly by spoiling one thing
 * at a time in an otherwise good record. Parse hands a Result to ParseResult with default limits
 * that a test can override, while the direct calls vary the length of the data instead. Requests
 * go through IsWellFormed.
 */
#include "DecodeProtocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace decode_protocol;

// The defaults give 4 MiB of room and allow 262144 pixels, which need 1 MiB, so the pixel limit is
// met well before the room runs out.
status_t Parse(const Result& record, uint64 room = 1 << 22, uint64 maxPixels = 1 << 18) {
    Result parsed;
    return ParseResult(&record, sizeof(record), room, maxPixels, &parsed);
}

TEST(DecodeProtocol, ResultsAreTrustedOnlyWithinTheirRoomAndLimits) {
    struct Case {
        const char* name;
        Result record;
        status_t expected;
    };
    // 1024 x 257 is 263168 pixels, just over the limit of 262144. A width of 0x40000001 times four
    // is 0x100000004, which becomes 4 in 32 bits, so a wrapped row size would look tiny.
    std::vector<Case> cases = {
        {"a picture that fits", SuccessResult(64, 48), B_OK},
        {"over the pixel limit", SuccessResult(1024, 257), B_ILLEGAL_DATA},
        {"no width", SuccessResult(0, 48), B_ILLEGAL_DATA},
        {"no height", SuccessResult(64, 0), B_ILLEGAL_DATA},
        {"a side past the longest", SuccessResult(kMaxSide + 1, 1), B_ILLEGAL_DATA},
        {"a side so long its row size wraps", SuccessResult(0x40000001, 1), B_ILLEGAL_DATA},
        {"stored turned", SuccessResult(64, 48, PixelLayout::Opaque, 6), B_OK},
        {"stored mirrored and turned", SuccessResult(64, 48, PixelLayout::Opaque, 8), B_OK},
        {"no orientation", SuccessResult(64, 48, PixelLayout::Opaque, 0), B_ILLEGAL_DATA},
        {"an orientation past the last", SuccessResult(64, 48, PixelLayout::Opaque, 9),
         B_ILLEGAL_DATA},
    };
    Result padded = SuccessResult(64, 48);
    padded.bytesPerRow = 64 * 4 + 4;
    cases.push_back({"padded rows", padded, B_ILLEGAL_DATA});
    Result narrow = SuccessResult(64, 48);
    narrow.bytesPerRow = 64 * 3;
    cases.push_back({"rows too short", narrow, B_ILLEGAL_DATA});
    Result layout = SuccessResult(64, 48);
    layout.layout = PixelLayout(7);
    cases.push_back({"an unknown layout", layout, B_ILLEGAL_DATA});
    Result magic = SuccessResult(64, 48);
    magic.magic = kRequestMagic;
    cases.push_back({"the wrong magic", magic, B_ILLEGAL_DATA});
    for (status_t failure : {B_NO_MEMORY, B_NO_TRANSLATOR, B_ILLEGAL_DATA}) {
        // Just the status is set: a failure must be passed on without its shape being judged.
        Result failed;
        failed.status = failure;
        cases.push_back({"a failure passed on", failed, failure});
    }
    Result odd;
    odd.status = B_PERMISSION_DENIED;
    cases.push_back({"an unexpected failure", odd, B_ILLEGAL_DATA});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.record), c.expected);
    }
    // The pixel limit of 1 << 20 is out of the way here, so the room decides: the 513th row needs
    // 2048 bytes more than there are.
    const uint64 room = 512 * 512 * 4;
    EXPECT_EQ(Parse(SuccessResult(512, 512), room, 1 << 20), B_OK) << "exactly the room";
    EXPECT_EQ(Parse(SuccessResult(512, 513), room, 1 << 20), B_ILLEGAL_DATA) << "a row past it";
}

TEST(DecodeProtocol, OnlyOneWholeRecordIsAResult) {
    const Result record = SuccessResult(8, 8);
    // The spare byte keeps the call with one byte too many inside the buffer.
    std::vector<uint8> bytes(sizeof(record) + 1);
    std::memcpy(bytes.data(), &record, sizeof(record));
    Result parsed;
    EXPECT_EQ(ParseResult(bytes.data(), sizeof(record), 1 << 20, 1 << 20, &parsed), B_OK);
    EXPECT_EQ(parsed.width, 8u);
    EXPECT_EQ(ParseResult(bytes.data(), sizeof(record) - 1, 1 << 20, 1 << 20, &parsed),
              B_ILLEGAL_DATA);
    EXPECT_EQ(ParseResult(bytes.data(), sizeof(record) + 1, 1 << 20, 1 << 20, &parsed),
              B_ILLEGAL_DATA);
    EXPECT_EQ(ParseResult(bytes.data(), 0, 1 << 20, 1 << 20, &parsed), B_ILLEGAL_DATA);
}

TEST(DecodeProtocol, RequestsNeedATerminatedFormatName) {
    Request request;
    EXPECT_FALSE(IsWellFormed(request)) << "no name";
    std::strcpy(request.format, "gif");
    EXPECT_TRUE(IsWellFormed(request));
    std::memset(request.format, 'x', sizeof(request.format));
    EXPECT_FALSE(IsWellFormed(request));
    // The good name is put back so that just the magic is wrong.
    std::strcpy(request.format, "gif");
    request.magic = kResultMagic;
    EXPECT_FALSE(IsWellFormed(request));
}

}  // namespace
