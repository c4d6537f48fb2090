#include "BitmapRotation.h"

#include <algorithm>
#include <cstring>

#include "BitmapScaling.h"

namespace {

// Square blocks of this many pixels are turned one at a time, so that both the rows read
// and the columns written stay in the caches.
constexpr int32 kBlock = 64;

// Where the pixel at (x, y) of a width x height source lands in the turned copy.
struct Turn {
    int32 quarters;  // 0 to 3, clockwise
    int32 width;
    int32 height;

    void Target(int32 x, int32 y, int32* toX, int32* toY) const {
        switch (quarters) {
            case 1:
                *toX = height - 1 - y;
                *toY = x;
                break;
            case 2:
                *toX = width - 1 - x;
                *toY = height - 1 - y;
                break;
            case 3:
                *toX = y;
                *toY = width - 1 - x;
                break;
            default:
                *toX = x;
                *toY = y;
        }
    }
};

bool Is32Bit(color_space space) {
    return space == B_RGB32 || space == B_RGBA32;
}

}  // namespace

std::unique_ptr<BBitmap> RotateBitmap(const BBitmap& source, int32 quarterTurns) {
    if (!source.IsValid())
        return nullptr;
    const int32 width = source.Bounds().IntegerWidth() + 1;
    const int32 height = source.Bounds().IntegerHeight() + 1;
    if (!Is32Bit(source.ColorSpace())) {
        // Made 32-bit by a copy at the same size, which is a plain copy.
        std::unique_ptr<BBitmap> wide = ScaleBitmap(source, width, height, bitmap_scaling::fast);
        return wide != nullptr ? RotateBitmap(*wide, quarterTurns) : nullptr;
    }
    const Turn turn{((quarterTurns % 4) + 4) % 4, width, height};
    const bool sidesSwap = turn.quarters % 2 == 1;
    const int32 toWidth = sidesSwap ? height : width, toHeight = sidesSwap ? width : height;
    auto copy = std::make_unique<BBitmap>(BRect(0, 0, float(toWidth - 1), float(toHeight - 1)),
                                          B_BITMAP_NO_CLEAR, source.ColorSpace());
    if (!copy->IsValid())
        return nullptr;
    const auto* from = static_cast<const uint8*>(source.Bits());
    auto* to = static_cast<uint8*>(copy->Bits());
    const int32 fromRow = source.BytesPerRow(), toRow = copy->BytesPerRow();
    for (int32 top = 0; top < height; top += kBlock) {
        for (int32 left = 0; left < width; left += kBlock) {
            const int32 bottom = std::min(height, top + kBlock);
            const int32 right = std::min(width, left + kBlock);
            for (int32 y = top; y < bottom; y++) {
                const auto* row = reinterpret_cast<const uint32*>(from + int64(y) * fromRow);
                for (int32 x = left; x < right; x++) {
                    int32 toX, toY;
                    turn.Target(x, y, &toX, &toY);
                    std::memcpy(to + int64(toY) * toRow + int64(toX) * 4, row + x, 4);
                }
            }
        }
    }
    return copy;
}
