#include "SdlWindow.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "InterfaceDefs.h"
#include "SdlInput.h"

namespace backend {

namespace {

// Sizes of a frame whose edges are included; SDL refuses windows of no pixels.
int FrameWidth(BRect frame) {
    return std::max(1, frame.IntegerWidth() + 1);
}
int FrameHeight(BRect frame) {
    return std::max(1, frame.IntegerHeight() + 1);
}

SDL_Rect ToSdlRect(BRect rect) {
    return SDL_Rect{int(rect.left), int(rect.top), rect.IntegerWidth() + 1,
                    rect.IntegerHeight() + 1};
}

const BLooper* LooperOf(const BMessenger& messenger) {
    BLooper* looper = nullptr;
    messenger.Target(&looper);
    return looper;
}

}  // namespace

SdlWindow::SdlWindow(const WindowLink& givenLink)
    : link(givenLink), kitWindow(LooperOf(givenLink.window)), input(givenLink) {}

SdlWindow::~SdlWindow() {
    Destroy();
}

bool SdlWindow::Create(BRect frame, const std::string& title) {
    window = SDL_CreateWindow(title.c_str(), int(frame.left), int(frame.top), FrameWidth(frame),
                              FrameHeight(frame), SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (window == nullptr)
        std::fprintf(stderr, "cannot create a window: %s\n", SDL_GetError());
    return window != nullptr;
}

void SdlWindow::Destroy() {
    TakeBufferBack();
    if (window != nullptr)
        SDL_DestroyWindow(window);
    window = nullptr;
}

uint32 SdlWindow::Id() const {
    return window ? SDL_GetWindowID(window) : 0;
}

void SdlWindow::SetTitle(const std::string& title) {
    if (window != nullptr)
        SDL_SetWindowTitle(window, title.c_str());
}

// SDL replaces the window surface whenever it is given a size, even the one it has.
void SdlWindow::SetFrame(BRect frame) {
    if (window == nullptr)
        return;
    SDL_SetWindowPosition(window, int(frame.left), int(frame.top));
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width == FrameWidth(frame) && height == FrameHeight(frame))
        return;
    TakeBufferBack();
    SDL_SetWindowSize(window, FrameWidth(frame), FrameHeight(frame));
}

// Without its frame and over the whole screen rather than SDL's full-screen mode: that
// mode is a request to the window manager, which a bare X server never answers, and SDL
// then ignores the sizes it is given until the mode ends.
void SdlWindow::SetFullScreen(bool on, BRect frame) {
    if (window == nullptr)
        return;
    TakeBufferBack();
    SDL_SetWindowBordered(window, on ? SDL_FALSE : SDL_TRUE);
    SetFrame(frame);
}

void SdlWindow::Show() {
    if (window != nullptr)
        SDL_ShowWindow(window);
}

void SdlWindow::Hide() {
    if (window != nullptr)
        SDL_HideWindow(window);
}

// Raising asks the window manager for the focus; without one (a bare X server) only taking
// the input focus directly gives the window the keys. It fails harmlessly while unmapped.
void SdlWindow::Activate() {
    if (window == nullptr)
        return;
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
}

void SdlWindow::HandleEvent(const SDL_Event& event, uint32 modifiers) {
    if (modifiers != input.Modifiers())
        input.SetModifiers(modifiers);
    bigtime_t now = system_time();
    switch (event.type) {
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_MOUSEMOTION:
            input.PointerMoved(BPoint(event.motion.x, event.motion.y), now);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            uint32 button = KitButton(event.button.button);
            if (button == 0)
                break;
            BPoint where(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                input.ButtonPressed(where, button, now);
            else
                input.ButtonReleased(where, button, now);
            break;
        }
        case SDL_MOUSEWHEEL: {
            WheelDelta delta = KitWheelDelta(event.wheel);
            input.WheelTurned(delta.x, delta.y, now);
            break;
        }
        case SDL_KEYDOWN:
            HandleKeyDown(event.key);
            break;
        case SDL_KEYUP:
            HandleKeyUp(event.key);
            break;
        case SDL_TEXTINPUT:
            HandleText(event.text);
            break;
        default:
            break;
    }
}

void SdlWindow::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            PendWholeWindow();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // SDL replaces the surface when it is next asked for; show what there is until
            // the window has redrawn.
            TakeBufferBack();
            PendWholeWindow();
            input.Resized(event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_MOVED:
            input.Moved(BPoint(event.data1, event.data2));
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            input.Activated(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input.Activated(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            input.CloseRequested();
            break;
        default:
            break;
    }
}

void SdlWindow::HandleKeyDown(const SDL_KeyboardEvent& key) {
    if (int32 function = FunctionKeyCode(key.keysym.sym)) {
        input.KeyPressed(std::string(1, char(B_FUNCTION_KEY)), function, system_time());
        return;
    }
    std::string bytes = SpecialKeyBytes(key.keysym.sym);
    if (bytes.empty() && (key.keysym.mod & KMOD_CTRL))
        bytes = PrintableKeyBytes(key.keysym.sym);
    if (bytes.empty()) {
        // Printable text follows as SDL_TEXTINPUT, composed by the input method.
        textKey = key.keysym.scancode;
        return;
    }
    input.KeyPressed(bytes, key.keysym.scancode, system_time());
}

void SdlWindow::HandleKeyUp(const SDL_KeyboardEvent& key) {
    if (int32 function = FunctionKeyCode(key.keysym.sym)) {
        input.KeyReleased(std::string(1, char(B_FUNCTION_KEY)), function, system_time());
        return;
    }
    std::string bytes = SpecialKeyBytes(key.keysym.sym);
    if (bytes.empty())
        bytes = PrintableKeyBytes(key.keysym.sym);
    if (!bytes.empty())
        input.KeyReleased(bytes, key.keysym.scancode, system_time());
}

void SdlWindow::HandleText(const SDL_TextInputEvent& text) {
    // With Ctrl held the key down has already been sent from the key symbol.
    if (input.Modifiers() & B_CONTROL_KEY)
        return;
    input.KeyPressed(text.text, textKey, system_time());
}

void SdlWindow::AddPending(const BRegion& dirty) {
    std::lock_guard lock(pendingMutex);
    pending.Include(dirty);
}

void SdlWindow::PendWholeWindow() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    AddPending(BRegion(BRect(0, 0, width - 1, height - 1)));
}

BRegion SdlWindow::TakePending() {
    std::lock_guard lock(pendingMutex);
    BRegion pendingCopy = pending;
    pending.MakeEmpty();
    return pendingCopy;
}

void SdlWindow::PresentPending() {
    BRegion pendingCopy = TakePending();
    if (pendingCopy.IsEmpty() || window == nullptr)
        return;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr)
        return;
    pendingCopy.IntersectWith(BRect(0, 0, surface->w - 1, surface->h - 1));
    // Held while the screen reads the surface, which may be the buffer itself.
    std::lock_guard lock(link.buffer->Mutex());
    pendingCopy.IntersectWith(link.buffer->Bounds());
    if (!BufferInSurface(surface))
        CopyToSurface(pendingCopy, surface);
    std::vector<SDL_Rect> rects;
    for (int32 i = 0; i < pendingCopy.CountRects(); i++)
        rects.push_back(ToSdlRect(pendingCopy.RectAt(i)));
    if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size()));
}

bool SdlWindow::BufferInSurface(SDL_Surface* surface) {
    BackBuffer& buffer = *link.buffer;
    if (buffer.IsIn(surface->pixels))
        return true;
    const bool sameLayout = surface->format->format == SDL_PIXELFORMAT_XRGB8888 &&
                            !SDL_MUSTLOCK(surface) && surface->w == buffer.Width() &&
                            surface->h == buffer.Height();
    if (!sameLayout || !buffer.MoveInto(static_cast<uint32*>(surface->pixels), surface->pitch))
        return false;
    bufferSurface = surface->pixels;
    return true;
}

void SdlWindow::TakeBufferBack() {
    if (bufferSurface == nullptr)
        return;
    std::lock_guard lock(link.buffer->Mutex());
    if (link.buffer->IsIn(bufferSurface))
        link.buffer->TakeBack();
    bufferSurface = nullptr;
}

void SdlWindow::CopyToSurface(const BRegion& region, SDL_Surface* surface) const {
    const BackBuffer& buffer = *link.buffer;
    if (!buffer.IsValid() || SDL_LockSurface(surface) != 0)
        return;
    const uint8* source = reinterpret_cast<const uint8*>(buffer.Pixels());
    uint8* target = static_cast<uint8*>(surface->pixels);
    int targetBytes = surface->format->BytesPerPixel;
    for (int32 i = 0; i < region.CountRects(); i++) {
        SDL_Rect rect = ToSdlRect(region.RectAt(i));
        // The back buffer is x8r8g8b8, SDL's XRGB8888; SDL converts when the surface differs.
        SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_XRGB8888,
                          source + int64(rect.y) * buffer.Stride() + rect.x * 4, buffer.Stride(),
                          surface->format->format,
                          target + int64(rect.y) * surface->pitch + rect.x * targetBytes,
                          surface->pitch);
    }
    SDL_UnlockSurface(surface);
}

}  // namespace backend
