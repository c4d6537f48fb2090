/*
 * Checks how pointer and key input finds its view: who is hit, in which coordinates the point
 * arrives, which transit and click values come with it, and how capture, filters, focus and
 * shortcuts alter the route. In the Dispatch tests the MouseViews of one shown window append to a
 * shared log. A test sends events in window coordinates, and Take then empties the log under the
 * window lock so that it can be compared as a whole, which makes the order and number of calls
 * part of the check.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AppDefs.h"
#include "Harness.h"
#include "Messenger.h"
#include "InputTranslator.h"
#include "InterfaceDefs.h"
#include "Message.h"
#include "MessageFilter.h"
#include "OffscreenBackend.h"
#include "View.h"
#include "Window.h"

using harness::WindowLock;

namespace {

// One logged mouse hook call, with the point as the hook received it. Presses fill in clicks and
// moves fill in transit; both default to 0, so an expected event can leave them out and still
// compare equal member by member.
struct MouseEvent {
    std::string view;
    uint32 what;
    BPoint where;
    uint32 transit = 0;
    int32 clicks = 0;

    bool operator==(const MouseEvent&) const = default;
};

// GoogleTest uses this to print events when a comparison fails. A code that is neither down nor up
// prints as moved.
std::ostream& operator<<(std::ostream& out, const MouseEvent& event) {
    const char* what = event.what == B_MOUSE_DOWN ? "down"
                       : event.what == B_MOUSE_UP ? "up"
                                                  : "moved";
    return out << event.view << " " << what << " (" << event.where.x << ", " << event.where.y
               << ") transit " << event.transit << " clicks " << event.clicks;
}

// Logs every mouse hook; optionally captures the pointer on a press.
class MouseView : public BView {
public:
    MouseView(BRect frame, const char* name, std::vector<MouseEvent>* log)
        : BView(frame, name, B_FOLLOW_NONE, 0), log_(log) {}

    void MouseDown(BPoint where) override {
        // The hook is given only the point, so the click count is read from the message being
        // dispatched, with 0 when the field is absent.
        int32 clicks = Window()->CurrentMessage()->GetInt32("clicks", 0);
        log_->push_back({Name(), B_MOUSE_DOWN, where, 0, clicks});
        if (captureOptions >= 0)
            SetMouseEventMask(B_POINTER_EVENTS, uint32(captureOptions));
    }
    void MouseUp(BPoint where) override { log_->push_back({Name(), B_MOUSE_UP, where}); }
    void MouseMoved(BPoint where, uint32 transit, const BMessage*) override {
        log_->push_back({Name(), B_MOUSE_MOVED, where, transit});
    }
    // The length is passed along, so the bytes need not end in a null.
    void KeyDown(const char* bytes, int32 length) override { keys.append(bytes, length); }
    void MessageReceived(BMessage* message) override {
        // The code is recorded first and the message then goes on to BView, so logging does not
        // replace the default handling.
        messages.push_back(message->what);
        BView::MessageReceived(message);
    }

    // A negative value leaves the pointer uncaptured. 0 is a real choice, a capture without
    // options, so it cannot serve as the off value.
    int32 captureOptions = -1;
    std::string keys;
    std::vector<uint32> messages;

private:
    // Not owned: the vector has to outlive the view.
    std::vector<MouseEvent>* log_;
};

class Dispatch : public ::testing::Test {
protected:
    // The frames are chosen so that first and second overlap from (60, 60) to (109, 109). The
    // inner view sits at (10, 10) in its parent at (200, 10), so it covers (210, 20) to (229, 39)
    // of the window.
    void SetUp() override {
        window = new BWindow(BRect(100, 100, 399, 299), "dispatch", B_TITLED_WINDOW, 0);
        first = new MouseView(BRect(10, 10, 109, 109), "first", &log);
        second = new MouseView(BRect(60, 60, 159, 159), "second", &log);
        nested = new MouseView(BRect(200, 10, 289, 99), "outer", &log);
        nested->AddChild(new MouseView(BRect(10, 10, 29, 29), "inner", &log));
        {
            WindowLock lock(window);
            window->AddChild(first);
            window->AddChild(second);
            window->AddChild(nested);
        }
        harness.Show(window);
        log.clear();
    }

    // Swapping leaves the log empty, so a test can also call this midway to drop the events of its
    // preparation. The lock keeps views from logging during the swap.
    std::vector<MouseEvent> Take() {
        WindowLock lock(window);
        std::vector<MouseEvent> events;
        events.swap(log);
        return events;
    }

    // Declared first so that it outlives the windows, which may still be logging.
    std::vector<MouseEvent> log;
    harness::Harness harness;
    BWindow* window = nullptr;
    MouseView* first = nullptr;
    MouseView* second = nullptr;
    MouseView* nested = nullptr;
};

}  // namespace

// (70, 70) lies in both first and second; the one added first takes the press, at 70 - 10 = 60.
// This is the reverse of drawing, where the later sibling ends up on top. (215, 25) falls through
// the outer view to the inner one: 215 - 200 - 10 = 5 and 25 - 10 - 10 = 5.
TEST_F(Dispatch, PressGoesToTheDeepestViewFirstChildWinning) {
    harness.MouseDown(window, BPoint(70, 70));
    harness.MouseUp(window, BPoint(70, 70));
    harness.MouseDown(window, BPoint(215, 25));
    EXPECT_EQ(Take(), (std::vector<MouseEvent>{{"first", B_MOUSE_DOWN, {60, 60}, 0, 1},
                                               {"first", B_MOUSE_UP, {60, 60}},
                                               {"inner", B_MOUSE_DOWN, {5, 5}, 0, 1}}));
}

TEST_F(Dispatch, TransitCodesFollowThePointerAcrossViews) {
    harness.MouseMove(window, BPoint(20, 20));
    harness.MouseMove(window, BPoint(21, 20));
    // Crossing from one view to the next gives two calls, the exit first. Both carry the same
    // window point in their own coordinates: (140, 140) for first, (90, 90) for second.
    harness.MouseMove(window, BPoint(150, 150));
    // (180, 180) is past second's last pixel at 159 and over no other view, so only the exit is
    // logged.
    harness.MouseMove(window, BPoint(180, 180));
    EXPECT_EQ(Take(),
              (std::vector<MouseEvent>{{"first", B_MOUSE_MOVED, {10, 10}, B_ENTERED_VIEW},
                                       {"first", B_MOUSE_MOVED, {11, 10}, B_INSIDE_VIEW},
                                       {"first", B_MOUSE_MOVED, {140, 140}, B_EXITED_VIEW},
                                       {"second", B_MOUSE_MOVED, {90, 90}, B_ENTERED_VIEW},
                                       {"second", B_MOUSE_MOVED, {120, 120}, B_EXITED_VIEW}}));
}

TEST_F(Dispatch, EventMaskHoldsThePointerUntilRelease) {
    // Options of 0 still capture the pointer, since only negative values turn that off.
    first->captureOptions = 0;
    harness.MouseMove(window, BPoint(20, 20));
    harness.MouseDown(window, BPoint(20, 20));
    Take();
    // (150, 150) is inside second, but the capture sends the move to first, with a point beyond
    // its bounds. The first move outside counts as an exit, the next one as outside, and coming
    // back as an entry.
    harness.MouseMove(window, BPoint(150, 150));
    harness.MouseMove(window, BPoint(155, 150));
    harness.MouseMove(window, BPoint(30, 30));
    // The release goes to the capturing view though it happens elsewhere, at (250 - 10, 150 - 10),
    // and it ends the capture.
    harness.MouseUp(window, BPoint(250, 150));
    // The last move left the pointer inside first, and the release did not change that. This move
    // therefore gives first its exit before second is entered.
    harness.MouseMove(window, BPoint(150, 150));
    EXPECT_EQ(Take(),
              (std::vector<MouseEvent>{{"first", B_MOUSE_MOVED, {140, 140}, B_EXITED_VIEW},
                                       {"first", B_MOUSE_MOVED, {145, 140}, B_OUTSIDE_VIEW},
                                       {"first", B_MOUSE_MOVED, {20, 20}, B_ENTERED_VIEW},
                                       {"first", B_MOUSE_UP, {240, 140}},
                                       {"first", B_MOUSE_MOVED, {140, 140}, B_EXITED_VIEW},
                                       {"second", B_MOUSE_MOVED, {90, 90}, B_ENTERED_VIEW}}));
    WindowLock lock(window);
    EXPECT_EQ(window->PointerCaptureView(), nullptr);
}

TEST_F(Dispatch, NoPointerHistoryDeliversOnlyTheNewestMove) {
    first->captureOptions = B_NO_POINTER_HISTORY;
    harness.MouseMove(window, BPoint(20, 20));
    harness.MouseDown(window, BPoint(20, 20));
    Take();
    // Feeding the translator directly lets the test post moves while it holds the window lock
    // itself.
    backend::InputTranslator* input = backend::OffscreenBackend::Instance()->InputFor(window);
    {
        // While the window is held, the moves queue up.
        WindowLock lock(window);
        // The moves run from x = 21 to x = 25. Only the last one is delivered, at 25 - 10 = 15 in
        // the view.
        for (int i = 1; i <= 5; i++)
            input->PointerMoved(BPoint(20 + i, 20), system_time());
    }
    harness.WaitIdle(window);
    EXPECT_EQ(Take(), (std::vector<MouseEvent>{{"first", B_MOUSE_MOVED, {15, 10}, B_INSIDE_VIEW}}));
}

TEST_F(Dispatch, GetMouseReadsTheStateNowNotTheQueue) {
    harness.MouseDown(window, BPoint(20, 20));
    backend::InputTranslator* input = backend::OffscreenBackend::Instance()->InputFor(window);
    {
        WindowLock lock(window);
        // The lock is held, so this move cannot have been dispatched yet; GetMouse must still
        // report it, as (40 - 10, 50 - 10) = (30, 40). The button is down from the press above.
        input->PointerMoved(BPoint(40, 50), system_time());
        BPoint where;
        uint32 buttons = 0;
        first->GetMouse(&where, &buttons, false);
        EXPECT_EQ(where, BPoint(30, 40));
        EXPECT_EQ(buttons, B_PRIMARY_MOUSE_BUTTON);
    }
    // With the lock released, the queued move can be dispatched before the test ends.
    harness.WaitIdle(window);
}

TEST_F(Dispatch, ClicksAreCountedForQuickPressesInOnePlace) {
    harness.Click(window, BPoint(20, 20));
    harness.Click(window, BPoint(21, 21));
    // One pixel of drift still made a double click, but 59 pixels to the right the count starts
    // again at 1.
    harness.Click(window, BPoint(80, 20));
    std::vector<int32> clicks;
    for (const MouseEvent& event : Take()) {
        if (event.what == B_MOUSE_DOWN)
            clicks.push_back(event.clicks);
    }
    EXPECT_EQ(clicks, (std::vector<int32>{1, 2, 1}));
}

// A loaded machine may take longer between two clicks than the click interval: the clicks
// still count by their stamps, so a test (the UI soak) does the same on any machine. Only
// time the test lets pass on the timers' clock parts them.
TEST_F(Dispatch, ClicksAreCountedByTheirStampsNotByTheTimeTheTestTakes) {
    const bigtime_t interval = backend::InputTranslator::kClickInterval;
    harness.Click(window, BPoint(20, 20));
    // This sleeps in real time for 100 ms longer than the click interval, and the next click still
    // has to count as the second.
    std::this_thread::sleep_for(std::chrono::microseconds(interval + 100 * 1000));
    harness.Click(window, BPoint(20, 20));
    // Moving the timers' clock on by exactly one interval is enough to part the clicks, so the
    // third counts as 1 again.
    harness.AdvanceClock(window, interval);
    harness.Click(window, BPoint(20, 20));
    std::vector<int32> clicks;
    for (const MouseEvent& event : Take()) {
        if (event.what == B_MOUSE_DOWN)
            clicks.push_back(event.clicks);
    }
    EXPECT_EQ(clicks, (std::vector<int32>{1, 2, 1}));
}

namespace {

// Sends every press to `target`, rewriting the points as a window-wide router would, and
// records what it saw first.
class RetargetFilter : public BMessageFilter {
public:
    explicit RetargetFilter(BView* target)
        : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE), target_(target) {}

    // Presses and moves are recorded before anything is rewritten, so seen holds the target and
    // point the window had chosen. Messages other than presses go on unchanged.
    filter_result Filter(BMessage* message, BHandler** target) override {
        if (message->what == B_MOUSE_DOWN || message->what == B_MOUSE_MOVED) {
            BPoint where;
            message->FindPoint("where", &where);
            seen.push_back({static_cast<BView*>(*target)->Name(), message->what, where});
        }
        if (message->what != B_MOUSE_DOWN)
            return B_DISPATCH_MESSAGE;
        *target = target_;
        // Both point fields are replaced so that they agree: the new target is then handed (1, 2)
        // and not a point worked out for the old one.
        message->ReplacePoint("where", BPoint(1, 2));
        message->ReplacePoint("be:view_where", BPoint(1, 2));
        return B_DISPATCH_MESSAGE;
    }

    std::vector<MouseEvent> seen;

private:
    BView* target_;
};

}  // namespace

TEST_F(Dispatch, CommonFilterSeesViewPointsAndMayReplaceTheTarget) {
    RetargetFilter* filter = new RetargetFilter(second);
    {
        WindowLock lock(window);
        window->AddCommonFilter(filter);
    }
    harness.MouseMove(window, BPoint(20, 20));
    harness.MouseDown(window, BPoint(20, 20));
    WindowLock lock(window);
    // The same window point (20, 20) is seen in two forms: unchanged in the move, and less first's
    // corner, as (10, 10), in the press.
    EXPECT_EQ(filter->seen, (std::vector<MouseEvent>{{"first", B_MOUSE_MOVED, {20, 20}},
                                                     {"first", B_MOUSE_DOWN, {10, 10}}}))
        << "moves in window coordinates, presses in the target's";
    // The press reaches second with the rewritten point, while the click count of 1, which the
    // filter did not touch, comes through.
    EXPECT_EQ(log.back(), (MouseEvent{"second", B_MOUSE_DOWN, {1, 2}, 0, 1}));
    // The filter must be out of the window's list before it is deleted.
    EXPECT_TRUE(window->RemoveCommonFilter(filter));
    delete filter;
}

TEST_F(Dispatch, KeysGoToTheFocusAndShortcutsToTheirTarget) {
    {
        WindowLock lock(window);
        second->MakeFocus();
        // The shortcut is registered as a lower-case q without extra modifiers, while the key
        // below arrives as Q with both the command and the control key.
        window->AddShortcut('q', 0, new BMessage('shQT'), first);
    }
    harness.KeyDown(window, "a");
    harness.KeyDown(window, "Q", B_COMMAND_KEY | B_CONTROL_KEY);
    // No shortcut is registered for b, so the key goes to the focus view in spite of the command
    // key.
    harness.KeyDown(window, "b", B_COMMAND_KEY);
    WindowLock lock(window);
    EXPECT_EQ(second->keys, "ab") << "unknown shortcuts reach the focus view as keys";
    EXPECT_EQ(first->messages, (std::vector<uint32>{'shQT'})) << "Ctrl+Q, whatever its case";
    EXPECT_TRUE(second->IsFocus());
    second->RemoveSelf();
    EXPECT_EQ(window->CurrentFocus(), nullptr) << "a removed view is no longer the focus";
    delete second;
}

TEST_F(Dispatch, RemovingTheViewUnderThePointerIsSafe) {
    harness.MouseMove(window, BPoint(20, 20));
    {
        WindowLock lock(window);
        first->RemoveSelf();
        delete first;
    }
    // The view last under the pointer is gone, so no exit is delivered for it; the next entry in
    // the log is second's.
    harness.MouseMove(window, BPoint(150, 150));
    EXPECT_EQ(Take(),
              (std::vector<MouseEvent>{{"first", B_MOUSE_MOVED, {10, 10}, B_ENTERED_VIEW},
                                       {"second", B_MOUSE_MOVED, {90, 90}, B_ENTERED_VIEW}}));
}

namespace {

// Closes its window on a key press, as Ctrl+Q closes the viewer's.
class ClosingView : public BView {
public:
    ClosingView() : BView(BRect(0, 0, 49, 49), "closing", B_FOLLOW_NONE, 0) {}
    // Quitting takes the window and this view with it, so nothing here may touch either
    // afterwards.
    void KeyDown(const char*, int32) override { Window()->Quit(); }
};

}  // namespace

// The key's release comes after its press has closed the window, whose display, input
// included, may then be gone: the release is dropped, and the modifiers let go all the same.
// Under AddressSanitizer a release handed to the freed input was a use after free.
TEST(KeyThatClosesItsWindow, LeavesItsReleaseNowhere) {
    harness::Harness harness;
    // Whether the display is already gone when the release arrives can vary, so the round is
    // repeated to give either order a chance.
    constexpr int kWindows = 40;
    for (int i = 0; i < kWindows; i++) {
        auto* window = new BWindow(BRect(0, 0, 99, 99), "closing", B_TITLED_WINDOW, 0);
        {
            WindowLock lock(window);
            auto* view = new ClosingView();
            window->AddChild(view);
            view->MakeFocus();
        }
        harness.Show(window);
        // The messenger is made while the window still exists. After the key the window pointer
        // may no longer be used, but the messenger can still be asked whether its target is there.
        const BMessenger messenger(window);
        harness.KeyDown(window, "q", B_CONTROL_KEY);
        EXPECT_FALSE(messenger.IsValid());
        EXPECT_EQ(modifiers(), 0u);
    }
}
