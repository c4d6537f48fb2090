/*
 * Binds a BEntry to a normalised path and answers questions about it. Both SetTo forms clear the
 * entry and go through Initialize, which stores the ref only after its checks have passed, so a
 * failed call leaves an empty ref and the reason in status. The ref is a name, not an open file:
 * Exists and the Is methods ask the file system again at each call, so their answers can change.
 */
#include "Entry.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Path.h"
#include "StorageErrors.h"

namespace {

// Follows the entry's links to what they finally name.
status_t Traverse(entry_ref* ref) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(ref->path, error);
    if (error)
        return storage_status_from_errno(error.value());
    *ref = entry_ref(target.c_str());
    return B_OK;
}

status_t CheckParentFolder(const entry_ref& ref) {
    struct stat info;
    // stat rather than lstat, so a parent that is itself a link to a folder is accepted.
    if (::stat(ref.ParentPath().c_str(), &info) != 0)
        return storage_status_from_errno(errno);
    return S_ISDIR(info.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
}

// lstat describes a final link itself, which is why IsFile and IsDirectory are false for a link to
// a file or folder.
bool LinkStat(const entry_ref& ref, struct stat* info) {
    return !ref.path.empty() && ::lstat(ref.path.c_str(), info) == 0;
}

}  // namespace

BEntry::BEntry(const char* path, bool traverse) {
    SetTo(path, traverse);
}

BEntry::BEntry(const entry_ref* givenRef, bool traverse) {
    SetTo(givenRef, traverse);
}

status_t BEntry::SetTo(const char* path, bool traverse) {
    Unset();
    if (path == nullptr)
        return status = B_BAD_VALUE;
    return status = Initialize(entry_ref(path), traverse);
}

status_t BEntry::SetTo(const entry_ref* newRef, bool traverse) {
    Unset();
    if (newRef == nullptr)
        return status = B_BAD_VALUE;
    // Refs made elsewhere may not be normal; normalising again costs nothing and keeps
    // GetRef comparable.
    return status = Initialize(entry_ref(newRef->path.c_str()), traverse);
}

status_t BEntry::Initialize(const entry_ref& givenRef, bool traverse) {
    if (givenRef.path.empty())
        return B_ENTRY_NOT_FOUND;
    entry_ref resolved = givenRef;
    struct stat info;
    // A missing entry skips this step and can still be named if its parent exists. A link whose
    // target is missing fails in Traverse.
    if (traverse && LinkStat(resolved, &info) && S_ISLNK(info.st_mode)) {
        const status_t followed = Traverse(&resolved);
        if (followed != B_OK)
            return followed;
    }
    const status_t parent = CheckParentFolder(resolved);
    if (parent != B_OK)
        return parent;
    ref = resolved;
    return B_OK;
}

void BEntry::Unset() {
    ref = entry_ref();
    status = B_NO_INIT;
}

bool BEntry::Exists() const {
    struct stat info;
    return status == B_OK && LinkStat(ref, &info);
}

bool BEntry::IsFile() const {
    struct stat info;
    return status == B_OK && LinkStat(ref, &info) && S_ISREG(info.st_mode);
}

bool BEntry::IsDirectory() const {
    struct stat info;
    return status == B_OK && LinkStat(ref, &info) && S_ISDIR(info.st_mode);
}

bool BEntry::IsSymLink() const {
    struct stat info;
    return status == B_OK && LinkStat(ref, &info) && S_ISLNK(info.st_mode);
}

status_t BEntry::GetRef(entry_ref* outRef) const {
    if (outRef == nullptr)
        return B_BAD_VALUE;
    if (status != B_OK)
        return status;
    *outRef = ref;
    return B_OK;
}

status_t BEntry::GetPath(BPath* path) const {
    if (path == nullptr)
        return B_BAD_VALUE;
    if (status != B_OK)
        return status;
    return path->SetTo(&ref);
}

status_t BEntry::GetName(char* buffer) const {
    if (buffer == nullptr)
        return B_BAD_VALUE;
    if (status != B_OK)
        return status;
    const std::string name = ref.Name();
    // The terminating zero needs a byte too: a name of 255 bytes fits, one of 256 is refused.
    if (name.size() >= B_FILE_NAME_LENGTH)
        return status_from_errno(ENAMETOOLONG);
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return B_OK;
}

status_t BEntry::GetParent(BEntry* parent) const {
    if (parent == nullptr)
        return B_BAD_VALUE;
    if (status != B_OK)
        return status;
    // ParentPath gives "/" for the root itself, so without this test a loop climbing by GetParent
    // would never end.
    if (ref.path == "/")
        return B_ENTRY_NOT_FOUND;
    // ParentPath returns a string of its own that lives until SetTo is done, so `parent` may be
    // this same entry.
    return parent->SetTo(ref.ParentPath().c_str());
}
