#include "SdlBackend.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include <cstdio>

#include "AppDefs.h"
#include "Errors.h"
#include "Message.h"
#include "SdlDisplayWindow.h"
#include "SdlInput.h"
#include "SdlWindow.h"
#include "XlibHandlers.h"

namespace backend {

namespace {

void SetHints() {
    // Pixels go through the window surface (X shared memory), never a GPU renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A desktop program: let compositors and screen savers do their work, keep Ctrl+C's
    // default meaning, and let the windows decide when the program ends.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The click that activates a window is a click in it as well.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Real displays only, unless the user chose a driver; Wayland only where a compositor
    // is named, so that its library prints no complaint of its own when there is none.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11");
}

bool IsHeadlessDriver(const char* driver) {
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
           std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0;
}

uint32 RegisterWakeEvent() {
    uint32 type = SDL_RegisterEvents(1);
    return type == uint32(-1) ? uint32(SDL_USEREVENT) : type;
}

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(status_t* result) {
    SetHints();
    InstallXlibHandlers();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *result = B_NO_DISPLAY;
        return nullptr;
    }
    // With no window system SDL falls back to a video driver that shows nothing; a window
    // there would run unseen. Such drivers count only when the user chose one.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr &&
        IsHeadlessDriver(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        *result = B_NO_DISPLAY;
        return nullptr;
    }
    *result = B_OK;
    return std::make_unique<SdlBackend>();
}

SdlBackend::SdlBackend()
    : wakeEvent(RegisterWakeEvent()), drops([this](BMessage& refs) { PostDrop(refs); }) {
    SDL_EventState(SDL_DROPBEGIN, SDL_ENABLE);
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_EventState(SDL_DROPCOMPLETE, SDL_ENABLE);
    SDL_StartTextInput();
    UpdateScreenFrame();
}

SdlBackend::~SdlBackend() {
    // Windows closed after Run ended are still queued.
    RunCommands();
    windows.clear();
    SDL_Quit();
}

std::unique_ptr<DisplayWindow> SdlBackend::CreateWindow(const WindowLink& link, BRect frame,
                                                        const char* title) {
    auto window = std::make_shared<SdlWindow>(link);
    Queue([this, window, frame, title = std::string(title ? title : "")] {
        if (window->Create(frame, title))
            windows[window->Id()] = window;
    });
    return std::make_unique<SdlDisplayWindow>(*this, std::move(window));
}

void SdlBackend::Close(std::shared_ptr<SdlWindow> window) {
    Queue([this, window = std::move(window)] {
        windows.erase(window->Id());
        window->Destroy();
    });
}

SDL_Window* SdlBackend::SdlWindowOf(const BLooper* kitWindow) const {
    for (const auto& [id, window] : windows) {
        if (window->KitWindow() == kitWindow)
            return SDL_GetWindowFromID(id);
    }
    return nullptr;
}

void SdlBackend::Queue(std::function<void()> command) {
    {
        std::lock_guard lock(commandsMutex);
        commands.push_back(std::move(command));
    }
    Wake();
}

void SdlBackend::Wake() {
    // One wake event in SDL's queue is enough however often the threads ask.
    if (wakePending.exchange(true))
        return;
    SDL_Event event{};
    event.type = wakeEvent;
    // One SDL turned away (its queue full) must not keep the next ones from trying: the
    // loop would never look at the queues again.
    if (SDL_PushEvent(&event) != 1)
        wakePending = false;
}

void SdlBackend::Run(const std::function<bool()>& drain, const BMessenger& givenApplication) {
    application = givenApplication;
    if (!drain())
        return;
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        bool woken = false;
        do {
            if (event.type == wakeEvent) {
                // Cleared before the work it asks for, so that a later Wake is not lost.
                wakePending = false;
                woken = true;
            } else {
                HandleEvent(event);
            }
        } while (SDL_PollEvent(&event));
        // Messages before the display work they come with: a window made by one message
        // then has whatever the next one sends it (the files given at start-up) in hand
        // while its display window is created, and can draw it into its first frame.
        if (woken && !drain()) {
            // Windows closing with the application leave the screen now, not once every
            // window has been torn down.
            RunCommands();
            return;
        }
        RunCommands();
        PresentWindows();
    }
    std::fprintf(stderr, "waiting for display events failed: %s\n", SDL_GetError());
}

void SdlBackend::HandleEvent(SDL_Event& event) {
    TrackModifiers(event);
    switch (event.type) {
        case SDL_DROPBEGIN:
            drops.Begin();
            break;
        case SDL_DROPFILE:
            drops.AddFile(event.drop.file);
            break;
        case SDL_DROPCOMPLETE:
            drops.Complete();
            break;
        case SDL_DISPLAYEVENT:
            UpdateScreenFrame();
            break;
        default:
            if (auto found = windows.find(WindowIdOf(event)); found != windows.end())
                found->second->HandleEvent(event, KitModifiers(sdlModifiers));
            break;
    }
    // SDL hands over the strings of drops (null for begin and complete).
    if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT)
        SDL_free(event.drop.file);
}

void SdlBackend::TrackModifiers(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
        sdlModifiers = event.key.keysym.mod;
    // Keys pressed while another program had the keyboard come with no events of their own.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        sdlModifiers = SDL_GetModState();
}

void SdlBackend::RunCommands() {
    std::vector<std::function<void()>> queued;
    {
        std::lock_guard lock(commandsMutex);
        queued.swap(commands);
    }
    for (const auto& command : queued)
        command();
}

void SdlBackend::PresentWindows() {
    for (auto& [id, window] : windows)
        window->PresentPending();
}

BRect SdlBackend::ScreenFrame() const {
    std::lock_guard lock(screenMutex);
    return screenFrame;
}

void SdlBackend::UpdateScreenFrame() {
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &bounds) != 0)
        return;
    std::lock_guard lock(screenMutex);
    screenFrame = BRect(bounds.x, bounds.y, bounds.x + bounds.w - 1, bounds.y + bounds.h - 1);
}

void SdlBackend::PostDrop(BMessage& refs) {
    // SDL does not say where a drop landed; the pointer is still there when it is handled.
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    refs.AddPoint("where", BPoint(x, y));
    application.SendMessage(&refs);
}

}  // namespace backend
