#include "Backend.h"

#include <cstdlib>
#include <cstring>

#include "Errors.h"
#include "OffscreenBackend.h"
#include "SdlBackend.h"

namespace backend {

namespace {

// A plain pointer: no destructor at exit may run it down under a thread that still uses it.
Backend* selected = nullptr;
// What Select chose last, made again on the first use after a Shutdown.
Kind chosen = Kind::Automatic;

Kind KindFromEnvironment() {
    const char* name = std::getenv("KIT_BACKEND");
    if (name != nullptr && std::strcmp(name, "offscreen") == 0)
        return Kind::Offscreen;
    return Kind::Sdl;
}

std::unique_ptr<Backend> Create(Kind kind, status_t* status) {
    *status = B_OK;
    if (kind == Kind::Offscreen)
        return std::make_unique<OffscreenBackend>();
    return CreateSdlBackend(status);
}

}  // namespace

status_t Select(Kind kind) {
    if (selected != nullptr)
        return std::strcmp(selected->Name(), kind == Kind::Offscreen ? "offscreen" : "sdl") == 0 ||
                       kind == Kind::Automatic
                   ? B_OK
                   : B_NOT_ALLOWED;
    if (kind == Kind::Automatic)
        kind = KindFromEnvironment();
    status_t status = B_OK;
    std::unique_ptr<Backend> backend = Create(kind, &status);
    if (status != B_OK)
        return status;
    selected = backend.release();
    chosen = kind;
    return B_OK;
}

Backend& Current() {
    if (selected == nullptr && Select(chosen) != B_OK)
        Select(Kind::Offscreen);
    return *selected;
}

bool IsSelected() {
    return selected != nullptr;
}

void Shutdown() {
    delete selected;
    selected = nullptr;
}

}  // namespace backend
