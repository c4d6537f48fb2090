#include "JpegTranslator.h"

#include <turbojpeg.h>

#include <memory>
#include <new>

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
};

status_t ReadCompressedData(BPositionIO* source, uint64 pixels, CompressedData* data) {
    off_t size = 0;
    const status_t sized = source->GetSize(&size);
    if (sized != B_OK)
        return sized;
    if (uint64(size) > pixels * kMaxCompressedBytesPerPixel + kMaxMetadataBytes)
        return B_NO_MEMORY;
    data->bytes.reset(new (std::nothrow) uint8[size_t(size)]);
    if (data->bytes == nullptr)
        return B_NO_MEMORY;
    data->size = size_t(size);
    const ssize_t read = source->ReadAt(0, data->bytes.get(), data->size);
    if (read < 0)
        return status_t(read);
    return size_t(read) == data->size ? B_OK : B_IO_ERROR;
}

// A warning from the decoder (stray bytes between markers, say) is harmless unless the
// data stopped before the end-of-image marker: a truncated file is refused, not shown half
// grey. The marker cannot occur inside entropy-coded data, so any occurrence after the
// first scan starts marks the end.
bool EndsBeforeImageEnd(const CompressedData& data, off_t scanStart) {
    for (size_t i = data.size; i >= size_t(scanStart) + 2; i--) {
        if (data.bytes[i - 2] == 0xff && data.bytes[i - 1] == 0xd9)
            return false;
    }
    return true;
}

bool IsSupportedColorspace(int colorspace) {
    return colorspace != TJCS_CMYK && colorspace != TJCS_YCCK;
}

status_t DecodeInto(tjhandle decoder, const CompressedData& data, off_t scanStart,
                    BBitmap* bitmap) {
    const int width = bitmap->Bounds().IntegerWidth() + 1;
    const int height = bitmap->Bounds().IntegerHeight() + 1;
    const int failed =
        tjDecompress2(decoder, data.bytes.get(), data.size, static_cast<uint8*>(bitmap->Bits()),
                      width, bitmap->BytesPerRow(), height, TJPF_BGRA, 0);
    if (failed == 0)
        return B_OK;
    if (tjGetErrorCode(decoder) == TJERR_WARNING && !EndsBeforeImageEnd(data, scanStart))
        return B_OK;
    return B_ILLEGAL_DATA;
}

// Reads and decodes the whole stream; the compressed data is freed on return, before the
// picture is turned.
status_t DecodeFrame(BPositionIO* source, const JpegHeader& header, uint64 maxPixels,
                     std::unique_ptr<BBitmap>* bitmap) {
    CompressedData data;
    const status_t read = ReadCompressedData(source, uint64(header.width) * header.height, &data);
    if (read != B_OK)
        return read;
    TurboJpegHandle decoder(tjInitDecompress());
    if (decoder == nullptr)
        return B_NO_MEMORY;
    // A warning while reading the header (stray bytes) still gives the frame's size.
    int width = 0, height = 0, subsampling, colorspace;
    if (tjDecompressHeader3(decoder.get(), data.bytes.get(), data.size, &width, &height,
                            &subsampling, &colorspace) != 0 &&
        (tjGetErrorCode(decoder.get()) != TJERR_WARNING || width <= 0 || height <= 0))
        return B_ILLEGAL_DATA;
    if (!IsSupportedColorspace(colorspace))
        return B_NO_TRANSLATOR;
    // The decoder's own reading of the frame is what gets allocated; check it too.
    if (!FitsPixelLimit(uint64(width), uint64(height), maxPixels))
        return B_NO_MEMORY;
    auto decoded =
        std::make_unique<BBitmap>(BRect(0, 0, width - 1, height - 1), B_BITMAP_NO_CLEAR, B_RGB32);
    if (decoded->InitCheck() != B_OK)
        return decoded->InitCheck();
    const status_t status = DecodeInto(decoder.get(), data, header.scanStart, decoded.get());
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
