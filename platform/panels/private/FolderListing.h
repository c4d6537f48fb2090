// Reading a folder for the Open panel: its entries as the panel lists them, folders first,
// then files, each group sorted by name, with hidden (dot) entries and special files left
// out. Private to the kit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Errors.h"

struct FolderEntry {
    // The name's bytes as the file system has them; they need not be valid UTF-8.
    std::string name;
    // A folder, or a link that leads to one: the panel enters it.
    bool isFolder = false;
    bool isLink = false;
    // Whether the panel's node flavors let the user choose it.
    bool choosable = false;
};

struct FolderContents {
    std::vector<FolderEntry> entries;
    // B_OK, or why the folder could not be read (whole or in part).
    status_t status = B_OK;
};

// How the panel sees the entry at `path` (whatever its name), or nothing when it is not
// there or is one the panel never lists.
std::optional<FolderEntry> DescribeEntry(const std::string& path, uint32 nodeFlavors);

// The entries of the folder at `path`. Files and folders (also through links) are listed,
// and with B_SYMLINK_NODE in `nodeFlavors` links that lead nowhere as well. Fifos, sockets
// and devices never are: reading one could block the program that opens it.
FolderContents ReadFolder(const std::string& path, uint32 nodeFlavors);

// The panel's order: folders before files; then names compared without regard to the case
// of ASCII letters; then byte by byte, so that the order is total.
bool ListsBefore(const FolderEntry& a, const FolderEntry& b);
