/*
 * Checks how BInvoker and BControl deliver their messages, which errors come back when they
 * cannot, and when a control redraws. InvokerTest shows a window that records the commands
 * reaching it, and ControlTest adds a parent view with a SwatchControl to that window. Views and
 * handlers are touched under a WindowLock. The tests let go of that lock before WaitIdle, so that
 * the window can work through its queue before the recorded messages or painted pixels are read.
 */
#include "Control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Handler.h"
#include "Harness.h"
#include "Invoker.h"
#include "Message.h"
#include "Recording.h"
#include "Window.h"

using harness::WindowLock;

namespace {

constexpr uint32 kCommand = 'tst1';

using harness::RecordingHandler;

// The window records the commands of the controls under test; other messages pass.
class RecordingWindow : public harness::RecordingWindow {
public:
    // BRect edges are inclusive, so this window is 200 pixels wide and 100 high.
    RecordingWindow() : harness::RecordingWindow(BRect(100, 100, 299, 199), kCommand) {}
};

// Nothing here deletes the message: the invoker or control it is handed to becomes its owner. The
// number in "x" tells one message from another on arrival.
BMessage* CommandWith(int32 x) {
    BMessage* message = new BMessage(kCommand);
    message->AddInt32("x", x);
    return message;
}

class InvokerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new RecordingWindow();
        harness.Show(window);
    }

    harness::Harness harness;
    // A plain pointer that the fixture does not delete; the window is handed to the harness in
    // SetUp.
    RecordingWindow* window = nullptr;
};

}  // namespace

TEST_F(InvokerTest, InvokePostsACopyStampedWithTheTimeAndKeepsItsOwnMessage) {
    BInvoker invoker(CommandWith(7), window);
    EXPECT_EQ(invoker.Command(), kCommand);
    // The two clock readings bracket both calls, so each "when" stamp must fall between them.
    bigtime_t before = system_time();
    EXPECT_EQ(invoker.Invoke(), B_OK);
    // A message passed to Invoke replaces the invoker's own for that one call, which is why 7
    // arrives first and 8 second.
    BMessage other(kCommand);
    other.AddInt32("x", 8);
    EXPECT_EQ(invoker.Invoke(&other), B_OK);
    harness.WaitIdle(window);
    bigtime_t after = system_time();

    std::vector<BMessage> received = window->Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].GetInt32("x", 0), 7);
    EXPECT_EQ(received[1].GetInt32("x", 0), 8);
    for (const BMessage& message : received) {
        int64 when = 0;
        ASSERT_EQ(message.FindInt64("when", &when), B_OK);
        EXPECT_GE(when, before);
        EXPECT_LE(when, after);
        // A bare invoker adds no "source"; a control does, as the ControlTest cases show.
        EXPECT_FALSE(message.HasPointer("source"));
    }
    // The stamp goes on the copy that is posted. Were it added to the original, a second Invoke
    // would start from a message that already carries a time.
    EXPECT_FALSE(invoker.Message()->HasInt64("when"));
    EXPECT_FALSE(other.HasInt64("when"));
}

TEST_F(InvokerTest, AHandlerAloneIsReachedInItsLooperEvenIfItJoinsOneAfterBeingTargeted) {
    RecordingHandler handler;
    BInvoker invoker(CommandWith(1), &handler);
    // Starts out non-null, so the nullptr seen below proves that Target() wrote to it.
    BLooper* looper = window;
    EXPECT_EQ(invoker.Target(&looper), &handler);
    EXPECT_EQ(looper, nullptr);
    EXPECT_EQ(invoker.Invoke(), B_BAD_HANDLER);

    {
        // A looper's handler list may only be changed while the looper is locked. The block ends
        // before WaitIdle, because the window needs its lock to deliver the message.
        WindowLock lock(window);
        window->AddHandler(&handler);
    }
    // There is no second SetTarget: the invoker finds the handler's looper at the time of the
    // call, so joining one later is enough.
    EXPECT_EQ(invoker.Invoke(), B_OK);
    harness.WaitIdle(window);
    EXPECT_EQ(handler.Received().size(), 1u);
    EXPECT_TRUE(window->Received().empty());
    EXPECT_EQ(invoker.Target(&looper), &handler);
    EXPECT_EQ(looper, window);
    EXPECT_TRUE(invoker.Messenger().IsValid());

    // The handler lives on the stack and must leave the window before it is destroyed. The lock is
    // declared last, so it is released before the handler goes away.
    WindowLock lock(window);
    window->RemoveHandler(&handler);
}

TEST_F(InvokerTest, FailuresAreReportedNotSent) {
    RecordingWindow* other = new RecordingWindow();
    harness.Show(other);
    RecordingHandler stray;

    BInvoker withoutMessage(nullptr, window);
    EXPECT_EQ(withoutMessage.Invoke(), B_BAD_VALUE);
    EXPECT_EQ(withoutMessage.Command(), 0u);

    BInvoker withoutTarget(CommandWith(1), nullptr);
    EXPECT_FALSE(withoutTarget.HasTarget());
    EXPECT_EQ(withoutTarget.Invoke(), B_BAD_PORT_ID);

    BInvoker invoker(CommandWith(1), nullptr);
    // A window is its own looper, so naming another looper for it contradicts itself. The next
    // line fails for a different reason: the stray handler belongs to no looper at all.
    EXPECT_EQ(invoker.SetTarget(window, other), B_MISMATCHED_VALUES);
    EXPECT_EQ(invoker.SetTarget(&stray, window), B_BAD_HANDLER);
    // Neither refused call may leave a half-set target behind.
    EXPECT_FALSE(invoker.HasTarget());

    // A target whose window has quit is gone for good, however the target was given.
    EXPECT_EQ(invoker.SetTarget(other), B_OK);
    // One invoker holds the window by pointer and the other by messenger, and both must notice
    // that it has quit.
    BInvoker byMessenger(CommandWith(2), nullptr);
    byMessenger.SetTarget(BMessenger(other));
    harness.Close(other);
    EXPECT_EQ(invoker.Invoke(), B_BAD_PORT_ID);
    EXPECT_EQ(byMessenger.Invoke(), B_BAD_PORT_ID);
    // HasTarget() tells that a target was set, not that it still exists. Target() then reports a
    // null looper.
    EXPECT_TRUE(invoker.HasTarget());
    BLooper* looper = window;
    invoker.Target(&looper);
    EXPECT_EQ(looper, nullptr);
}

namespace {

// Paints its value and enabled state, and counts what it is asked to redraw.
class SwatchControl : public BControl {
public:
    SwatchControl(BRect frame, BMessage* message)
        : BControl(frame, "swatch", "Swatch", message, B_FOLLOW_NONE, B_WILL_DRAW) {}
    // Draw and the tests share this function, so the expected pixels cannot drift from the painted
    // ones. Disabled wins over the value: (1, false) gives grey, not red.
    static rgb_color ColorFor(int32 value, bool enabled) {
        if (!enabled)
            return make_color(128, 128, 128);
        return value != 0 ? make_color(200, 0, 0) : make_color(0, 0, 200);
    }
    void Draw(BRect) override {
        SetHighColor(ColorFor(Value(), IsEnabled()));
        FillRect(Bounds());
    }
    // The call must still reach BControl, or nothing would be repainted and the pixel checks would
    // see old colours.
    void Invalidate(BRect rect) override {
        invalidations++;
        BControl::Invalidate(rect);
    }
    int32 invalidations = 0;
};

class ControlTest : public InvokerTest {
protected:
    void SetUp() override {
        // Has to come first, since it creates the window used below.
        InvokerTest::SetUp();
        parent = new BView(BRect(10, 10, 109, 89), "parent", B_FOLLOW_NONE, 0);
        // Set before the control is attached, because attaching is the moment at which the control
        // takes over the colour.
        parent->SetViewColor(make_color(10, 120, 30));
        control = new SwatchControl(BRect(10, 10, 49, 29), CommandWith(3));
        {
            WindowLock lock(window);
            parent->AddChild(control);
            window->AddChild(parent);
        }
        // Lets the first drawing finish, so a test may read pixels straight away.
        harness.WaitIdle(window);
    }

    BView* parent = nullptr;
    SwatchControl* control = nullptr;
};

}  // namespace

TEST_F(ControlTest, WithoutATargetItInvokesItsWindowNamingItselfAsTheSource) {
    {
        WindowLock lock(window);
        control->SetValue(5);
        EXPECT_EQ(control->Invoke(), B_OK);
    }
    harness.WaitIdle(window);
    std::vector<BMessage> received = window->Received();
    ASSERT_EQ(received.size(), 1u);
    void* source = nullptr;
    EXPECT_EQ(received[0].FindPointer("source", &source), B_OK);
    EXPECT_EQ(source, control);
    EXPECT_EQ(received[0].GetInt32("be:value", 0), 5);
    EXPECT_EQ(received[0].GetInt32("x", 0), 3);
    EXPECT_TRUE(received[0].HasInt64("when"));

    WindowLock lock(window);
    // With the message gone Invoke fails, although the window is still there as a target.
    control->SetMessage(nullptr);
    EXPECT_EQ(control->Invoke(), B_BAD_VALUE);
}

TEST_F(ControlTest, ATargetSetBeforeAttachingIsKept) {
    RecordingHandler handler;
    SwatchControl* targeted = new SwatchControl(BRect(50, 50, 69, 69), CommandWith(4));
    // The handler has no looper yet when it is made the target. Attaching the control must not put
    // the window in its place.
    targeted->SetTarget(&handler);
    {
        WindowLock lock(window);
        window->AddHandler(&handler);
        window->AddChild(targeted);
        EXPECT_EQ(targeted->Invoke(), B_OK);
    }
    harness.WaitIdle(window);
    EXPECT_EQ(handler.Received().size(), 1u);
    EXPECT_TRUE(window->Received().empty());
    WindowLock lock(window);
    window->RemoveHandler(&handler);
}

TEST_F(ControlTest, TakesItsParentsColoursWhenAttached) {
    WindowLock lock(window);
    EXPECT_EQ(control->ViewColor(), make_color(10, 120, 30));
    EXPECT_EQ(control->LowColor(), make_color(10, 120, 30));
}

TEST_F(ControlTest, ValueAndEnabledChangesRedrawOnlyWhenTheyChange) {
    // The control covers 20 to 59 across and 20 to 39 down in window coordinates, 10 from the
    // parent plus 10 of its own, so this point lies inside it.
    BPoint inside(30, 30);
    EXPECT_TRUE(harness::PixelIs(window, inside, SwatchControl::ColorFor(0, true)));
    {
        WindowLock lock(window);
        // Drops whatever was counted while the window was being set up and shown.
        control->invalidations = 0;
        control->SetValue(1);
        control->SetValue(1);
        EXPECT_EQ(control->invalidations, 1);
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(harness::PixelIs(window, inside, SwatchControl::ColorFor(1, true)));
    {
        WindowLock lock(window);
        control->SetEnabled(false);
        control->SetEnabled(false);
        // The count runs on from the 1 above: of the two SetEnabled calls only the first adds to
        // it.
        EXPECT_EQ(control->invalidations, 2);
        EXPECT_FALSE(control->IsEnabled());
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(harness::PixelIs(window, inside, SwatchControl::ColorFor(1, false)));
}

TEST(ControlLabel, IsCopiedAndMayBeAbsent) {
    std::string text = "Open";
    BControl control(BRect(0, 0, 9, 9), "control", text.c_str(), nullptr, B_FOLLOW_NONE, 0);
    // If the control had kept the pointer instead of a copy, this change would show up in Label().
    text = "changed";
    EXPECT_STREQ(control.Label(), "Open");
    control.SetLabel(nullptr);
    EXPECT_EQ(control.Label(), nullptr);
    control.SetLabel("Close");
    EXPECT_STREQ(control.Label(), "Close");
}
