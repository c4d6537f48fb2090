// The pointer through the window. A title bar dragged through the real path among 100 frames
// that hold bitmaps at their shown size: the backend's input for the window posts each pointer message, as for a person's
// mouse, and the window handles it as any other: the common filters (the client view's
// routing), the title bar's mouse action, the move of the frame and its title bar, the update
// pass and the present. Judged in one run against the z-order engine's own step for the same
// frames: a message whose handler moves the title bar and the frame with Z_MoveViewTo, then
// the same update pass. Both are timed on the window's thread around its handling of each
// message, so that posting and waking the thread weigh on neither side. And the routing: the
// window filter's cost for one mouse-moved message among 1000 frames, reported beside the
// least a walk of the z-order can cost.
#include <memory>

#include "AppDefs.h"
#include "BenchSupport.h"
#include "DragLayout.h"
#include "BitmapView.h"
#include "InputTranslator.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "MDIWindowFilter.h"
#include "Message.h"
#include "OffscreenBackend.h"
#include "ScrollView.h"
#include "TitleView.h"
#include "Window.h"

namespace {

constexpr uint32 kEngineStep = 'zStp';
using bench::kDragged;
using bench::kDraggedNeighbours;
constexpr float kStep = bench::kDragStep;

// A bitmap of `size`, filled with one colour, as a decoded picture would fill it.
BBitmap* Picture(BRect size, rgb_color colour) {
    auto* bitmap = new BBitmap(size, B_RGB32);
    uint32 pixel = 0xff000000u | (uint32(colour.red) << 16) | (uint32(colour.green) << 8) |
                   colour.blue;
    auto* bits = static_cast<uint32*>(bitmap->Bits());
    for (int32 i = 0; i < bitmap->BitsLength() / 4; i++)
        bits[i] = pixel;
    return bitmap;
}

// A frame around a picture of `content`'s size, shown at that size.
CMDIView* Frame(BRect content, rgb_color colour) {
    BRect bounds(0, 0, content.Width(), content.Height());
    return new CMDIView(content, "picture", new CBitmapView(bounds, Picture(bounds, colour)), 0,
                        CMDIView::kFitToClient);
}

// Times, on its own thread, its handling of pointer moves and of the engine's steps.
class TimedWindow : public BWindow {
public:
    explicit TimedWindow(BRect frame) : BWindow(frame, "Pictavo", B_TITLED_WINDOW, 0) {}

    // Seconds spent on the handled messages of `what` since the last call, and their number.
    double TakeSeconds(uint32 what, int& count) {
        Totals& totals = what == kEngineStep ? engine : moves;
        double seconds = totals.seconds;
        count = totals.count;
        totals = Totals();
        return seconds;
    }

    CMDIClientView* client = nullptr;
    CMDIView* dragged = nullptr;

protected:
    void ProcessMessage(BMessage* message, BHandler* target) override {
        if (message->what != B_MOUSE_MOVED && message->what != kEngineStep) {
            BWindow::ProcessMessage(message, target);
            return;
        }
        Totals& totals = message->what == kEngineStep ? engine : moves;
        totals.seconds += bench::SecondsPerCall([&] { BWindow::ProcessMessage(message, target); });
        totals.count++;
    }

    void MessageReceived(BMessage* message) override {
        if (message->what != kEngineStep) {
            BWindow::MessageReceived(message);
            return;
        }
        float dx = message->GetFloat("dx", 0);
        BRect frame = dragged->Frame();
        CTitleView* title = dragged->TitleView();
        BRect titleFrame = title->Frame();
        client->Z_MoveViewTo(title, titleFrame.LeftTop() + BPoint(dx, 0));
        client->Z_MoveViewTo(dragged, frame.LeftTop() + BPoint(dx, 0));
    }

private:
    struct Totals {
        double seconds = 0;
        int count = 0;
    };
    Totals moves, engine;
};

// A shown window whose client view holds `count` frames: the three neighbours at the back,
// the apart ones above them, and the dragged frame at the front, as an active frame is.
class Desk {
public:
    explicit Desk(int count) {
        window = new TimedWindow(BRect(100, 80, 999, 679));
        BRect bounds = window->Bounds();
        client = new CMDIClientView(BRect(0, 0, bounds.Width() - B_V_SCROLL_BAR_WIDTH,
                                          bounds.Height() - B_H_SCROLL_BAR_HEIGHT),
                                    "ClientView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
        window->client = client;
        window->Lock();
        window->AddChild(
            new BScrollView("MDIScroller", client, B_FOLLOW_ALL_SIDES, 0, true, true, B_NO_BORDER));
        {
            CZOrderBatch batch(client);
            for (BRect rect : kDraggedNeighbours)
                client->AddMDIView(Frame(rect, make_color(70, 110, 170)));
            for (int i = 0; i < count - 4; i++) {
                float left = 540 + (i % 12) * 24, top = 40 + (i / 12) * 50;
                client->AddMDIView(Frame(BRect(left, top, left + 59, top + 39),
                                         make_color(60 + i % 190, 150, 90)));
            }
            window->dragged = Frame(kDragged, make_color(200, 140, 60));
            client->AddMDIView(window->dragged);
        }
        window->Show();
        window->Unlock();
        window->WaitForIdle();
        input = backend::OffscreenBackend::Instance()->InputFor(window);
    }
    ~Desk() {
        window->Lock();
        window->Quit();
    }

    // The middle of the dragged frame's title bar, between its boxes, in the window's
    // coordinates.
    BPoint OnTitle() {
        window->Lock();
        CTitleView* title = window->dragged->TitleView();
        BRect bounds = title->Bounds();
        BPoint point = title->ConvertToWindow(
            BPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2));
        window->Unlock();
        return point;
    }
    BPoint DraggedAt() {
        window->Lock();
        BPoint where = window->dragged->Frame().LeftTop();
        window->Unlock();
        return where;
    }

    void Press(BPoint where) {
        input->ButtonPressed(where, B_PRIMARY_MOUSE_BUTTON, system_time());
        window->WaitForIdle();
    }
    void Release(BPoint where) {
        input->ButtonReleased(where, B_PRIMARY_MOUSE_BUTTON, system_time());
        window->WaitForIdle();
    }
    // One step there or back, so that the frame stays where it meets the same three.
    void PointerStep(BPoint grab) {
        there = !there;
        input->PointerMoved(grab + BPoint(there ? kStep : 0, 0), system_time());
        window->WaitForIdle();
    }
    void EngineStep() {
        engineThere = !engineThere;
        BMessage step(kEngineStep);
        step.AddFloat("dx", engineThere ? kStep : -kStep);
        window->PostMessage(&step);
        window->WaitForIdle();
    }
    // Locked while the caller reads or calls into the window on its own thread.
    void Lock() { window->Lock(); }
    void Unlock() { window->Unlock(); }
    TimedWindow* Window() const { return window; }

    double SecondsPerStep(uint32 what) {
        window->Lock();
        int count = 0;
        double seconds = window->TakeSeconds(what, count);
        window->Unlock();
        return count > 0 ? seconds / count : 0;
    }

private:
    TimedWindow* window;
    CMDIClientView* client;
    backend::InputTranslator* input = nullptr;
    bool there = false;
    bool engineThere = false;
};

void BM_DragThroughTheWindowAgainstTheEnginesStep(benchmark::State& state) {
    bench::OffscreenKit kit("application/x-vnd.drag-bench");
    Desk desk(int(state.range(0)));
    BPoint grab = desk.OnTitle();
    BPoint before = desk.DraggedAt();
    desk.Press(grab);
    desk.PointerStep(grab);
    if (desk.DraggedAt() != before + BPoint(kStep, 0)) {
        state.SkipWithError("the pointer did not drag the frame");
        return;
    }
    desk.PointerStep(grab);
    constexpr int kSteps = 100;  // even, so that each round ends where it began
    bench::Timing timing;
    for (auto _ : state) {
        timing = bench::CompareTimedMedians(
            [&] {
                desk.SecondsPerStep(B_MOUSE_MOVED);
                for (int i = 0; i < kSteps; i++)
                    desk.PointerStep(grab);
                return desk.SecondsPerStep(B_MOUSE_MOVED);
            },
            [&] {
                desk.SecondsPerStep(kEngineStep);
                for (int i = 0; i < kSteps; i++)
                    desk.EngineStep();
                return desk.SecondsPerStep(kEngineStep);
            },
            31);
    }
    desk.Release(grab);
    bench::Report(state, timing, 1.25);
}
BENCHMARK(BM_DragThroughTheWindowAgainstTheEnginesStep)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

CMDIClientView::CMDIWindowFilter* WindowFilterOf(BWindow* window) {
    for (int32 i = 0; i < window->CountCommonFilters(); i++) {
        if (auto* filter = dynamic_cast<CMDIClientView::CMDIWindowFilter*>(window->CommonFilterAt(i)))
            return filter;
    }
    return nullptr;
}

// The least a search by z-order can cost: one walk of the list testing cached rectangles.
CZOrderedView* BareWalk(CMDIClientView* client, BPoint screenPoint) {
    CZOrderedView* view = client->GetNextMDIView(nullptr);
    while (view != nullptr && view->aboveView != nullptr)
        view = view->aboveView;
    for (; view != nullptr; view = view->belowView) {
        if (view->screenRect.Contains(screenPoint))
            return view;
    }
    return nullptr;
}

// The pointer over the backmost frame's picture where no other frame covers it, so that the
// search passes every sibling before it finds the frame and descends into it.
void BM_RoutingAMouseMoveAmongFrames(benchmark::State& state) {
    bench::OffscreenKit kit("application/x-vnd.drag-bench");
    Desk desk(int(state.range(0)));
    desk.Lock();
    TimedWindow* window = desk.Window();
    CMDIClientView::CMDIWindowFilter* filter = WindowFilterOf(window);
    if (filter == nullptr) {
        desk.Unlock();
        state.SkipWithError("the client view installed no window filter");
        return;
    }
    BPoint where = window->client->ConvertToWindow(BPoint(20, 200));
    BMessage moved(B_MOUSE_MOVED);
    moved.AddInt64("when", system_time());
    moved.AddPoint("where", where);
    moved.AddPoint("be:view_where", where);
    moved.AddInt32("be:transit", B_INSIDE_VIEW);
    moved.AddInt32("buttons", 0);
    moved.AddInt32("modifiers", 0);
    BPoint screenPoint = window->ConvertToScreen(where);
    BHandler* target = nullptr;
    CZOrderedView* found = nullptr;
    bench::Timing timing;
    for (auto _ : state) {
        timing = bench::CompareMedians(
            [&] {
                target = window->client;
                filter->Filter(&moved, &target);
            },
            [&] { found = BareWalk(window->client, screenPoint); }, 31, 200);
    }
    benchmark::DoNotOptimize(found);
    bool routed = target != window->client && target->Looper() == window;
    desk.Unlock();
    if (!routed) {
        state.SkipWithError("the filter did not route the message");
        return;
    }
    bench::ReportUnjudged(state, timing);
    state.counters["children"] = double(2 * state.range(0));
}
BENCHMARK(BM_RoutingAMouseMoveAmongFrames)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
