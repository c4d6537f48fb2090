/*
 * Builds absolute, normalised paths and splits them at the last slash; if a path cannot be made
 * absolute, the ref stays empty.
 */
#include "EntryRef.h"

#include <filesystem>

entry_ref::entry_ref(const char* givenPath) {
    if (givenPath == nullptr || *givenPath == '\0')
        return;
    // Absolute and lexically normal, without following any link: a ref names what was given.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(givenPath, error);
    if (error)
        return;
    path = absolute.lexically_normal().string();
    // Normalising can leave a final slash: "/a/b/." becomes "/a/b/". The size test spares the
    // root.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
}

std::string entry_ref::Name() const {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string entry_ref::ParentPath() const {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}
