/*
 * Keeps windows in memory and finds them by their looper. A window enters the map as it is
 * constructed and leaves it as it is destroyed; between the two, callers inject input through the
 * map and read back what the window was told. windowsMutex guards the map and the focus, while
 * each window's own mutex guards its title, frame, shown state and presented region. Run sleeps
 * between calls of drain until Wake sets a flag.
 */
#include "OffscreenBackend.h"

#include "Looper.h"

namespace backend {

// The display side of one offscreen window: it only remembers what it was told.
class OffscreenWindow : public DisplayWindow {
public:
    OffscreenWindow(OffscreenBackend& givenBackend, const WindowLink& link, BRect givenFrame,
                    const char* givenTitle)
        : backend(givenBackend),
          input(link),
          buffer(link.buffer),
          frame(givenFrame),
          title(givenTitle ? givenTitle : "") {
        BLooper* looper = nullptr;
        link.window.Target(&looper);
        // Done in the body, once every member is built: from here on other threads can find this
        // window.
        backend.Register(looper, this);
    }
    ~OffscreenWindow() override { backend.Unregister(this); }

    void SetTitle(const char* newTitle) override {
        std::lock_guard lock(mutex);
        // A std::string cannot be made from null, so null counts as an empty title.
        title = newTitle ? newTitle : "";
    }
    void SetFrame(BRect newFrame) override {
        std::lock_guard lock(mutex);
        frame = newFrame;
    }
    // The caller passes the resulting frame either way, so the flag makes no difference here.
    void SetFullScreen(bool, BRect newFrame) override { SetFrame(newFrame); }
    // Like a window manager, the offscreen desktop focuses a window when it is shown.
    void Show() override {
        SetShown(true);
        backend.Focus(this);
    }
    void Hide() override {
        SetShown(false);
        backend.Unfocus(this);
    }
    void Activate() override { backend.Focus(this); }
    void Present(const BRegion& dirty) override {
        std::lock_guard lock(mutex);
        // Adds up until TakePresented: two presents in between give the union of both regions.
        presented.Include(dirty);
    }

    InputTranslator& Input() { return input; }
    const std::shared_ptr<BackBuffer>& Buffer() const { return buffer; }
    // Copies and clears under one lock, so a Present from another thread lands either in this
    // result or in the next.
    BRegion TakePresented() {
        std::lock_guard lock(mutex);
        BRegion presentedCopy = presented;
        presented.MakeEmpty();
        return presentedCopy;
    }
    bool IsShown() {
        std::lock_guard lock(mutex);
        return shown;
    }
    std::string Title() {
        std::lock_guard lock(mutex);
        return title;
    }
    BRect Frame() {
        std::lock_guard lock(mutex);
        return frame;
    }

private:
    void SetShown(bool newShown) {
        std::lock_guard lock(mutex);
        shown = newShown;
    }

    // Must outlive the window, whose destructor calls it.
    OffscreenBackend& backend;
    InputTranslator input;
    std::shared_ptr<BackBuffer> buffer;
    std::mutex mutex;
    BRect frame;
    std::string title;
    bool shown = false;
    BRegion presented;
};

std::unique_ptr<DisplayWindow> OffscreenBackend::CreateWindow(const WindowLink& link, BRect frame,
                                                              const char* title) {
    return std::make_unique<OffscreenWindow>(*this, link, frame, title);
}

// Wakes that come while drain runs leave the flag set, so the wait ends at once and drain runs
// again; several of them merge into one call. The lock is released before drain, which may
// therefore call Wake itself.
void OffscreenBackend::Run(const std::function<bool()>& drain, const BMessenger&) {
    while (drain()) {
        std::unique_lock lock(wakeMutex);
        wakeCondition.wait(lock, [this] { return woken; });
        woken = false;
    }
}

void OffscreenBackend::Wake() {
    {
        std::lock_guard lock(wakeMutex);
        woken = true;
    }
    wakeCondition.notify_one();
}

OffscreenBackend* OffscreenBackend::Instance() {
    // Asked first because Current() would make a backend where there is none.
    if (!IsSelected())
        return nullptr;
    return dynamic_cast<OffscreenBackend*>(&Current());
}

void OffscreenBackend::Register(const BLooper* window, OffscreenWindow* display) {
    std::lock_guard lock(windowsMutex);
    windows[window] = display;
}

void OffscreenBackend::Unregister(OffscreenWindow* display) {
    std::lock_guard lock(windowsMutex);
    if (focused == display)
        focused = nullptr;
    // Goes by display, not looper, so an entry that a later display has taken over stays.
    std::erase_if(windows, [display](const auto& entry) { return entry.second == display; });
}

// Focusing the focused window sends nothing. Otherwise the old window hears of its loss before the
// new one hears of its gain, and holding the lock keeps the old one from unregistering in between.
void OffscreenBackend::Focus(OffscreenWindow* display) {
    std::lock_guard lock(windowsMutex);
    if (focused == display)
        return;
    if (focused != nullptr)
        focused->Input().Activated(false);
    focused = display;
    display->Input().Activated(true);
}

void OffscreenBackend::Unfocus(OffscreenWindow* display) {
    std::lock_guard lock(windowsMutex);
    // Hiding a window without the focus leaves the focus where it is; hiding the focused one
    // passes it to no other.
    if (focused != display)
        return;
    focused = nullptr;
    display->Input().Activated(false);
}

OffscreenWindow* OffscreenBackend::Find(const BLooper* window) {
    std::lock_guard lock(windowsMutex);
    auto found = windows.find(window);
    return found == windows.end() ? nullptr : found->second;
}

InputTranslator* OffscreenBackend::InputFor(const BLooper* window) {
    OffscreenWindow* display = Find(window);
    return display ? &display->Input() : nullptr;
}

// The callback must not call back into functions that take windowsMutex, such as TitleOf or Focus:
// the mutex is not recursive.
bool OffscreenBackend::Inject(const BLooper* window,
                              const std::function<void(InputTranslator&)>& inject) {
    // Held while injecting: the display unregisters under it before its input goes.
    std::lock_guard lock(windowsMutex);
    auto found = windows.find(window);
    if (found == windows.end())
        return false;
    inject(found->second->Input());
    return true;
}

BRegion OffscreenBackend::TakePresented(const BLooper* window) {
    OffscreenWindow* display = Find(window);
    return display ? display->TakePresented() : BRegion();
}

std::shared_ptr<BackBuffer> OffscreenBackend::BufferOf(const BLooper* window) {
    OffscreenWindow* display = Find(window);
    return display ? display->Buffer() : nullptr;
}

bool OffscreenBackend::IsShown(const BLooper* window) {
    OffscreenWindow* display = Find(window);
    return display && display->IsShown();
}

std::string OffscreenBackend::TitleOf(const BLooper* window) {
    OffscreenWindow* display = Find(window);
    return display ? display->Title() : std::string();
}

BRect OffscreenBackend::FrameOf(const BLooper* window) {
    OffscreenWindow* display = Find(window);
    return display ? display->Frame() : BRect();
}

}  // namespace backend
