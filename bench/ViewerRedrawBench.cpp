// Redrawing a frame that shows a 4000 x 3000 picture scaled into 300 x 200 after a small
// frame that covered part of it was hidden, against redrawing the whole frame, in one run.
// Both are the update pass of the window after the change (the window locked by the
// benchmark); the picture is drawn by the viewer's bitmap view. Judged by the time ratio
// over the area ratio (uncovered pixels / frame pixels, as presented): at most 2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "BitmapView.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "OffscreenBackend.h"
#include "Window.h"

namespace {

// A 4000 x 3000 picture with detail everywhere, so that scaling it down averages real data.
BBitmap* LargePicture() {
    auto* bitmap = new BBitmap(BRect(0, 0, 3999, 2999), B_BITMAP_NO_CLEAR, B_RGB32);
    auto* row = static_cast<uint8*>(bitmap->Bits());
    for (int32 y = 0; y < 3000; y++, row += bitmap->BytesPerRow()) {
        for (int32 x = 0; x < 4000; x++) {
            uint8* pixel = row + x * 4;
            pixel[0] = uint8(x * 7 + y);
            pixel[1] = uint8((x ^ y) * 3);
            pixel[2] = uint8(y * 5 - x);
            pixel[3] = 255;
        }
    }
    return bitmap;
}

// The picture's frame, active, and a small inactive frame in front of it that covers a
// part of the picture with its title bar and border.
class Desk {
public:
    Desk() {
        window = new BWindow(BRect(50, 50, 749, 549), "redraw", B_TITLED_WINDOW, 0);
        client = new CMDIClientView(window->Bounds(), "ClientView", B_FOLLOW_ALL_SIDES, 0);
        window->Lock();
        window->AddChild(client);
        large = new CMDIView(BRect(20, 40, 30, 50), "large",
                             new CBitmapView(BRect(0, 0, 3999, 2999), LargePicture()), 0,
                             CMDIView::kFitToClient);
        client->AddMDIView(large);
        client->ResizeViewTo(large, 309, 209);
        auto* plain = new BView(BRect(0, 0, 39, 29), "content", B_FOLLOW_ALL_SIDES, 0);
        plain->SetViewColor(make_color(40, 120, 200));
        small = new CMDIView(BRect(120, 120, 130, 130), "small", plain, 0, CMDIView::kFitToClient);
        client->AddMDIView(small);
        client->ActivateView(large);
        client->BringToFront(small);
        window->Show();
        window->Unlock();
        window->WaitForIdle();
        window->Lock();
        window->UpdateIfNeeded();
        backend::OffscreenBackend::Instance()->TakePresented(window);
    }
    ~Desk() { window->Quit(); }

    // Both timed operations start from this: the small frame shown, everything drawn.
    void Cover() {
        client->ShowView(small);
        window->UpdateIfNeeded();
        backend::OffscreenBackend::Instance()->TakePresented(window);
    }
    void Uncover() {
        client->HideView(small);
        window->UpdateIfNeeded();
    }
    void RedrawWholeFrame() {
        large->Invalidate();
        window->UpdateIfNeeded();
    }
    double PresentedPixels() {
        const BRegion presented = backend::OffscreenBackend::Instance()->TakePresented(window);
        double pixels = 0;
        for (int32 i = 0; i < presented.CountRects(); i++) {
            const BRect rect = presented.RectAt(i);
            pixels += (rect.Width() + 1) * (rect.Height() + 1);
        }
        return pixels;
    }

    BWindow* window;
    CMDIClientView* client;
    CMDIView* large;
    CMDIView* small;
};

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void BM_UncoveredPartAgainstWholeFrame(benchmark::State& state) {
    static bench::OffscreenKit kit("application/x-vnd.redraw-bench");
    Desk desk;
    double uncoveredPixels = 0, framePixels = 0;
    for (auto _ : state) {
        std::vector<double> uncover, whole;
        for (int round = 0; round < 41; round++) {
            desk.Cover();
            Clock::time_point start = Clock::now();
            desk.Uncover();
            uncover.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            uncoveredPixels = desk.PresentedPixels();
            desk.Cover();
            start = Clock::now();
            desk.RedrawWholeFrame();
            whole.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            framePixels = desk.PresentedPixels();
        }
        const double ratio = Median(uncover) / Median(whole);
        const double areaRatio = uncoveredPixels / framePixels;
        // In proportion: the time ratio at most twice the area ratio.
        const double proportion = ratio / areaRatio;
        state.counters["uncovered_us"] = Median(uncover) * 1e6;
        state.counters["whole_frame_us"] = Median(whole) * 1e6;
        state.counters["uncovered_px"] = uncoveredPixels;
        state.counters["frame_px"] = framePixels;
        state.counters["ratio"] = ratio;
        state.counters["area_ratio"] = areaRatio;
        state.counters["ratio_over_area_ratio"] = proportion;
        state.counters["bound"] = 2;
        state.counters["within_bound"] = proportion <= 2 ? 1 : 0;
        std::printf(
            "uncovered part / whole frame = %.3f; area ratio %.3f (%.0f of %.0f px); "
            "their quotient %.2f (goal <= 2)\n",
            ratio, areaRatio, uncoveredPixels, framePixels, proportion);
    }
    desk.window->Unlock();
}

BENCHMARK(BM_UncoveredPartAgainstWholeFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
