// The main thread's side of one window on SDL: the SDL window, the translation of its input
// into the kit's messages, and the rectangles waiting to be copied to the screen. Only
// AddPending may be called from another thread; everything else touches SDL and runs on
// the main thread.
#pragma once

#include <SDL.h>

#include <mutex>
#include <string>

#include "Backend.h"
#include "InputTranslator.h"

namespace backend {

class SdlWindow {
public:
    explicit SdlWindow(const WindowLink& link);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Makes the hidden SDL window; false (and a note on stderr) when SDL cannot.
    bool Create(BRect frame, const std::string& title);
    void Destroy();
    // SDL's id of the window, 0 before Create or after Destroy.
    uint32 Id() const;
    // The kit window it shows, as an identity only: it may be gone.
    const BLooper* KitWindow() const { return kitWindow; }

    void SetTitle(const std::string& title);
    void SetFrame(BRect frame);
    void SetFullScreen(bool on, BRect frame);
    void Show();
    void Hide();
    void Activate();

    // An input or window event whose window id is this window's; `modifiers` are the kit's
    // modifier keys as they were at that event.
    void HandleEvent(const SDL_Event& event, uint32 modifiers);

    // Any thread: `dirty` (window coordinates) is to be copied to the screen.
    void AddPending(const BRegion& dirty);
    // Shows the pending part of the back buffer: the back buffer's pixels move into the
    // window surface when it has their layout, and are shown from there without a copy;
    // otherwise the pending part is copied to the surface.
    void PresentPending();

private:
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKeyDown(const SDL_KeyboardEvent& key);
    void HandleKeyUp(const SDL_KeyboardEvent& key);
    void HandleText(const SDL_TextInputEvent& text);
    void PendWholeWindow();
    BRegion TakePending();
    void CopyToSurface(const BRegion& region, SDL_Surface* surface) const;
    // With the back buffer locked: whether its pixels are, or now moved, in `surface`.
    bool BufferInSurface(SDL_Surface* surface);
    // Before SDL may replace or free the window surface (a new size, the window's end): the
    // back buffer's pixels go back into memory of its own.
    void TakeBufferBack();

    WindowLink link;
    const BLooper* kitWindow;
    InputTranslator input;
    SDL_Window* window = nullptr;
    // The key whose text SDL delivers separately, for the "key" field of that text.
    int32 textKey = 0;
    // The surface pixels the back buffer was moved into, while SDL keeps that surface.
    void* bufferSurface = nullptr;

    std::mutex pendingMutex;
    BRegion pending;
};

}  // namespace backend
