// The SDL backend without a window system: the input tables on their own, and the whole
// backend on SDL's own in-memory ("offscreen") video driver, with the application's loop on
// the main thread and the test acting as a window thread beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AppDefs.h"
#include "Application.h"
#include "BackBuffer.h"
#include "DropCollector.h"
#include "Harness.h"
#include "InterfaceDefs.h"
#include "Looper.h"
#include "Message.h"
#include "SdlBackend.h"
#include "SdlInput.h"

using harness::RefPaths;

namespace backend {
namespace {

using namespace std::chrono_literals;

// The expected value is a string of exactly one byte, so a table entry that gave two bytes or none
// would fail as well as a wrong one. Return and the keypad's Enter share B_ENTER, so the kit
// cannot tell them apart by their byte.
TEST(SdlInput, SpecialKeysBecomeTheKitsKeyBytes) {
    struct Case {
        SDL_Keycode key;
        uint8 byte;
    };
    const Case cases[] = {
        {SDLK_RETURN, B_ENTER},
        {SDLK_KP_ENTER, B_ENTER},
        {SDLK_ESCAPE, B_ESCAPE},
        {SDLK_BACKSPACE, B_BACKSPACE},
        {SDLK_TAB, B_TAB},
        {SDLK_DELETE, B_DELETE},
        {SDLK_INSERT, B_INSERT},
        {SDLK_HOME, B_HOME},
        {SDLK_END, B_END},
        {SDLK_PAGEUP, B_PAGE_UP},
        {SDLK_PAGEDOWN, B_PAGE_DOWN},
        {SDLK_LEFT, B_LEFT_ARROW},
        {SDLK_RIGHT, B_RIGHT_ARROW},
        {SDLK_UP, B_UP_ARROW},
        {SDLK_DOWN, B_DOWN_ARROW},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpecialKeyBytes(c.key), std::string(1, char(c.byte))) << SDL_GetKeyName(c.key);
    // The list holds more than printable keys: F1 and the left Ctrl are in it too. Whatever has no
    // byte in this table gives the empty string, which tells the caller to look elsewhere.
    for (SDL_Keycode printable : {SDLK_a, SDLK_SPACE, SDLK_1, SDLK_F1, SDLK_LCTRL})
        EXPECT_EQ(SpecialKeyBytes(printable), "") << SDL_GetKeyName(printable);
}

// F12 and F13 mark the upper edge of the range: F12 still has a code and F13 already gives 0. Tab
// and Escape give 0 although they have a byte in the special key table.
TEST(SdlInput, FunctionKeysGiveTheKitsKeyCodesOthersNothing) {
    EXPECT_EQ(FunctionKeyCode(SDLK_F1), B_F1_KEY);
    EXPECT_EQ(FunctionKeyCode(SDLK_F6), B_F6_KEY);
    EXPECT_EQ(FunctionKeyCode(SDLK_F12), B_F12_KEY);
    for (SDL_Keycode other : {SDLK_F13, SDLK_a, SDLK_TAB, SDLK_ESCAPE, SDLK_LCTRL})
        EXPECT_EQ(FunctionKeyCode(other), 0) << SDL_GetKeyName(other);
}

// Return and Delete have keycodes in the ASCII range, so a plain range check on the keycode could
// let them through. They must give nothing here because SpecialKeyBytes already answers for them;
// Space is the reverse case, a character here and nothing there.
TEST(SdlInput, PrintableKeysGiveTheirLowerCaseCharacterOthersNothing) {
    EXPECT_EQ(PrintableKeyBytes(SDLK_q), "q");
    EXPECT_EQ(PrintableKeyBytes(SDLK_SPACE), " ");
    EXPECT_EQ(PrintableKeyBytes(SDLK_1), "1");
    EXPECT_EQ(PrintableKeyBytes(SDLK_SLASH), "/");
    for (SDL_Keycode other : {SDLK_F1, SDLK_LCTRL, SDLK_LSHIFT, SDLK_DELETE, SDLK_RETURN})
        EXPECT_EQ(PrintableKeyBytes(other), "") << SDL_GetKeyName(other);
}

// One SDL modifier can set two kit bits, and the left and right keys give the same result. The
// last case checks that modifiers add up: Shift, Ctrl and Alt held together give four kit bits.
// Num Lock has no counterpart and gives 0.
TEST(SdlInput, CtrlIsBothControlAndTheCommandKey) {
    struct Case {
        uint16 sdl;
        uint32 kit;
    };
    const Case cases[] = {
        {KMOD_NONE, 0},
        {KMOD_LSHIFT, B_SHIFT_KEY},
        {KMOD_RSHIFT, B_SHIFT_KEY},
        {KMOD_LCTRL, B_CONTROL_KEY | B_COMMAND_KEY},
        {KMOD_RCTRL, B_CONTROL_KEY | B_COMMAND_KEY},
        {KMOD_LALT, B_OPTION_KEY},
        {KMOD_RALT, B_OPTION_KEY},
        {KMOD_CAPS, B_CAPS_LOCK},
        {KMOD_NUM, 0},
        {KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT,
         B_SHIFT_KEY | B_CONTROL_KEY | B_COMMAND_KEY | B_OPTION_KEY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KitModifiers(c.sdl), c.kit) << "SDL modifiers 0x" << std::hex << c.sdl;
}

// A button without a role gives 0 and no error. InputBecomesTheKitsMessagesForTheWindow shows what
// follows from it: a press of such a button sends no message.
TEST(SdlInput, MouseButtonsByRole) {
    EXPECT_EQ(KitButton(SDL_BUTTON_LEFT), B_PRIMARY_MOUSE_BUTTON);
    EXPECT_EQ(KitButton(SDL_BUTTON_RIGHT), B_SECONDARY_MOUSE_BUTTON);
    EXPECT_EQ(KitButton(SDL_BUTTON_MIDDLE), B_TERTIARY_MOUSE_BUTTON);
    EXPECT_EQ(KitButton(SDL_BUTTON_X1), 0u);
}

// SDL counts a turn towards the user as negative y and the kit counts it as positive, so y changes
// its sign and x does not: (2, -1) becomes (2, 1). Only the precise fields are filled in, so a
// result taken from the whole-step x and y would be 0.
TEST(SdlInput, WheelTowardsTheUserScrollsDownWhateverTheDirectionSetting) {
    SDL_MouseWheelEvent wheel{};
    wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    wheel.preciseX = 2;
    wheel.preciseY = -1;
    WheelDelta normal = KitWheelDelta(wheel);
    EXPECT_EQ(normal.x, 2);
    EXPECT_EQ(normal.y, 1);

    // A flipped ("natural") device reports the same movement with the opposite signs.
    wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    // Flipping is undone first, for both axes, and then y changes its sign as before: (-2, 1)
    // becomes (2, -1) and then (2, 1), the same as from the normal device.
    wheel.preciseX = -2;
    wheel.preciseY = 1;
    WheelDelta flipped = KitWheelDelta(wheel);
    EXPECT_EQ(flipped.x, 2);
    EXPECT_EQ(flipped.y, 1);
}

// Each message the collector sends becomes one entry of `sent`, a list of paths in their order, so
// the tests can check both how files are grouped and how they are ordered. The callback writes to
// a member built after the collector and destroyed before it, so it may run only during a test's
// body.
class DropCollectorTest : public ::testing::Test {
protected:
    DropCollector drops{[this](BMessage& refs) {
        EXPECT_EQ(refs.what, uint32(B_REFS_RECEIVED));
        sent.push_back(RefPaths(refs));
    }};
    std::vector<std::vector<std::string>> sent;
};

// The check before Complete matters as much as the one after: a collector that sent each file at
// once would already fail there. The space in the second name has to come through unchanged.
TEST_F(DropCollectorTest, FilesOfOneDropBecomeOneMessageInTheirOrder) {
    drops.Begin();
    drops.AddFile("/images/b.png");
    drops.AddFile("/images/a c.jpg");
    EXPECT_TRUE(sent.empty());
    drops.Complete();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<std::string>{"/images/b.png", "/images/a c.jpg"}));
}

// Without a Begin there is no Complete to wait for, so each AddFile has to send its message by
// itself.
TEST_F(DropCollectorTest, FilesOutsideADropAreSentOneByOne) {
    drops.AddFile("/images/a.png");
    drops.AddFile("/images/b.png");
    EXPECT_EQ(sent, (std::vector<std::vector<std::string>>{{"/images/a.png"}, {"/images/b.png"}}));
}

// Empty and null names are skipped, and a drop left with no files sends no empty message. The
// second Complete has no Begin before it and must be harmless too.
TEST_F(DropCollectorTest, ADropOfNothingUsableSendsNothing) {
    drops.Begin();
    drops.AddFile("");
    drops.AddFile(nullptr);
    drops.Complete();
    drops.Complete();
    EXPECT_TRUE(sent.empty());
}

// A stand-in for a BWindow: keeps every message the backend sends it, in order.
class Recorder : public BLooper {
public:
    Recorder() : BLooper("recorder") {}

    void MessageReceived(BMessage* message) override { Keep(message); }
    // The close button's request is kept, not obeyed.
    bool QuitRequested() override {
        // The hook gets no argument, so the request is taken from the looper itself. Answering
        // false keeps the looper running, which the test cases after the close button need;
        // TearDown ends it with Quit, which does not ask this hook.
        Keep(CurrentMessage());
        return false;
    }

    // The next message, or null after a second without one.
    std::unique_ptr<BMessage> Next() {
        std::unique_lock lock(mutex_);
        // The condition is checked before waiting, so a message that came before the call is
        // returned at once and no notification can be missed.
        if (!arrived_.wait_for(lock, 1s, [this] { return !messages_.empty(); }))
            return nullptr;
        auto message = std::make_unique<BMessage>(messages_.front());
        messages_.pop_front();
        return message;
    }

private:
    // Runs on the recorder's own thread while the test waits in Next on another, hence the lock.
    // The message is copied because the looper disposes of its own once the handler returns.
    void Keep(const BMessage* message) {
        std::lock_guard lock(mutex_);
        messages_.push_back(*message);
        arrived_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<BMessage> messages_;
};

// The application, keeping what reaches RefsReceived; a test may give it work for
// ReadyToRun.
class RefsApplication : public BApplication {
public:
    RefsApplication() : BApplication("application/x-vnd.pictavo-sdl-test", 1, Arguments()) {}

    // Calling an empty std::function throws, and most tests leave this one empty.
    void ReadyToRun() override {
        if (whenReady)
            whenReady();
    }

    void RefsReceived(BMessage* message) override {
        std::lock_guard lock(mutex_);
        refs_.push_back(*message);
        arrived_.notify_all();
    }

    size_t CountRefs() {
        std::lock_guard lock(mutex_);
        return refs_.size();
    }

    // Waits at most five seconds for `count` messages and hands over what came.
    std::vector<BMessage> TakeRefs(size_t count) {
        // `count` is a minimum: the caller gets everything that has come, which may be more, or
        // fewer after a timeout, so callers check the size. Moving the vector out leaves it empty,
        // and this happens before the lock is released, so the next call counts from zero without
        // losing a message.
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, 5s, [&] { return refs_.size() >= count; });
        return std::move(refs_);
    }

private:
    // Static, so that the pointers stay valid however long the application keeps them. The list
    // ends with a null, as argv does, and the count of 1 passed to the constructor leaves that
    // null out.
    static char** Arguments() {
        static char name[] = "SdlBackendTest";
        static char* arguments[] = {name, nullptr};
        return arguments;
    }

public:
    // Set this before the loop starts: ReadyToRun reads it on the main thread without taking the
    // lock.
    std::function<void()> whenReady;

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<BMessage> refs_;
};

class SdlBackendTest : public ::testing::Test {
protected:
    // Runs once, before the first SetUp. SDL reads the variable when its video part starts, so it
    // has to be set before the first Select; the last argument replaces a value that the
    // environment already has.
    static void SetUpTestSuite() {
        // SDL's in-memory driver: real SDL windows and surfaces, no window system.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }

    void SetUp() override {
        // On the main thread before the window thread starts, as a program's main thread
        // does: the application's Run of the test before shut SDL down, and the test's
        // window thread pushes SDL events of its own, which needs SDL up.
        ASSERT_EQ(Select(Kind::Sdl), B_OK);
        recorder = new Recorder();
        recorder->Run();
    }

    void TearDown() override {
        // Quit must be called with the looper locked, and it deletes the looper. That is why the
        // recorder is made with new, held by a bare pointer and not deleted here.
        recorder->Lock();
        recorder->Quit();
    }

    // The cast holds only while the SDL backend is the selected one, which SetUp sees to. A test
    // that calls Shutdown has to select Kind::Sdl again before using this.
    SdlBackend& Sdl() { return static_cast<SdlBackend&>(Current()); }

    // Runs `body` on a thread of its own, as a window thread, while this (the main) thread
    // runs the application's loop on the SDL backend; the loop ends after the body.
    void RunBesideTheLoop(const std::function<void()>& body) {
        // A failed ASSERT in the body returns from the body alone, so the quit request is still
        // posted and the loop ends instead of hanging the test run. The thread uses `body` by
        // reference, so it is joined before this function returns.
        std::thread windowThread([&] {
            body();
            application.PostMessage(B_QUIT_REQUESTED);
        });
        application.Run();
        windowThread.join();
    }

    // Runs `function` on the main thread, between two of its events, and returns its result.
    template <typename Function>
    auto OnMainThread(Function function) {
        // The task lives on the caller's stack and is queued by reference; the wait in get() keeps
        // it there until it has run. Call this from the window thread, since a wait on the main
        // thread would hold up the loop that has to run the task. Tests also use it as a barrier:
        // what the display calls before it queued must have taken effect by the time the function
        // runs.
        std::packaged_task<decltype(function())()> task(std::move(function));
        auto result = task.get_future();
        Sdl().Queue([&task] { task(); });
        return result.get();
    }

    // The DisplayWindow comes back before its SDL window need exist, so tests follow this with
    // WaitForSdlWindow. The recorder both receives the window's messages and serves as the key by
    // which SdlWindowOf finds the window.
    std::unique_ptr<DisplayWindow> OpenWindow(BRect frame, const char* title = "test") {
        return Current().CreateWindow({BMessenger(recorder), buffer, nullptr}, frame, title);
    }

    // Polls on the main thread until the SDL window is there, for at most a second.
    SDL_Window* WaitForSdlWindow() {
        // A hundred tries with 10 ms between them make the second. The sleep is on the window
        // thread, so the loop stays free to create the window meanwhile.
        for (int attempt = 0; attempt < 100; attempt++) {
            if (SDL_Window* window = OnMainThread([this] { return Sdl().SdlWindowOf(recorder); }))
                return window;
            std::this_thread::sleep_for(10ms);
        }
        return nullptr;
    }

    // SDL_PushEvent copies the event, so the address of the parameter is enough. It returns 1 only
    // if the event was queued; 0 means that a filter dropped it. A failed ASSERT leaves this
    // helper only, not the test that called it.
    void PushEvent(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    void FillBuffer(uint32 color) {
        std::lock_guard lock(buffer->Mutex());
        for (int32 y = 0; y < buffer->Height(); y++) {
            // The stride is in bytes and may be larger than the width times four, so the row is
            // found through a byte pointer and only `Width()` pixels of it are written. The lock
            // keeps the main thread from presenting a half-filled buffer.
            uint32* row = reinterpret_cast<uint32*>(reinterpret_cast<uint8*>(buffer->Pixels()) +
                                                    y * buffer->Stride());
            std::fill(row, row + buffer->Width(), color);
        }
    }

    // The window surface's pixels as 0x00rrggbb, row by row.
    std::vector<uint32> SurfacePixels(SDL_Window* window) {
        return OnMainThread([window] {
            SDL_Surface* surface = SDL_GetWindowSurface(window);
            std::vector<uint32> pixels(size_t(surface->w) * surface->h);
            SDL_LockSurface(surface);
            // The surface may have another pixel format and padded rows. The copy has neither: its
            // pitch is the width times 4, so pixel (x, y) is at y * width + x. The top byte
            // carries no meaning in XRGB8888 and is cleared afterwards, so that pixels compare
            // equal to kRed and kGreen.
            SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                              surface->pitch, SDL_PIXELFORMAT_XRGB8888, pixels.data(),
                              surface->w * 4);
            SDL_UnlockSurface(surface);
            for (uint32& pixel : pixels)
                pixel &= 0x00ffffff;
            return pixels;
        });
    }

    RefsApplication application;
    Recorder* recorder = nullptr;
    std::shared_ptr<BackBuffer> buffer = std::make_shared<BackBuffer>(64, 48);
};

constexpr uint32 kRed = 0xff0000;
constexpr uint32 kGreen = 0x00ff00;

// A buffer that is not of the surface's size (a window whose new size the screen has yet to
// take) stays apart from it.
TEST_F(SdlBackendTest, PresentingCopiesOnlyThePresentedRectangles) {
    RunBesideTheLoop([&] {
        auto display = OpenWindow(BRect(0, 0, 63, 47));
        SDL_Window* window = WaitForSdlWindow();
        ASSERT_NE(window, nullptr);
        {
            std::lock_guard lock(buffer->Mutex());
            // One row less than the surface's 48 is enough to keep the two apart, while rows stay
            // 64 pixels long. Everything presented below lies in rows 0 to 40, well inside the 47
            // that are left.
            ASSERT_TRUE(buffer->Resize(64, 47));
        }

        // Two rectangles far apart, so that copying the region's bounds instead of its parts would
        // show: (20, 15) lies within the bounds (8, 8) to (31, 40) but in neither rectangle, and
        // must stay 0.
        BRegion first(BRect(8, 8, 15, 11));
        first.Include(BRect(30, 20, 31, 40));
        FillBuffer(kRed);
        display->Present(first);
        BRect second(40, 0, 63, 5);
        // The whole buffer turns green but only `second` is presented, so green anywhere outside
        // the presented rectangles means that too much was copied.
        FillBuffer(kGreen);
        display->Present(BRegion(second));

        std::vector<uint32> pixels;
        for (int attempt = 0; attempt < 100; attempt++) {
            pixels = SurfacePixels(window);
            // Presenting is asynchronous, so the test polls the first pixel of `second`, at index
            // 0 * 64 + 40 = 40. It belongs to the later present, so the earlier one is done by
            // then. If it never changes, the checks below fail and nothing hangs.
            if (pixels[second.top * 64 + second.left] != 0)
                break;
            std::this_thread::sleep_for(10ms);
        }
        // The first present may have been copied before the buffer turned green.
        for (int32 y = 0; y < 48; y++) {
            for (int32 x = 0; x < 64; x++) {
                uint32 pixel = pixels[y * 64 + x];
                if (second.Contains(BPoint(x, y)))
                    ASSERT_EQ(pixel, kGreen) << x << "," << y;
                else if (first.Contains(BPoint(x, y)))
                    ASSERT_TRUE(pixel == kRed || pixel == kGreen) << x << "," << y;
                else
                    ASSERT_EQ(pixel, 0u) << x << "," << y << " was never presented";
            }
        }
    });
}

// A buffer of the surface's layout moves into it at the first present and is shown from
// there without a copy; given a new size, the window takes the pixels back before SDL
// replaces the surface.
TEST_F(SdlBackendTest, TheBufferMovesIntoTheSurfaceAndBackBeforeTheSurfaceIsReplaced) {
    RunBesideTheLoop([&] {
        auto display = OpenWindow(BRect(0, 0, 63, 47));
        SDL_Window* window = WaitForSdlWindow();
        ASSERT_NE(window, nullptr);
        FillBuffer(kRed);
        display->Present(BRegion(BRect(0, 0, 7, 7)));
        // Gives the address of the surface's pixels once the buffer lies in them, or null before
        // that. It asks on the main thread, where the surface is used, and under the buffer's
        // lock, because the move changes where the buffer's pixels are.
        const auto bufferInSurface = [&]() -> void* {
            return OnMainThread([&]() -> void* {
                SDL_Surface* surface = SDL_GetWindowSurface(window);
                std::lock_guard lock(buffer->Mutex());
                return buffer->IsIn(surface->pixels) ? surface->pixels : nullptr;
            });
        };
        void* surface = nullptr;
        for (int attempt = 0; attempt < 100 && surface == nullptr; attempt++) {
            surface = bufferInSurface();
            if (surface == nullptr)
                std::this_thread::sleep_for(10ms);
        }
        ASSERT_NE(surface, nullptr);
        // All of it moved, what was not presented too, and what is drawn now lands there.
        EXPECT_EQ(SurfacePixels(window), std::vector<uint32>(64 * 48, kRed));
        // There is no Present after this fill: the surface can read green only if the buffer's
        // memory is the surface's own.
        FillBuffer(kGreen);
        EXPECT_EQ(SurfacePixels(window), std::vector<uint32>(64 * 48, kGreen));

        // The edges are included, so 0 to 99 and 0 to 79 make 100 x 80 pixels. The wait for the
        // main thread that follows makes sure the new size has been applied before the buffer is
        // examined.
        display->SetFrame(BRect(0, 0, 99, 79));
        OnMainThread([&] {
            int width, height;
            SDL_GetWindowSize(window, &width, &height);
            EXPECT_EQ(width, 100);
            EXPECT_EQ(height, 80);
        });
        std::lock_guard lock(buffer->Mutex());
        // `surface` is now only an address to compare with; SDL may have freed what it pointed to,
        // so it must not be read. The buffer keeps its 64 x 48 pixels, and its first and last
        // pixel being green shows that the contents came back with it.
        EXPECT_FALSE(buffer->IsIn(surface));
        ASSERT_TRUE(buffer->IsValid());
        EXPECT_EQ(buffer->PixelAt(0, 0), kGreen);
        EXPECT_EQ(buffer->PixelAt(63, 47), kGreen);
    });
}

TEST_F(SdlBackendTest, WindowCallsReachTheSdlWindow) {
    RunBesideTheLoop([&] {
        auto display = OpenWindow(BRect(0, 0, 63, 47));
        SDL_Window* window = WaitForSdlWindow();
        ASSERT_NE(window, nullptr);
        display->SetTitle("Grüße");
        // With both edges included, 10 to 109 is 100 pixels wide and 20 to 69 is 50 high, the
        // numbers expected below.
        display->SetFrame(BRect(10, 20, 109, 69));
        display->Show();
        OnMainThread([&] {
            EXPECT_STREQ(SDL_GetWindowTitle(window), "Grüße");
            int x, y, width, height;
            SDL_GetWindowPosition(window, &x, &y);
            SDL_GetWindowSize(window, &width, &height);
            EXPECT_EQ(x, 10);
            EXPECT_EQ(y, 20);
            EXPECT_EQ(width, 100);
            EXPECT_EQ(height, 50);
            EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
        });
        display->Hide();
        OnMainThread([&] { EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN); });
    });
}

TEST_F(SdlBackendTest, ClosingAWindowDestroysItAndReleasesItsBuffer) {
    // Watches the buffer without keeping it alive. The fixture's own reference is dropped in the
    // body, so any that remains at the end is one the backend failed to release.
    std::weak_ptr<BackBuffer> released = buffer;
    RunBesideTheLoop([&] {
        auto display = OpenWindow(BRect(0, 0, 63, 47));
        ASSERT_NE(WaitForSdlWindow(), nullptr);
        // Presented right before closing, so that work on the buffer may still be queued when the
        // window goes.
        display->Present(BRegion(BRect(0, 0, 9, 9)));
        buffer.reset();
        display.reset();
        EXPECT_EQ(OnMainThread([this] { return Sdl().SdlWindowOf(recorder); }), nullptr);
    });
    // Checked only after the loop has ended and the thread is joined, when queued work can no
    // longer hold a reference.
    EXPECT_TRUE(released.expired());
}

SDL_Event WindowEvent(uint32 window, SDL_WindowEventID id, int32 data1 = 0, int32 data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = uint8(id);
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

// Pushed events do not change SDL's own keyboard state, so the modifiers have to travel in the
// event. The scancode is looked up from the keycode because the kit's message carries it as "key".
SDL_Event KeyDownEvent(uint32 window, SDL_Keycode key, uint16 modifiers) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = window;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    return event;
}

SDL_Event KeyUpEvent(uint32 window, SDL_Keycode key, uint16 modifiers) {
    SDL_Event event = KeyDownEvent(window, key, modifiers);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    return event;
}

SDL_Event TextEvent(uint32 window, const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = window;
    // The event holds its text in an array of fixed size; the copy is cut to fit and always ends
    // with a zero.
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    return event;
}

SDL_Event ButtonEvent(uint32 window, uint32 type, uint8 button, int32 x, int32 y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = window;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The cases run in order on one window and are not independent: a release needs the press before
// it, and the modifiers carry over. Each case has to cause exactly one message, since one is taken
// per case; a surplus one would be taken for the next case's, or be caught by the check after the
// last.
TEST_F(SdlBackendTest, InputBecomesTheKitsMessagesForTheWindow) {
    struct Case {
        const char* name;
        std::function<std::vector<SDL_Event>(uint32 window)> events;
        uint32 what;
        std::function<void(const BMessage&)> check;
    };
    const Case cases[] = {
        {"right button",
         [](uint32 w) {
             return std::vector{ButtonEvent(w, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 12, 34)};
         },
         B_MOUSE_DOWN,
         [](const BMessage& m) {
             EXPECT_EQ(m.GetPoint("where", BPoint()), BPoint(12, 34));
             EXPECT_EQ(m.GetInt32("buttons", 0), int32(B_SECONDARY_MOUSE_BUTTON));
             // ButtonEvent leaves SDL's click count at 0, so the 1 expected here has to come from
             // the backend.
             EXPECT_EQ(m.GetInt32("clicks", 0), 1);
         }},
        {"button release",
         [](uint32 w) {
             return std::vector{ButtonEvent(w, SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 13, 35)};
         },
         B_MOUSE_UP,
         [](const BMessage& m) {
             EXPECT_EQ(m.GetPoint("where", BPoint()), BPoint(13, 35));
             // The default of -1 tells a missing field from a real 0. The buttons are those still
             // held after the release, so the one let go is no longer among them.
             EXPECT_EQ(m.GetInt32("buttons", -1), 0);
         }},
        {"a click while Shift is held carries Shift, though it is let go before the click "
         "is handled",
         [](uint32 w) {
             // SDL's button event has no modifiers, so they must be followed from the key events
             // in the order of the queue. Shift alone sends no message: the first one to arrive is
             // the click.
             return std::vector{KeyDownEvent(w, SDLK_LSHIFT, KMOD_LSHIFT),
                                ButtonEvent(w, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 7, 8),
                                KeyUpEvent(w, SDLK_LSHIFT, KMOD_NONE)};
         },
         B_MOUSE_DOWN,
         [](const BMessage& m) {
             EXPECT_EQ(m.GetInt32("modifiers", 0), int32(B_SHIFT_KEY));
             EXPECT_EQ(m.GetInt32("buttons", 0), int32(B_PRIMARY_MOUSE_BUTTON));
         }},
        {"and its release does not",
         [](uint32 w) {
             return std::vector{ButtonEvent(w, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 7, 8)};
         },
         B_MOUSE_UP, [](const BMessage& m) { EXPECT_EQ(m.GetInt32("modifiers", -1), 0); }},
        {"an unnamed button is ignored",
         [](uint32 w) {
             // Silence cannot be waited for cheaply, so a focus event follows: if its message is
             // the first to arrive, the button before it sent none.
             return std::vector{ButtonEvent(w, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1),
                                WindowEvent(w, SDL_WINDOWEVENT_FOCUS_GAINED)};
         },
         B_WINDOW_ACTIVATED, [](const BMessage& m) { EXPECT_TRUE(m.GetBool("active", false)); }},
        {"motion",
         [](uint32 w) {
             SDL_Event event{};
             event.type = SDL_MOUSEMOTION;
             event.motion.windowID = w;
             event.motion.x = 5;
             event.motion.y = 6;
             return std::vector{event};
         },
         B_MOUSE_MOVED,
         [](const BMessage& m) { EXPECT_EQ(m.GetPoint("where", BPoint()), BPoint(5, 6)); }},
        {"wheel",
         [](uint32 w) {
             SDL_Event event{};
             event.type = SDL_MOUSEWHEEL;
             event.wheel.windowID = w;
             event.wheel.y = -1;
             event.wheel.preciseY = -1;
             return std::vector{event};
         },
         B_MOUSE_WHEEL_CHANGED,
         [](const BMessage& m) { EXPECT_EQ(m.GetFloat("be:wheel_delta_y", 0), 1); }},
        {"ctrl+q is the shortcut's letter once, even if text follows",
         [](uint32 w) {
             // Ctrl+Q is sent from the key event, and the text after it must be swallowed.
             // Otherwise a second "q" would arrive as the message of the next case.
             return std::vector{KeyDownEvent(w, SDLK_q, KMOD_LCTRL), TextEvent(w, "q")};
         },
         B_KEY_DOWN,
         [](const BMessage& m) {
             EXPECT_STREQ(m.GetString("bytes", ""), "q");
             EXPECT_EQ(m.GetInt32("modifiers", 0), int32(B_COMMAND_KEY | B_CONTROL_KEY));
         }},
        {"text comes from the text event, not the key",
         [](uint32 w) {
             // The one message joins two events: the bytes are the text's, while the key and the
             // modifiers are those of the key press before it, which the backend has to remember
             // until the text arrives.
             return std::vector{KeyDownEvent(w, SDLK_a, KMOD_LSHIFT), TextEvent(w, "Ä")};
         },
         B_KEY_DOWN,
         [](const BMessage& m) {
             EXPECT_STREQ(m.GetString("bytes", ""), "Ä");
             EXPECT_EQ(m.GetInt32("key", 0), int32(SDL_SCANCODE_A));
             EXPECT_EQ(m.GetInt32("modifiers", 0), int32(B_SHIFT_KEY));
         }},
        {"return", [](uint32 w) { return std::vector{KeyDownEvent(w, SDLK_RETURN, KMOD_NONE)}; },
         B_KEY_DOWN, [](const BMessage& m) { EXPECT_STREQ(m.GetString("bytes", ""), "\n"); }},
        {"resize",
         [](uint32 w) {
             return std::vector{WindowEvent(w, SDL_WINDOWEVENT_SIZE_CHANGED, 300, 200)};
         },
         B_WINDOW_RESIZED,
         [](const BMessage& m) {
             EXPECT_EQ(m.GetInt32("width", 0), 300);
             EXPECT_EQ(m.GetInt32("height", 0), 200);
         }},
        {"move",
         [](uint32 w) { return std::vector{WindowEvent(w, SDL_WINDOWEVENT_MOVED, 40, 50)}; },
         B_WINDOW_MOVED,
         [](const BMessage& m) { EXPECT_EQ(m.GetPoint("where", BPoint()), BPoint(40, 50)); }},
        {"focus lost",
         [](uint32 w) { return std::vector{WindowEvent(w, SDL_WINDOWEVENT_FOCUS_LOST)}; },
         B_WINDOW_ACTIVATED, [](const BMessage& m) { EXPECT_FALSE(m.GetBool("active", true)); }},
        {"close button",
         [](uint32 w) { return std::vector{WindowEvent(w, SDL_WINDOWEVENT_CLOSE)}; },
         B_QUIT_REQUESTED, [](const BMessage&) {}},
        {"events of other windows are not this window's",
         [](uint32 w) {
             // No window has the id w + 1. Were its close event passed on, the message would be
             // B_QUIT_REQUESTED and not the activation.
             return std::vector{WindowEvent(w + 1, SDL_WINDOWEVENT_CLOSE),
                                WindowEvent(w, SDL_WINDOWEVENT_FOCUS_GAINED)};
         },
         B_WINDOW_ACTIVATED, [](const BMessage&) {}},
    };

    RunBesideTheLoop([&] {
        auto display = OpenWindow(BRect(0, 0, 63, 47));
        SDL_Window* window = WaitForSdlWindow();
        ASSERT_NE(window, nullptr);
        uint32 id = SDL_GetWindowID(window);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            for (const SDL_Event& event : c.events(id))
                PushEvent(event);
            std::unique_ptr<BMessage> message = recorder->Next();
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->what, c.what);
            c.check(*message);
        }
        // Takes the full second of Next, as it has to see that nothing more comes.
        EXPECT_EQ(recorder->Next(), nullptr) << "a message too many";
    });
}

// The window id stays 0, and the test using this opens no window: drops go to the application
// whichever window they fall on. Begin and Complete name no file.
SDL_Event DropEvent(uint32 type, const char* file = nullptr) {
    SDL_Event event{};
    event.type = type;
    // The backend frees the name, as it does SDL's own.
    event.drop.file = file ? SDL_strdup(file) : nullptr;
    return event;
}

TEST_F(SdlBackendTest, DroppedFilesReachTheApplicationOneMessageADrop) {
    std::vector<BMessage> refs;
    RunBesideTheLoop([&] {
        PushEvent(DropEvent(SDL_DROPBEGIN));
        PushEvent(DropEvent(SDL_DROPFILE, "/images/one.png"));
        PushEvent(DropEvent(SDL_DROPFILE, "/images/two.jpg"));
        PushEvent(DropEvent(SDL_DROPCOMPLETE));
        PushEvent(DropEvent(SDL_DROPFILE, "/images/alone.gif"));
        // Waits inside the body, because the quit request follows it and could otherwise end the
        // loop before the files are handled.
        refs = application.TakeRefs(2);
    });
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(RefPaths(refs[0]), (std::vector<std::string>{"/images/one.png", "/images/two.jpg"}));
    EXPECT_TRUE(refs[0].HasPoint("where"));
    EXPECT_EQ(RefPaths(refs[1]), (std::vector<std::string>{"/images/alone.gif"}));
}

// The start of a program: the window that ReadyToRun makes gets the files that were posted
// with it before its display window is created and first presented.
TEST_F(SdlBackendTest, MessagesPostedAtTheStartAreHandledBeforeTheDisplayWorkQueuedWithThem) {
    std::promise<size_t> refsWhenTheCommandRan;
    application.whenReady = [&] {
        // The command is queued before the message is posted, and yet it must count 1: the loop
        // has to handle posted messages before queued display work. Taken in the order they were
        // made, the count would be 0.
        Sdl().Queue([&] { refsWhenTheCommandRan.set_value(application.CountRefs()); });
        BMessage refs(B_REFS_RECEIVED);
        application.PostMessage(&refs);
    };
    std::future<size_t> refsSeen = refsWhenTheCommandRan.get_future();
    // Holds back the quit request until the command has run. wait() leaves the value in the future
    // for the get() after the loop.
    RunBesideTheLoop([&] { refsSeen.wait(); });
    EXPECT_EQ(refsSeen.get(), 1u);
}

// Threads posting while the loop handles what came before and goes back to waiting: a wake
// lost between the two leaves the round's last messages unhandled. A window is shown, as
// SDL waits for a window system's events only with one.
TEST_F(SdlBackendTest, EveryMessagePostedFromOtherThreadsIsHandled) {
    constexpr size_t kRounds = 300;
    constexpr size_t kThreads = 4;
    constexpr size_t kEach = 5;
    RunBesideTheLoop([&] {
        auto display = OpenWindow(BRect(0, 0, 63, 47));
        ASSERT_NE(WaitForSdlWindow(), nullptr);
        display->Show();
        // A round is 4 x 5 = 20 messages, and the next starts only once all have been handled. So
        // no later message can cover for a lost wake: the rest stay unhandled, and TakeRefs gives
        // up after five seconds with fewer than 20.
        for (size_t round = 0; round < kRounds; round++) {
            std::vector<std::thread> posters;
            for (size_t thread = 0; thread < kThreads; thread++) {
                posters.emplace_back([&] {
                    for (size_t index = 0; index < kEach; index++) {
                        BMessage message(B_REFS_RECEIVED);
                        EXPECT_EQ(application.PostMessage(&message), B_OK);
                        // Spread out, so that some come while the loop handles others.
                        std::this_thread::sleep_for(200us);
                    }
                });
            }
            for (std::thread& poster : posters)
                poster.join();
            ASSERT_EQ(application.TakeRefs(kThreads * kEach).size(), kThreads * kEach)
                << "round " << round;
        }
    });
}

// SDL drops an event when its filter returns 0. The events that programs define start at
// SDL_USEREVENT, so wakes are turned away and SDL's own events pass.
int TurnAwayUserEvents(void*, SDL_Event* event) {
    return event->type < SDL_USEREVENT;
}

// SDL turns events away when its queue is full; the wake after one it turned away gets
// through, or the application would never handle another message.
TEST_F(SdlBackendTest, AWakeThatSdlTurnsAwayDoesNotSilenceTheNextOnes) {
    // A backend of its own, with no wake of an earlier test still in SDL's queue.
    Shutdown();
    ASSERT_EQ(Select(Kind::Sdl), B_OK);
    SDL_SetEventFilter(TurnAwayUserEvents, nullptr);
    // This wake is lost. If the backend still took it for pending, the next Wake would see no need
    // to push an event.
    Sdl().Wake();
    SDL_SetEventFilter(nullptr, nullptr);
    Sdl().Wake();
    SDL_Event queued[4];
    // Exactly one: the first wake was dropped and the second is queued. The array has room for
    // more so that a surplus would show, and the range leaves out SDL's own events. No loop runs
    // in this test that could take the wake away first.
    EXPECT_EQ(SDL_PeepEvents(queued, 4, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT), 1);
    Shutdown();
}

TEST_F(SdlBackendTest, ScreenFrameIsTheDisplayWithItsEdgesIncluded) {
    // SDL's offscreen driver has one display of 1024 x 768 pixels.
    EXPECT_EQ(Current().ScreenFrame(), BRect(0, 0, 1023, 767));
}

TEST(SdlBackendDeathTest, NoDisplayIsReportedAsSuch) {
    // In this style the child process starts the test program afresh, so it inherits no threads
    // and no running SDL.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The variable is set in the child alone, so the other tests keep their driver. The status
    // starts as B_OK, so the exit code is 0 only if creation both returned null and set
    // B_NO_DISPLAY.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-display", 1);
            status_t status = B_OK;
            std::unique_ptr<Backend> sdl = CreateSdlBackend(&status);
            std::exit(sdl == nullptr && status == B_NO_DISPLAY ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace backend
