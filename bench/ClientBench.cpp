// The client view's two walks over many frames: UpdateDataRect(true) with 1000 frames (2000
// children with their title views) against one bare walk of the z-order list that unites the
// children's frames, in one run, which shows that it walks the children once; and tiling 100
// frames, after which one update pass repaints no more than the union of what changed.
#include <pixman.h>

#include <memory>
#include <random>

#include "BackBuffer.h"
#include "BenchSupport.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "OffscreenBackend.h"
#include "ScrollView.h"
#include "Window.h"

namespace {

// A shown window whose client view, in a scroll view with both bars, holds `count` frames
// around plain coloured content, scattered over an area somewhat larger than the view.
class Desk {
public:
    Desk(int count, BRect content) {
        window = new BWindow(content, "Pictavo", B_TITLED_WINDOW, 0);
        BRect bounds = window->Bounds();
        client = new CMDIClientView(BRect(0, 0, bounds.Width() - B_V_SCROLL_BAR_WIDTH,
                                          bounds.Height() - B_H_SCROLL_BAR_HEIGHT),
                                    "ClientView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
        std::mt19937 random(7);
        auto uniform = [&random](int low, int high) {
            return float(std::uniform_int_distribution<int>(low, high)(random));
        };
        window->Lock();
        window->AddChild(
            new BScrollView("MDIScroller", client, B_FOLLOW_ALL_SIDES, 0, true, true, B_NO_BORDER));
        for (int i = 0; i < count; i++) {
            BRect frame(uniform(0, bounds.Width()), uniform(20, bounds.Height()), 0, 0);
            frame.right = frame.left + uniform(80, 300);
            frame.bottom = frame.top + uniform(80, 200);
            BView* colour = new BView(BRect(0, 0, frame.Width() - 10, frame.Height() - 10),
                                      "content", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
            colour->SetViewColor(make_color(60 + i % 190, 120, 200 - i % 150));
            client->AddMDIView(new CMDIView(frame, "frame", colour, 0, true));
        }
        window->Show();
        window->Unlock();
        window->WaitForIdle();
        window->Lock();
        window->UpdateIfNeeded();
        backend::OffscreenBackend::Instance()->TakePresented(window);
    }
    ~Desk() { window->Quit(); }

    // The least a data rectangle can cost: one walk of the list, uniting the frames of the
    // children that are not hidden by themselves.
    BRect BareWalk() const {
        BRect all(0, 0, -16, -16);
        for (CZOrderedView* child = Top(); child != nullptr; child = child->belowView) {
            if (!child->IsHidden(client))
                all = all | child->Frame();
        }
        return all;
    }

    // The frames' and title views' rectangles in the window, as far as the client view shows
    // them.
    BRegion ChildrenInWindow() const {
        BRegion area;
        BRect shown = client->ConvertToWindow(client->Bounds());
        for (CZOrderedView* child = Top(); child != nullptr; child = child->belowView)
            area.Include(child->ConvertToWindow(child->Bounds()) & shown);
        return area;
    }

    // The visible scroll bars' rectangles in the window.
    BRegion BarsInWindow() const {
        BRegion area;
        for (orientation direction : {B_HORIZONTAL, B_VERTICAL}) {
            BScrollBar* bar = client->ScrollBar(direction);
            if (bar != nullptr && !bar->IsHidden())
                area.Include(bar->ConvertToWindow(bar->Bounds()));
        }
        return area;
    }

    BWindow* window;
    CMDIClientView* client;

private:
    CZOrderedView* Top() const {
        CMDIView* front = client->GetNextMDIView(nullptr);
        CZOrderedView* top = front;
        while (top != nullptr && top->aboveView != nullptr)
            top = top->aboveView;
        return top;
    }
};

void BM_UpdateDataRectAgainstOneWalk(benchmark::State& state) {
    bench::OffscreenKit kit("application/x-vnd.client-bench");
    Desk desk(int(state.range(0)), BRect(0, 0, 899, 599));
    bench::Timing timing;
    BRect sink;
    for (auto _ : state) {
        timing = bench::CompareMedians([&] { desk.client->UpdateDataRect(true); },
                                       [&] { sink = desk.BareWalk(); }, 31, 20);
    }
    benchmark::DoNotOptimize(sink);
    bench::Report(state, timing, 2.0);
}
BENCHMARK(BM_UpdateDataRectAgainstOneWalk)->Arg(1000)->Iterations(1)->Unit(benchmark::kMicrosecond);

// Filling a region once, in a buffer of the window's size.
class RegionFill {
public:
    RegionFill(BRect bounds, const BRegion& region)
        : buffer(bounds.IntegerWidth() + 1, bounds.IntegerHeight() + 1) {
        for (int32 i = 0; i < region.CountRects(); i++) {
            BRect rect = region.RectAt(i);
            boxes.push_back(
                {int32(rect.left), int32(rect.top), int32(rect.right) + 1, int32(rect.bottom) + 1});
        }
    }
    void operator()() {
        pixman_color_t grey = {128 * 257, 128 * 257, 128 * 257, 0xffff};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, buffer.Image(), &grey, int(boxes.size()),
                                boxes.data());
    }

private:
    backend::BackBuffer buffer;
    std::vector<pixman_box32_t> boxes;
};

int64 Pixels(const BRegion& region) {
    int64 pixels = 0;
    for (int32 i = 0; i < region.CountRects(); i++) {
        BRect rect = region.RectAt(i);
        pixels += int64(rect.IntegerWidth() + 1) * (rect.IntegerHeight() + 1);
    }
    return pixels;
}

// Each call tiles the other way, so that every frame and title view moves and is resized. The
// ratio it is judged by is the area the pass after it presents against the area that changed:
// the children where the other tiling had put them and where this one puts them, and the
// scroll bars, whose range changes. It must stay within 1, with no second pass left to run.
// The times are reported beside it: the tiling, the pass, and one fill of what changed.
void BM_TileAgainstFillingWhatMoved(benchmark::State& state) {
    bench::OffscreenKit kit("application/x-vnd.client-bench");
    Desk desk(int(state.range(0)), BRect(0, 0, 999, 699));
    bool horizontal = false;
    auto tile = [&] {
        horizontal = !horizontal;
        desk.client->TileViews(horizontal);
    };
    auto pass = [&] { desk.window->UpdateIfNeeded(); };

    tile();
    pass();
    backend::OffscreenBackend* offscreen = backend::OffscreenBackend::Instance();
    offscreen->TakePresented(desk.window);
    BRegion changed = desk.ChildrenInWindow();
    tile();
    changed.Include(desk.ChildrenInWindow());
    changed.Include(desk.BarsInWindow());
    pass();
    BRegion presented = offscreen->TakePresented(desk.window);
    pass();
    bool onePass = offscreen->TakePresented(desk.window).IsEmpty();
    BRegion outside = presented;
    outside.Exclude(changed);

    RegionFill fill(desk.window->Bounds(), changed);
    bench::Timing whole, split;
    for (auto _ : state) {
        whole = bench::CompareMedians(
            [&] {
                tile();
                pass();
            },
            [&] { fill(); }, 31, 10);
        // A tiling and the pass after it, taking turns one call each.
        split = bench::CompareMedians(tile, pass, 201, 1);
    }
    double ratio = double(Pixels(presented)) / double(Pixels(changed));
    state.counters["ratio"] = ratio;
    state.counters["bound"] = 1;
    state.counters["within_bound"] = ratio <= 1 && outside.IsEmpty() && onePass ? 1 : 0;
    state.counters["changed_px"] = double(Pixels(changed));
    state.counters["presented_px"] = double(Pixels(presented));
    state.counters["presented_outside_px"] = double(Pixels(outside));
    state.counters["one_pass"] = onePass ? 1 : 0;
    state.counters["tile_us"] = split.subject * 1e6;
    state.counters["pass_us"] = split.baseline * 1e6;
    state.counters["tile_and_pass_us"] = whole.subject * 1e6;
    state.counters["fill_us"] = whole.baseline * 1e6;
}
BENCHMARK(BM_TileAgainstFillingWhatMoved)->Arg(100)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
