/*
 * Derives one scale for both sides from the tighter of the width and height ratios, and rounds to
 * whole pixels only afterwards. Zooming and fitting within a range limit that scale first, then
 * clamp the rounded sides. Sizes without area return early, before they could become divisors.
 */
#include "FrameSizing.h"

#include <algorithm>
#include <cmath>

namespace {

double FitScale(PixelSize room, PixelSize picture) {
    return std::min(double(room.width) / picture.width, double(room.height) / picture.height);
}

// A 1000 x 10 picture with limits 100 x 100 to 800 x 600 has smallest 10 and largest 0.8: a
// requested scale of 2 becomes 0.8, giving 800 x 8, which WithinLimits raises to 800 x 100.
double LimitedScale(double scale, PixelSize picture, const SizeRange& range) {
    const double largest = FitScale(range.largest, picture);
    const double smallest = std::max(double(range.smallest.width) / picture.width,
                                     double(range.smallest.height) / picture.height);
    // Too narrow or too flat for both limits: only the long side is held to them.
    if (smallest > largest)
        return std::min(scale, largest);
    return std::clamp(scale, smallest, largest);
}

PixelSize Scaled(PixelSize picture, double scale) {
    auto side = [scale](int32 length) {
        // At scale 0.1 a 1000 x 2 picture would round to a height of 0; it becomes 100 x 1.
        return int32(std::max(1.0, std::round(double(length) * scale)));
    };
    return PixelSize{side(picture.width), side(picture.height)};
}

PixelSize WithinLimits(PixelSize size, const SizeRange& range) {
    return PixelSize{std::clamp(size.width, range.smallest.width, range.largest.width),
                     std::clamp(size.height, range.smallest.height, range.largest.height)};
}

bool HasArea(PixelSize size) {
    return size.width > 0 && size.height > 0;
}

}  // namespace

PixelSize ProportionalFit(PixelSize room, PixelSize picture) {
    if (!HasArea(picture) || !HasArea(room))
        return room;
    const PixelSize fitted = Scaled(picture, FitScale(room, picture));
    return PixelSize{std::min(fitted.width, room.width), std::min(fitted.height, room.height)};
}

PixelSize ZoomedSize(PixelSize content, PixelSize picture, double factor, const SizeRange& range) {
    if (!HasArea(picture) || !HasArea(content))
        return content;
    return WithinLimits(
        Scaled(picture, LimitedScale(FitScale(content, picture) * factor, picture, range)), range);
}

PixelSize FittedSize(PixelSize room, PixelSize picture, const SizeRange& range) {
    if (!HasArea(picture) || !HasArea(room))
        return room;
    return WithinLimits(Scaled(picture, LimitedScale(FitScale(room, picture), picture, range)),
                        range);
}
