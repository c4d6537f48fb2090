// What tells whether a file still holds what was read from it: which file it is (device and
// inode), its size and the time of its last change.
#pragma once

#include <optional>

#include "EntryRef.h"
#include "SupportDefs.h"

struct FileStamp {
    uint64 device = 0;
    uint64 inode = 0;
    int64 size = 0;
    int64 changedSeconds = 0;
    int64 changedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file `ref` leads to (a final link followed, as opening it does); none
// when there is nothing there.
std::optional<FileStamp> StampOf(const entry_ref& ref);
