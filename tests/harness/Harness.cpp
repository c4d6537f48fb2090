/*
 * Runs windows on the offscreen backend under a manual clock, so that tests can send input, let
 * time pass and read pixels without a real display. Input functions inject stamped events and then
 * wait, through a messenger made beforehand, until the window is idle, so a test can check the
 * result on its next line. The harness must exist before the windows it drives, and its destructor
 * closes those still open. The free functions at the end compare pixels, save pictures and prepare
 * test data.
 */
#include "Harness.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include "Backend.h"
#include "EntryRef.h"
#include "InputTranslator.h"
#include "Messenger.h"
#include "OffscreenBackend.h"
#include "TimerQueue.h"

// The printers stand in the global namespace, beside the types they print, because GoogleTest
// finds them by argument-dependent lookup; inside harness they would be missed.
void PrintTo(const BPoint& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}

void PrintTo(const BRect& rect, std::ostream* out) {
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom
         << ")";
}

void PrintTo(const BRegion& region, std::ostream* out) {
    *out << "{";
    for (int32 i = 0; i < region.CountRects(); i++) {
        *out << (i ? " " : "");
        PrintTo(region.RectAt(i), out);
    }
    *out << "}";
}

namespace harness {

namespace {

// No test waits longer than this for a window; a hang becomes a failure, not a stuck run.
constexpr bigtime_t kIdleTimeout = 20 * 1000 * 1000;

// Input for a window that must still have its display. The messenger, made before the
// input, is what to wait on afterwards: the input may close the window, and a messenger
// made from the pointer of a deleted window would read freed memory.
BMessenger Inject(BWindow* window, const std::function<void(backend::InputTranslator&)>& inject) {
    BMessenger messenger(window);
    if (!backend::OffscreenBackend::Instance()->Inject(window, inject)) {
        // The ASSERT macros return without a value and cannot be used in a function that returns a
        // messenger, so the run is stopped by hand.
        ADD_FAILURE() << "the window has no offscreen display";
        std::abort();
    }
    return messenger;
}

std::string OutputFolder() {
    const char* folder = std::getenv("KIT_TEST_OUTPUT");
    // The environment variable wins over the folder compiled in. Missing parent folders are
    // created too, and an existing folder is no error.
    std::string path = folder ? folder : KIT_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(path);
    return path;
}

std::string Hex(uint32 rgb) {
    std::ostringstream text;
    text << "#" << std::hex;
    // Set after the # because a width holds only for the next output. Thus 0xff becomes #0000ff.
    text.width(6);
    text.fill('0');
    text << rgb;
    return text.str();
}

}  // namespace

// The clock is held and the backend chosen before an application is created. An application that
// already exists is used as it is, and the destructor leaves it alone.
Harness::Harness() {
    TimerQueue::Instance().HoldManualClock();
    backend::Select(backend::Kind::Offscreen);
    if (be_app == nullptr)
        ownApplication_ = new BApplication("application/x-vnd.kit-test", 0, nullptr);
}

// The windows go first, as closing them needs be_app; the clock is released last, when the
// harness's own application is gone.
Harness::~Harness() {
    CloseAll();
    delete ownApplication_;
    TimerQueue::Instance().ReleaseManualClock();
}

// Unlocks before waiting, since the window's thread needs the lock to get through its messages.
void Harness::Show(BWindow* window) {
    window->Lock();
    window->Show();
    window->Unlock();
    WaitIdle(window);
}

void Harness::WaitIdle(BWindow* window) {
    WaitIdle(BMessenger(window));
}

// Through a messenger, which stays safe when the window has quit itself meanwhile.
void Harness::WaitIdle(const BMessenger& window) {
    // A failed ASSERT returns from this function only, so the calling test records the failure and
    // carries on.
    ASSERT_EQ(window.WaitForIdle(kIdleTimeout), B_OK) << "the window did not become idle";
}

void Harness::Close(BWindow* window) {
    // Made while the window still exists; after Quit the pointer is stale and only the messenger
    // can be asked.
    BMessenger messenger(window);
    if (window->Lock())
        window->Quit();
    // Quit from outside returns once the window's thread has ended and deleted it.
    EXPECT_FALSE(messenger.IsValid());
}

void Harness::CloseAll() {
    // Takes the first window each time instead of counting up, because closing one shifts the rest
    // down.
    while (be_app->CountWindows() > 0)
        Close(static_cast<BWindow*>(be_app->WindowLooperAt(0)));
}

void Harness::MouseMove(BWindow* window, BPoint where) {
    const BMessenger target = Inject(
        window, [&](backend::InputTranslator& input) { input.PointerMoved(where, NextInputTime()); });
    WaitIdle(target);
}

void Harness::MouseDown(BWindow* window, BPoint where, uint32 button) {
    const BMessenger target = Inject(window, [&](backend::InputTranslator& input) {
        input.ButtonPressed(where, button, NextInputTime());
    });
    WaitIdle(target);
}

void Harness::MouseUp(BWindow* window, BPoint where, uint32 button) {
    const BMessenger target = Inject(window, [&](backend::InputTranslator& input) {
        input.ButtonReleased(where, button, NextInputTime());
    });
    WaitIdle(target);
}

// Waits after each of the three steps, so the window has dealt with the press before the release
// arrives.
void Harness::Click(BWindow* window, BPoint where, uint32 button) {
    MouseMove(window, where);
    MouseDown(window, where, button);
    MouseUp(window, where, button);
}

// Moves in equal steps with the button held and ends exactly on the target, as the last t is 1.
// From (10, 10) to (50, 30) in 4 steps the pointer passes (20, 15), (30, 20) and (40, 25). With
// steps at 0 there is no move between press and release.
void Harness::Drag(BWindow* window, BPoint from, BPoint to, int32 steps) {
    MouseMove(window, from);
    MouseDown(window, from);
    for (int32 i = 1; i <= steps; i++) {
        float t = float(i) / steps;
        MouseMove(window, from + BPoint((to.x - from.x) * t, (to.y - from.y) * t));
    }
    MouseUp(window, to);
}

void Harness::Wheel(BWindow* window, float deltaX, float deltaY, uint32 modifiers) {
    const BMessenger target = Inject(window, [&](backend::InputTranslator& input) {
        input.SetModifiers(modifiers);
        input.WheelTurned(deltaX, deltaY, NextInputTime());
        // Cleared within the same injection, so the modifiers do not carry over to the next input.
        input.SetModifiers(0);
    });
    WaitIdle(target);
}

void Harness::KeyDown(BWindow* window, const std::string& bytes, uint32 modifiers) {
    Key(window, bytes, 0, modifiers);
}

void Harness::FunctionKey(BWindow* window, int32 key, uint32 modifiers) {
    // The byte only says that a function key was pressed; the key number says which one.
    Key(window, std::string(1, char(B_FUNCTION_KEY)), key, modifiers);
}

// The press and the release reach the window's queue in one injection, as from a quick
// keyboard: the window may handle the press (Ctrl+Q, Alt+F4) by closing, and the release
// then goes with the rest of its queue. Injected apart, the release would race the
// application's end, which deletes the backend once the last window has gone.
void Harness::Key(BWindow* window, const std::string& bytes, int32 key, uint32 modifiers) {
    const BMessenger target = Inject(window, [&](backend::InputTranslator& input) {
        input.SetModifiers(modifiers);
        input.KeyPressed(bytes, key, NextInputTime());
        input.KeyReleased(bytes, key, NextInputTime());
        input.SetModifiers(0);
    });
    WaitIdle(target);
}

void Harness::Activate(BWindow* window, bool active) {
    const BMessenger target =
        Inject(window, [&](backend::InputTranslator& input) { input.Activated(active); });
    WaitIdle(target);
}

bigtime_t Harness::NextInputTime() {
    // The manual clock stands still between inputs, so the running count keeps the stamps apart:
    // with the clock at T, the third input is stamped T + 3 * kInputStep. The count is not reset
    // when the clock moves.
    return TimerQueue::Instance().Now() + kInputStep * ++inputsStamped_;
}

// Stops at each deadline on the way instead of jumping to the end, so a timer that sets itself
// again is handled at its proper time. With a timer every 40 and a duration of 100 the clock stops
// at 40, 80 and 100. The deadline is read again after each wait because handlers may have added or
// removed timers. The window must outlive the call, as every wait starts from its pointer.
void Harness::AdvanceClock(BWindow* window, bigtime_t duration) {
    TimerQueue& timers = TimerQueue::Instance();
    const bigtime_t end = timers.Now() + duration;
    for (std::optional<bigtime_t> due = timers.NextDeadline(); due && *due <= end;
         due = timers.NextDeadline()) {
        timers.AdvanceManualClockTo(*due);
        WaitIdle(window);
    }
    timers.AdvanceManualClockTo(end);
    WaitIdle(window);
}

BRegion Harness::TakePresented(BWindow* window) {
    return backend::OffscreenBackend::Instance()->TakePresented(window);
}

std::string SaveWindow(BWindow* window, const std::string& suffix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no test info, and the picture is simply called window.
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "window";
    for (char& c : name) {
        // Parameterized tests have slashes in their names, which would otherwise be taken for
        // folders.
        if (c == '/')
            c = '_';
    }
    std::string path = OutputFolder() + "/" + name + (suffix.empty() ? "" : "-" + suffix) + ".png";
    window->SaveAsPNG(path.c_str());
    return path;
}

::testing::AssertionResult PixelIs(BWindow* window, BPoint where, rgb_color color) {
    uint32 actual = window->PixelAt(int32(where.x), int32(where.y));
    if (actual == Rgb(color))
        return ::testing::AssertionSuccess();
    // The picture is written only on a mismatch, so passing checks leave no files behind.
    return ::testing::AssertionFailure()
           << "pixel (" << where.x << ", " << where.y << ") is " << Hex(actual) << ", expected "
           << Hex(Rgb(color)) << "; window written to " << SaveWindow(window);
}

::testing::AssertionResult RectIs(BWindow* window, BRect rect, rgb_color color) {
    // Both edges are included, so a rectangle whose top equals its bottom is one row of pixels;
    // one with right less than left holds none and passes.
    for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
        for (int32 x = int32(rect.left); x <= int32(rect.right); x++) {
            // PixelIs reads the first wrong pixel again to word the failure, so the window should
            // be idle during the check.
            if (window->PixelAt(x, y) != Rgb(color))
                return PixelIs(window, BPoint(x, y), color);
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> RefPaths(const BMessage& message) {
    std::vector<std::string> paths;
    entry_ref ref;
    // The number of refs is not asked for; the first index that is not found ends the loop.
    for (int32 i = 0; message.FindRef("refs", i, &ref) == B_OK; i++)
        paths.push_back(ref.path);
    return paths;
}

// Row by row from the top left, edges included: (0, 0, 9, 4) gives 10 * 5 = 50 values.
std::vector<uint32> PixelsIn(BWindow* window, BRect rect) {
    std::vector<uint32> pixels;
    for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
        for (int32 x = int32(rect.left); x <= int32(rect.right); x++)
            pixels.push_back(window->PixelAt(x, y));
    }
    return pixels;
}

// Makes one copy of the UTF-8 text for each multi-byte character, with that character replaced by
// kNoFontHasIt. Text that is all ASCII gives an empty list.
std::vector<std::string> WithOneCharacterMissing(const std::string& text) {
    std::vector<std::string> copies;
    for (size_t at = 0; at < text.size(); at++) {
        // Skips ASCII and continuation bytes, so only lead bytes get through. The cast matters
        // where char is signed: a lead byte such as 0xc3 would be negative and be skipped too.
        if (uint8(text[at]) < 0xc0)
            continue;
        size_t end = at + 1;
        // Continuation bytes have the form 10xxxxxx. For an é at index 1, stored as c3 a9, end
        // stops at 3 and both bytes are replaced together.
        while (end < text.size() && (uint8(text[end]) & 0xc0) == 0x80)
            end++;
        copies.push_back(text.substr(0, at) + kNoFontHasIt + text.substr(end));
    }
    return copies;
}

}  // namespace harness
