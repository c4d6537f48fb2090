// A drag step in the z-order: the front child of N moved by a few pixels with Z_MoveViewTo,
// then the update pass that follows. Judged twice, each in one run against its baseline: the
// step among 100 and 1000 children against the same step among 10, when the dragged child
// meets 3 others (re-clipping costs rectangle tests for the others, region work only for the
// three); and the step among 10 against filling the union of its old and new rectangle once.
// Among 1000 the step is printed against that fill too, but not judged by it: the re-clipping
// walks the whole sibling list twice, a rectangle test for each of 999 siblings, which alone
// comes to most of a fill; the step among 1000 is judged against the step among 10 instead.
#include <pixman.h>

#include <memory>
#include <vector>

#include "BackBuffer.h"
#include "BenchSupport.h"
#include "DragLayout.h"
#include "OffscreenBackend.h"
#include "Window.h"
#include "ZOrderedViewManager.h"

namespace {

using bench::kDragged;
using bench::kDraggedNeighbours;
constexpr float kStep = bench::kDragStep;

class Tile : public CZOrderedView {
public:
    Tile(BRect frame, rgb_color givenColor)
        : CZOrderedView(frame, "tile", B_FOLLOW_NONE, B_WILL_DRAW), color(givenColor) {}
    void Draw(BRect) override {
        SetHighColor(color);
        FillRect(Bounds());
    }

private:
    rgb_color color;
};

// A shown window whose manager holds `count` children: the three neighbours at the back, the
// apart ones above them, and the dragged child at the front, as an active frame is.
class Desk {
public:
    explicit Desk(int count) {
        window = new BWindow(BRect(0, 0, 899, 599), "drag", B_TITLED_WINDOW, 0);
        manager = new CZOrderedViewManager(window->Bounds(), "manager", B_FOLLOW_ALL_SIDES, 0);
        manager->SetViewColor(128, 128, 128);
        window->Lock();
        window->AddChild(manager);
        for (BRect rect : kDraggedNeighbours)
            manager->Z_AddChild(new Tile(rect, make_color(70, 110, 170)));
        for (int i = 0; i < count - 4; i++) {
            float left = 540 + (i % 24) * 12, top = 10 + (i / 24) * 13;
            manager->Z_AddChild(
                new Tile(BRect(left, top, left + 39, top + 29), make_color(60 + i % 190, 150, 90)));
        }
        dragged = new Tile(kDragged, make_color(200, 140, 60));
        manager->Z_AddChild(dragged);
        window->Show();
        window->Unlock();
        window->WaitForIdle();
        window->Lock();
    }
    ~Desk() { window->Quit(); }

    // One step there or back, so that the child stays where it meets the same three.
    void Reclip() {
        there = !there;
        manager->Z_MoveViewTo(dragged, kDragged.LeftTop() + BPoint(there ? kStep : 0, 0));
    }
    void DragStep() {
        Reclip();
        window->UpdateIfNeeded();
    }
    std::shared_ptr<backend::BackBuffer> Buffer() const {
        return backend::OffscreenBackend::Instance()->BufferOf(window);
    }

private:
    BWindow* window;
    CZOrderedViewManager* manager;
    Tile* dragged;
    bool there = false;
};

// The number of children of the ordinary step, the one judged against a fill.
constexpr int kOrdinaryCount = 10;

void BM_DragStepAgainstTenChildren(benchmark::State& state) {
    bench::OffscreenKit kit("application/x-vnd.zorder-bench");
    Desk ten(kOrdinaryCount);
    Desk many(int(state.range(0)));
    bench::Timing timing;
    for (auto _ : state)
        timing = bench::CompareMedians([&] { many.DragStep(); }, [&] { ten.DragStep(); }, 31, 100);
    bench::Report(state, timing, 2.0);
}
BENCHMARK(BM_DragStepAgainstTenChildren)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

// Filling the union of the dragged child's old and new rectangle once, in the window's own
// buffer: the same memory the step paints, so that where its pages happen to lie in the caches
// weighs on both alike.
class AreaFill {
public:
    explicit AreaFill(const Desk& desk) : buffer(desk.Buffer()) {
        BRect area = kDragged | kDragged.OffsetByCopy(kStep, 0);
        box = {int32(area.left), int32(area.top), int32(area.right) + 1, int32(area.bottom) + 1};
    }
    void operator()() {
        pixman_color_t orange = {200 * 257, 140 * 257, 60 * 257, 0xffff};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, buffer->Image(), &orange, 1, &box);
    }

private:
    std::shared_ptr<backend::BackBuffer> buffer;
    pixman_box32_t box;
};

void ReportAgainstFill(benchmark::State& state, const bench::Timing& timing, double bound) {
    if (state.range(0) == kOrdinaryCount)
        bench::Report(state, timing, bound);
    else
        bench::ReportUnjudged(state, timing);
}

void BM_DragStepAgainstFillingItsArea(benchmark::State& state) {
    bench::OffscreenKit kit("application/x-vnd.zorder-bench");
    Desk desk(int(state.range(0)));
    AreaFill fill(desk);
    bench::Timing timing;
    for (auto _ : state)
        timing = bench::CompareMedians([&] { desk.DragStep(); }, [&] { fill(); }, 31, 100);
    ReportAgainstFill(state, timing, 1.5);
}
BENCHMARK(BM_DragStepAgainstFillingItsArea)
    ->Arg(kOrdinaryCount)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

// The framework's share of the step alone: the move and the re-clipping, without the update
// pass. Of the 1.5 fills a step may cost, one is the painting itself, so this must stay within
// half a fill.
void BM_ReclipAgainstFillingItsArea(benchmark::State& state) {
    bench::OffscreenKit kit("application/x-vnd.zorder-bench");
    Desk desk(int(state.range(0)));
    AreaFill fill(desk);
    bench::Timing timing;
    for (auto _ : state)
        timing = bench::CompareMedians([&] { desk.Reclip(); }, [&] { fill(); }, 31, 100);
    ReportAgainstFill(state, timing, 0.5);
}
BENCHMARK(BM_ReclipAgainstFillingItsArea)
    ->Arg(kOrdinaryCount)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
