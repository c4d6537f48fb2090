// A reference to a file system entry by its absolute path; the final component is not
// resolved, so a reference to a link names the link.
#pragma once

#include <string>

struct entry_ref {
    entry_ref() = default;
    explicit entry_ref(const char* path);

    // Empty for a reference that names nothing.
    std::string path;

    // The leaf name, the part after the last slash.
    std::string Name() const;

    bool operator==(const entry_ref& other) const = default;
};
