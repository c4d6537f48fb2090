#include "Orientation.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "PixelMemory.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Where stored pixel (x, y) lands in the upright bitmap: origin + x * xStep + y * yStep,
// in pixels. Each orientation is one such mapping.
struct PixelMapping {
    int64 origin;
    int64 xStep;
    int64 yStep;
};

PixelMapping MappingFor(ImageOrientation orientation, int32 storedWidth, int32 storedHeight,
                        int64 stride) {
    const int64 lastX = storedWidth - 1;
    const int64 lastY = storedHeight - 1;
    switch (orientation) {
        case ImageOrientation::MirrorHorizontally:
            return {lastX, -1, stride};
        case ImageOrientation::Rotate180:
            return {lastY * stride + lastX, -1, -stride};
        case ImageOrientation::MirrorVertically:
            return {lastY * stride, 1, -stride};
        case ImageOrientation::Transpose:
            return {0, stride, 1};
        case ImageOrientation::RotateClockwise:
            return {lastY, stride, -1};
        case ImageOrientation::Transverse:
            return {lastX * stride + lastY, -stride, -1};
        case ImageOrientation::RotateCounterClockwise:
            return {lastX * stride, -stride, 1};
        default:  // Upright
            return {0, 1, stride};
    }
}

// One stored column of `count` pixels, `bandStride` apart, into `out` one `yStep` apart.
void TurnColumn(const uint32* column, int64 bandStride, int32 count, uint32* out, int64 yStep) {
    for (int32 i = 0; i < count; i++)
        out[i * yStep] = column[i * bandStride];
}

#if defined(__SSE2__)
__m128i LoadFour(const uint32* pixels) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
}

void StoreFour(uint32* pixels, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value);
}
#endif

// Four stored columns side by side into four target rows `xStep` apart. yStep is 1 or -1:
// the target's pixels run with the stored rows or against them.
void TurnFourColumns(const uint32* columns, int64 bandStride, int32 count, uint32* out, int64 xStep,
                     int64 yStep) {
    int32 i = 0;
#if defined(__SSE2__)
    // Against the stored rows, a block's last row comes first in the target.
    const int64 first = yStep > 0 ? 0 : 3 * bandStride;
    const int64 next = yStep > 0 ? bandStride : -bandStride;
    for (; i + 4 <= count; i += 4) {
        const uint32* block = columns + i * bandStride + first;
        const __m128i row0 = LoadFour(block), row1 = LoadFour(block + next);
        const __m128i row2 = LoadFour(block + 2 * next), row3 = LoadFour(block + 3 * next);
        const __m128i low01 = _mm_unpacklo_epi32(row0, row1),
                      low23 = _mm_unpacklo_epi32(row2, row3);
        const __m128i high01 = _mm_unpackhi_epi32(row0, row1);
        const __m128i high23 = _mm_unpackhi_epi32(row2, row3);
        uint32* at = out + (yStep > 0 ? i : -i - 3);
        StoreFour(at, _mm_unpacklo_epi64(low01, low23));
        StoreFour(at + xStep, _mm_unpackhi_epi64(low01, low23));
        StoreFour(at + 2 * xStep, _mm_unpacklo_epi64(high01, high23));
        StoreFour(at + 3 * xStep, _mm_unpackhi_epi64(high01, high23));
    }
#endif
    for (int32 column = 0; column < 4; column++)
        TurnColumn(columns + column + i * bandStride, bandStride, count - i,
                   out + column * xStep + i * yStep, yStep);
}

bool FlipsRows(ImageOrientation orientation) {
    return orientation == ImageOrientation::Rotate180 ||
           orientation == ImageOrientation::MirrorVertically;
}

bool MirrorsRows(ImageOrientation orientation) {
    return orientation == ImageOrientation::MirrorHorizontally ||
           orientation == ImageOrientation::Rotate180;
}

// Stored row `from` mirrored into `to`, four pixels at a time.
void CopyMirrored(const uint32* from, int32 width, uint32* to) {
    uint32* end = to + width;
    int32 x = 0;
#if defined(__SSE2__)
    constexpr int kReversed = _MM_SHUFFLE(0, 1, 2, 3);
    for (; x + 4 <= width; x += 4)
        StoreFour(end - x - 4, _mm_shuffle_epi32(LoadFour(from + x), kReversed));
#endif
    for (; x < width; x++)
        end[-1 - x] = from[x];
}

// Orientations whose rows are decoded into the band and copied from there; the others'
// are decoded straight into their place.
bool NeedsBand(ImageOrientation orientation) {
    return SwapsAxes(orientation) || MirrorsRows(orientation);
}

// libjpeg-turbo writes a row that starts on a 32-byte boundary with non-temporal stores,
// which keep it out of the cache: right for the bitmap, but the band is read straight back.
// Each band row starts one pixel past such a boundary, so that it is still cached.
constexpr int64 kBandAlignment = 8;  // pixels
constexpr int64 kBandOffset = 1;

int64 BandStride(int32 storedWidth) {
    return (storedWidth + kBandAlignment - 1) / kBandAlignment * kBandAlignment;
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

UprightRows::UprightRows(BBitmap* givenTarget, int32 givenStoredWidth, int32 givenStoredHeight,
                         ImageOrientation givenOrientation)
    : target(givenTarget),
      storedWidth(givenStoredWidth),
      storedHeight(givenStoredHeight),
      orientation(givenOrientation) {
    if (!NeedsBand(givenOrientation))
        return;
    bandStride = BandStride(givenStoredWidth);
    bandMemory.reset(new (std::nothrow) uint32[size_t(bandStride * kBandRows + kBandAlignment)]);
    if (bandMemory == nullptr)
        return;
    const uintptr_t address = reinterpret_cast<uintptr_t>(bandMemory.get());
    const uintptr_t boundary = kBandAlignment * sizeof(uint32);
    band = reinterpret_cast<uint32*>((address + boundary - 1) / boundary * boundary) + kBandOffset;
    // Every band reaches every row of a turned bitmap: fault its pages in at once rather
    // than one by one, 128 bytes written to each.
    if (SwapsAxes(givenOrientation))
        pixel_memory::Prefault(givenTarget->Bits(), size_t(givenTarget->BitsLength()));
}

status_t UprightRows::InitCheck() const {
    return NeedsBand(orientation) && band == nullptr ? B_NO_MEMORY : B_OK;
}

uint8** UprightRows::NextRows(int32* count) {
    *count = std::min(kBandRows, storedHeight - nextRow);
    for (int32 i = 0; i < *count; i++) {
        const int32 y = nextRow + i;
        rows[i] = band != nullptr ? reinterpret_cast<uint8*>(band + i * bandStride)
                                  : reinterpret_cast<uint8*>(TargetRow(y));
    }
    return rows;
}

void UprightRows::RowsDone(int32 count) {
    if (SwapsAxes(orientation)) {
        TurnBand(count);
    } else if (band != nullptr) {
        for (int32 i = 0; i < count; i++)
            CopyMirrored(band + i * bandStride, storedWidth, TargetRow(nextRow + i));
    }
    nextRow += count;
}

uint32* UprightRows::TargetRow(int32 storedRow) const {
    const int32 row = FlipsRows(orientation) ? storedHeight - 1 - storedRow : storedRow;
    return PixelsOf(target) + int64(row) * StrideOf(target);
}

// Four stored columns at a time, each a row of the target: the band's pixels are read as
// 4 x 4 blocks and each block is written turned, four pixels to each of four target rows,
// so that the target's rows are written in runs rather than a pixel at a time.
void UprightRows::TurnBand(int32 count) {
    const PixelMapping map = MappingFor(orientation, storedWidth, storedHeight, StrideOf(target));
    uint32* to = PixelsOf(target) + map.origin + int64(nextRow) * map.yStep;
    int32 x = 0;
    for (; x + 4 <= storedWidth; x += 4)
        TurnFourColumns(band + x, bandStride, count, to + x * map.xStep, map.xStep, map.yStep);
    for (; x < storedWidth; x++)
        TurnColumn(band + x, bandStride, count, to + x * map.xStep, map.yStep);
}

UprightPlaces::UprightPlaces(BBitmap* target, int32 storedWidth, int32 storedHeight,
                             ImageOrientation orientation) {
    const PixelMapping map = MappingFor(orientation, storedWidth, storedHeight, StrideOf(target));
    origin = PixelsOf(target) + map.origin;
    xStep = map.xStep;
    yStep = map.yStep;
}

void UprightPlaces::PlaceRow(const uint32* pixels, int32 count, int32 x, int32 step, int32 y) {
    uint32* out = origin + int64(x) * xStep + int64(y) * yStep;
    const int64 next = int64(step) * xStep;
    for (int32 i = 0; i < count; i++, out += next)
        out[0] = pixels[i];
}
