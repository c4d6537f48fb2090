// The frame operations on the keyboard: Ctrl+Tab and Ctrl+F6 step through the frames in the
// Window menu's order, Ctrl+W closes, Ctrl+M minimizes, Ctrl+Shift+M maximizes and restores,
// Escape cancels a drag; each key once, and the keys that must pass on to the focused view.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppDefs.h"
#include "ClientFixture.h"
#include "ClientInvariants.h"
#include "MDIKeyFilter.h"
#include "Message.h"

using harness::WindowLock;
using namespace client_test;

namespace {

// Each test sends keys and mouse moves to the window as messages and then compares two things: the
// state of the client view, and what the focused recorder received. A key the client view's filter
// acts on never reaches the recorder, while one it leaves alone is appended there, so each key's
// path can be told from the two together. The window needs its own lock to handle a message, so
// tests hold a WindowLock just around reads and direct calls and release it before sending the
// next input.
constexpr uint32 kCtrl = B_CONTROL_KEY | B_COMMAND_KEY;
constexpr uint32 kCtrlShift = kCtrl | B_SHIFT_KEY;
const std::string kTab(1, char(B_TAB));
const std::string kEscape(1, char(B_ESCAPE));

// The focused view, which gets every key the client view's filter leaves alone.
class KeyRecorder : public BView {
public:
    KeyRecorder() : BView(BRect(0, 0, 5, 5), "keys", B_FOLLOW_NONE, 0) {}
    // Stores the key and doesn't call the base class, so the key ends here. Each arrival adds one
    // entry, which lets tests count keys as well as compare them.
    void KeyDown(const char* bytes, int32) override { keys.push_back(bytes); }
    std::vector<std::string> keys;
};

// A frame that refuses to close while `refuse` is set.
class StubbornFrame : public CMDIView {
public:
    StubbornFrame(BRect frame, const char* title)
        : CMDIView(frame, title, new ColourView(BRect(0, 0, 10, 10), kBlue), 0, true) {}
    // Asked anew at each close, so a test can change the answer while the frame is in the client
    // view.
    bool CanClose() override { return !refuse; }
    bool refuse = true;
};

class FrameKeys : public ClientTest {
protected:
    // Added in this order, so that Date is active; the menu lists them by bytes:
    // Banana, Cherry, Date, apple.
    void SetUp() override {
        // An override replaces the base version, so the fixture's own setup has to be called by
        // hand, before the frames are added.
        ClientTest::SetUp();
        client->titleHeight = 20;
        cherry = Add(BRect(20, 40, 220, 240), kRed, "Cherry");
        apple = Add(BRect(60, 80, 260, 280), kGreen, "apple");
        banana = Add(BRect(100, 120, 300, 320), kBlue, "Banana");
        date = Add(BRect(140, 160, 340, 360), kYellow, "Date");
        WindowLock lock(window);
        recorder = new KeyRecorder();
        window->AddChild(recorder);
        // A view can take the focus only once it belongs to a window, hence after AddChild.
        recorder->MakeFocus();
    }

    CMDIView* Active() const {
        WindowLock lock(window);
        return client->activeView;
    }
    // Returns a copy, made while the lock is still held, so the caller can look at it while the
    // window goes on recording.
    std::vector<std::string> PassedOn() const {
        WindowLock lock(window);
        return recorder->keys;
    }
    // A function key as a keyboard sends it: B_FUNCTION_KEY with the key's code.
    void FunctionKey(int32 code, uint32 modifiers) {
        BMessage key(B_KEY_DOWN);
        key.AddString("bytes", std::string(1, char(B_FUNCTION_KEY)));
        // Function keys share the one byte B_FUNCTION_KEY, so this code alone tells F6 from F7.
        key.AddInt32("key", code);
        key.AddInt32("modifiers", int32(modifiers));
        // PostMessage only queues a copy of the message; WaitIdle lets the window handle it before
        // the test reads any result.
        ASSERT_EQ(window->PostMessage(&key), B_OK);
        harness.WaitIdle(window);
    }
    ::testing::AssertionResult Invariants() const {
        // Takes the lock itself, for use where the test holds none; tests already holding it call
        // ClientInvariantsHold directly.
        WindowLock lock(window);
        return ClientInvariantsHold(*client, kWindowTitle);
    }

    CMDIView* cherry = nullptr;
    CMDIView* apple = nullptr;
    CMDIView* banana = nullptr;
    CMDIView* date = nullptr;
    KeyRecorder* recorder = nullptr;
};

}  // namespace

TEST_F(FrameKeys, CtrlTabAndCtrlF6StepThroughTheFramesByTitleBothWaysAndWrapAround) {
    struct Key {
        const char* name;
        std::function<void()> press;
        CMDIView* then;
    };
    // Each entry starts where the one before it ended. From Date the steps go to apple, round to
    // Banana, back round to apple, back to Date and on to apple, so the rows can't be reordered
    // alone.
    const std::vector<Key> keys = {
        {"Ctrl+Tab", [&] { harness.KeyDown(window, kTab, kCtrl); }, apple},
        {"Ctrl+Tab past the end", [&] { harness.KeyDown(window, kTab, kCtrl); }, banana},
        {"Ctrl+Shift+Tab past the start", [&] { harness.KeyDown(window, kTab, kCtrlShift); },
         apple},
        {"Ctrl+Shift+F6", [&] { FunctionKey(B_F6_KEY, kCtrlShift); }, date},
        {"Ctrl+F6", [&] { FunctionKey(B_F6_KEY, kCtrl); }, apple},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        key.press();
        EXPECT_EQ(Active(), key.then);
        EXPECT_TRUE(Invariants());
    }
    WindowLock lock(window);
    // A frame's title view lies in front of the frame itself, so the topmost view is apple's title
    // view and not apple.
    EXPECT_EQ(client->topView, apple->TitleView()) << "brought to the front";
    EXPECT_TRUE(recorder->keys.empty());
}

TEST_F(FrameKeys, SteppingPassesOverMinimizedFrames) {
    {
        WindowLock lock(window);
        client->MinimizeView(apple);
    }
    harness.KeyDown(window, kTab, kCtrl);
    EXPECT_EQ(Active(), banana) << "from Date past the minimized apple";
    WindowLock lock(window);
    // Activating a hidden frame would show it, so apple still being hidden means the step never
    // went through it.
    EXPECT_TRUE(apple->IsHidden());
}

TEST_F(FrameKeys, CtrlWClosesTheActiveFrameUnlessItRefuses) {
    harness.KeyDown(window, "w", kCtrl);
    {
        WindowLock lock(window);
        EXPECT_EQ(client->CountMDIViews(), 3);
        // Null asks for the frontmost frame. Banana was added just before Date, so it lay directly
        // below it.
        EXPECT_EQ(client->GetNextMDIView(nullptr), banana);
        EXPECT_EQ(client->activeView, banana);
    }
    EXPECT_TRUE(Invariants());
    StubbornFrame* stubborn = nullptr;
    {
        WindowLock lock(window);
        stubborn = new StubbornFrame(BRect(300, 40, 500, 240), "Stubborn");
        // Adding a frame activates it, which makes it the target of the next Ctrl+W.
        client->AddMDIView(stubborn);
    }
    harness.KeyDown(window, "w", kCtrl);
    WindowLock lock(window);
    EXPECT_EQ(client->activeView, stubborn) << "CanClose said no";
    EXPECT_EQ(client->CountMDIViews(), 4);
    EXPECT_TRUE(recorder->keys.empty()) << "the key was the frame's even though it refused";
    stubborn->refuse = false;
}

TEST_F(FrameKeys, CtrlMMinimizesTheActiveFrame) {
    harness.KeyDown(window, "m", kCtrl);
    WindowLock lock(window);
    EXPECT_TRUE(date->IsHidden());
    // Decided by stacking and not by the menu: stepping on from Date would give apple, while
    // Banana is the next one down.
    EXPECT_EQ(client->activeView, banana) << "the nearest visible frame below";
    EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
}

TEST_F(FrameKeys, CtrlShiftMMaximizesTheActiveFrameAndThenRestoresIt) {
    BView* content = nullptr;
    {
        WindowLock lock(window);
        // Fetched before maximizing, which takes the content out of the frame, where ChildAt could
        // no longer find it.
        content = date->ChildAt(0);
    }
    harness.KeyDown(window, "M", kCtrlShift);
    {
        WindowLock lock(window);
        EXPECT_TRUE(client->SomeViewMaximized());
        EXPECT_EQ(content->Parent(), nullptr) << "shown in the scroll view's place";
        EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
    }
    // Stepping while maximized passes the maximized display on.
    harness.KeyDown(window, kTab, kCtrl);
    {
        WindowLock lock(window);
        EXPECT_EQ(client->activeView, apple);
        EXPECT_EQ(apple->ChildAt(0), nullptr);
        EXPECT_EQ(content->Parent(), date);
    }
    // Lower case this time, where the first press sent a capital: with Shift held both forms work.
    // It restores apple, which took over the maximized display from Date.
    harness.KeyDown(window, "m", kCtrlShift);
    WindowLock lock(window);
    EXPECT_FALSE(client->SomeViewMaximized());
    EXPECT_NE(apple->ChildAt(0), nullptr);
    EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
    EXPECT_TRUE(recorder->keys.empty());
}

TEST_F(FrameKeys, CtrlWOnAMaximizedFrameRestoresBeforeClosing) {
    harness.KeyDown(window, "m", kCtrlShift);
    harness.KeyDown(window, "w", kCtrl);
    WindowLock lock(window);
    EXPECT_EQ(client->CountMDIViews(), 3);
    // Unlike stepping, closing doesn't hand the maximized display to the frame that becomes
    // active.
    EXPECT_FALSE(client->SomeViewMaximized());
    EXPECT_FALSE(scroller->IsHidden());
    EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
}

TEST_F(FrameKeys, EscapeCancelsADragAndOtherwisePassesOn) {
    harness.KeyDown(window, kEscape);
    EXPECT_EQ(PassedOn(), std::vector<std::string>{kEscape});
    BRect before;
    BPoint border;
    {
        WindowLock lock(window);
        before = date->Frame();
        // Two pixels in from the left edge, on the frame's border. The harness takes window
        // coordinates, so the point is converted.
        border = date->ConvertToWindow(BPoint(2, 100));
    }
    harness.MouseMove(window, border);
    harness.MouseDown(window, border);
    harness.MouseMove(window, border + BPoint(40, 30));
    {
        WindowLock lock(window);
        // The whole frame follows the pointer: its left top goes from (140, 160) to (180, 190). An
        // assertion, because cancelling proves nothing unless a drag is running.
        ASSERT_EQ(date->Frame(), before.OffsetByCopy(40, 30)) << "the drag did not start";
    }
    harness.KeyDown(window, kEscape);
    {
        WindowLock lock(window);
        EXPECT_EQ(date->Frame(), before);
        EXPECT_EQ(recorder->keys.size(), 1u) << "the cancelling Escape was taken";
    }
    // The button is still down here, so a drag that was still alive would move the frame again.
    harness.MouseMove(window, border + BPoint(60, 50));
    harness.MouseUp(window, border + BPoint(60, 50));
    WindowLock lock(window);
    EXPECT_EQ(date->Frame(), before) << "the drag ended with the Escape";
    // A static member outlasts this test's client view, so a drag that left it changed would reach
    // into later tests.
    EXPECT_TRUE(CMDIClientView::mouseRedirect);
    EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
}

TEST_F(FrameKeys, KeysItDoesNotActOnPassOnToTheFocusedView) {
    struct Key {
        const char* why;
        std::string bytes;
        uint32 modifiers;
    };
    // Near misses of the real keys: a modifier missing or one too many, another letter, or a
    // second byte after a matching first one.
    const std::vector<Key> keys = {
        {"Tab alone", kTab, 0},           {"Ctrl+Alt+Tab", kTab, kCtrl | B_OPTION_KEY},
        {"another Ctrl key", "q", kCtrl}, {"W without Ctrl", "w", 0},
        {"two bytes", "mm", kCtrl},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.why);
        harness.KeyDown(window, key.bytes, key.modifiers);
        EXPECT_EQ(PassedOn().back(), key.bytes);
        EXPECT_EQ(Active(), date);
    }
    FunctionKey(B_F7_KEY, kCtrl);
    EXPECT_EQ(Active(), date) << "F7";
    // Five keys from the table and F7 make six, so each arrived exactly once.
    EXPECT_EQ(PassedOn().size(), keys.size() + 1);
}

TEST_F(FrameKeys, FrameKeysPassOnWhenThereIsNothingForThemToActOn) {
    CMDIView* fixed = nullptr;
    {
        WindowLock lock(window);
        fixed = MakeFrame(BRect(300, 40, 500, 240), kRed, "Fixed",
                          MDI_NOT_CLOSABLE | MDI_NOT_MINIMIZABLE | MDI_NOT_MAXIMIZABLE);
        client->AddMDIView(fixed);
    }
    harness.KeyDown(window, "w", kCtrl);
    harness.KeyDown(window, "m", kCtrl);
    // A frame that forbids the operation by its flags lets the key pass on. That differs from a
    // frame whose CanClose says no, where the key is still taken.
    harness.KeyDown(window, "m", kCtrlShift);
    {
        WindowLock lock(window);
        EXPECT_EQ(client->activeView, fixed);
        EXPECT_FALSE(fixed->IsHidden());
        EXPECT_FALSE(client->SomeViewMaximized());
        EXPECT_EQ(recorder->keys.size(), 3u) << "refused by the frame's flags";
        for (CMDIView* frame : {cherry, apple, banana, date, fixed})
            client->CloseView(frame);
        ASSERT_EQ(client->CountMDIViews(), 0);
    }
    for (const char* bytes : {"\t", "w", "m"})
        harness.KeyDown(window, bytes, kCtrl);
    // Three keys refused by the flags and three more with no frame left.
    EXPECT_EQ(PassedOn().size(), 6u) << "no frames";
    EXPECT_TRUE(Invariants());
}

TEST_F(FrameKeys, DuringADragTheFrameKeysPassOn) {
    BPoint border;
    {
        WindowLock lock(window);
        border = date->ConvertToWindow(BPoint(2, 100));
    }
    harness.MouseMove(window, border);
    harness.MouseDown(window, border);
    harness.MouseMove(window, border + BPoint(10, 10));
    // Closing or minimizing now would take the dragged frame away in mid-drag, so these keys go to
    // the recorder. Escape is the one that is taken during a drag.
    harness.KeyDown(window, "w", kCtrl);
    harness.KeyDown(window, "m", kCtrl);
    harness.KeyDown(window, kTab, kCtrl);
    harness.MouseUp(window, border + BPoint(10, 10));
    WindowLock lock(window);
    EXPECT_EQ(client->CountMDIViews(), 4);
    EXPECT_FALSE(date->IsHidden());
    EXPECT_EQ(client->activeView, date);
    EXPECT_EQ(recorder->keys.size(), 3u);
    EXPECT_TRUE(CMDIClientView::mouseRedirect);
}
