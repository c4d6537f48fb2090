#include "Orientation.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr uint8 kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

bool HasExifHeader(const uint8* data, size_t length) {
    return length >= sizeof(kExifHeader) &&
           std::memcmp(data, kExifHeader, sizeof(kExifHeader)) == 0;
}

ImageOrientation OrientationOfLoadedExif(ExifData* exif) {
    ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 ||
        entry->size < 2)
        return ImageOrientation::Upright;
    const ExifShort value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
    if (value < 1 || value > 8)
        return ImageOrientation::Upright;
    return ImageOrientation(value);
}

uint32* PixelsOf(BBitmap* bitmap) {
    return static_cast<uint32*>(bitmap->Bits());
}

int32 StrideOf(const BBitmap* bitmap) {
    return bitmap->BytesPerRow() / 4;
}

void MirrorRows(BBitmap* bitmap) {
    const int32 width = bitmap->Bounds().IntegerWidth() + 1;
    const int32 height = bitmap->Bounds().IntegerHeight() + 1;
    for (int32 y = 0; y < height; y++) {
        uint32* row = PixelsOf(bitmap) + int64(y) * StrideOf(bitmap);
        std::reverse(row, row + width);
    }
}

void FlipRows(BBitmap* bitmap) {
    const int32 width = bitmap->Bounds().IntegerWidth() + 1;
    const int32 height = bitmap->Bounds().IntegerHeight() + 1;
    for (int32 top = 0, bottom = height - 1; top < bottom; top++, bottom--) {
        uint32* upper = PixelsOf(bitmap) + int64(top) * StrideOf(bitmap);
        uint32* lower = PixelsOf(bitmap) + int64(bottom) * StrideOf(bitmap);
        std::swap_ranges(upper, upper + width, lower);
    }
}

// Where source pixel (x, y) lands in the turned bitmap: origin + x * xStep + y * yStep,
// in pixels. Each of the four axis-swapping orientations is one such mapping.
struct PixelMapping {
    int64 origin;
    int64 xStep;
    int64 yStep;
};

PixelMapping MappingFor(ImageOrientation orientation, int32 sourceWidth, int32 sourceHeight,
                        int64 stride) {
    const int64 lastColumn = sourceHeight - 1;  // the turned bitmap's last x
    const int64 lastRow = int64(sourceWidth - 1) * stride;
    switch (orientation) {
        case ImageOrientation::RotateClockwise:
            return {lastColumn, stride, -1};
        case ImageOrientation::Transverse:
            return {lastRow + lastColumn, -stride, -1};
        case ImageOrientation::RotateCounterClockwise:
            return {lastRow, -stride, 1};
        default:  // Transpose
            return {0, stride, 1};
    }
}

// Copies in square tiles so that both the rows read and the columns written stay in cache.
void CopyTurned(BBitmap* source, BBitmap* target, ImageOrientation orientation) {
    constexpr int32 kTile = 32;
    const int32 width = source->Bounds().IntegerWidth() + 1;
    const int32 height = source->Bounds().IntegerHeight() + 1;
    const PixelMapping map = MappingFor(orientation, width, height, StrideOf(target));
    const uint32* from = PixelsOf(source);
    uint32* to = PixelsOf(target);
    const int64 sourceStride = StrideOf(source);
    for (int32 tileY = 0; tileY < height; tileY += kTile) {
        const int32 endY = std::min(height, tileY + kTile);
        for (int32 tileX = 0; tileX < width; tileX += kTile) {
            const int32 endX = std::min(width, tileX + kTile);
            for (int32 y = tileY; y < endY; y++) {
                const uint32* row = from + y * sourceStride;
                uint32* out = to + map.origin + y * map.yStep;
                for (int32 x = tileX; x < endX; x++)
                    out[x * map.xStep] = row[x];
            }
        }
    }
}

bool FlipsRows(ImageOrientation orientation) {
    return orientation == ImageOrientation::Rotate180 ||
           orientation == ImageOrientation::MirrorVertically;
}

bool MirrorsRows(ImageOrientation orientation) {
    return orientation == ImageOrientation::MirrorHorizontally ||
           orientation == ImageOrientation::Rotate180;
}

status_t Turn(std::unique_ptr<BBitmap>& bitmap, ImageOrientation orientation) {
    const BRect bounds = bitmap->Bounds();
    auto turned = std::make_unique<BBitmap>(BRect(0, 0, bounds.bottom, bounds.right),
                                            B_BITMAP_NO_CLEAR, bitmap->ColorSpace());
    if (turned->InitCheck() != B_OK)
        return turned->InitCheck();
    CopyTurned(bitmap.get(), turned.get(), orientation);
    bitmap = std::move(turned);  // frees the decoded copy now
    return B_OK;
}

}  // namespace

ImageOrientation OrientationFromExif(const uint8* data, size_t length) {
    if (data == nullptr || length == 0)
        return ImageOrientation::Upright;
    std::vector<uint8> prefixed;
    if (!HasExifHeader(data, length)) {
        prefixed.assign(kExifHeader, kExifHeader + sizeof(kExifHeader));
        prefixed.insert(prefixed.end(), data, data + length);
        data = prefixed.data();
        length = prefixed.size();
    }
    ExifData* exif = exif_data_new();
    if (exif == nullptr)
        return ImageOrientation::Upright;
    // Reading only: libexif must not add or "repair" tags on load.
    exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(exif, data, unsigned(std::min<size_t>(length, 0xffffffffu)));
    const ImageOrientation orientation = OrientationOfLoadedExif(exif);
    exif_data_unref(exif);
    return orientation;
}

bool SwapsAxes(ImageOrientation orientation) {
    return orientation >= ImageOrientation::Transpose;
}

status_t MakeUpright(std::unique_ptr<BBitmap>& bitmap, ImageOrientation orientation) {
    if (bitmap == nullptr || !bitmap->IsValid() || bitmap->ColorSpace() == B_RGB24)
        return B_BAD_VALUE;
    switch (orientation) {
        case ImageOrientation::Upright:
            return B_OK;
        case ImageOrientation::MirrorHorizontally:
            MirrorRows(bitmap.get());
            return B_OK;
        case ImageOrientation::Rotate180:
            MirrorRows(bitmap.get());
            FlipRows(bitmap.get());
            return B_OK;
        case ImageOrientation::MirrorVertically:
            FlipRows(bitmap.get());
            return B_OK;
        default:
            return Turn(bitmap, orientation);
    }
}

UprightRows::UprightRows(BBitmap* target, int32 storedWidth, int32 storedHeight,
                         ImageOrientation orientation)
    : target_(target),
      storedWidth_(storedWidth),
      storedHeight_(storedHeight),
      orientation_(orientation) {
    if (SwapsAxes(orientation))
        band_.reset(new (std::nothrow) uint32[size_t(storedWidth) * kBandRows]);
}

status_t UprightRows::InitCheck() const {
    return SwapsAxes(orientation_) && band_ == nullptr ? B_NO_MEMORY : B_OK;
}

uint8** UprightRows::NextRows(int32* count) {
    *count = std::min(kBandRows, storedHeight_ - nextRow_);
    for (int32 i = 0; i < *count; i++) {
        const int32 y = nextRow_ + i;
        if (band_ != nullptr) {
            rows_[i] = reinterpret_cast<uint8*>(band_.get() + int64(i) * storedWidth_);
            continue;
        }
        const int32 row = FlipsRows(orientation_) ? storedHeight_ - 1 - y : y;
        rows_[i] = static_cast<uint8*>(target_->Bits()) + int64(row) * target_->BytesPerRow();
    }
    return rows_;
}

void UprightRows::RowsDone(int32 count) {
    if (band_ != nullptr) {
        TurnBand(count);
    } else if (MirrorsRows(orientation_)) {
        for (int32 i = 0; i < count; i++) {
            uint32* row = reinterpret_cast<uint32*>(rows_[i]);
            std::reverse(row, row + storedWidth_);
        }
    }
    nextRow_ += count;
}

// Column by column of the band: the band's rows of one column land side by side in one row
// of the target.
void UprightRows::TurnBand(int32 count) {
    const PixelMapping map = MappingFor(orientation_, storedWidth_, storedHeight_,
                                        StrideOf(target_));
    uint32* to = PixelsOf(target_) + map.origin + int64(nextRow_) * map.yStep;
    const uint32* band = band_.get();
    for (int32 x = 0; x < storedWidth_; x++) {
        uint32* out = to + x * map.xStep;
        for (int32 i = 0; i < count; i++)
            out[i * map.yStep] = band[int64(i) * storedWidth_ + x];
    }
}
