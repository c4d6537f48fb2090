// An absolute, lexically normal path string, with its leaf and parent. Unlike BEntry it
// says nothing about what exists.
#pragma once

#include <string>

#include "EntryRef.h"
#include "Errors.h"

class BEntry;

class BPath {
public:
    BPath() = default;
    // `path` alone, or the folder `path` with `leaf` appended. With `normalize`, links in
    // the folder part are resolved, which requires that folder to exist.
    explicit BPath(const char* path, const char* leaf = nullptr, bool normalize = false);
    explicit BPath(const BEntry* entry);
    explicit BPath(const entry_ref* ref);

    status_t SetTo(const char* path, const char* leaf = nullptr, bool normalize = false);
    status_t SetTo(const BEntry* entry);
    status_t SetTo(const entry_ref* ref);
    void Unset();

    // B_OK; B_NO_INIT when never set; B_BAD_VALUE for a null or empty path or an absolute
    // leaf; B_ENTRY_NOT_FOUND when normalising meets a missing folder.
    status_t InitCheck() const { return status; }

    // Null when not initialised.
    const char* Path() const;
    // The last component; empty for the root, null when not initialised.
    const char* Leaf() const;

    // Adds a relative path below this one; on failure the path stays as it was.
    status_t Append(const char* path, bool normalize = false);
    // B_ENTRY_NOT_FOUND for the root.
    status_t GetParent(BPath* parent) const;

    bool operator==(const BPath& other) const = default;

private:
    entry_ref ref;
    status_t status = B_NO_INIT;
};
