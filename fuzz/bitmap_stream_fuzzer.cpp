// A bitmap stream written, read, sought and detached in any order with any bytes, as a
// translator or a program copying a flattened bitmap might. The operations come from the
// end of the input and the bytes they write from its front, so that a flattened bitmap is
// a seed whose first write carries a whole header.
#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BitmapStream.h"
#include "FuzzChecks.h"

namespace {

enum class Operation : uint8 { Write, WriteAt, Seek, Read, Detach, Resize, kMaxValue = Resize };

// The longest single read or write: enough to carry a small bitmap's rows at once.
constexpr size_t kLargestTransfer = 1 << 16;

off_t SizeOf(const BBitmapStream& stream) {
    off_t size = -1;
    Require(stream.GetSize(&size) == B_OK && size >= 0, "a stream without a size");
    return size;
}

// Whatever the bitmap's pixels took must read back as written.
void CheckWrite(BBitmapStream& stream, off_t position, const std::vector<uint8>& bytes,
                ssize_t written) {
    Require(written <= ssize_t(bytes.size()), "a write reported more bytes than it was given");
    if (written <= 0 || position < off_t(kTranslatorBitmapHeaderSize))
        return;
    std::vector<uint8> back(static_cast<size_t>(written));
    Require(stream.ReadAt(position, back.data(), back.size()) == written,
            "written pixels did not read back whole");
    Require(std::memcmp(back.data(), bytes.data(), back.size()) == 0,
            "written pixels read back changed");
}

void WriteAt(FuzzedDataProvider& input, BBitmapStream& stream, bool atPosition) {
    const off_t position =
        atPosition ? input.ConsumeIntegralInRange<off_t>(-4, 1 << 20) : stream.Position();
    const std::vector<uint8> bytes =
        input.ConsumeBytes<uint8>(input.ConsumeIntegralInRange<size_t>(0, kLargestTransfer));
    const ssize_t written = atPosition ? stream.WriteAt(position, bytes.data(), bytes.size())
                                       : stream.Write(bytes.data(), bytes.size());
    Require(position >= 0 || written == B_BAD_VALUE,
            "a write before the start was not refused as a bad value");
    CheckWrite(stream, position, bytes, written);
}

void Seek(FuzzedDataProvider& input, BBitmapStream& stream) {
    const off_t before = stream.Position();
    const off_t offset = input.ConsumeIntegral<off_t>();
    const uint32 whence = input.PickValueInArray({SEEK_SET, SEEK_CUR, SEEK_END, 7});
    const off_t reached = stream.Seek(offset, whence);
    Require(reached < 0 ? stream.Position() == before : stream.Position() == reached,
            "Seek's answer and the position disagree");
}

void Read(FuzzedDataProvider& input, BBitmapStream& stream) {
    const off_t position = input.ConsumeIntegralInRange<off_t>(0, 1 << 20);
    const size_t length = input.ConsumeIntegralInRange<size_t>(0, kLargestTransfer);
    // One byte more, so that even an empty read has a buffer: null is refused.
    std::vector<uint8> buffer(length + 1);
    const ssize_t read = stream.ReadAt(position, buffer.data(), length);
    Require(read >= 0 && read <= ssize_t(length), "a read outside the buffer it was given");
    Require(position >= SizeOf(stream) ? read == 0 : position + read <= SizeOf(stream),
            "a read past the end of the stream");
}

// The detached bitmap goes back into a stream of its own, which takes over from the old.
void Detach(std::unique_ptr<BBitmapStream>& stream) {
    BBitmap* bitmap = nullptr;
    const status_t status = stream->DetachBitmap(&bitmap);
    Require(status == B_OK || status == B_ERROR, "DetachBitmap outside its contract");
    Require((status == B_OK) == (bitmap != nullptr),
            "DetachBitmap's answer and its bitmap disagree");
    Require(status != B_OK || SizeOf(*stream) == 0, "a detached stream still has bytes");
    stream = std::make_unique<BBitmapStream>(bitmap);
}

// A stream holding a bitmap is a flattened bitmap: its bytes, written whole into a new
// stream, must make the same bitmap.
void CheckRoundTrip(BBitmapStream& stream) {
    const off_t size = SizeOf(stream);
    if (size < off_t(kTranslatorBitmapHeaderSize) || size > off_t(64) << 20)
        return;
    std::vector<uint8> flat(static_cast<size_t>(size));
    Require(stream.ReadAt(0, flat.data(), flat.size()) == ssize_t(flat.size()),
            "a stream's bytes did not read whole");
    BBitmapStream copy;
    Require(copy.Write(flat.data(), flat.size()) == ssize_t(flat.size()),
            "a stream's own bytes were refused by another stream");
    std::vector<uint8> again(flat.size());
    Require(copy.ReadAt(0, again.data(), again.size()) == ssize_t(again.size()) && flat == again,
            "a flattened bitmap changed on its way through another stream");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    auto stream = std::make_unique<BBitmapStream>();
    for (int step = 0; step < 64 && input.remaining_bytes() > 0; step++) {
        switch (input.ConsumeEnum<Operation>()) {
            case Operation::Write:
                WriteAt(input, *stream, false);
                break;
            case Operation::WriteAt:
                WriteAt(input, *stream, true);
                break;
            case Operation::Seek:
                Seek(input, *stream);
                break;
            case Operation::Read:
                Read(input, *stream);
                break;
            case Operation::Detach:
                Detach(stream);
                break;
            case Operation::Resize:
                Require(stream->SetSize(input.ConsumeIntegral<off_t>()) == B_NOT_ALLOWED,
                        "a bitmap stream changed its size on request");
                break;
        }
        Require(stream->Position() >= 0, "a negative position");
    }
    CheckRoundTrip(*stream);
    return 0;
}
