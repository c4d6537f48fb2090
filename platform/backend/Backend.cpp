#include "Backend.h"

#include <cstdlib>
#include <cstring>

#include "Errors.h"
#include "OffscreenBackend.h"
#include "SdlBackend.h"

namespace backend {

namespace {

std::unique_ptr<Backend>& Selected() {
    static std::unique_ptr<Backend> selected;
    return selected;
}

Kind KindFromEnvironment() {
    const char* name = std::getenv("KIT_BACKEND");
    if (name != nullptr && std::strcmp(name, "offscreen") == 0)
        return Kind::Offscreen;
    return Kind::Sdl;
}

}  // namespace

status_t Select(Kind kind) {
    if (Selected())
        return std::strcmp(Selected()->Name(), kind == Kind::Offscreen ? "offscreen" : "sdl") ==
                           0 ||
                       kind == Kind::Automatic
                   ? B_OK
                   : B_NOT_ALLOWED;
    if (kind == Kind::Automatic)
        kind = KindFromEnvironment();
    if (kind == Kind::Offscreen) {
        Selected() = std::make_unique<OffscreenBackend>();
        return B_OK;
    }
    status_t status = B_OK;
    std::unique_ptr<Backend> sdl = CreateSdlBackend(&status);
    if (status == B_OK)
        Selected() = std::move(sdl);
    return status;
}

Backend& Current() {
    if (!Selected() && Select(Kind::Automatic) != B_OK)
        Select(Kind::Offscreen);
    return *Selected();
}

bool IsSelected() {
    return Selected() != nullptr;
}

}  // namespace backend
