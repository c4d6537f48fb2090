// A named place in the file system: a path whose parent folder exists. The entry itself
// need not exist yet; a final symbolic link is named, not followed, unless asked to.
#pragma once

#include "EntryRef.h"
#include "Errors.h"

class BPath;

class BEntry {
public:
    BEntry() = default;
    // With `traverse`, a final symbolic link (and any link it leads to) is followed and the
    // entry names the link's target.
    explicit BEntry(const char* path, bool traverse = false);
    explicit BEntry(const entry_ref* ref, bool traverse = false);

    status_t SetTo(const char* path, bool traverse = false);
    status_t SetTo(const entry_ref* ref, bool traverse = false);
    void Unset();

    // B_OK when the path is well formed and its parent folder exists. Otherwise
    // B_NO_INIT (never set), B_BAD_VALUE (null path), B_ENTRY_NOT_FOUND (empty path, missing
    // parent, or a link to follow that leads nowhere), B_NOT_A_DIRECTORY (the parent is
    // not a folder), B_PERMISSION_DENIED (the parent cannot be searched).
    status_t InitCheck() const { return status; }

    // What the entry is now; all false for an entry that does not exist or is not set.
    bool Exists() const;
    bool IsFile() const;
    bool IsDirectory() const;
    bool IsSymLink() const;

    status_t GetRef(entry_ref* ref) const;
    status_t GetPath(BPath* path) const;
    // `buffer` must hold B_FILE_NAME_LENGTH bytes.
    status_t GetName(char* buffer) const;
    status_t GetParent(BEntry* parent) const;

    bool operator==(const BEntry& other) const = default;

private:
    status_t Initialize(const entry_ref& ref, bool traverse);

    entry_ref ref;
    status_t status = B_NO_INIT;
};
