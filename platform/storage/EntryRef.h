// A reference to a file system entry by its absolute path; the final component is not
// resolved, so a reference to a link names the link. Paths are bytes: names need not be
// valid UTF-8.
#pragma once

#include <cstddef>
#include <string>

// Room for a leaf name and its terminating zero (Linux names have at most 255 bytes).
inline constexpr size_t B_FILE_NAME_LENGTH = 256;

struct entry_ref {
    entry_ref() = default;
    // `path` made absolute against the current folder and lexically normal ("." and ".."
    // folded, repeated and trailing slashes dropped); empty for a null or empty `path`.
    explicit entry_ref(const char* path);

    // Empty for a reference that names nothing.
    std::string path;

    // The leaf name, the part after the last slash; empty for the root.
    std::string Name() const;
    // The folder holding the entry: "/" for entries in the root and for the root itself.
    std::string ParentPath() const;

    bool operator==(const entry_ref& other) const = default;
};
