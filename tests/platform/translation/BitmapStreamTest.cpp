/*
 * Checks a BBitmapStream in its two roles: as owner of a bitmap until DetachBitmap gives it away,
 * and as a stream of that bitmap's flattened form, a header followed by rows. Bytes written from
 * position 0 build a bitmap, and reading a stream made around a bitmap yields the same bytes.
 * Headers that contradict themselves or the bitmap already held are refused.
 */
#include "BitmapStream.h"

#include <gtest/gtest.h>

#include <cstring>

#include "DecodeFixtures.h"

namespace {

using namespace fixtures;

TEST(BBitmapStream, DetachHandsOverTheBitmapOnce) {
    BBitmap* bitmap = new BBitmap(BRect(0, 0, 9, 4), B_RGB32);
    BBitmapStream stream(bitmap);
    BBitmap* out = nullptr;
    // A null destination is refused without giving up the bitmap, so the next call can still
    // detach it.
    EXPECT_EQ(stream.DetachBitmap(nullptr), B_BAD_VALUE);
    ASSERT_EQ(stream.DetachBitmap(&out), B_OK);
    EXPECT_EQ(out, bitmap);
    EXPECT_EQ(stream.DetachBitmap(&out), B_ERROR);
    off_t size = -1;
    ASSERT_EQ(stream.GetSize(&size), B_OK);
    EXPECT_EQ(size, 0);
    // Once detached, the bitmap belongs to the caller; the stream no longer frees it.
    delete out;

    BBitmapStream empty;
    EXPECT_EQ(empty.DetachBitmap(&out), B_ERROR);
    // An undetached bitmap is freed with its stream; the leak checker sees it otherwise.
    BBitmapStream owner(new BBitmap(BRect(0, 0, 1, 1), B_RGBA32));
}

TEST(BBitmapStream, FlattenedBitmapCopiesThroughAnyStream) {
    // Decoded into a plain stream, the bytes are a flattened bitmap; written into a bitmap
    // stream they become the same bitmap again.
    const Bytes png = EncodePng(Quadrants(20, 10, {1, 2, 3, 128}), {PngLayout::Rgba});
    BMemoryIO source(static_cast<const void*>(png.data()), png.size());
    BMallocIO flat;
    ASSERT_EQ(BTranslatorRoster::Default()->Translate(&source, nullptr, nullptr, &flat,
                                                      B_TRANSLATOR_BITMAP),
              B_OK);
    // Rows are packed without padding: 20 pixels of 4 bytes over 10 rows are 800 bytes after the
    // header.
    ASSERT_EQ(flat.BufferLength(), kTranslatorBitmapHeaderSize + 20 * 4 * 10);

    BBitmapStream rebuilt;
    const uint8* bytes = static_cast<const uint8*>(flat.Buffer());
    // In uneven pieces, the header split across two writes.
    for (size_t done = 0; done < flat.BufferLength();) {
        const size_t piece = std::min<size_t>(13, flat.BufferLength() - done);
        ASSERT_EQ(rebuilt.Write(bytes + done, piece), ssize_t(piece));
        done += piece;
    }
    BBitmap* bitmap = nullptr;
    ASSERT_EQ(rebuilt.DetachBitmap(&bitmap), B_OK);
    // Holds the bitmap while the checks run, until release() passes it to the stream that is read
    // back.
    std::unique_ptr<BBitmap> owned(bitmap);
    EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 19, 9));
    EXPECT_EQ(bitmap->ColorSpace(), B_RGBA32);
    EXPECT_TRUE(ColourNear(PixelAt(*bitmap, 2, 2), kRed, 0));
    // Pixel (15, 8) lies in the half-transparent quadrant; zero tolerance shows its colour is not
    // multiplied by its alpha on the way.
    EXPECT_TRUE(ColourNear(PixelAt(*bitmap, 15, 8), Rgba{1, 2, 3, 128}, 0));

    // Reading the rebuilt stream gives back the same bytes.
    BBitmapStream reread(owned.release());
    std::vector<uint8> copy(flat.BufferLength());
    ASSERT_EQ(reread.ReadAt(0, copy.data(), copy.size()), ssize_t(copy.size()));
    EXPECT_EQ(std::memcmp(copy.data(), bytes, copy.size()), 0);
}

TEST(BBitmapStream, RefusesHeadersThatDescribeNoBitmap) {
    BBitmapStream source(new BBitmap(BRect(0, 0, 3, 3), B_RGB32));
    uint8 header[kTranslatorBitmapHeaderSize];
    ASSERT_EQ(source.ReadAt(0, header, sizeof(header)), ssize_t(sizeof(header)));

    // Each case spoils one byte of a valid 4 x 4 header. Its fields are big-endian, so offset 23
    // is the low byte of the row length, 16 made 4, and offset 31 the low byte of the data size,
    // 64 made 1.
    struct Case {
        const char* name;
        size_t offset;
        uint8 value;
    } cases[] = {
        {"wrong magic", 0, 'x'},
        {"rows too short", 23, 4},
        {"unknown colour space", 26, 0x77},
        {"data size not rows times height", 31, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint8 broken[sizeof(header)];
        std::memcpy(broken, header, sizeof(header));
        broken[c.offset] = c.value;
        BBitmapStream target;
        EXPECT_LT(target.Write(broken, sizeof(broken)), 0);
        BBitmap* bitmap = nullptr;
        // A refused header must leave no half-made bitmap behind.
        EXPECT_EQ(target.DetachBitmap(&bitmap), B_ERROR);
    }

    BBitmapStream outOfOrder;
    // An empty stream has to receive its header from the first byte.
    EXPECT_EQ(outOfOrder.WriteAt(4, header + 4, 4), B_BAD_VALUE);

    BBitmapStream existing(new BBitmap(BRect(0, 0, 3, 3), B_RGB32));
    EXPECT_EQ(existing.WriteAt(0, header, sizeof(header)), ssize_t(sizeof(header)));  // same
    // Rows of 64 bytes no longer match the held bitmap's 16, and a stream cannot change the shape
    // of a bitmap it already holds.
    header[23] = 64;
    EXPECT_EQ(existing.WriteAt(0, header, sizeof(header)), B_NOT_ALLOWED);
}

}  // namespace
