// The display backend behind the kit: real windows (SDL) or in-memory ones (offscreen).
// Private to the kit; a window talks to its DisplayWindow, the application to the Backend.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "BackBuffer.h"
#include "Messenger.h"
#include "Point.h"
#include "Rect.h"
#include "Region.h"

namespace backend {

// The pointer as the backend last saw it, for BView::GetMouse(…, false). Written by the
// backend's thread, read by the window's.
class PointerState {
public:
    struct Snapshot {
        BPoint where;  // window coordinates
        uint32 buttons = 0;
        uint32 modifiers = 0;
    };
    void Set(const Snapshot& newState) {
        std::lock_guard lock(mutex);
        state = newState;
    }
    Snapshot Get() const {
        std::lock_guard lock(mutex);
        return state;
    }

private:
    mutable std::mutex mutex;
    Snapshot state;
};

// What the backend holds of a window. Every member stays valid after the BWindow is gone:
// the messenger then fails, and the buffer lives until the backend lets go of it.
struct WindowLink {
    BMessenger window;
    std::shared_ptr<BackBuffer> buffer;
    std::shared_ptr<PointerState> pointer;
};

// The backend's side of one window. Created and called on the window's thread; an
// implementation that must act on another thread queues the work there.
class DisplayWindow {
public:
    virtual ~DisplayWindow() = default;

    virtual void SetTitle(const char* title) = 0;
    // The content area in screen coordinates, edges included.
    virtual void SetFrame(BRect frame) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Activate() = 0;
    // Full screen or back; `frame` is where the window then lies, the screen's frame or the
    // one it goes back to.
    virtual void SetFullScreen(bool on, BRect frame) = 0;
    // The window has drawn `dirty` (window coordinates) into its back buffer.
    virtual void Present(const BRegion& dirty) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // The display name for messages: "sdl" or "offscreen".
    virtual const char* Name() const = 0;

    virtual std::unique_ptr<DisplayWindow> CreateWindow(const WindowLink& link, BRect frame,
                                                        const char* title) = 0;

    // Runs on the main thread until `drain` returns false. `drain` handles the application's
    // queued messages; it is called at the start and after every Wake(). Files dropped on a
    // window go to `application`.
    virtual void Run(const std::function<bool()>& drain, const BMessenger& application) = 0;
    // Any thread: makes Run call `drain` soon.
    virtual void Wake() = 0;

    virtual BRect ScreenFrame() const = 0;
};

enum class Kind { Automatic, Sdl, Offscreen };

// Chooses the backend before the first window; Automatic reads KIT_BACKEND ("sdl" or
// "offscreen") and otherwise takes SDL. Fails with B_NO_DISPLAY when SDL finds no display.
status_t Select(Kind kind);
// The selected backend, selecting Automatic on first use, or again the kind chosen last
// after a Shutdown. Any thread; threads using it first at once get the same backend.
Backend& Current();
// Whether a backend is there.
bool IsSelected();
// Any thread: wakes the backend's Run if there is a backend. Without one there is nothing to
// wake, and none is made: Run drains the application's messages as it starts, and the
// backend is made on the main thread.
void WakeIfSelected();
// Destroys the backend, on the main thread, once every window is gone: the application
// calls it at the end of Run. Nothing else does, not even the exit of the process, so
// that a thread still running then never finds it destroyed.
void Shutdown();

}  // namespace backend
