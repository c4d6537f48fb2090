#include "JpegTranslator.h"

#include <turbojpeg.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "JpegHeader.h"
#include "Orientation.h"

namespace {

// Compressed data beyond this much per pixel, plus room for metadata, is not a picture of
// the size its header gives but padding meant to make the reader allocate.
constexpr uint64 kMaxCompressedBytesPerPixel = 4;
constexpr uint64 kMaxMetadataBytes = 16u << 20;

struct TurboJpegCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboJpegHandle = std::unique_ptr<void, TurboJpegCloser>;

struct CompressedData {
    std::unique_ptr<uint8[]> bytes;
    size_t size = 0;
    off_t scanStart = 0;
};

// What TurboJPEG reads in the frame: the size it decodes to and the colours it holds.
struct Frame {
    int width = 0;
    int height = 0;
    int colorspace = 0;
};

// A file far smaller than its frame needs would be decoded into a picture grey for most of
// its height, after the whole of it had been allocated: it is refused before that.
status_t CheckFileSize(off_t size, const JpegHeader& header) {
    const uint64 pixels = uint64(header.width) * header.height;
    if (uint64(size) > pixels * kMaxCompressedBytesPerPixel + kMaxMetadataBytes)
        return B_NO_MEMORY;
    if (uint64(size) < uint64(header.scanStart) + MinimumScanBytes(header))
        return B_ILLEGAL_DATA;
    return B_OK;
}

status_t ReadCompressedData(BPositionIO* source, const JpegHeader& header, CompressedData* data) {
    off_t size = 0;
    status_t status = source->GetSize(&size);
    if (status != B_OK || (status = CheckFileSize(size, header)) != B_OK)
        return status;
    data->bytes.reset(new (std::nothrow) uint8[size_t(size)]);
    if (data->bytes == nullptr)
        return B_NO_MEMORY;
    data->size = size_t(size);
    data->scanStart = header.scanStart;
    const ssize_t read = source->ReadAt(0, data->bytes.get(), data->size);
    if (read < 0)
        return status_t(read);
    return size_t(read) == data->size ? B_OK : B_IO_ERROR;
}

// Stray bytes between header segments are harmless, but TurboJPEG keeps the text of its
// first warning only, and theirs would hide a later one saying that the data ends early.
status_t DropStrayBytes(const std::vector<JpegHeader::StrayBytes>& runs, CompressedData* data) {
    if (runs.empty())
        return B_OK;
    uint8* bytes = data->bytes.get();
    size_t kept = 0, next = 0;  // the bytes kept so far; the first byte not yet looked at
    for (const JpegHeader::StrayBytes& run : runs) {
        const size_t start = size_t(run.offset);
        if (start < next || start + run.length > size_t(data->scanStart))
            return B_ILLEGAL_DATA;  // the file changed since its header was read
        std::memmove(bytes + kept, bytes + next, start - next);
        kept += start - next;
        next = start + run.length;
    }
    std::memmove(bytes + kept, bytes + next, data->size - next);
    data->size -= next - kept;
    data->scanStart -= off_t(next - kept);
    return B_OK;
}

status_t ReadFrame(tjhandle decoder, const CompressedData& data, Frame* frame) {
    int subsampling;
    if (tjDecompressHeader3(decoder, data.bytes.get(), data.size, &frame->width, &frame->height,
                            &subsampling, &frame->colorspace) == 0)
        return B_OK;
    // A warning about the header (an unknown JFIF version, say) still gives the frame.
    const bool warned = tjGetErrorCode(decoder) == TJERR_WARNING;
    return warned && frame->width > 0 && frame->height > 0 ? B_OK : B_ILLEGAL_DATA;
}

bool IsCmyk(int colorspace) {
    return colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
}

// A warning that the data stopped before the picture did: the file ends, or an end marker
// comes while blocks are still missing.
bool ReportsEarlyEnd(const std::string& warning) {
    return warning.find("Premature end of JPEG file") != std::string::npos ||
           warning.find("premature end of data segment") != std::string::npos;
}

// The end-of-image marker cannot occur inside entropy-coded data, so any occurrence after
// the first scan starts marks the end.
bool EndsBeforeImageEnd(const CompressedData& data) {
    for (size_t i = data.size; i >= size_t(data.scanStart) + 2; i--) {
        if (data.bytes[i - 2] == 0xff && data.bytes[i - 1] == 0xd9)
            return false;
    }
    return true;
}

int Decompress(tjhandle decoder, const CompressedData& data, int pixelFormat, int flags,
               BBitmap* bitmap) {
    return tjDecompress2(decoder, data.bytes.get(), data.size, static_cast<uint8*>(bitmap->Bits()),
                         bitmap->Bounds().IntegerWidth() + 1, bitmap->BytesPerRow(),
                         bitmap->Bounds().IntegerHeight() + 1, pixelFormat, flags);
}

// TurboJPEG keeps the text of its first warning only, so the first decoding stops at it: a
// picture whose data ends early is refused. Other warnings (a damaged code, stray bytes
// after a scan) are ones viewers show the picture despite: it is decoded again to the end,
// and must then have its end marker, since a later warning could not be seen.
status_t DecodePixels(tjhandle decoder, const CompressedData& data, int pixelFormat,
                      BBitmap* bitmap) {
    if (Decompress(decoder, data, pixelFormat, TJFLAG_STOPONWARNING, bitmap) == 0)
        return B_OK;
    if (tjGetErrorCode(decoder) != TJERR_WARNING)
        return B_ILLEGAL_DATA;
    const std::string warning = tjGetErrorStr2(decoder);
    if (ReportsEarlyEnd(warning))
        return B_ILLEGAL_DATA;
    // The same data gives the same first warning; an error after it replaces its text.
    Decompress(decoder, data, pixelFormat, 0, bitmap);
    if (warning != tjGetErrorStr2(decoder))
        return B_ILLEGAL_DATA;
    return EndsBeforeImageEnd(data) ? B_ILLEGAL_DATA : B_OK;
}

// a × b / 255, rounded, for 8-bit a and b.
uint8 Multiply(uint32 a, uint32 b) {
    const uint32 product = a * b + 128;
    return uint8((product + (product >> 8)) >> 8);
}

// TurboJPEG leaves CMYK pixels as stored, four bytes as the bitmap's own are. Each becomes
// blue, green, red and opaque alpha in its place: what the inks leave of white, (1 - ink)
// × (1 - black) for each colour. CMYK JPEGs store 1 - ink, inverted, as Adobe's programs
// write them and as other viewers read every one of them.
void ConvertCmyk(BBitmap* bitmap) {
    const int32 width = bitmap->Bounds().IntegerWidth() + 1;
    const int32 height = bitmap->Bounds().IntegerHeight() + 1;
    for (int32 y = 0; y < height; y++) {
        uint8* pixel = static_cast<uint8*>(bitmap->Bits()) + int64(y) * bitmap->BytesPerRow();
        for (int32 x = 0; x < width; x++, pixel += 4) {
            const uint8 cyan = pixel[0], magenta = pixel[1], yellow = pixel[2], black = pixel[3];
            pixel[0] = Multiply(yellow, black);
            pixel[1] = Multiply(magenta, black);
            pixel[2] = Multiply(cyan, black);
            pixel[3] = 255;
        }
    }
}

status_t DecodeInto(tjhandle decoder, const CompressedData& data, const Frame& frame,
                    BBitmap* bitmap) {
    const bool cmyk = IsCmyk(frame.colorspace);
    const status_t status = DecodePixels(decoder, data, cmyk ? TJPF_CMYK : TJPF_BGRA, bitmap);
    if (status == B_OK && cmyk)
        ConvertCmyk(bitmap);
    return status;
}

// Reads and decodes the whole stream; the compressed data is freed on return, before the
// picture is turned.
status_t DecodeFrame(BPositionIO* source, const JpegHeader& header, uint64 maxPixels,
                     std::unique_ptr<BBitmap>* bitmap) {
    CompressedData data;
    status_t status = ReadCompressedData(source, header, &data);
    if (status != B_OK || (status = DropStrayBytes(header.strayBytes, &data)) != B_OK)
        return status;
    TurboJpegHandle decoder(tjInitDecompress());
    if (decoder == nullptr)
        return B_NO_MEMORY;
    Frame frame;
    if ((status = ReadFrame(decoder.get(), data, &frame)) != B_OK)
        return status;
    // The decoder's own reading of the frame is what gets allocated; check it too.
    if (!FitsPixelLimit(uint64(frame.width), uint64(frame.height), maxPixels))
        return B_NO_MEMORY;
    auto decoded = std::make_unique<BBitmap>(BRect(0, 0, frame.width - 1, frame.height - 1),
                                             B_BITMAP_NO_CLEAR, B_RGB32);
    if (decoded->InitCheck() != B_OK)
        return decoded->InitCheck();
    status = DecodeInto(decoder.get(), data, frame, decoded.get());
    if (status == B_OK)
        *bitmap = std::move(decoded);
    return status;
}

}  // namespace

int32 JpegTranslator::Recognize(const uint8* header, size_t length) const {
    return length >= 3 && header[0] == 0xff && header[1] == 0xd8 && header[2] == 0xff ? 100 : 0;
}

status_t JpegTranslator::Decode(BPositionIO* source, uint64 maxPixels, BBitmap** outBitmap) const {
    JpegHeader header;
    status_t status = ReadJpegHeader(source, &header);
    if (status != B_OK)
        return status;
    if (!FitsPixelLimit(header.width, header.height, maxPixels))
        return B_NO_MEMORY;
    std::unique_ptr<BBitmap> bitmap;
    if ((status = DecodeFrame(source, header, maxPixels, &bitmap)) != B_OK)
        return status;
    const ImageOrientation orientation =
        OrientationFromExif(header.exif.data(), header.exif.size());
    if ((status = MakeUpright(bitmap, orientation)) != B_OK)
        return status;
    *outBitmap = bitmap.release();
    return B_OK;
}
