/*
 * Hands a window thread's requests to the main thread as closures in the backend's queue, which
 * run in the order they were queued. Each closure captures its own shared_ptr to the window, so
 * the window outlives this handle for as long as a command still needs it.
 */
#include "SdlDisplayWindow.h"

#include <string>

#include "SdlBackend.h"
#include "SdlWindow.h"

namespace backend {

SdlDisplayWindow::SdlDisplayWindow(SdlBackend& givenBackend, std::shared_ptr<SdlWindow> givenWindow)
    : backend(givenBackend), window(std::move(givenWindow)) {}

SdlDisplayWindow::~SdlDisplayWindow() {
    backend.Close(std::move(window));
}

void SdlDisplayWindow::SetTitle(const char* title) {
    // The title is copied because the caller's pointer may be gone when the command runs; null
    // becomes an empty title.
    backend.Queue(
        [window = window, title = std::string(title ? title : "")] { window->SetTitle(title); });
}

void SdlDisplayWindow::SetFrame(BRect frame) {
    backend.Queue([window = window, frame] { window->SetFrame(frame); });
}

void SdlDisplayWindow::SetFullScreen(bool on, BRect frame) {
    backend.Queue([window = window, on, frame] { window->SetFullScreen(on, frame); });
}

void SdlDisplayWindow::Show() {
    backend.Queue([window = window] { window->Show(); });
}

void SdlDisplayWindow::Hide() {
    backend.Queue([window = window] { window->Hide(); });
}

void SdlDisplayWindow::Activate() {
    backend.Queue([window = window] { window->Activate(); });
}

void SdlDisplayWindow::Present(const BRegion& dirty) {
    window->AddPending(dirty);
    backend.Wake();
}

}  // namespace backend
