// The client view over many frames: UpdateDataRect(true) with 1000 frames (2000 children with
// their title views) against one bare walk of the z-order list that unites the children's
// frames, in one run, which shows that it walks the children once; tiling 100 frames, after
// which one update pass repaints no more than the union of what changed, and which itself
// costs no more than a few such passes; and adding frames as the viewer does, all in one
// batch, whose time grows with their number and not faster.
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

// Frame geometry drawn from a fixed seed, the same sequence on every run.
class Layout {
public:
    float Uniform(int low, int high) {
        return float(std::uniform_int_distribution<int>(low, high)(random));
    }

private:
    std::mt19937 random{7};
};

// A shown window whose client view, in a scroll view with both bars, holds frames around
// plain coloured content.
class Desk {
public:
    explicit Desk(BRect content) {
        window = new BWindow(content, "Pictavo", B_TITLED_WINDOW, 0);
        BRect bounds = window->Bounds();
        client = new CMDIClientView(BRect(0, 0, bounds.Width() - B_V_SCROLL_BAR_WIDTH,
                                          bounds.Height() - B_H_SCROLL_BAR_HEIGHT),
                                    "ClientView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
        window->Lock();
        window->AddChild(
            new BScrollView("MDIScroller", client, B_FOLLOW_ALL_SIDES, 0, true, true, B_NO_BORDER));
        window->Show();
        window->Unlock();
        window->WaitForIdle();
        window->Lock();
        Settle();
    }
    // `count` frames scattered over an area somewhat larger than the view.
    Desk(int count, BRect content) : Desk(content) {
        BRect bounds = window->Bounds();
        {
            CZOrderBatch batch(client);
            for (int i = 0; i < count; i++) {
                BPoint where(layout.Uniform(0, bounds.Width()), layout.Uniform(20, bounds.Height()));
                client->AddMDIView(NewFrame(where, i));
            }
        }
        Settle();
    }
    ~Desk() { window->Quit(); }

    // A frame at `where` of a size drawn from the layout, around plain content.
    CMDIView* NewFrame(BPoint where, int index) {
        BRect frame(where.x, where.y, where.x + layout.Uniform(80, 300),
                    where.y + layout.Uniform(80, 200));
        BView* colour = new BView(BRect(0, 0, frame.Width() - 10, frame.Height() - 10), "content",
                                  B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
        colour->SetViewColor(make_color(60 + index % 190, 120, 200 - index % 150));
        return new CMDIView(frame, "frame", colour, 0, CMDIView::kFitToClient);
    }

    // Draws what is pending and forgets what was presented.
    void Settle() {
        window->UpdateIfNeeded();
        backend::OffscreenBackend::Instance()->TakePresented(window);
    }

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
    Layout layout;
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
        timing = bench::CompareMedians(
            [&] { desk.client->UpdateDataRect(CMDIClientView::kUpdateScrollBars); },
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

// Tiles the desk's frames the other way at each call, so that every frame and title view
// moves and is resized.
class Tiling {
public:
    explicit Tiling(Desk& givenDesk) : desk(givenDesk) {}
    void Tile() {
        horizontal = !horizontal;
        desk.client->TileViews(horizontal);
    }
    void Pass() { desk.window->UpdateIfNeeded(); }

private:
    Desk& desk;
    bool horizontal = false;
};

// The ratio it is judged by is the area the pass after a tiling presents against the area
// that changed: the children where the other tiling had put them and where this one puts
// them, and the scroll bars, whose range changes. It must stay within 1, with no second pass
// left to run. The times are reported beside it: the tiling with its pass, and one fill of
// what changed.
void BM_TileAgainstFillingWhatMoved(benchmark::State& state) {
    bench::OffscreenKit kit("application/x-vnd.client-bench");
    Desk desk(int(state.range(0)), BRect(0, 0, 999, 699));
    Tiling tiling(desk);

    tiling.Tile();
    tiling.Pass();
    backend::OffscreenBackend* offscreen = backend::OffscreenBackend::Instance();
    offscreen->TakePresented(desk.window);
    BRegion changed = desk.ChildrenInWindow();
    tiling.Tile();
    changed.Include(desk.ChildrenInWindow());
    changed.Include(desk.BarsInWindow());
    tiling.Pass();
    BRegion presented = offscreen->TakePresented(desk.window);
    tiling.Pass();
    bool onePass = offscreen->TakePresented(desk.window).IsEmpty();
    BRegion outside = presented;
    outside.Exclude(changed);

    RegionFill fill(desk.window->Bounds(), changed);
    bench::Timing whole;
    for (auto _ : state) {
        whole = bench::CompareMedians(
            [&] {
                tiling.Tile();
                tiling.Pass();
            },
            [&] { fill(); }, 31, 10);
    }
    double ratio = double(Pixels(presented)) / double(Pixels(changed));
    state.counters["ratio"] = ratio;
    state.counters["bound"] = 1;
    state.counters["within_bound"] = ratio <= 1 && outside.IsEmpty() && onePass ? 1 : 0;
    state.counters["changed_px"] = double(Pixels(changed));
    state.counters["presented_px"] = double(Pixels(presented));
    state.counters["presented_outside_px"] = double(Pixels(outside));
    state.counters["one_pass"] = onePass ? 1 : 0;
    state.counters["tile_and_pass_us"] = whole.subject * 1e6;
    state.counters["fill_us"] = whole.baseline * 1e6;
}
BENCHMARK(BM_TileAgainstFillingWhatMoved)->Arg(100)->Iterations(1)->Unit(benchmark::kMicrosecond);

// The tiling itself (400 moves and resizes, the re-clipping, the data rectangle) against the
// update pass that repaints its result, taking turns one call each: arranging must cost no
// more than a few repaints of what it arranged.
void BM_TileAgainstTheUpdatePass(benchmark::State& state) {
    bench::OffscreenKit kit("application/x-vnd.client-bench");
    Desk desk(int(state.range(0)), BRect(0, 0, 999, 699));
    Tiling tiling(desk);
    bench::Timing timing;
    for (auto _ : state)
        timing = bench::CompareMedians([&] { tiling.Tile(); }, [&] { tiling.Pass(); }, 201, 1);
    bench::Report(state, timing, 3.0);
}
BENCHMARK(BM_TileAgainstTheUpdatePass)->Arg(100)->Iterations(1)->Unit(benchmark::kMicrosecond);

// Seconds per desk of adding `perDesk` frames to each of `desks` empty shown desks as the
// viewer opens a batch of files: in one batch per desk, every frame at the same corner with a
// size of its own. The desks take turns frame by frame, so that their frames lie in memory as
// one desk's would. `pass` receives the seconds per desk of the update passes that show them.
double SecondsToAdd(int desks, int perDesk, double& pass) {
    std::vector<std::unique_ptr<Desk>> all;
    for (int i = 0; i < desks; i++)
        all.push_back(std::make_unique<Desk>(BRect(0, 0, 999, 699)));
    double adding = bench::SecondsPerCall([&] {
        std::vector<std::unique_ptr<CZOrderBatch>> batches;
        for (auto& desk : all)
            batches.push_back(std::make_unique<CZOrderBatch>(desk->client));
        for (int i = 0; i < perDesk; i++) {
            for (auto& desk : all)
                desk->client->AddMDIView(desk->NewFrame(BPoint(30, 50), i));
        }
        batches.clear();
    });
    pass = bench::SecondsPerCall([&] {
        for (auto& desk : all)
            desk->window->UpdateIfNeeded();
    });
    pass /= desks;
    return adding / desks;
}

// Adding ten times the frames may take at most ten times as long: each add costs the same
// whatever number of frames lies below it. The baseline adds a tenth of the frames to each of
// ten desks, so that it works in as much memory as the subject: 8000 frames do not fit in the
// processor's caches where 800 do, and against a single desk of 800 the ratio would measure
// the caches (printed beside, as `ratio_one_small_desk`). Judged by the adds; the passes after
// them are printed too.
void BM_AddingFramesAgainstATenthOfThem(benchmark::State& state) {
    bench::OffscreenKit kit("application/x-vnd.client-bench");
    int many = int(state.range(0)), few = many / 10;
    std::vector<double> manyPasses, fewPasses, smallPasses;
    bench::Timing timing, inCache;
    for (auto _ : state) {
        timing = bench::CompareTimedMedians(
            [&] { return SecondsToAdd(1, many, manyPasses.emplace_back()); },
            [&] { return SecondsToAdd(10, few, fewPasses.emplace_back()); }, 7);
        inCache = bench::CompareTimedMedians(
            [&] { return SecondsToAdd(1, many, manyPasses.emplace_back()); },
            [&] { return SecondsToAdd(1, few, smallPasses.emplace_back()); }, 7);
    }
    bench::Report(state, timing, 10.0);
    state.counters["pass_us"] = bench::Median(manyPasses) * 1e6;
    state.counters["baseline_pass_us"] = bench::Median(fewPasses) * 1e6;
    state.counters["one_small_desk_us"] = inCache.baseline * 1e6;
    state.counters["one_small_desk_pass_us"] = bench::Median(smallPasses) * 1e6;
    state.counters["ratio_one_small_desk"] = inCache.Ratio();
}
BENCHMARK(BM_AddingFramesAgainstATenthOfThem)
    ->Arg(8000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
