#include "BitmapScaling.h"

#include <pixman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Source rows that one band of halvings reads at most; the band's rows at every halving
// stay in the caches.
constexpr int32 kBandRows = 64;
// Halved rows of the band before that the last pass's samples for the next band may read:
// the rows sampled, and one more against rounding.
constexpr int32 kKeptRows = 3;

// A pixman image that lives as long as the scope.
class Image {
public:
    explicit Image(pixman_image_t* givenImage) : image(givenImage) {}
    ~Image() {
        if (image != nullptr)
            pixman_image_unref(image);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    pixman_image_t* get() const { return image; }

private:
    pixman_image_t* image;
};

pixman_image_t* Wrap(pixman_format_code_t format, int32 width, int32 height, void* bits,
                     int32 bytesPerRow) {
    return pixman_image_create_bits(format, width, height, static_cast<uint32_t*>(bits),
                                    bytesPerRow);
}

pixman_format_code_t SourceFormat(color_space space) {
    switch (space) {
        case B_RGB24:
            return PIXMAN_r8g8b8;
        case B_RGBA32:
            return PIXMAN_a8r8g8b8;
        default:
            return PIXMAN_x8r8g8b8;
    }
}

bool IsSupported(color_space space) {
    return space == B_RGB32 || space == B_RGBA32 || space == B_RGB24;
}

// Plain copying at 1:1 and for sharp enlargements, bilinear sampling otherwise: after the
// halvings every source pixel lies within a sample's reach. The scales are source pixels per
// copied pixel.
void SetFilter(pixman_image_t* image, double scaleX, double scaleY) {
    const bool nearest =
        (scaleX == 1.0 && scaleY == 1.0) || EnlargesSharply(1.0 / scaleX, 1.0 / scaleY);
    pixman_image_set_filter(image, nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
                            nullptr, 0);
}

// Fills rows `top` to `top + rows` of `to` (`width` wide) from `from`, whose pixel centres
// lie `scaleX` by `scaleY` of its pixels apart for each pixel of `to`; beyond its edges
// `from` repeats them. `from` may hold the rows of a larger picture from `fromTop` on.
void Resample(pixman_image_t* from, double scaleX, double scaleY, pixman_image_t* to, int32 width,
              int32 top, int32 rows, int32 fromTop = 0) {
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(scaleX),
                                pixman_double_to_fixed(scaleY));
    transform.matrix[1][2] = pixman_int_to_fixed(-fromTop);
    pixman_image_set_transform(from, &transform);
    pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    SetFilter(from, scaleX, scaleY);
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, top, 0, 0, 0, top, width, rows);
}

void Resample(pixman_image_t* from, double scaleX, double scaleY, pixman_image_t* to, int32 width,
              int32 height) {
    Resample(from, scaleX, scaleY, to, width, 0, height);
}

// A band of rows to halve: as pixman sees it and as bytes.
struct Rows {
    pixman_image_t* image;
    const uint8* bits;
    int32 bytesPerRow;
    int32 width;
    int32 height;
    bool fourBytes;
};

// The mean of four 32-bit pixels, channel by channel, rounded.
uint32 MeanOfFour(uint32 a, uint32 b, uint32 c, uint32 d) {
    uint32 mean = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32 sum = ((a >> shift) & 0xff) + ((b >> shift) & 0xff) + ((c >> shift) & 0xff) +
                           ((d >> shift) & 0xff);
        mean |= ((sum + 2) >> 2) << shift;
    }
    return mean;
}

#if defined(__SSE2__)
// Four halved pixels from two runs of eight: each pair of rows averaged rounding up, then each
// pair of columns rounding down, so that the two roundings nearly cancel (within three
// quarters of a level of the exact mean, none on average) at a few instructions for four
// pixels.
__m128i HalveEight(const uint32* upper, const uint32* lower) {
    const auto load = [](const uint32* pixels) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    };
    const __m128 first = _mm_castsi128_ps(_mm_avg_epu8(load(upper), load(lower)));
    const __m128 second = _mm_castsi128_ps(_mm_avg_epu8(load(upper + 4), load(lower + 4)));
    const __m128i even = _mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m128i roundedUp = _mm_avg_epu8(even, odd);
    return _mm_sub_epi8(roundedUp, _mm_and_si128(_mm_xor_si128(even, odd), _mm_set1_epi8(1)));
}
#endif

// Halves both sides of 32-bit rows, each pixel the mean of its 2 x 2 block; an odd last column
// or row is averaged with itself, as pixman's bilinear sampling at half the size with padded
// edges has it, at a fraction of the cost of pixman's general path. Opaque rows get opaque
// alpha, whatever their fourth byte held.
void HalveBoth(const uint8* from, int32 fromBytesPerRow, int32 fromWidth, int32 fromHeight,
               uint8* to, int32 toBytesPerRow, bool opaque) {
    const int32 width = (fromWidth + 1) / 2, height = (fromHeight + 1) / 2;
    const uint32 alpha = opaque ? 0xff000000u : 0;
    for (int32 y = 0; y < height; y++) {
        const auto* upper = reinterpret_cast<const uint32*>(from + int64(2 * y) * fromBytesPerRow);
        const auto* lower =
            2 * y + 1 < fromHeight
                ? reinterpret_cast<const uint32*>(from + int64(2 * y + 1) * fromBytesPerRow)
                : upper;
        auto* out = reinterpret_cast<uint32*>(to + int64(y) * toBytesPerRow);
        int32 x = 0;
#if defined(__SSE2__)
        const __m128i alphas = _mm_set1_epi32(int(alpha));
        for (; 2 * x + 8 <= fromWidth; x += 4) {
            const __m128i means = _mm_or_si128(HalveEight(upper + 2 * x, lower + 2 * x), alphas);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), means);
        }
#endif
        for (; x < width; x++) {
            const int32 right = std::min(2 * x + 1, fromWidth - 1);
            out[x] = MeanOfFour(upper[2 * x], upper[right], lower[2 * x], lower[right]) | alpha;
        }
    }
}

// One halving of the smooth way: the picture's size after it and the sides it halves. An
// odd side keeps its last pixel on its own (averaged with itself).
struct Halving {
    int32 width;
    int32 height;
    bool x;
    bool y;
};

std::vector<Halving> PlanHalvings(int32 width, int32 height, int32 toWidth, int32 toHeight) {
    std::vector<Halving> plan;
    double spanX = width, spanY = height;
    while (spanX > 2.0 * toWidth || spanY > 2.0 * toHeight) {
        const bool x = spanX > 2.0 * toWidth, y = spanY > 2.0 * toHeight;
        if (x) {
            spanX /= 2;
            width = (width + 1) / 2;
        }
        if (y) {
            spanY /= 2;
            height = (height + 1) / 2;
        }
        plan.push_back({width, height, x, y});
    }
    return plan;
}

int32 HalvingsOfHeight(const std::vector<Halving>& plan) {
    return int32(std::count_if(plan.begin(), plan.end(), [](const Halving& h) { return h.y; }));
}

// 32-bit pixels for what the halvings produce, rows packed.
struct Pixels {
    int32 width = 0;
    int32 height = 0;
    std::vector<uint32> data;

    Pixels(int32 w, int32 h) : width(w), height(h), data(size_t(w) * size_t(h)) {}
    int32 BytesPerRow() const { return width * 4; }
    uint32* Row(int32 y) { return data.data() + size_t(y) * size_t(width); }
};

// The first row of the halved picture that the last pass's bilinear samples for row `row`
// of the copy read, and the one below it; pixman samples at the pixel's centre.
int32 LastRowSampled(int32 row, double scaleY) {
    return int32(std::floor((row + 0.5) * scaleY - 0.5)) + 1;
}

// Runs every halving of `plan` over the source a band of rows at a time, each band through
// all the halvings before the next, and the last, bilinear pass from the halved rows into
// `to` (width x height) as soon as they hold what its rows sample: the halved picture is
// never whole in memory, only a band of it and the rows of the band before that the next
// samples reach back to. A band holds a whole number of pairs at every halving of the
// height, so bands never need each other's rows until that last pass.
void ScaleInBands(const BBitmap& source, const std::vector<Halving>& plan, double scaleX,
                  double scaleY, pixman_image_t* to, int32 width, int32 height) {
    const int32 heightHalvings = HalvingsOfHeight(plan);
    const int32 bandRows = std::max(1, kBandRows >> heightHalvings) << heightHalvings;
    std::vector<Pixels> scratch;
    int32 rows = bandRows;
    for (size_t i = 0; i + 1 < plan.size(); i++) {
        rows = plan[i].y ? (rows + 1) / 2 : rows;
        scratch.emplace_back(plan[i].width, rows);
    }
    rows = plan.back().y ? (rows + 1) / 2 : rows;
    Pixels halvedRows(plan.back().width, kKeptRows + rows);
    const int32 sourceWidth = source.Bounds().IntegerWidth() + 1;
    const int32 sourceHeight = source.Bounds().IntegerHeight() + 1;
    auto* sourceRows = static_cast<uint8*>(source.Bits());
    const bool opaque = source.ColorSpace() != B_RGBA32;
    const bool fourBytes = source.ColorSpace() != B_RGB24;
    // Halved rows before `halvedTop` that are still kept at the top of halvedRows.
    int32 kept = 0;
    int32 halvedTop = 0;
    int32 copied = 0;
    for (int32 top = 0; top < sourceHeight; top += bandRows) {
        int32 bandHeight = std::min(bandRows, sourceHeight - top);
        uint8* bandStart = sourceRows + int64(top) * source.BytesPerRow();
        Image band(Wrap(SourceFormat(source.ColorSpace()), sourceWidth, bandHeight, bandStart,
                        source.BytesPerRow()));
        Rows from{band.get(), bandStart, source.BytesPerRow(), sourceWidth, bandHeight, fourBytes};
        std::vector<std::unique_ptr<Image>> halved;
        for (size_t i = 0; i < plan.size(); i++) {
            const int32 halvedHeight = plan[i].y ? (from.height + 1) / 2 : from.height;
            const bool isLast = i + 1 == plan.size();
            Pixels& out = isLast ? halvedRows : scratch[i];
            uint8* outRows = reinterpret_cast<uint8*>(out.Row(isLast ? kept : 0));
            halved.push_back(std::make_unique<Image>(
                Wrap(PIXMAN_a8r8g8b8, plan[i].width, halvedHeight, outRows, out.BytesPerRow())));
            if (plan[i].x && plan[i].y && from.fourBytes)
                HalveBoth(from.bits, from.bytesPerRow, from.width, from.height, outRows,
                          out.BytesPerRow(), opaque);
            else
                Resample(from.image, plan[i].x ? 2 : 1, plan[i].y ? 2 : 1, halved.back()->get(),
                         plan[i].width, halvedHeight);
            from = Rows{halved.back()->get(), outRows,      out.BytesPerRow(),
                        plan[i].width,        halvedHeight, true};
        }
        bandHeight = from.height;
        // A row one beyond what the samples read is kept in hand, against rounding.
        const int32 held = kept + bandHeight;
        const int32 heldEnd = halvedTop + bandHeight;
        const bool lastBand = top + bandRows >= sourceHeight;
        int32 end = copied;
        while (end < height && (lastBand || LastRowSampled(end, scaleY) + 1 < heldEnd))
            end++;
        if (end > copied) {
            Image heldRows(Wrap(PIXMAN_a8r8g8b8, plan.back().width, held, halvedRows.Row(0),
                                halvedRows.BytesPerRow()));
            Resample(heldRows.get(), scaleX, scaleY, to, width, copied, end - copied,
                     halvedTop - kept);
            copied = end;
        }
        const int32 keep = std::min(kKeptRows, held);
        std::memmove(halvedRows.Row(0), halvedRows.Row(held - keep),
                     size_t(keep) * size_t(halvedRows.BytesPerRow()));
        kept = keep;
        halvedTop = heldEnd;
    }
}

std::unique_ptr<BBitmap> NewCopy(int32 width, int32 height, color_space sourceSpace) {
    auto copy =
        std::make_unique<BBitmap>(BRect(0, 0, float(width - 1), float(height - 1)),
                                  B_BITMAP_NO_CLEAR, sourceSpace == B_RGBA32 ? B_RGBA32 : B_RGB32);
    if (!copy->IsValid())
        return nullptr;
    return copy;
}

}  // namespace

bool EnlargesSharply(double scaleX, double scaleY) {
    constexpr double kSharpFrom = 2.0;
    return scaleX >= kSharpFrom && scaleY >= kSharpFrom;
}

std::unique_ptr<BBitmap> ScaleBitmap(const BBitmap& source, int32 width, int32 height,
                                     bitmap_scaling scaling) {
    if (!source.IsValid() || !IsSupported(source.ColorSpace()) || width <= 0 || height <= 0)
        return nullptr;
    std::unique_ptr<BBitmap> copy = NewCopy(width, height, source.ColorSpace());
    if (copy == nullptr)
        return nullptr;
    const int32 sourceWidth = source.Bounds().IntegerWidth() + 1;
    const int32 sourceHeight = source.Bounds().IntegerHeight() + 1;
    // Written as a8r8g8b8 so that opaque pictures get opaque alpha in the copy.
    Image to(Wrap(PIXMAN_a8r8g8b8, width, height, copy->Bits(), copy->BytesPerRow()));
    const std::vector<Halving> plan = scaling == bitmap_scaling::smooth
                                          ? PlanHalvings(sourceWidth, sourceHeight, width, height)
                                          : std::vector<Halving>();
    if (plan.empty()) {
        Image from(Wrap(SourceFormat(source.ColorSpace()), sourceWidth, sourceHeight, source.Bits(),
                        source.BytesPerRow()));
        Resample(from.get(), double(sourceWidth) / width, double(sourceHeight) / height, to.get(),
                 width, height);
        return copy;
    }
    // The halved picture stands for the whole source in its first sourceWidth / 2^n columns
    // (and rows); the odd pixels halving left over lie beyond that and count only as padding.
    double spanX = sourceWidth, spanY = sourceHeight;
    for (const Halving& halving : plan) {
        spanX /= halving.x ? 2 : 1;
        spanY /= halving.y ? 2 : 1;
    }
    ScaleInBands(source, plan, spanX / width, spanY / height, to.get(), width, height);
    return copy;
}
