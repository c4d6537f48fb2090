#include "PngTranslator.h"

#include <cstring>
#include <memory>

#include "Orientation.h"
#include "PngReader.h"

namespace {

constexpr uint8 kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The size in the IHDR chunk, which the format puts first: checked before libpng reads
// on, so that even a file cut right after its header is refused for its size.
status_t ReadDeclaredSize(BPositionIO* source, uint32* width, uint32* height) {
    uint8 header[24];
    if (source->ReadAt(0, header, sizeof(header)) != ssize_t(sizeof(header)) ||
        std::memcmp(header + 12, "IHDR", 4) != 0)
        return B_ILLEGAL_DATA;
    *width = uint32(header[16]) << 24 | header[17] << 16 | header[18] << 8 | header[19];
    *height = uint32(header[20]) << 24 | header[21] << 16 | header[22] << 8 | header[23];
    return B_OK;
}

// Within the pixel limit and the longest side a bitmap can have.
bool FitsBitmap(uint64 width, uint64 height, uint64 maxPixels) {
    return width <= uint64(BBitmap::kMaxSide) && height <= uint64(BBitmap::kMaxSide) &&
           FitsPixelLimit(width, height, maxPixels);
}

}  // namespace

int32 PngTranslator::Recognize(const uint8* header, size_t length) const {
    return length >= sizeof(kSignature) && std::memcmp(header, kSignature, sizeof(kSignature)) == 0
               ? 100
               : 0;
}

status_t PngTranslator::Decode(BPositionIO* source, uint64 maxPixels, BBitmap** outBitmap) const {
    uint32 width, height;
    status_t status = ReadDeclaredSize(source, &width, &height);
    if (status != B_OK)
        return status;
    if (!FitsBitmap(width, height, maxPixels))
        return B_NO_MEMORY;
    PngReader reader(source);
    if ((status = reader.ReadInfo()) != B_OK)
        return status;
    if (!FitsBitmap(reader.Width(), reader.Height(), maxPixels))
        return B_NO_MEMORY;
    if ((status = reader.UseBgraLayout()) != B_OK)
        return status;

    // Each row goes straight to its upright place: a sequential image through one band, an
    // interlaced one pixel by pixel as its passes come.
    const ImageOrientation orientation = reader.Orientation();
    const bool swaps = SwapsAxes(orientation);
    const float right = float(swaps ? reader.Height() : reader.Width()) - 1;
    const float bottom = float(swaps ? reader.Width() : reader.Height()) - 1;
    auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, right, bottom),
                                            B_BITMAP_NO_CLEAR,
                                            reader.HasAlpha() ? B_RGBA32 : B_RGB32);
    if (bitmap->InitCheck() != B_OK)
        return bitmap->InitCheck();
    const int32 storedWidth = int32(reader.Width()), storedHeight = int32(reader.Height());
    if (reader.IsSequential()) {
        UprightRows upright(bitmap.get(), storedWidth, storedHeight, orientation);
        if ((status = upright.InitCheck()) != B_OK || (status = reader.ReadBands(upright)) != B_OK)
            return status;
    } else {
        UprightPlaces places(bitmap.get(), storedWidth, storedHeight, orientation);
        if ((status = reader.ReadPasses(places)) != B_OK)
            return status;
    }
    *outBitmap = bitmap.release();
    return B_OK;
}
