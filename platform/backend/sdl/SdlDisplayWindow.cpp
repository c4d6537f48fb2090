#include "SdlDisplayWindow.h"

#include <string>

#include "SdlBackend.h"
#include "SdlWindow.h"

namespace backend {

SdlDisplayWindow::SdlDisplayWindow(SdlBackend& givenBackend, std::shared_ptr<SdlWindow> givenWindow)
    : backend_(givenBackend), window_(std::move(givenWindow)) {}

SdlDisplayWindow::~SdlDisplayWindow() {
    backend_.Close(std::move(window_));
}

void SdlDisplayWindow::SetTitle(const char* title) {
    backend_.Queue(
        [window = window_, title = std::string(title ? title : "")] { window->SetTitle(title); });
}

void SdlDisplayWindow::SetFrame(BRect frame) {
    backend_.Queue([window = window_, frame] { window->SetFrame(frame); });
}

void SdlDisplayWindow::SetFullScreen(bool on, BRect frame) {
    backend_.Queue([window = window_, on, frame] { window->SetFullScreen(on, frame); });
}

void SdlDisplayWindow::Show() {
    backend_.Queue([window = window_] { window->Show(); });
}

void SdlDisplayWindow::Hide() {
    backend_.Queue([window = window_] { window->Hide(); });
}

void SdlDisplayWindow::Activate() {
    backend_.Queue([window = window_] { window->Activate(); });
}

void SdlDisplayWindow::Present(const BRegion& dirty) {
    window_->AddPending(dirty);
    backend_.Wake();
}

}  // namespace backend
