/*
 * Turns each kind of input into one absolute path held in `ref`, with `status` saying whether it
 * may be read. The entry and ref forms of SetTo end in the string form, which joins the leaf, lets
 * entry_ref build the path and resolves links only on request. SetTo clears the object first, so a
 * failure leaves no earlier path behind.
 */
#include "Path.h"

#include <filesystem>

#include "Entry.h"
#include "StorageErrors.h"

namespace {

bool IsAbsolute(const char* path) {
    return path[0] == '/';
}

// The same path with its folder part's links resolved.
status_t NormalizeFolder(entry_ref* ref) {
    // With an error_code, canonical reports a missing folder as a value instead of throwing.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(ref->ParentPath(), error);
    if (error)
        return storage_status_from_errno(error.value());
    // The leaf is joined back unresolved, so it may be missing or itself a link: with /tmp/link
    // pointing to /data, /tmp/link/new becomes /data/new.
    const std::string leaf = ref->Name();
    // Joining an empty leaf would add a trailing slash.
    const std::filesystem::path joined = leaf.empty() ? folder : folder / leaf;
    *ref = entry_ref(joined.c_str());
    return B_OK;
}

}  // namespace

BPath::BPath(const char* path, const char* leaf, bool normalize) {
    SetTo(path, leaf, normalize);
}

BPath::BPath(const BEntry* entry) {
    SetTo(entry);
}

BPath::BPath(const entry_ref* givenRef) {
    SetTo(givenRef);
}

status_t BPath::SetTo(const char* path, const char* leaf, bool normalize) {
    Unset();
    if (path == nullptr || *path == '\0')
        return status = B_BAD_VALUE;
    if (leaf != nullptr && IsAbsolute(leaf))
        return status = B_BAD_VALUE;
    std::string joined = path;
    if (leaf != nullptr && *leaf != '\0')
        joined += std::string("/") + leaf;
    entry_ref joinedRef(joined.c_str());
    if (joinedRef.path.empty())
        return status = B_BAD_VALUE;
    if (normalize) {
        const status_t normalized = NormalizeFolder(&joinedRef);
        if (normalized != B_OK)
            return status = normalized;
    }
    ref = joinedRef;
    return status = B_OK;
}

status_t BPath::SetTo(const BEntry* entry) {
    Unset();
    if (entry == nullptr)
        return status = B_BAD_VALUE;
    entry_ref joinedRef;
    const status_t got = entry->GetRef(&joinedRef);
    if (got != B_OK)
        return status = got;
    return SetTo(&joinedRef);
}

status_t BPath::SetTo(const entry_ref* newRef) {
    Unset();
    if (newRef == nullptr || newRef->path.empty())
        return status = B_BAD_VALUE;
    return SetTo(newRef->path.c_str());
}

void BPath::Unset() {
    ref = entry_ref();
    status = B_NO_INIT;
}

const char* BPath::Path() const {
    return status == B_OK ? ref.path.c_str() : nullptr;
}

const char* BPath::Leaf() const {
    if (status != B_OK)
        return nullptr;
    const size_t slash = ref.path.rfind('/');
    return ref.path.c_str() + slash + 1;
}

status_t BPath::Append(const char* path, bool normalize) {
    if (status != B_OK)
        return status;
    // Null is refused here, though SetTo would take it as "no leaf"; an empty string is accepted
    // and adds nothing.
    if (path == nullptr || IsAbsolute(path))
        return B_BAD_VALUE;
    // A failed append leaves this path as it was.
    BPath appended;
    // Building in a second object also keeps ref.path alive while SetTo reads it; SetTo on this
    // object would clear it first.
    const status_t result = appended.SetTo(ref.path.c_str(), path, normalize);
    if (result == B_OK)
        *this = appended;
    return result;
}

status_t BPath::GetParent(BPath* parent) const {
    if (parent == nullptr)
        return B_BAD_VALUE;
    if (status != B_OK)
        return status;
    if (ref.path == "/")
        return B_ENTRY_NOT_FOUND;
    return parent->SetTo(ref.ParentPath().c_str());
}
