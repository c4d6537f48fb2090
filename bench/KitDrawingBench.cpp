// The kit's drawing costs against the bare pixman work they stand for: a scaled bitmap
// drawn through a view against the same composite made directly, and an update pass after a
// small invalidation against filling that area directly.
#include <pixman.h>

#include <memory>
#include <random>
#include <vector>

#include "Application.h"
#include "BackBuffer.h"
#include "BenchSupport.h"
#include "Bitmap.h"
#include "DisplaySelection.h"
#include "View.h"
#include "Window.h"

namespace {

constexpr rgb_color kGrey = {200, 200, 200, 255};

// The kit for one benchmark: an application object and a shown offscreen window.
struct Desk {
    explicit Desk(BRect frame) {
        select_display(display_kind::offscreen);
        application = std::make_unique<BApplication>("application/x-vnd.kit-bench", 0, nullptr);
        window = new BWindow(frame, "bench", B_TITLED_WINDOW, 0);
    }
    ~Desk() {
        if (window->Lock())
            window->Quit();
    }
    void Show() {
        window->Lock();
        window->Show();
        window->Unlock();
        window->WaitForIdle();
    }
    std::unique_ptr<BApplication> application;
    BWindow* window;
};

std::unique_ptr<BBitmap> MakePhoto(int32 width, int32 height) {
    auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, width - 1, height - 1), B_RGB32);
    uint8* bits = static_cast<uint8*>(bitmap->Bits());
    for (int32 y = 0; y < height; y++) {
        uint32* row = reinterpret_cast<uint32*>(bits + int64(y) * bitmap->BytesPerRow());
        for (int32 x = 0; x < width; x++)
            row[x] = ((x * 255 / width) << 16) | ((y * 255 / height) << 8) | ((x ^ y) & 0xff);
    }
    return bitmap;
}

// Ten rectangles in a 700 x 700 area, as a frame clipped by the frames above it might be.
BRegion TenRectangleClip() {
    BRegion clip;
    for (int i = 0; i < 10; i++)
        clip.Include(BRect(i * 70, i * 30, i * 70 + 60, i * 30 + 400));
    return clip;
}

// The composite the kit should make, with the same filter, transform and clip.
void CompositeDirectly(pixman_image_t* target, const BBitmap& bitmap, const BRegion& clip) {
    int32 width = bitmap.Bounds().IntegerWidth() + 1;
    int32 height = bitmap.Bounds().IntegerHeight() + 1;
    pixman_image_t* source = pixman_image_create_bits(
        PIXMAN_x8r8g8b8, width, height, static_cast<uint32*>(bitmap.Bits()), bitmap.BytesPerRow());
    double scaleX = width / 700.0, scaleY = height / 700.0;
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(scaleX),
                                pixman_double_to_fixed(scaleY));
    pixman_image_set_transform(source, &transform);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    int count = 0;
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &count, pixman_double_to_fixed(scaleX), pixman_double_to_fixed(scaleY),
        PIXMAN_KERNEL_LINEAR, PIXMAN_KERNEL_LINEAR, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 1, 1);
    pixman_image_set_filter(source, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
    free(params);
    pixman_image_set_clip_region32(target, const_cast<pixman_region32_t*>(clip.PixmanRegion()));
    BRect box = clip.Frame();
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, int32(box.left),
                             int32(box.top), 0, 0, int32(box.left), int32(box.top),
                             box.IntegerWidth() + 1, box.IntegerHeight() + 1);
    pixman_image_set_clip_region32(target, nullptr);
    pixman_image_unref(source);
}

void BM_ScaledDrawBitmapVersusPixman(benchmark::State& state) {
    Desk desk(BRect(0, 0, 700, 700));
    std::unique_ptr<BBitmap> photo = MakePhoto(4000, 3000);
    BView* view = new BView(BRect(0, 0, 699, 699), "photo", B_FOLLOW_NONE, 0);
    desk.window->Lock();
    desk.window->AddChild(view);
    desk.window->Unlock();
    desk.Show();
    BRegion clip = TenRectangleClip();
    backend::BackBuffer direct(701, 701);

    desk.window->Lock();
    view->ConstrainClippingRegion(&clip);
    auto kit = [&] { view->DrawBitmap(photo.get(), photo->Bounds(), BRect(0, 0, 699, 699)); };
    auto baseline = [&] { CompositeDirectly(direct.Image(), *photo, clip); };
    bench::Timing timing;
    for (auto _ : state)
        timing = bench::CompareMedians(kit, baseline, 7, 2);
    desk.window->Unlock();
    bench::Report(state, timing, 1.15);
}
BENCHMARK(BM_ScaledDrawBitmapVersusPixman)->Iterations(1)->Unit(benchmark::kMillisecond);

// Fifty overlapping rectangles of random sizes, as the views of a busy window.
std::vector<BRect> RandomLayout(uint32 seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> position(0, 600), size(40, 220);
    std::vector<BRect> frames;
    for (int i = 0; i < 50; i++) {
        float left = position(random), top = position(random);
        frames.emplace_back(left, top, left + size(random), top + size(random));
    }
    return frames;
}

// A 100 x 100 square that exactly one of the frames meets, so that the pass has one fill
// to make there: any cost beyond that fill is the pass's own.
BRect SquareMetByOneFrame(const std::vector<BRect>& frames) {
    for (int y = 0; y <= 600; y += 4) {
        for (int x = 0; x <= 600; x += 4) {
            BRect square(x, y, x + 99, y + 99);
            int covering = 0, meeting = 0;
            for (const BRect& frame : frames) {
                covering += frame.Contains(square);
                meeting += frame.Intersects(square);
            }
            if (covering == 1 && meeting == 1)
                return square;
        }
    }
    return BRect();
}

// The first seeded layout that has such a square, as views on a window-filling view.
BRect AddOverlappingViews(BWindow* window, BView** container) {
    for (uint32 seed = 1;; seed++) {
        std::vector<BRect> frames = RandomLayout(seed);
        BRect square = SquareMetByOneFrame(frames);
        if (!square.IsValid())
            continue;
        *container = new BView(window->Bounds(), "container", B_FOLLOW_ALL_SIDES, 0);
        window->AddChild(*container);
        for (size_t i = 0; i < frames.size(); i++) {
            BView* view = new BView(frames[i], "view", B_FOLLOW_NONE, 0);
            view->SetViewColor(make_color(40 + i * 4, 120, 200 - i * 3));
            (*container)->AddChild(view);
        }
        return square;
    }
}

void BM_UpdatePassVersusFill(benchmark::State& state) {
    Desk desk(BRect(0, 0, 700, 700));
    desk.window->Lock();
    BView* container = nullptr;
    BRect area = AddOverlappingViews(desk.window, &container);
    desk.window->Unlock();
    desk.Show();
    backend::BackBuffer direct(701, 701);

    desk.window->Lock();
    auto kit = [&] {
        container->Invalidate(area);
        desk.window->UpdateIfNeeded();
    };
    pixman_color_t grey = {kGrey.red * 257, kGrey.green * 257, kGrey.blue * 257, 0xffff};
    pixman_box32_t box = {int32(area.left), int32(area.top), int32(area.right) + 1,
                          int32(area.bottom) + 1};
    auto baseline = [&] { pixman_image_fill_boxes(PIXMAN_OP_SRC, direct.Image(), &grey, 1, &box); };
    bench::Timing timing;
    for (auto _ : state)
        timing = bench::CompareMedians(kit, baseline, 31, 200);
    desk.window->Unlock();
    bench::Report(state, timing, 1.5);
}
BENCHMARK(BM_UpdatePassVersusFill)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
