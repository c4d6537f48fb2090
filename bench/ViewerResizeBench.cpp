// Dragging and resizing by hand a frame that shows a 12-megapixel photograph at 600 x 450,
// among 20 photo frames: each step is a pointer message from the window's backend input, as
// for a person's mouse, handled by the window as any other (the client view's routing, the
// mouse action, the move or resize, the update pass, the present) and timed on the window's
// thread. Judged in one run against the same steps among 20 frames whose bitmaps already have
// the size shown: at most 1.5 x for the drag, 2 x for the resize, whose steps draw the
// picture from the copy at hand until the release.
#include <iterator>
#include <memory>

#include "BenchSupport.h"
#include "InputTranslator.h"
#include "OffscreenBackend.h"
#include "TitleView.h"
#include "ViewerDesks.h"

namespace {

constexpr int kFrames = 20;
constexpr float kStep = 3;
// The frame handled, in the client view, and its picture's size shown.
constexpr BPoint kHandledAt(40, 120);
constexpr int32 kShownWidth = 600, kShownHeight = 450;

// Times, on its own thread, its handling of pointer moves.
class TimedViewer : public CPictavoWindow {
public:
    TimedViewer() : CPictavoWindow(BRect(50, 50, 750, 750)) {}

    // Seconds spent on the pointer moves since the last call, per move.
    double TakeSecondsPerMove() {
        Lock();
        const double seconds = moves > 0 ? movingSeconds / moves : 0;
        movingSeconds = 0;
        moves = 0;
        Unlock();
        return seconds;
    }

protected:
    void ProcessMessage(BMessage* message, BHandler* target) override {
        if (message->what != B_MOUSE_MOVED) {
            CPictavoWindow::ProcessMessage(message, target);
            return;
        }
        movingSeconds +=
            bench::SecondsPerCall([&] { CPictavoWindow::ProcessMessage(message, target); });
        moves++;
    }

private:
    double movingSeconds = 0;
    int moves = 0;
};

// The other frames: five rows of four, 150 x 100 pictures, overlapping each other and the
// handled frame, which is in front.
void LayOut(bench::ViewerDesk& desk) {
    desk.window->Lock();
    std::vector<CMDIView*> frames = desk.Frames();
    CMDIView* handled = frames.front();
    for (size_t i = 1; i < frames.size(); i++) {
        const float left = float((i - 1) % 4) * 160, top = 20 + float((i - 1) / 4) * 120;
        desk.client->MoveViewTo(frames[i], BPoint(left, top));
        desk.client->ResizeViewTo(frames[i], 150 + 9, 100 + 9);
    }
    desk.client->MoveViewTo(handled, kHandledAt);
    desk.client->ResizeViewTo(handled, kShownWidth + 9, kShownHeight + 9);
    desk.window->Unlock();
    desk.Settle();
}

enum class Grip { Title, Corner };

class Hand {
public:
    Hand(bench::ViewerDesk& givenDesk, Grip grip)
        : desk(givenDesk),
          input(backend::OffscreenBackend::Instance()->InputFor(givenDesk.window)) {
        givenDesk.window->Lock();
        CMDIView* frame = givenDesk.Frames().front();
        if (grip == Grip::Title) {
            BView* title = frame->TitleView();
            const BRect bounds = title->Bounds();
            grab = title->ConvertToWindow(
                BPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2));
        } else {
            const BRect bounds = frame->Bounds();
            grab = frame->ConvertToWindow(BPoint(bounds.right - 2, bounds.bottom - 2));
        }
        givenDesk.window->Unlock();
        input->PointerMoved(grab, system_time());
        input->ButtonPressed(grab, B_PRIMARY_MOUSE_BUTTON, system_time());
        givenDesk.window->WaitForIdle();
    }
    // Back where it began, so that nothing is left to make for a new size.
    ~Hand() {
        input->PointerMoved(grab, system_time());
        input->ButtonReleased(grab, B_PRIMARY_MOUSE_BUTTON, system_time());
        desk.Settle();
    }

    // One step of a round that goes out and back on both sides of where it began, so that
    // the frame keeps its neighbours, and a resize meets both larger and smaller sizes, each
    // new to the picture.
    void Step() {
        static constexpr float kRound[] = {kStep, 2 * kStep, kStep, -kStep, -2 * kStep, -kStep};
        step = (step + 1) % std::size(kRound);
        const float offset = kRound[step];
        input->PointerMoved(grab + BPoint(offset, offset), system_time());
        desk.window->WaitForIdle();
    }

private:
    bench::ViewerDesk& desk;
    backend::InputTranslator* input;
    BPoint grab;
    size_t step = 0;
};

// A press, a round of steps and the release: the mouse actions of one process share the
// window routing's switch, so the two desks cannot be held at once.
double SecondsPerStep(bench::ViewerDesk& desk, Grip grip) {
    auto* window = static_cast<TimedViewer*>(desk.window);
    Hand hand(desk, grip);
    window->TakeSecondsPerMove();
    for (int i = 0; i < 42; i++)
        hand.Step();
    return window->TakeSecondsPerMove();
}

void BM_HandlingAPhotoFrame(benchmark::State& state, Grip grip, double bound) {
    static bench::OffscreenKit kit("application/x-vnd.resize-bench");
    const bench::PhotoFiles photos(kFrames, 4);
    bench::ViewerDesk photoDesk(new TimedViewer());
    photoDesk.Open(photos.Paths());
    LayOut(photoDesk);
    bench::ViewerDesk bitmapDesk(new TimedViewer());
    bitmapDesk.AddBitmapFrames(photoDesk.ShownSizes());
    LayOut(bitmapDesk);

    bench::Timing timing;
    for (auto _ : state) {
        timing = bench::CompareTimedMedians([&] { return SecondsPerStep(photoDesk, grip); },
                                            [&] { return SecondsPerStep(bitmapDesk, grip); }, 15);
    }
    bench::Report(state, timing, bound);
}

BENCHMARK_CAPTURE(BM_HandlingAPhotoFrame, DragByTheTitle, Grip::Title, 1.5)
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HandlingAPhotoFrame, ResizeByTheCorner, Grip::Corner, 2.0)
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
