/*
 * Turns std::filesystem entries into the rows of a panel list. ReadFolder walks a folder, drops
 * dot names, has Describe classify what remains and sorts the result with ListsBefore;
 * DescribeEntry runs the same Describe on a single path, without the dot check. Describe settles
 * the entry's kind first, because IsChoosable reads isLink and isFolder from it.
 */
#include "FolderListing.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "FilePanel.h"
#include "StorageErrors.h"

namespace fs = std::filesystem;

namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Negative, zero or positive as `a` sorts before, with or after `b` ignoring ASCII case.
int CompareIgnoringCase(const std::string& a, const std::string& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; i++) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, sort after ASCII even where
        // char is signed.
        const unsigned char left = AsciiLower(a[i]);
        const unsigned char right = AsciiLower(b[i]);
        if (left != right)
            return left < right ? -1 : 1;
    }
    // With an equal common part the shorter name goes first: "Ab" against "abc" agrees on two
    // letters, then 2 < 3 gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// With B_SYMLINK_NODE a link is choosable whatever it leads to, even nothing. Otherwise its target
// decides, so a link to a folder needs B_DIRECTORY_NODE.
bool IsChoosable(const FolderEntry& entry, bool exists, uint32 flavors) {
    if (entry.isLink && (flavors & B_SYMLINK_NODE))
        return true;
    if (!exists)
        return false;
    return (flavors & (entry.isFolder ? B_DIRECTORY_NODE : B_FILE_NODE)) != 0;
}

std::optional<FolderEntry> Describe(const fs::directory_entry& item, uint32 flavors) {
    FolderEntry entry;
    entry.name = item.path().filename().string();
    std::error_code error;
    entry.isLink = item.is_symlink(error);
    // status() follows links: what a link leads to decides how it is listed.
    const fs::file_type type = item.status(error).type();
    // status() gives none when it fails, so an entry whose target cannot be examined is treated
    // like a missing one.
    const bool exists = type != fs::file_type::not_found && type != fs::file_type::none;
    entry.isFolder = type == fs::file_type::directory;
    const bool listable = entry.isFolder || type == fs::file_type::regular ||
                          (entry.isLink && !exists && (flavors & B_SYMLINK_NODE));
    if (!listable)
        return std::nullopt;
    entry.choosable = IsChoosable(entry, exists, flavors);
    return entry;
}

bool IsHidden(const fs::directory_entry& item) {
    const std::string name = item.path().filename().string();
    return name.empty() || name[0] == '.';
}

}  // namespace

std::optional<FolderEntry> DescribeEntry(const std::string& path, uint32 nodeFlavors) {
    std::error_code error;
    const fs::directory_entry item(path, error);
    if (error)
        return std::nullopt;
    return Describe(item, nodeFlavors);
}

bool ListsBefore(const FolderEntry& a, const FolderEntry& b) {
    if (a.isFolder != b.isFolder)
        return a.isFolder;
    const int order = CompareIgnoringCase(a.name, b.name);
    if (order != 0)
        return order < 0;
    // "README" and "readme" compare equal above; here 'R' is less than 'r', so "README" goes
    // first.
    return a.name < b.name;
}

FolderContents ReadFolder(const std::string& path, uint32 nodeFlavors) {
    FolderContents contents;
    std::error_code error;
    fs::directory_iterator item(path, error);
    // An entry that vanishes while being read is skipped; an error of the folder itself
    // ends the reading but keeps what was read.
    for (; !error && item != fs::directory_iterator(); item.increment(error)) {
        if (IsHidden(*item))
            continue;
        if (std::optional<FolderEntry> entry = Describe(*item, nodeFlavors))
            contents.entries.push_back(std::move(*entry));
    }
    if (error)
        contents.status = storage_status_from_errno(error.value());
    std::sort(contents.entries.begin(), contents.entries.end(), ListsBefore);
    return contents;
}
