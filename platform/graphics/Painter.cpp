#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "BitmapScaling.h"
#include "Pixel.h"

namespace {

uint32 PackOpaque(rgb_color color) {
    return 0xff000000u | (uint32(color.red) << 16) | (uint32(color.green) << 8) | color.blue;
}

// Solid colours in B_OP_OVER skip the transparent colour; B_OP_ALPHA blends by alpha.
bool SkipsColor(rgb_color color, drawing_mode mode) {
    return (mode == B_OP_OVER && color == B_TRANSPARENT_COLOR) ||
           (mode == B_OP_ALPHA && color.alpha == 0);
}

uint8 Blend(uint8 under, uint8 over, uint8 alpha) {
    return static_cast<uint8>((over * alpha + under * (255 - alpha) + 127) / 255);
}

pixman_color_t ToPixman(rgb_color color, drawing_mode mode) {
    uint16 alpha = mode == B_OP_ALPHA ? color.alpha * 257 : 0xffff;
    auto channel = [alpha](uint8 value) {
        return static_cast<uint16>(uint32(value) * 257 * alpha / 0xffff);
    };
    return {channel(color.red), channel(color.green), channel(color.blue), alpha};
}

// Boxes narrower than this are filled by plain stores.
constexpr int32 kNarrowFillWidth = 16;

// 32-bit pixels whose top byte is alpha or unused: a solid colour is one stored word.
bool HasOpaquePixels(pixman_image_t* image) {
    pixman_format_code_t format = pixman_image_get_format(image);
    return format == PIXMAN_x8r8g8b8 || format == PIXMAN_a8r8g8b8;
}

}  // namespace

void Painter::FillRect(BRect rect, rgb_color color, drawing_mode mode) {
    BRegion area(rect);
    FillRegion(area, color, mode);
}

void Painter::FillRegion(const BRegion& area, rgb_color color, drawing_mode mode) {
    if (SkipsColor(color, mode))
        return;
    // A rectangle in a rectangular clip, the commonest fill, needs no region work.
    const pixman_box32_t* rect = area.SingleBox();
    const pixman_box32_t* clipBox = clip.SingleBox();
    if (rect != nullptr && clipBox != nullptr) {
        pixman_box32_t box = {std::max(rect->x1, clipBox->x1), std::max(rect->y1, clipBox->y1),
                              std::min(rect->x2, clipBox->x2), std::min(rect->y2, clipBox->y2)};
        if (box.x1 < box.x2 && box.y1 < box.y2)
            FillBoxes(&box, 1, color, mode);
        return;
    }
    BRegion visible(area);
    visible.IntersectWith(clip);
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(visible.PixmanRegion(), &count);
    FillBoxes(boxes, count, color, mode);
}

void Painter::FillClip(rgb_color color, drawing_mode mode) {
    if (SkipsColor(color, mode))
        return;
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(clip.PixmanRegion(), &count);
    FillBoxes(boxes, count, color, mode);
}

void Painter::FillBoxes(const pixman_box32_t* boxes, int count, rgb_color color,
                        drawing_mode mode) {
    if (count == 0)
        return;
    pixman_color_t fill = ToPixman(color, mode);
    pixman_op_t op = mode == B_OP_ALPHA && color.alpha != 255 ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
    if (op != PIXMAN_OP_SRC || !HasOpaquePixels(target)) {
        pixman_image_fill_boxes(op, target, &fill, count, const_cast<pixman_box32_t*>(boxes));
        return;
    }
    for (int i = 0; i < count; i++) {
        if (!StoreBox(boxes[i], PackOpaque(color)))
            pixman_image_fill_boxes(op, target, &fill, 1, const_cast<pixman_box32_t*>(&boxes[i]));
    }
}

bool Painter::StoreBox(const pixman_box32_t& box, uint32 pixel) {
    uint32* data = pixman_image_get_data(target);
    int32 stride = pixman_image_get_stride(target) / 4;
    int32 left = std::max(box.x1, 0), right = std::min(box.x2, pixman_image_get_width(target));
    int32 top = std::max(box.y1, 0), bottom = std::min(box.y2, pixman_image_get_height(target));
    if (top >= bottom || left >= right)
        return true;
    // A wide box goes to pixman's fill itself, past the region set-up of its image call.
    if (right - left >= kNarrowFillWidth)
        return pixman_fill(data, stride, 32, left, top, right - left, bottom - top, pixel);
    // pixman sets up every row of a fill, which dominates for the narrow strips a moved view
    // uncovers; those are stored directly, two pixels to a store, a row at a time: each row
    // is a cache line or two, finished before the next. Going down column by column instead
    // would come back to every line once a column.
    const uint64 pair = uint64(pixel) << 32 | pixel;
    const int32 width = right - left;
    uint32* row = data + ptrdiff_t(top) * stride + left;
    for (int32 y = top; y < bottom; y++, row += stride) {
        int32 x = 0;
        for (; x + 2 <= width; x += 2)
            std::memcpy(row + x, &pair, sizeof(pair));
        if (x < width)
            row[x] = pixel;
    }
    return true;
}

void Painter::FillPattern(const BRegion& area, const pattern& p, BPoint patternOrigin,
                          rgb_color high, rgb_color low, drawing_mode mode) {
    BRegion visible(area);
    visible.IntersectWith(clip);
    int32 originX = pixel::Of(patternOrigin.x);
    int32 originY = pixel::Of(patternOrigin.y);
    for (int32 i = 0; i < visible.CountRects(); i++) {
        BRect box = visible.RectAt(i);
        for (int32 y = int32(box.top); y <= int32(box.bottom); y++) {
            uint8 bits = p.data[((y - originY) % 8 + 8) % 8];
            for (int32 x = int32(box.left); x <= int32(box.right); x++) {
                bool set = bits & (0x80 >> (((x - originX) % 8 + 8) % 8));
                PlotPixel(x, y, set ? high : low, mode);
            }
        }
    }
}

void Painter::PlotPixel(int32 x, int32 y, rgb_color color, drawing_mode mode) {
    if (SkipsColor(color, mode) ||
        !pixman_region32_contains_point(clip.PixmanRegion(), x, y, nullptr))
        return;
    int32 width = pixman_image_get_width(target);
    int32 height = pixman_image_get_height(target);
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    uint8* row = reinterpret_cast<uint8*>(pixman_image_get_data(target)) +
                 int64(y) * pixman_image_get_stride(target);
    uint32& pixel = reinterpret_cast<uint32*>(row)[x];
    if (mode == B_OP_ALPHA && color.alpha != 255) {
        color.red = Blend((pixel >> 16) & 0xff, color.red, color.alpha);
        color.green = Blend((pixel >> 8) & 0xff, color.green, color.alpha);
        color.blue = Blend(pixel & 0xff, color.blue, color.alpha);
    }
    pixel = PackOpaque(color);
}

void Painter::StrokeLine(BPoint start, BPoint end, rgb_color color, drawing_mode mode) {
    int32 x0 = pixel::Of(start.x), y0 = pixel::Of(start.y);
    int32 x1 = pixel::Of(end.x), y1 = pixel::Of(end.y);
    if (x0 == x1 || y0 == y1) {
        FillRect(BRect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)),
                 color, mode);
        return;
    }
    // Bresenham; a diagonal line's pixels are few, so each is tested against the clip.
    int32 dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int32 stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    int32 error = dx + dy;
    for (;;) {
        PlotPixel(x0, y0, color, mode);
        if (x0 == x1 && y0 == y1)
            break;
        int32 doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

namespace {

// The part of a bitmap that one tile of a drawing reads: its corner and size in pixels.
struct BitmapPart {
    int32 left, top, width, height;

    const uint8* Bits(const BBitmap& bitmap) const {
        const int32 bytesPerPixel = bitmap.ColorSpace() == B_RGB24 ? 3 : 4;
        return static_cast<const uint8*>(bitmap.Bits()) + int64(top) * bitmap.BytesPerRow() +
               int64(left) * bytesPerPixel;
    }
};

// A premultiplied copy of part of a B_RGB32 bitmap in which the transparent colour has
// alpha 0, for B_OP_OVER; such bitmaps are icons and glyphs, small enough to convert on
// every draw.
pixman_image_t* CreateKeyedCopy(const BBitmap& bitmap, const BitmapPart& part) {
    pixman_image_t* copy =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, part.width, part.height, nullptr, 0);
    if (copy == nullptr)
        return nullptr;
    const uint8* bits = part.Bits(bitmap);
    uint32* out = pixman_image_get_data(copy);
    int32 outStride = pixman_image_get_stride(copy) / 4;
    uint32 transparent = (uint32(B_TRANSPARENT_COLOR.red) << 16) |
                         (uint32(B_TRANSPARENT_COLOR.green) << 8) | B_TRANSPARENT_COLOR.blue;
    bool packed = bitmap.ColorSpace() == B_RGB24;
    for (int32 y = 0; y < part.height; y++) {
        const uint8* in = bits + int64(y) * bitmap.BytesPerRow();
        for (int32 x = 0; x < part.width; x++) {
            const uint8* pixel = in + x * (packed ? 3 : 4);
            uint32 rgb = (uint32(pixel[2]) << 16) | (uint32(pixel[1]) << 8) | pixel[0];
            out[int64(y) * outStride + x] = rgb == transparent ? 0 : (0xff000000u | rgb);
        }
    }
    return copy;
}

pixman_image_t* WrapBits(const BBitmap& bitmap, pixman_format_code_t format,
                         const BitmapPart& part) {
    // Parts start on a multiple of four pixels, so rows of 3-byte pixels stay word-aligned.
    return pixman_image_create_bits(
        format, part.width, part.height,
        reinterpret_cast<uint32*>(const_cast<uint8*>(part.Bits(bitmap))), bitmap.BytesPerRow());
}

// The source (and, for straight alpha, the mask) of one bitmap drawing. B_RGBA32 keeps
// straight alpha, so its colours are the source and its alpha a mask of the same pixels.
struct BitmapSource {
    pixman_image_t* image = nullptr;
    pixman_image_t* mask = nullptr;
    pixman_op_t op = PIXMAN_OP_SRC;

    BitmapSource(const BBitmap& bitmap, drawing_mode mode, const BitmapPart& part) {
        if (mode != B_OP_COPY && bitmap.ColorSpace() == B_RGBA32) {
            image = WrapBits(bitmap, PIXMAN_x8r8g8b8, part);
            mask = WrapBits(bitmap, PIXMAN_a8r8g8b8, part);
            op = PIXMAN_OP_OVER;
        } else if (mode == B_OP_OVER) {
            image = CreateKeyedCopy(bitmap, part);
            op = PIXMAN_OP_OVER;
        } else {
            pixman_format_code_t format =
                bitmap.ColorSpace() == B_RGB24 ? PIXMAN_r8g8b8 : PIXMAN_x8r8g8b8;
            image = WrapBits(bitmap, format, part);
        }
    }
    ~BitmapSource() {
        if (image != nullptr)
            pixman_image_unref(image);
        if (mask != nullptr)
            pixman_image_unref(mask);
    }
    BitmapSource(const BitmapSource&) = delete;
    BitmapSource& operator=(const BitmapSource&) = delete;
};

pixman_fixed_t Fixed(double value) {
    return pixman_double_to_fixed(value);
}

// The scales are source pixels per destination pixel.
void SetScalingFilter(pixman_image_t* image, double scaleX, double scaleY) {
    if ((scaleX == 1.0 && scaleY == 1.0) || EnlargesSharply(1.0 / scaleX, 1.0 / scaleY)) {
        pixman_image_set_filter(image, PIXMAN_FILTER_NEAREST, nullptr, 0);
        return;
    }
    if (scaleX <= 1.0 && scaleY <= 1.0) {
        pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        return;
    }
    // Shrinking: a box-sampled linear filter averages every source pixel instead of
    // skipping most of them as bilinear sampling would.
    int count = 0;
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &count, Fixed(scaleX), Fixed(scaleY), PIXMAN_KERNEL_LINEAR, PIXMAN_KERNEL_LINEAR,
        PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 1, 1);
    pixman_image_set_filter(image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
    free(params);
}

// Pixman transforms coordinates in 16.16 fixed point, which end at 32,768, so a drawing goes
// in tiles: each wraps only the part of the bitmap it reads, of at most about this many
// pixels a side, and counts its coordinates from its own corner.
constexpr int32 kTileSpan = 8192;

// One axis of a drawing: destination pixel d samples the bitmap at
// sourceStart + (d - destStart + 0.5) × scale.
struct AxisMap {
    int32 destStart;
    int32 sourceStart;
    double scale;
    int32 bitmapSize;

    // Destination pixels of one tile.
    int32 DestSpan() const { return std::max(1, int32(kTileSpan / std::max(scale, 1.0))); }
    // The first pixel of the tile that destination pixel `at` lies in.
    int32 TileAt(int32 at) const { return destStart + (at - destStart) / DestSpan() * DestSpan(); }

    // The bitmap's pixels that destination pixels [first, last] read, the filter's reach
    // included, within the bitmap; as [start, end).
    std::pair<int32, int32> SourceSpan(int32 first, int32 last) const {
        const double reach = std::ceil(scale) + 2;
        const double low = sourceStart + (first - destStart) * scale - reach;
        const double high = sourceStart + (last + 1 - destStart) * scale + reach;
        const int32 start = int32(std::clamp(std::floor(low), 0.0, double(bitmapSize - 1))) / 4 * 4;
        const int32 end = int32(std::clamp(std::ceil(high), double(start + 1), double(bitmapSize)));
        return {start, end};
    }
};

// Draws the destination pixels of `tile` that lie in `area`.
void DrawTile(pixman_image_t* target, const BBitmap& bitmap, drawing_mode mode,
              const AxisMap& across, const AxisMap& down, BRect tile, const BRegion& area) {
    BRegion part(tile);
    part.IntersectWith(area);
    if (part.IsEmpty())
        return;
    const int32 tileLeft = int32(tile.left), tileTop = int32(tile.top);
    const auto [left, right] = across.SourceSpan(tileLeft, int32(tile.right));
    const auto [top, bottom] = down.SourceSpan(tileTop, int32(tile.bottom));
    BitmapSource from(bitmap, mode, BitmapPart{left, top, right - left, bottom - top});
    if (from.image == nullptr)
        return;
    // Destination pixel centres, counted from the tile's corner, map to the part's
    // coordinates: scaled, then shifted to where the tile's corner samples the bitmap.
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, Fixed(across.scale), Fixed(down.scale));
    pixman_transform_translate(
        &transform, nullptr,
        Fixed(across.scale * (tileLeft - across.destStart) + across.sourceStart - left),
        Fixed(down.scale * (tileTop - down.destStart) + down.sourceStart - top));
    for (pixman_image_t* image : {from.image, from.mask}) {
        if (image == nullptr)
            continue;
        pixman_image_set_transform(image, &transform);
        pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
        SetScalingFilter(image, across.scale, down.scale);
    }
    pixman_image_set_clip_region32(target, part.PixmanRegion());
    const BRect box = part.Frame();
    const int32 sourceX = int32(box.left) - tileLeft, sourceY = int32(box.top) - tileTop;
    pixman_image_composite32(from.op, from.image, from.mask, target, sourceX, sourceY, sourceX,
                             sourceY, int32(box.left), int32(box.top), box.IntegerWidth() + 1,
                             box.IntegerHeight() + 1);
    pixman_image_set_clip_region32(target, nullptr);
}

}  // namespace

void Painter::DrawBitmap(const BBitmap& bitmap, BRect source, BRect destination,
                         drawing_mode mode) {
    if (bitmap.InitCheck() != B_OK || !source.IsValid() || !destination.IsValid())
        return;
    BRegion area(destination);
    area.IntersectWith(clip);
    if (area.IsEmpty())
        return;
    const int32 destLeft = pixel::Of(destination.left), destTop = pixel::Of(destination.top);
    const int32 sourceLeft = pixel::Of(source.left), sourceTop = pixel::Of(source.top);
    const AxisMap across{destLeft, sourceLeft,
                         (pixel::Of(source.right) - sourceLeft + 1) /
                             double(pixel::Of(destination.right) - destLeft + 1),
                         bitmap.Bounds().IntegerWidth() + 1};
    const AxisMap down{destTop, sourceTop,
                       (pixel::Of(source.bottom) - sourceTop + 1) /
                           double(pixel::Of(destination.bottom) - destTop + 1),
                       bitmap.Bounds().IntegerHeight() + 1};
    // Tiles lie on a grid from the destination's corner, whatever the clip, so that a pixel
    // is drawn the same in every update that reaches it.
    const BRect box = area.Frame();
    const int32 destRight = pixel::Of(destination.right);
    const int32 destBottom = pixel::Of(destination.bottom);
    for (int32 top = down.TileAt(int32(box.top)); top <= int32(box.bottom);
         top += down.DestSpan()) {
        const int32 tileBottom = std::min(destBottom, top + down.DestSpan() - 1);
        for (int32 left = across.TileAt(int32(box.left)); left <= int32(box.right);
             left += across.DestSpan()) {
            const int32 tileRight = std::min(destRight, left + across.DestSpan() - 1);
            DrawTile(target, bitmap, mode, across, down, BRect(left, top, tileRight, tileBottom),
                     area);
        }
    }
}
