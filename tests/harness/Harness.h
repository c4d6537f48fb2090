// Drives the kit on the offscreen backend the way a user would: an application object,
// windows with their own threads, input injected through the backend, waiting until a
// window is idle, and pixels read from its back buffer. Failing pixel checks write a PNG of
// the window into the test output folder. While a harness exists the kit's timers run on a
// clock that only AdvanceClock moves, and input is stamped on that clock, each event a fixed
// step after the one before: so that nothing a test does depends on how fast it runs, two
// clicks included, which count as a double click by their stamps.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "GraphicsDefs.h"
#include "InterfaceDefs.h"
#include "Message.h"
#include "Messenger.h"
#include "Rect.h"
#include "Window.h"

// Readable failures for the kit's geometry.
void PrintTo(const BPoint& point, std::ostream* out);
void PrintTo(const BRect& rect, std::ostream* out);
void PrintTo(const BRegion& region, std::ostream* out);

namespace harness {

// 0x00rrggbb, the form in which the back buffer is read.
constexpr uint32 Rgb(rgb_color color) {
    return (uint32(color.red) << 16) | (uint32(color.green) << 8) | color.blue;
}

// Holds a window's lock for a scope, as every call on its views from outside its thread must.
class WindowLock {
public:
    explicit WindowLock(BWindow* window) : window_(window) { window_->Lock(); }
    ~WindowLock() { window_->Unlock(); }
    WindowLock(const WindowLock&) = delete;
    WindowLock& operator=(const WindowLock&) = delete;

private:
    BWindow* window_;
};

class Harness {
public:
    // Selects the offscreen backend and creates the application object if there is none.
    Harness();
    // Quits every window still open, then deletes the application it made.
    ~Harness();

    // Shows the window and waits until it has drawn.
    void Show(BWindow* window);
    // Blocks until the window has handled everything queued, drawing included.
    void WaitIdle(BWindow* window);
    // Quits the window from outside and waits until it is gone.
    void Close(BWindow* window);
    // Quits every window still open, each as Close does.
    void CloseAll();

    // Input in window coordinates; each call waits until the window is idle again.
    void MouseMove(BWindow* window, BPoint where);
    void MouseDown(BWindow* window, BPoint where, uint32 button = B_PRIMARY_MOUSE_BUTTON);
    void MouseUp(BWindow* window, BPoint where, uint32 button = B_PRIMARY_MOUSE_BUTTON);
    void Click(BWindow* window, BPoint where, uint32 button = B_PRIMARY_MOUSE_BUTTON);
    void Drag(BWindow* window, BPoint from, BPoint to, int32 steps = 4);
    void Wheel(BWindow* window, float deltaX, float deltaY, uint32 modifiers = 0);
    void KeyDown(BWindow* window, const std::string& bytes, uint32 modifiers = 0);
    // A function key (B_F1_KEY ... B_F12_KEY), sent as the backends send it.
    void FunctionKey(BWindow* window, int32 key, uint32 modifiers = 0);
    void Activate(BWindow* window, bool active = true);

    // Moves the timers' clock on by `duration`, stopping at every deadline on the way until
    // the window has handled what fell due there, as an instantly fast window would.
    void AdvanceClock(BWindow* window, bigtime_t duration);

    // The region presented since the last call.
    BRegion TakePresented(BWindow* window);

private:
    // How far apart input comes: a click (move, press, release) and the next one at the same
    // place are a double click, as a quick hand makes one; input spaced out by
    // AdvanceClock past the click interval is not.
    static constexpr bigtime_t kInputStep = 20 * 1000;

    bigtime_t NextInputTime();
    void Key(BWindow* window, const std::string& bytes, int32 key, uint32 modifiers);
    static void WaitIdle(const BMessenger& window);

    BApplication* ownApplication_ = nullptr;
    std::atomic<int64_t> inputsStamped_{0};
};

// Checks that the pixel has `color`; on failure writes the window as a PNG.
::testing::AssertionResult PixelIs(BWindow* window, BPoint where, rgb_color color);
// Checks that every pixel of `rect` (edges included) has `color`.
::testing::AssertionResult RectIs(BWindow* window, BRect rect, rgb_color color);
// Writes the window to <test output folder>/<test name>[-suffix].png and returns the path.
std::string SaveWindow(BWindow* window, const std::string& suffix = "");

// The paths of a message's "refs" entries, in order.
std::vector<std::string> RefPaths(const BMessage& message);

// The window's pixels in `rect` (edges included), row by row, as 0x00rrggbb.
std::vector<uint32> PixelsIn(BWindow* window, BRect rect);

// U+10FFFD, in a private use plane that no installed font draws: a font shows its
// missing-glyph box for it, the same box as for every other character it lacks.
inline const std::string kNoFontHasIt = "\xf4\x8f\xbf\xbd";
// `text` once for each of its non-ASCII characters, with that character swapped for
// kNoFontHasIt. Text whose every character is drawn from a font that has it looks different
// from each of these; a character drawn as a missing-glyph box looks the same as its copy.
std::vector<std::string> WithOneCharacterMissing(const std::string& text);

}  // namespace harness
