// Preloaded into a program (LD_PRELOAD), makes its requests for huge pages (madvise with
// MADV_HUGEPAGE) do nothing, so that one binary can be timed with and without them.
#include <dlfcn.h>
#include <sys/mman.h>

extern "C" int madvise(void* address, size_t length, int advice) {
    if (advice == MADV_HUGEPAGE)
        return 0;
    using Madvise = int (*)(void*, size_t, int);
    static const Madvise next = reinterpret_cast<Madvise>(dlsym(RTLD_NEXT, "madvise"));
    return next(address, length, advice);
}
