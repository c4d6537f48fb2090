// Arranging photo frames: "Tile vertical", "Tile horizontal", "Stack" and one click of a
// scroll arrow with 30 frames of 12-megapixel photographs, each shown scaled, against the same
// action among 30 frames whose bitmaps already have the size shown, in one run. An action is
// timed with the window locked, from the call to the end of the update pass that puts it on
// screen; the subject and its baseline take turns, each first put back in the arrangement the
// action starts from. Judged at most 3 x the baseline once the pictures have their copies for
// the sizes shown. The first time, when the copies are still to be made, is printed beside:
// until the arrangement is on screen (drawn from what is at hand) and until every copy is made
// and drawn.
#include <memory>

#include "BenchSupport.h"
#include "ScrollBar.h"
#include "ScrollView.h"
#include "ViewerDesks.h"

namespace {

enum class Action { TileVertical, TileHorizontal, Stack, ScrollDown, ScrollToTop };

constexpr int kFrames = 30;

BScrollBar* VerticalBar(bench::ViewerDesk& desk) {
    auto* scroller = dynamic_cast<BScrollView*>(desk.window->FindView("MDIScroller"));
    return scroller != nullptr ? scroller->ScrollBar(B_VERTICAL) : nullptr;
}

// What the menu item or the arrow does, with the window locked.
void Act(bench::ViewerDesk& desk, Action action) {
    switch (action) {
        case Action::TileVertical:
            desk.client->TileViews(CMDIClientView::kSideBySide);
            break;
        case Action::TileHorizontal:
            desk.client->TileViews(CMDIClientView::kOneBelowAnother);
            break;
        case Action::Stack:
            desk.client->StackViews();
            break;
        case Action::ScrollDown: {
            BScrollBar* bar = VerticalBar(desk);
            float small = 0, big = 0;
            bar->GetSteps(&small, &big);
            bar->SetValue(bar->Value() + small);
            break;
        }
        case Action::ScrollToTop:
            VerticalBar(desk)->SetValue(0);
            break;
    }
}

// Seconds from the action to the end of the update pass that shows it.
double TimedAction(bench::ViewerDesk& desk, Action action) {
    desk.window->Lock();
    const double seconds = bench::SecondsPerCall([&] {
        Act(desk, action);
        desk.window->UpdateIfNeeded();
    });
    desk.window->Unlock();
    return seconds;
}

void Arrange(bench::ViewerDesk& desk, Action action) {
    TimedAction(desk, action);
    desk.Settle();
}

struct Case {
    Action action;
    // Where the action starts from: an arrangement, or, for the arrow, the top.
    Action from;
    // An arrangement made once before the rounds, for the arrow.
    bool stacked;
};

void BM_ArrangingPhotoFrames(benchmark::State& state, Case c) {
    static bench::OffscreenKit kit("application/x-vnd.arrange-bench");
    const bench::PhotoFiles photos(kFrames, 3);
    bench::ViewerDesk photoDesk;
    photoDesk.Open(photos.Paths());
    if (c.stacked)
        Arrange(photoDesk, Action::Stack);
    Arrange(photoDesk, c.from);

    // The first time: the copies for the sizes shown are still to be made.
    const auto started = std::chrono::steady_clock::now();
    const double firstOnScreen = TimedAction(photoDesk, c.action);
    photoDesk.Settle();
    const double firstSettled =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    bench::ViewerDesk bitmapDesk;
    bitmapDesk.AddBitmapFrames(photoDesk.ShownSizes());
    if (c.stacked)
        Arrange(bitmapDesk, Action::Stack);
    bench::Timing timing;
    for (auto _ : state) {
        timing = bench::CompareTimedMedians(
            [&] {
                Arrange(photoDesk, c.from);
                return TimedAction(photoDesk, c.action);
            },
            [&] {
                Arrange(bitmapDesk, c.from);
                return TimedAction(bitmapDesk, c.action);
            },
            15);
    }
    photoDesk.window->Lock();
    const int32 pendingAfter = photoDesk.window->PictureCache()->PendingJobs();
    photoDesk.window->Unlock();
    bench::Report(state, timing, 3);
    state.counters["first_on_screen_ms"] = firstOnScreen * 1e3;
    state.counters["first_settled_ms"] = firstSettled * 1e3;
    // Nothing was left to make once the copies existed.
    state.counters["jobs_after_rounds"] = pendingAfter;
}

BENCHMARK_CAPTURE(BM_ArrangingPhotoFrames, TileVertical,
                  Case{Action::TileVertical, Action::Stack, false})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArrangingPhotoFrames, TileHorizontal,
                  Case{Action::TileHorizontal, Action::Stack, false})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArrangingPhotoFrames, Stack, Case{Action::Stack, Action::TileVertical, false})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ArrangingPhotoFrames, ScrollArrowAfterStack,
                  Case{Action::ScrollDown, Action::ScrollToTop, true})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
