// A window thread's handle on its SDL window. SDL may only be used on the main thread, so
// every call is queued for it; presenting only records the rectangles and wakes it.
#pragma once

#include <memory>

#include "Backend.h"

namespace backend {

class SdlBackend;
class SdlWindow;

class SdlDisplayWindow : public DisplayWindow {
public:
    SdlDisplayWindow(SdlBackend& backend, std::shared_ptr<SdlWindow> window);
    // Queues the SDL window's destruction; the main thread holds on to the back buffer
    // until it gets there, so the window thread never waits for it.
    ~SdlDisplayWindow() override;

    void SetTitle(const char* title) override;
    void SetFrame(BRect frame) override;
    void Show() override;
    void Hide() override;
    void Activate() override;
    void SetFullScreen(bool on, BRect frame) override;
    void Present(const BRegion& dirty) override;

private:
    SdlBackend& backend;
    std::shared_ptr<SdlWindow> window;
};

}  // namespace backend
