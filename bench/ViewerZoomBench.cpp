// Zooming with Ctrl and the wheel a frame that shows a 12-megapixel photograph (4000 x 3000):
// each notch is a wheel message from the window's backend input, as for a person's mouse,
// handled by the window as any other (the View filter, the zoom command, the resize, the
// update pass, the present) and timed on the window's thread. A round starts at 512 x 384
// and zooms in three times, to 640 x 480, 800 x 600 and 1000 x 750, sizes the picture has
// no copy of, as each round comes after others that left other sizes kept. The smooth copy
// made on the workers follows each step; the round waits for it outside the time.
// Judged in one run against the same steps on a frame whose picture already has the size
// shown after the step: at most 2 x.
#include <array>

#include "BenchSupport.h"
#include "InputTranslator.h"
#include "OffscreenBackend.h"
#include "ViewInputFilter.h"
#include "ViewerDesks.h"

namespace {

constexpr std::array<BRect, 4> kSizes = {BRect(0, 0, 511, 383), BRect(0, 0, 639, 479),
                                         BRect(0, 0, 799, 599), BRect(0, 0, 999, 749)};
constexpr BPoint kFrameAt(10, 40);
// Over every size of the frame's content.
constexpr BPoint kPointer(kFrameAt.x + 60, kFrameAt.y + 60);

// Times, on its own thread, its handling of the wheel and of the zoom it becomes.
class TimedViewer : public CPictavoWindow {
public:
    TimedViewer() : CPictavoWindow(BRect(50, 50, 750, 750)) {}

    // Seconds spent on zooming since the last call, per notch.
    double TakeSecondsPerNotch() {
        Lock();
        const double seconds = notches > 0 ? zoomingSeconds / notches : 0;
        zoomingSeconds = 0;
        notches = 0;
        Unlock();
        return seconds;
    }

protected:
    void ProcessMessage(BMessage* message, BHandler* target) override {
        const uint32 what = message->what;
        if (what != B_MOUSE_WHEEL_CHANGED && what != MSG_VIEW_ZOOM_IN) {
            CPictavoWindow::ProcessMessage(message, target);
            return;
        }
        zoomingSeconds +=
            bench::SecondsPerCall([&] { CPictavoWindow::ProcessMessage(message, target); });
        notches += what == MSG_VIEW_ZOOM_IN;
    }

private:
    double zoomingSeconds = 0;
    int notches = 0;
};

// The frame at the round's first size, in front, and alone on screen.
void ShowAlone(bench::ViewerDesk& desk, CMDIView* frame) {
    desk.window->Lock();
    for (CMDIView* other : desk.Frames()) {
        if (other != frame)
            desk.client->MinimizeView(other);
    }
    desk.client->ActivateView(frame);
    desk.client->MoveViewTo(frame, kFrameAt);
    desk.client->ResizeViewTo(frame, kSizes[0].Width() + 10, kSizes[0].Height() + 10);
    desk.window->Unlock();
    desk.Settle();
}

// The size the frame's content has now.
BRect ContentSize(bench::ViewerDesk& desk, CMDIView* frame) {
    desk.window->Lock();
    const BRect bounds = frame->ChildAt(0)->Bounds();
    desk.window->Unlock();
    return bounds;
}

void Notch(bench::ViewerDesk& desk) {
    backend::InputTranslator* input = backend::OffscreenBackend::Instance()->InputFor(desk.window);
    input->PointerMoved(kPointer, system_time());
    input->SetModifiers(B_CONTROL_KEY | B_COMMAND_KEY);
    input->WheelTurned(0, -1, system_time());
    input->SetModifiers(0);
    desk.Settle();
}

// The photograph's frame: a round of three notches from the first size.
double PhotoRound(bench::ViewerDesk& desk) {
    auto* window = static_cast<TimedViewer*>(desk.window);
    desk.window->Lock();
    CMDIView* frame = desk.Frames().front();
    desk.window->Unlock();
    ShowAlone(desk, frame);
    window->TakeSecondsPerNotch();
    for (size_t step = 1; step < kSizes.size(); step++) {
        Notch(desk);
        if (ContentSize(desk, frame) != kSizes[step])
            return -1;
    }
    return window->TakeSecondsPerNotch();
}

// The baseline: for each notch, the frame whose bitmap has the size the notch gives, shown
// at the size before it.
double BitmapRound(bench::ViewerDesk& desk) {
    auto* window = static_cast<TimedViewer*>(desk.window);
    double seconds = 0;
    for (size_t step = 1; step < kSizes.size(); step++) {
        desk.window->Lock();
        CMDIView* frame = nullptr;
        for (CMDIView* each : desk.Frames()) {
            if (static_cast<CBitmapView*>(each->ChildAt(0))->PictureBounds() == kSizes[step])
                frame = each;
        }
        desk.client->ShowView(frame);
        desk.window->Unlock();
        ShowAlone(desk, frame);
        desk.window->Lock();
        desk.client->ResizeViewTo(frame, kSizes[step - 1].Width() + 10,
                                  kSizes[step - 1].Height() + 10);
        desk.window->Unlock();
        desk.Settle();
        window->TakeSecondsPerNotch();
        Notch(desk);
        seconds += window->TakeSecondsPerNotch();
        if (ContentSize(desk, frame) != kSizes[step])
            return -1;
    }
    return seconds / double(kSizes.size() - 1);
}

void BM_ZoomingAPhotoFrame(benchmark::State& state) {
    static bench::OffscreenKit kit("application/x-vnd.zoom-bench");
    const bench::PhotoFiles photo(1, 1);
    bench::ViewerDesk photoDesk(new TimedViewer());
    photoDesk.Open(photo.Paths());
    bench::ViewerDesk bitmapDesk(new TimedViewer());
    bitmapDesk.AddBitmapFrames({kSizes[1], kSizes[2], kSizes[3]});

    // Rounds that leave the photograph's copies at other sizes than the next round's.
    PhotoRound(photoDesk);
    bench::Timing timing;
    for (auto _ : state) {
        timing = bench::CompareTimedMedians([&] { return PhotoRound(photoDesk); },
                                            [&] { return BitmapRound(bitmapDesk); }, 15);
    }
    if (timing.subject < 0 || timing.baseline < 0)
        state.SkipWithError("a notch did not zoom to the size expected");
    bench::Report(state, timing, 2.0);
}

BENCHMARK(BM_ZoomingAPhotoFrame)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
