/*
 * Presents a bitmap as a flat byte sequence: a big-endian header made afresh from the bitmap for
 * each use, then the bitmap's own row memory. Reads and writes split at the header's end. While no
 * bitmap exists, written header bytes gather in pendingHeader, and completing them creates the
 * bitmap that later bytes fill in place. pendingHeaderLength is therefore zero whenever a bitmap
 * is held.
 */
#include "BitmapStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

// The helpers below swap bytes unconditionally, which gives big-endian fields only on a
// little-endian machine.
static_assert(std::endian::native == std::endian::little, "bitmap layouts assume little-endian");

namespace {

void PutBig32(uint8* out, uint32 value) {
    // Copying through memcpy lets the field start at any address, aligned or not.
    value = __builtin_bswap32(value);
    std::memcpy(out, &value, 4);
}

uint32 GetBig32(const uint8* in) {
    uint32 value;
    std::memcpy(&value, in, 4);
    return __builtin_bswap32(value);
}

void PutBigFloat(uint8* out, float value) {
    // The float's bit pattern is stored, not its rounded value, so bounds survive a round trip
    // exactly.
    PutBig32(out, std::bit_cast<uint32>(value));
}

float GetBigFloat(const uint8* in) {
    return std::bit_cast<float>(GetBig32(in));
}

constexpr off_t kHeaderSize = off_t(kTranslatorBitmapHeaderSize);

}  // namespace

BBitmapStream::BBitmapStream(BBitmap* givenBitmap) : bitmap(givenBitmap) {}

BBitmapStream::~BBitmapStream() {
    delete bitmap;
}

void BBitmapStream::FlattenHeader(uint8* header) const {
    const BRect bounds = bitmap->Bounds();
    PutBig32(header, B_TRANSLATOR_BITMAP);
    PutBigFloat(header + 4, bounds.left);
    PutBigFloat(header + 8, bounds.top);
    PutBigFloat(header + 12, bounds.right);
    PutBigFloat(header + 16, bounds.bottom);
    PutBig32(header + 20, uint32(bitmap->BytesPerRow()));
    PutBig32(header + 24, uint32(bitmap->ColorSpace()));
    PutBig32(header + 28, uint32(bitmap->BitsLength()));
}

// Fills the buffer from the header first, then from the rows, and returns a short count at the
// end. With a 32-byte header, reading 100 bytes at 20 takes 12 from the header and up to 88 from
// the first row byte on.
ssize_t BBitmapStream::ReadAt(off_t givenPosition, void* buffer, size_t size) {
    if (buffer == nullptr || givenPosition < 0)
        return B_BAD_VALUE;
    if (bitmap == nullptr)
        return 0;
    uint8* out = static_cast<uint8*>(buffer);
    size_t done = 0;
    if (givenPosition < kHeaderSize) {
        uint8 header[kTranslatorBitmapHeaderSize];
        FlattenHeader(header);
        done = std::min(size, size_t(kHeaderSize - givenPosition));
        std::memcpy(out, header + givenPosition, done);
    }
    // Negative when the request ended inside the header; done then equals size, and the test below
    // keeps the offset from being used.
    const off_t bitsOffset = givenPosition + off_t(done) - kHeaderSize;
    if (done < size && bitsOffset < bitmap->BitsLength()) {
        const size_t count = std::min(size - done, size_t(bitmap->BitsLength() - bitsOffset));
        std::memcpy(out + done, static_cast<const uint8*>(bitmap->Bits()) + bitsOffset, count);
        done += count;
    }
    return ssize_t(done);
}

ssize_t BBitmapStream::WriteAt(off_t givenPosition, const void* buffer, size_t size) {
    if (buffer == nullptr || givenPosition < 0)
        return B_BAD_VALUE;
    const uint8* bytes = static_cast<const uint8*>(buffer);
    size_t done = 0;
    if (givenPosition < kHeaderSize) {
        const ssize_t written = WriteHeaderBytes(givenPosition, bytes, size);
        if (written < 0)
            return written;
        done = size_t(written);
    }
    // A partial header stops here, before the check for a bitmap, because none exists yet.
    if (done == size)
        return ssize_t(done);
    if (bitmap == nullptr)
        return B_BAD_VALUE;
    const off_t bitsOffset = givenPosition + off_t(done) - kHeaderSize;
    // Bytes beyond the last row are not stored; the caller sees a count smaller than it asked for,
    // possibly zero.
    if (bitsOffset >= bitmap->BitsLength())
        return ssize_t(done);
    const size_t count = std::min(size - done, size_t(bitmap->BitsLength() - bitsOffset));
    std::memcpy(static_cast<uint8*>(bitmap->Bits()) + bitsOffset, bytes + done, count);
    return ssize_t(done + count);
}

// Collects the header until it is whole; once a bitmap exists its header can only be
// written again unchanged.
ssize_t BBitmapStream::WriteHeaderBytes(off_t givenPosition, const uint8* bytes, size_t size) {
    const size_t count = std::min(size, size_t(kHeaderSize - givenPosition));
    if (bitmap != nullptr) {
        uint8 header[kTranslatorBitmapHeaderSize];
        FlattenHeader(header);
        return std::memcmp(header + givenPosition, bytes, count) == 0 ? ssize_t(count)
                                                                      : ssize_t(B_NOT_ALLOWED);
    }
    // A gap would leave header bytes that nobody wrote, so a write may overlap what is collected
    // or continue it, but not start past it.
    if (size_t(givenPosition) > pendingHeaderLength)
        return B_BAD_VALUE;
    std::memcpy(pendingHeader + givenPosition, bytes, count);
    // Rewriting earlier bytes must not shorten the header: with 20 bytes held, 4 written at 0
    // leave 20.
    pendingHeaderLength = std::max(pendingHeaderLength, size_t(givenPosition) + count);
    if (pendingHeaderLength == kTranslatorBitmapHeaderSize) {
        const status_t created = CreateBitmapFromHeader();
        if (created != B_OK)
            return created;
    }
    return ssize_t(count);
}

status_t BBitmapStream::CreateBitmapFromHeader() {
    const uint8* header = pendingHeader;
    // Cleared before any check, so that a rejected header leaves the stream ready to collect a new
    // one from byte 0.
    pendingHeaderLength = 0;
    if (GetBig32(header) != B_TRANSLATOR_BITMAP)
        return B_BAD_VALUE;
    const BRect bounds(GetBigFloat(header + 4), GetBigFloat(header + 8), GetBigFloat(header + 12),
                       GetBigFloat(header + 16));
    const int32 rowBytes = int32(GetBig32(header + 20));
    const color_space space = color_space(GetBig32(header + 24));
    const uint32 dataSize = GetBig32(header + 28);
    BBitmap* created = new BBitmap(bounds, 0, space, rowBytes);
    // The promised data size must match what the bitmap really holds, since row writes are bounded
    // by the bitmap alone.
    if (created->InitCheck() != B_OK || uint32(created->BitsLength()) != dataSize) {
        const status_t status = created->InitCheck() != B_OK ? created->InitCheck() : B_BAD_VALUE;
        delete created;
        return status;
    }
    bitmap = created;
    return B_OK;
}

off_t BBitmapStream::Seek(off_t givenPosition, uint32 whence) {
    off_t size = 0;
    GetSize(&size);
    const off_t target = SeekTarget(position, size, givenPosition, whence);
    // A negative target is an error code and leaves the position where it was.
    if (target >= 0)
        position = target;
    return target;
}

// Before a bitmap exists, the size is the number of header bytes collected so far.
status_t BBitmapStream::GetSize(off_t* size) const {
    if (size == nullptr)
        return B_BAD_VALUE;
    *size = bitmap == nullptr ? off_t(pendingHeaderLength) : kHeaderSize + bitmap->BitsLength();
    return B_OK;
}

status_t BBitmapStream::SetSize(off_t) {
    return B_NOT_ALLOWED;
}

status_t BBitmapStream::DetachBitmap(BBitmap** outBitmap) {
    if (outBitmap == nullptr)
        return B_BAD_VALUE;
    if (bitmap == nullptr)
        return B_ERROR;
    *outBitmap = bitmap;
    // Forgetting the pointer keeps the destructor from deleting what the caller now owns.
    bitmap = nullptr;
    position = 0;
    return B_OK;
}

void BBitmapStream::AdoptBitmap(BBitmap* givenBitmap) {
    delete bitmap;
    bitmap = givenBitmap;
    pendingHeaderLength = 0;
    position = 0;
}
