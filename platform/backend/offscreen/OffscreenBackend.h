// Windows as back buffers in memory, with input injected by the caller: used by the tests
// and by headless runs that write a window to a PNG file.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>

#include "Backend.h"
#include "InputTranslator.h"

class BLooper;

namespace backend {

class OffscreenWindow;

class OffscreenBackend : public Backend {
public:
    OffscreenBackend() = default;

    const char* Name() const override { return "offscreen"; }
    std::unique_ptr<DisplayWindow> CreateWindow(const WindowLink& link, BRect frame,
                                                const char* title) override;
    void Run(const std::function<bool()>& drain, const BMessenger& application) override;
    void Wake() override;
    BRect ScreenFrame() const override { return BRect(0, 0, 1919, 1079); }

    // The selected backend when it is the offscreen one, else null.
    static OffscreenBackend* Instance();

    // The input of a window (by its looper); null for a window this backend does not know.
    InputTranslator* InputFor(const BLooper* window);
    // Runs `inject` on the input of a window (by its looper) while its display cannot go
    // away; false, without running it, for a window this backend does not know or no longer
    // has: input after a key that closed its window is dropped, as a window system drops it.
    bool Inject(const BLooper* window, const std::function<void(InputTranslator&)>& inject);
    // What has been presented of a window since the last call, and forgets it.
    BRegion TakePresented(const BLooper* window);
    // The buffer the window draws in; null for a window this backend does not know.
    std::shared_ptr<BackBuffer> BufferOf(const BLooper* window);
    // The window's state as the backend sees it.
    bool IsShown(const BLooper* window);
    std::string TitleOf(const BLooper* window);
    BRect FrameOf(const BLooper* window);

private:
    friend class OffscreenWindow;
    void Register(const BLooper* window, OffscreenWindow* display);
    void Unregister(OffscreenWindow* display);
    OffscreenWindow* Find(const BLooper* window);
    void Focus(OffscreenWindow* display);
    void Unfocus(OffscreenWindow* display);

    std::mutex windowsMutex;
    std::map<const BLooper*, OffscreenWindow*> windows;
    OffscreenWindow* focused = nullptr;

    std::mutex wakeMutex;
    std::condition_variable wakeCondition;
    bool woken = false;
};

}  // namespace backend
