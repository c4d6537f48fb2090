// The window's mouse routing: pointer messages reach the view visible under the pointer by
// the client view's z-order, with their view coordinates rewritten, and a press on an
// inactive frame's content activates it. Driven through the backend, and, for messages the
// backend never sends, through the window filter itself.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AppDefs.h"
#include "ClientFixture.h"
#include "ClientInvariants.h"
#include "MDIWindowFilter.h"
#include "Message.h"

using harness::WindowLock;
using namespace client_test;

namespace {

// What a view's mouse hook was called with, and the message as the hook saw it.
struct Event {
    uint32 what;
    BPoint hookWhere;
    // The two optional points stay empty when the message lacks the field, so a missing point
    // can't pass for (0, 0). For a press or release `where` is in the view's coordinates; for a
    // move it is in the window's.
    std::optional<BPoint> where;
    std::optional<BPoint> viewWhere;
    int32 transit;
    bool frameActive;  // whether the view's frame was active when the hook ran
};

// Frame content that records its mouse hooks; it captures the pointer on a press when asked.
class RecordingContent : public ColourView {
public:
    RecordingContent(BRect frame, rgb_color colour, bool givenCapture)
        : ColourView(frame, colour), capture(givenCapture) {}

    // Records before asking for the pointer, so the press itself is always the first thing noted.
    // A mask set with SetMouseEventMask inside MouseDown lasts until the button is released, which
    // is why nothing here undoes it.
    void MouseDown(BPoint where) override {
        Record(B_MOUSE_DOWN, where, 0);
        if (capture)
            SetMouseEventMask(B_POINTER_EVENTS);
    }
    void MouseUp(BPoint where) override { Record(B_MOUSE_UP, where, 0); }
    void MouseMoved(BPoint where, uint32 transit, const BMessage*) override {
        Record(B_MOUSE_MOVED, where, int32(transit));
    }

    std::vector<Event> events;

private:
    // Reads the message the window is dispatching at that moment, so it must be called from inside
    // a mouse hook. Comparing the hook's argument with the message's own fields shows whether both
    // were rewritten.
    void Record(uint32 what, BPoint hookWhere, int32 transit) {
        const BMessage* message = Window()->CurrentMessage();
        Event event{what, hookWhere, std::nullopt, std::nullopt, transit, false};
        BPoint point;
        if (message->FindPoint("where", &point) == B_OK)
            event.where = point;
        if (message->FindPoint("be:view_where", &point) == B_OK)
            event.viewWhere = point;
        // The frame is the content's parent. Its state is sampled here, during the hook, because a
        // check after the click could not tell whether activation came before or after delivery.
        if (auto* frame = dynamic_cast<CMDIView*>(Parent()))
            event.frameActive = frame->Active();
        events.push_back(event);
    }

    bool capture;
};

// Puts the routing switch back however a test leaves.
class RedirectOff {
public:
    // The switch is a static member shared by every client view, so it must not stay off after the
    // test. The destructor sets it to true outright rather than to an earlier value, so nesting
    // two of these would turn it on too early.
    RedirectOff() { CMDIClientView::mouseRedirect = false; }
    ~RedirectOff() { CMDIClientView::mouseRedirect = true; }
};

class MouseRouting : public ClientTest {
protected:
    // A behind, B in front and active, overlapping over (100, 120) to (220, 240).
    void SetUp() override {
        ClientTest::SetUp();
        client->titleHeight = 20;
        a = AddRecording(BRect(20, 40, 220, 240), kRed, "A");
        b = AddRecording(BRect(100, 120, 300, 320), kGreen, "B");
    }

    CMDIView* AddRecording(BRect frame, rgb_color colour, const char* title, bool capture = false) {
        WindowLock lock(window);
        // The content is 10 smaller than the frame each way, leaving a 5 pixel border: A's 200 x
        // 200 frame gets content of 190 x 190 that starts at (25, 45) in the client view, and B's
        // starts at (105, 125).
        BRect content(0, 0, frame.Width() - 10, frame.Height() - 10);
        auto* view = new CMDIView(frame, title, new RecordingContent(content, colour, capture), 0,
                                  CMDIView::kFitToClient);
        client->AddMDIView(view);
        return view;
    }

    // The unchecked cast holds for frames made by AddRecording, whose first child is the recording
    // content. Call it with the window locked.
    static RecordingContent* Content(CMDIView* frame) {
        return static_cast<RecordingContent*>(frame->ChildAt(0));
    }
    // Returns a copy taken under the lock, so a test can go through the events after the lock is
    // released.
    std::vector<Event> Events(CMDIView* frame) const {
        WindowLock lock(window);
        return Content(frame)->events;
    }
    // The downs and ups only: a click moves the pointer to its place first.
    std::vector<Event> Presses(CMDIView* frame) const {
        std::vector<Event> presses = Events(frame);
        std::erase_if(presses, [](const Event& event) { return event.what == B_MOUSE_MOVED; });
        return presses;
    }
    // Clears A and B but no frame a test adds itself; such a test has to clear that one too.
    void Forget() {
        WindowLock lock(window);
        Content(a)->events.clear();
        Content(b)->events.clear();
    }

    // A point of a frame's content, in the window's coordinates.
    BPoint OnContent(CMDIView* frame, BPoint local) const {
        WindowLock lock(window);
        return Content(frame)->ConvertToWindow(local);
    }
    BPoint ContentLocal(CMDIView* frame, BPoint inWindow) const {
        WindowLock lock(window);
        return Content(frame)->ConvertFromWindow(inWindow);
    }

    // Runs the window filter as the window would before dispatching.
    BHandler* Filtered(BMessage& message, BHandler* target) {
        BMessageFilter* filter = window->CommonFilterAt(0);
        EXPECT_NE(dynamic_cast<CMDIClientView::CMDIWindowFilter*>(filter), nullptr);
        // The target goes in by address so that the filter can replace it. Whatever it decides,
        // the message must still be dispatched, never swallowed.
        EXPECT_EQ(filter->Filter(&message, &target), B_DISPATCH_MESSAGE);
        return target;
    }

    ::testing::AssertionResult Invariants() const {
        WindowLock lock(window);
        return ClientInvariantsHold(*client, kWindowTitle);
    }

    CMDIView* a = nullptr;
    CMDIView* b = nullptr;
};

// Builds a message with the same point in both fields, as a press or release has it: `where` must
// be in the coordinates of the view the message will be addressed to.
BMessage Press(uint32 what, BPoint where) {
    BMessage message(what);
    message.AddPoint("where", where);
    message.AddPoint("be:view_where", where);
    return message;
}

}  // namespace

TEST_F(MouseRouting, PressOnAnInactiveFramesContentActivatesItBeforeTheContentGetsIt) {
    // This is (45, 65) in the client view, clear of B, so A is both what the window picks and what
    // is visible there.
    const BPoint where = OnContent(a, BPoint(20, 20));
    harness.Click(window, where);
    const std::vector<Event> events = Presses(a);
    // Asserted rather than expected, since the lines below index into the vector.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, uint32(B_MOUSE_DOWN));
    EXPECT_TRUE(events[0].frameActive);
    EXPECT_EQ(events[0].hookWhere, BPoint(20, 20));
    EXPECT_EQ(events[1].what, uint32(B_MOUSE_UP));
    WindowLock lock(window);
    EXPECT_EQ(client->activeView, a);
    EXPECT_EQ(client->topView, a->TitleView()) << "brought to the front with its title bar";
    // A's content point (100, 100) is (125, 145) in the client view, inside the overlap with B.
    // Red there means A is now drawn in front.
    EXPECT_TRUE(harness::PixelIs(window, OnContent(a, BPoint(100, 100)), kRed));
    EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
}

TEST_F(MouseRouting, PressOnTheFrontFrameOverOneBehindReachesTheFrontWithBothPointsRewritten) {
    // The window picks children by index, and A, added first, comes first.
    const BPoint where = OnContent(b, BPoint(30, 30));
    {
        WindowLock lock(window);
        // The precondition that gives the test its meaning: if the window chose B by itself, the
        // click would arrive correctly without any retargeting.
        ASSERT_EQ(window->FindView(where), Content(a));
    }
    harness.Click(window, where);
    // Checks moves as well as presses, so the move that comes before the click must not have
    // reached A either.
    EXPECT_TRUE(Events(a).empty());
    const std::vector<Event> events = Presses(b);
    ASSERT_EQ(events.size(), 2u);
    for (const Event& event : events) {
        SCOPED_TRACE(event.what == B_MOUSE_DOWN ? "down" : "up");
        EXPECT_EQ(event.hookWhere, BPoint(30, 30));
        EXPECT_EQ(event.where, BPoint(30, 30));
        EXPECT_EQ(event.viewWhere, BPoint(30, 30));
    }
    WindowLock lock(window);
    EXPECT_EQ(client->activeView, b);
}

TEST_F(MouseRouting, ReleaseIsRetargetedButNeverActivates) {
    // Pressed on the background, clear of both frames, so that the release over A comes without a
    // press there that would have activated it.
    harness.MouseDown(window, InWindow(BPoint(500, 380)));
    const BPoint where = OnContent(a, BPoint(20, 20));
    harness.MouseUp(window, where);
    const std::vector<Event> events = Events(a);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].what, uint32(B_MOUSE_UP));
    EXPECT_EQ(events[0].where, BPoint(20, 20));
    EXPECT_FALSE(events[0].frameActive);
    WindowLock lock(window);
    EXPECT_EQ(client->activeView, b);
}

// Calls the filter alone, because a dispatched press would also run the hit view's own hook. If
// the active view changed here, the filter would have done it.
TEST_F(MouseRouting, PressOnABorderOrATitleBarIsRetargetedWithoutActivatingInTheFilter) {
    struct Case {
        const char* what;
        std::function<BView*()> view;  // the view that lies visible under the press
        BPoint local;                  // the press in that view's coordinates
    };
    const std::vector<Case> cases = {
        {"border", [&] { return static_cast<BView*>(a); }, BPoint(2, 100)},
        {"title bar", [&] { return static_cast<BView*>(a->TitleView()); }, BPoint(40, 10)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        WindowLock lock(window);
        BView* view = test.view();
        // Addressed as if the window had picked B's content, in that view's coordinates.
        BView* addressed = Content(b);
        // Goes through screen coordinates to move the point between views. The border point (2,
        // 100) of A is (22, 140) in the client view and (-83, 15) in B's content; the filter has
        // to turn that back into (2, 100).
        BPoint screen = view->ConvertToScreen(test.local);
        BMessage message = Press(B_MOUSE_DOWN, addressed->ConvertFromScreen(screen));
        EXPECT_EQ(Filtered(message, addressed), view);
        EXPECT_EQ(message.GetPoint("where", BPoint()), test.local);
        EXPECT_EQ(message.GetPoint("be:view_where", BPoint()), test.local);
        EXPECT_EQ(client->activeView, b);
        EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
    }
}

// With the switch off, the window's own choice stands: the click in the overlap goes to A's
// content, its first match, although B is visible there.
TEST_F(MouseRouting, WithADragInProgressNoMessageIsRetargeted) {
    RedirectOff drag;
    const BPoint where = OnContent(b, BPoint(30, 30));
    harness.Click(window, where);
    EXPECT_TRUE(Events(b).empty());
    const std::vector<Event> events = Events(a);
    ASSERT_EQ(events.size(), 3u) << "entered, down, up";
    for (const Event& event : events)
        EXPECT_EQ(event.viewWhere, ContentLocal(a, where));
    EXPECT_EQ(events[0].where, where) << "a move's is the window's";
    EXPECT_EQ(events[1].where, ContentLocal(a, where));
    WindowLock lock(window);
    // A's content received the press, yet B stays active: the switch stops activation along with
    // retargeting.
    EXPECT_EQ(client->activeView, b);
}

// The exit's own point lies on the background and says nothing about which view was left. The
// previous point does: it was over B, though the window addressed A, so B must get the exit to
// match its enter.
TEST_F(MouseRouting, MovesKeepWindowCoordinatesInWhereAndAnExitIsRoutedByTheLastPoint) {
    const BPoint inside = OnContent(b, BPoint(30, 30));
    harness.MouseMove(window, inside);
    const BPoint background = InWindow(BPoint(500, 380));
    harness.MouseMove(window, background);
    EXPECT_TRUE(Events(a).empty()) << "A's content is what the window saw under the pointer";
    const std::vector<Event> events = Events(b);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].transit, int32(B_ENTERED_VIEW));
    EXPECT_EQ(events[0].where, inside);
    EXPECT_EQ(events[0].viewWhere, BPoint(30, 30));
    EXPECT_EQ(events[1].transit, int32(B_EXITED_VIEW));
    EXPECT_EQ(events[1].where, background);
    // The point is converted for B although it lies outside it: (500, 380) in the client view
    // becomes (395, 255), past the content's 190.
    EXPECT_EQ(events[1].viewWhere, ContentLocal(b, background));
    EXPECT_TRUE(Invariants());
}

TEST_F(MouseRouting, AViewHoldingThePointerKeepsItOverOtherFrames) {
    // C lies to the right of B without touching it, and its content captures the pointer when
    // pressed.
    CMDIView* c = AddRecording(BRect(320, 40, 520, 240), kBlue, "C", true);
    harness.MouseDown(window, OnContent(c, BPoint(10, 10)));
    Forget();
    {
        WindowLock lock(window);
        // Drops the press on C, so the count below covers just the three moves and the release.
        Content(c)->events.clear();
    }
    // Inside it, out of it onto B, and on over B.
    const BPoint overB = OnContent(b, BPoint(30, 30));
    harness.MouseMove(window, OnContent(c, BPoint(12, 12)));
    harness.MouseMove(window, overB);
    harness.MouseMove(window, overB + BPoint(5, 5));
    harness.MouseUp(window, overB);
    EXPECT_TRUE(Events(a).empty());
    EXPECT_TRUE(Events(b).empty());
    const std::vector<Event> events = Events(c);
    ASSERT_EQ(events.size(), 4u);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(events[i].what, uint32(B_MOUSE_MOVED));
    // Still in C's coordinates while over B: (140, 160) in the client view is (-185, 115) in C's
    // content, which starts at (325, 45).
    EXPECT_EQ(events[2].viewWhere, ContentLocal(c, overB + BPoint(5, 5)));
    EXPECT_EQ(events[3].what, uint32(B_MOUSE_UP));
    EXPECT_EQ(events[3].where, ContentLocal(c, overB));
}

TEST_F(MouseRouting, PointsOnTheBackgroundOrOutsideTheClientViewKeepTheirTarget) {
    WindowLock lock(window);
    // A strip of the window left of the scroll view, outside the client view.
    auto* side = new BView(BRect(0, 0, kScrollerOrigin.x - 1, 439), "side", B_FOLLOW_NONE, 0);
    window->AddChild(side);
    struct Case {
        const char* what;
        BView* addressed;
        BPoint local;
    };
    const std::vector<Case> cases = {
        {"background", client, BPoint(500, 380)},
        {"the client view's right edge", client, BPoint(client->Bounds().right, 200)},
        {"outside the client view", side, BPoint(3, 200)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        for (uint32 what : {uint32(B_MOUSE_DOWN), uint32(B_MOUSE_UP)}) {
            BMessage message = Press(what, test.local);
            EXPECT_EQ(Filtered(message, test.addressed), test.addressed);
            EXPECT_EQ(message.GetPoint("where", BPoint()), test.local);
        }
        BMessage moved(B_MOUSE_MOVED);
        // Unlike a press, a move carries window coordinates in `where`, so the two fields differ
        // here and the filter must leave the view's point as it was.
        const BPoint inWindow = test.addressed->ConvertToWindow(test.local);
        moved.AddPoint("where", inWindow);
        moved.AddPoint("be:view_where", test.local);
        // Without a transit the filter would pass the move on unread, and the check would prove
        // nothing about the point.
        moved.AddInt32("be:transit", B_INSIDE_VIEW);
        EXPECT_EQ(Filtered(moved, test.addressed), test.addressed);
        EXPECT_EQ(moved.GetPoint("be:view_where", BPoint()), test.local);
    }
    EXPECT_EQ(client->activeView, b);
}

TEST_F(MouseRouting, MessagesItCannotReadAreDispatchedUnchanged) {
    WindowLock lock(window);
    // A point over B in A's content coordinates, (110, 110). A readable press with it would be
    // sent to B, so an unchanged target shows that the filter left the message alone.
    const BPoint overB = Content(a)->ConvertFromScreen(Content(b)->ConvertToScreen(BPoint(30, 30)));
    auto withoutWhere = [](uint32 what) {
        BMessage message(what);
        message.AddInt32("be:transit", B_INSIDE_VIEW);
        return message;
    };
    BMessage movedWithoutTransit(B_MOUSE_MOVED);
    movedWithoutTransit.AddPoint("where", Content(a)->ConvertToWindow(overB));
    struct Case {
        const char* what;
        BMessage message;
        BHandler* target;
    };
    std::vector<Case> cases = {
        {"down without where", withoutWhere(B_MOUSE_DOWN), Content(a)},
        {"up without where", withoutWhere(B_MOUSE_UP), Content(a)},
        {"moved without where", withoutWhere(B_MOUSE_MOVED), Content(a)},
        {"moved without transit", movedWithoutTransit, Content(a)},
        {"down for no handler", Press(B_MOUSE_DOWN, overB), nullptr},
        {"down for the window", Press(B_MOUSE_DOWN, overB), window},
        {"moved for the window", Press(B_MOUSE_MOVED, overB), window},
    };
    // Completes the last case, the move for the window, so that its target is what sets it apart
    // rather than a missing transit. The index depends on the order of the list above.
    cases[6].message.AddInt32("be:transit", B_INSIDE_VIEW);
    for (Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Copied first because the filter works on the message in place.
        BMessage before(test.message);
        EXPECT_EQ(Filtered(test.message, test.target), test.target);
        EXPECT_EQ(test.message.CountNames(B_ANY_TYPE), before.CountNames(B_ANY_TYPE));
        // The fallback (-7, -7) stands in for a missing field, so a point that is absent both
        // before and after compares equal, while one the filter added would show up.
        EXPECT_EQ(test.message.GetPoint("where", BPoint(-7, -7)),
                  before.GetPoint("where", BPoint(-7, -7)));
        EXPECT_EQ(test.message.GetPoint("be:view_where", BPoint(-7, -7)),
                  before.GetPoint("be:view_where", BPoint(-7, -7)));
        EXPECT_EQ(client->activeView, b);
        EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
    }
}

TEST_F(MouseRouting, NothingIsFoundInAHiddenFrameOrAHiddenPartOfOneOrWhileMaximized) {
    WindowLock lock(window);
    // Lies in the overlap, so that once B is out of the way there is still A's content to find
    // beneath it.
    const BPoint screen = Content(b)->ConvertToScreen(BPoint(30, 30));
    BPoint probe = screen;
    CZOrderedView* hit = nullptr;
    EXPECT_EQ(client->ViewFromPoint(probe, &hit), Content(b));
    EXPECT_EQ(hit, b);
    Content(b)->Hide();
    EXPECT_EQ(client->ViewFromPoint(probe, &hit), b) << "a hidden content is not pressed";
    // BView counts Hide calls, so this one must be matched before the frame as a whole is
    // minimized.
    Content(b)->Show();
    client->MinimizeView(b);
    EXPECT_EQ(client->ViewFromPoint(probe, &hit), Content(a));
    EXPECT_EQ(hit, a);
    BPoint outside = client->ConvertToScreen(BPoint(-5, 100));
    EXPECT_EQ(client->ViewFromPoint(outside, &hit), nullptr);
    // The pointer held A from the call before, so this shows that a miss clears it rather than
    // leaving the old frame behind.
    EXPECT_EQ(hit, nullptr);
    // A maximized frame hides them all: its content gets the window's own choice.
    client->MaximizeView(a);
    EXPECT_EQ(client->ViewFromPoint(probe, &hit), nullptr);
    EXPECT_EQ(hit, nullptr);
    client->RestoreView();
}
