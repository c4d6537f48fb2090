// Real windows through SDL's software path: the main thread waits for SDL's events, turns
// them into the kit's messages, runs what the window threads queued for it, and copies
// their back buffers' changed rectangles to the window surfaces. Files dropped on any
// window reach be_app as one B_REFS_RECEIVED a drop: "refs" per file and "where", the
// pointer in screen coordinates when the drop was handled.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Backend.h"
#include "DropCollector.h"

union SDL_Event;
struct SDL_Window;

namespace backend {

class SdlWindow;

// Initialises SDL's video on the calling thread, which must be the main thread. Sets
// *result to B_NO_DISPLAY and returns null when there is no display to open.
std::unique_ptr<Backend> CreateSdlBackend(status_t* result);

class SdlBackend : public Backend {
public:
    // SDL's video must be initialised; the backend shuts it down when destroyed.
    SdlBackend();
    ~SdlBackend() override;

    const char* Name() const override { return "sdl"; }
    std::unique_ptr<DisplayWindow> CreateWindow(const WindowLink& link, BRect frame,
                                                const char* title) override;
    void Run(const std::function<bool()>& drain, const BMessenger& application) override;
    void Wake() override;
    BRect ScreenFrame() const override;

    // Any thread: runs `command` on the main thread soon, after what was queued before.
    void Queue(std::function<void()> command);
    // Any thread: destroys the SDL window on the main thread and then lets go of it.
    void Close(std::shared_ptr<SdlWindow> window);

    // Main thread, for tests: the SDL window showing a kit window, or null.
    SDL_Window* SdlWindowOf(const BLooper* window) const;

private:
    void HandleEvent(SDL_Event& event);
    void TrackModifiers(const SDL_Event& event);
    void RunCommands();
    void PresentWindows();
    void UpdateScreenFrame();
    void PostDrop(BMessage& refs);

    uint32 wakeEvent;
    std::atomic<bool> wakePending = false;

    std::mutex commandsMutex;
    std::vector<std::function<void()>> commands;

    // By SDL window id; only the main thread uses it.
    std::map<uint32, std::shared_ptr<SdlWindow>> windows;
    DropCollector drops;
    // Where drops go, for the time Run runs.
    BMessenger application;
    // SDL's modifier keys as of the event being handled. SDL's own state has already moved
    // on to the end of the batch of events it read, so a Shift released right after a click
    // would otherwise be missing from the click.
    uint16 sdlModifiers = 0;

    mutable std::mutex screenMutex;
    BRect screenFrame;
};

}  // namespace backend
