#include "OffscreenBackend.h"

#include "Looper.h"

namespace backend {

// The display side of one offscreen window: it only remembers what it was told.
class OffscreenWindow : public DisplayWindow {
public:
    OffscreenWindow(OffscreenBackend& givenBackend, const WindowLink& link, BRect givenFrame,
                    const char* givenTitle)
        : backend_(givenBackend),
          input_(link),
          buffer_(link.buffer),
          frame_(givenFrame),
          title_(givenTitle ? givenTitle : "") {
        BLooper* looper = nullptr;
        link.window.Target(&looper);
        backend_.Register(looper, this);
    }
    ~OffscreenWindow() override { backend_.Unregister(this); }

    void SetTitle(const char* newTitle) override {
        std::lock_guard lock(mutex_);
        title_ = newTitle ? newTitle : "";
    }
    void SetFrame(BRect newFrame) override {
        std::lock_guard lock(mutex_);
        frame_ = newFrame;
    }
    void SetFullScreen(bool, BRect newFrame) override { SetFrame(newFrame); }
    // Like a window manager, the offscreen desktop focuses a window when it is shown.
    void Show() override {
        SetShown(true);
        backend_.Focus(this);
    }
    void Hide() override {
        SetShown(false);
        backend_.Unfocus(this);
    }
    void Activate() override { backend_.Focus(this); }
    void Present(const BRegion& dirty) override {
        std::lock_guard lock(mutex_);
        presented_.Include(dirty);
    }

    InputTranslator& Input() { return input_; }
    const std::shared_ptr<BackBuffer>& Buffer() const { return buffer_; }
    BRegion TakePresented() {
        std::lock_guard lock(mutex_);
        BRegion presentedCopy = presented_;
        presented_.MakeEmpty();
        return presentedCopy;
    }
    bool IsShown() {
        std::lock_guard lock(mutex_);
        return shown_;
    }
    std::string Title() {
        std::lock_guard lock(mutex_);
        return title_;
    }
    BRect Frame() {
        std::lock_guard lock(mutex_);
        return frame_;
    }

private:
    void SetShown(bool newShown) {
        std::lock_guard lock(mutex_);
        shown_ = newShown;
    }

    OffscreenBackend& backend_;
    InputTranslator input_;
    std::shared_ptr<BackBuffer> buffer_;
    std::mutex mutex_;
    BRect frame_;
    std::string title_;
    bool shown_ = false;
    BRegion presented_;
};

std::unique_ptr<DisplayWindow> OffscreenBackend::CreateWindow(const WindowLink& link, BRect frame,
                                                              const char* title) {
    return std::make_unique<OffscreenWindow>(*this, link, frame, title);
}

void OffscreenBackend::Run(const std::function<bool()>& drain, const BMessenger&) {
    while (drain()) {
        std::unique_lock lock(wakeMutex_);
        wakeCondition_.wait(lock, [this] { return woken_; });
        woken_ = false;
    }
}

void OffscreenBackend::Wake() {
    {
        std::lock_guard lock(wakeMutex_);
        woken_ = true;
    }
    wakeCondition_.notify_one();
}

OffscreenBackend* OffscreenBackend::Instance() {
    if (!IsSelected())
        return nullptr;
    return dynamic_cast<OffscreenBackend*>(&Current());
}

void OffscreenBackend::Register(const BLooper* window, OffscreenWindow* display) {
    std::lock_guard lock(windowsMutex_);
    windows_[window] = display;
}

void OffscreenBackend::Unregister(OffscreenWindow* display) {
    std::lock_guard lock(windowsMutex_);
    if (focused_ == display)
        focused_ = nullptr;
    std::erase_if(windows_, [display](const auto& entry) { return entry.second == display; });
}

void OffscreenBackend::Focus(OffscreenWindow* display) {
    std::lock_guard lock(windowsMutex_);
    if (focused_ == display)
        return;
    if (focused_ != nullptr)
        focused_->Input().Activated(false);
    focused_ = display;
    display->Input().Activated(true);
}

void OffscreenBackend::Unfocus(OffscreenWindow* display) {
    std::lock_guard lock(windowsMutex_);
    if (focused_ != display)
        return;
    focused_ = nullptr;
    display->Input().Activated(false);
}

OffscreenWindow* OffscreenBackend::Find(const BLooper* window) {
    std::lock_guard lock(windowsMutex_);
    auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : found->second;
}

InputTranslator* OffscreenBackend::InputFor(const BLooper* window) {
    OffscreenWindow* display = Find(window);
    return display ? &display->Input() : nullptr;
}

bool OffscreenBackend::Inject(const BLooper* window,
                              const std::function<void(InputTranslator&)>& inject) {
    // Held while injecting: the display unregisters under it before its input goes.
    std::lock_guard lock(windowsMutex_);
    auto found = windows_.find(window);
    if (found == windows_.end())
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
