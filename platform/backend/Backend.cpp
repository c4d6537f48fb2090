#include "Backend.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Errors.h"
#include "OffscreenBackend.h"
#include "SdlBackend.h"

namespace backend {

namespace {

// No owning pointer: no destructor at exit may run it down under a thread that still uses
// it. Read by any thread; set and cleared only under `selecting`.
std::atomic<Backend*> selected = nullptr;
// Held while a backend is made or let go of, and while one is woken: a window thread and
// the main thread using the kit for the first time at once must not make two backends, one
// of them running the loop and the other getting the windows; and a Wake from a thread
// that quits the application must not meet a backend being destroyed.
std::mutex selecting;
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

status_t SelectLocked(Kind kind) {
    if (Backend* backend = selected.load())
        return std::strcmp(backend->Name(), kind == Kind::Offscreen ? "offscreen" : "sdl") == 0 ||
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

}  // namespace

status_t Select(Kind kind) {
    std::lock_guard lock(selecting);
    return SelectLocked(kind);
}

Backend& Current() {
    if (Backend* backend = selected.load())
        return *backend;
    std::lock_guard lock(selecting);
    if (SelectLocked(chosen) != B_OK)
        SelectLocked(Kind::Offscreen);
    return *selected.load();
}

bool IsSelected() {
    return selected.load() != nullptr;
}

void WakeIfSelected() {
    std::lock_guard lock(selecting);
    if (Backend* backend = selected.load())
        backend->Wake();
}

void Shutdown() {
    Backend* backend = nullptr;
    {
        std::lock_guard lock(selecting);
        backend = selected.exchange(nullptr);
    }
    // Outside the lock: what the backend still runs as it ends may post to the application.
    delete backend;
}

}  // namespace backend
