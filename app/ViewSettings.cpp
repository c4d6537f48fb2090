/*
 * Finds, reads and writes the small file of View menu choices. Loading goes from ReadSmallFile to
 * Parse, and a failure in either ends in default settings, without an error for the caller. Saving
 * makes the folder, writes the text of Serialized to a temporary file and renames that over the
 * old one. The key constants serve both directions, so what is saved can be read back.
 */
#include "ViewSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace {

// Far more than the file ever holds; anything larger is not ours.
constexpr size_t kMostBytes = 4096;

constexpr char kKeepProportions[] = "keep-proportions";
constexpr char kFitNewPictures[] = "fit-new-pictures";

// Nothing when the file cannot be opened or read, is itself a symbolic link (O_NOFOLLOW) or holds
// more than kMostBytes. The loop stops soon after the limit is passed, so a huge file is never
// read whole; the size is then tested again, because the last read had succeeded.
std::optional<std::string> ReadSmallFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char buffer[1024];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0 && text.size() <= kMostBytes)
        text.append(buffer, size_t(got));
    close(fd);
    if (got < 0 || text.size() > kMostBytes)
        return std::nullopt;
    return text;
}

std::optional<bool> ParseFlag(const std::string& value) {
    if (value == "true")
        return true;
    if (value == "false")
        return false;
    return std::nullopt;
}

// Stripping "\r" as well lets a file with CRLF line ends parse like any other.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Every line blank, a "#" comment or "key=value"; a known key with a value that is not
// "true" or "false", or any other line, makes the whole file malformed.
std::optional<ViewSettings> Parse(const std::string& text) {
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    ViewSettings settings;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = Trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        // Split at the first "=": "keep-proportions = true" gives the key and "true" once trimmed,
        // while "keep-proportions=true=1" leaves the value "true=1", which is malformed.
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            return std::nullopt;
        const std::string key = Trimmed(line.substr(0, equals));
        bool* field = key == kKeepProportions  ? &settings.keepProportions
                      : key == kFitNewPictures ? &settings.fitNewPictures
                                               : nullptr;
        // Passed over before the value is looked at, so an unknown key may hold anything. A known
        // key given twice takes its last value.
        if (field == nullptr)
            continue;
        const std::optional<bool> value = ParseFlag(Trimmed(line.substr(equals + 1)));
        if (!value)
            return std::nullopt;
        *field = *value;
    }
    return settings;
}

std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The folder and the ones above it, as `mkdir -p` makes them.
bool MakeFolders(const std::string& folder) {
    struct stat status;
    if (stat(folder.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) || (errno = ENOTDIR, false);
    const size_t slash = folder.rfind('/');
    // Parents come first, since mkdir makes one level only: with just "/home/u" there,
    // "/home/u/.config/pictavo" makes ".config" and then "pictavo". The recursion ends at a folder
    // that exists or just below the root.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash)))
        return false;
    // EEXIST passes, as another process may have made the folder since the stat above.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    // One write may take only part of the text, so each turn goes on from what was taken; an
    // interrupted one is simply repeated.
    while (written < text.size()) {
        const ssize_t put = write(fd, text.data() + written, text.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        written += size_t(put);
    }
    return true;
}

std::string Serialized(const ViewSettings& settings) {
    auto flag = [](bool on) { return on ? "true" : "false"; };
    return std::string("# Pictavo's View menu choices\n") + kKeepProportions + "=" +
           flag(settings.keepProportions) + "\n" + kFitNewPictures + "=" +
           flag(settings.fitNewPictures) + "\n";
}

}  // namespace

std::string ViewSettingsPath() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // An empty variable fails this test too and so counts as unset.
    if (configHome != nullptr && configHome[0] == '/') {
        folder = configHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/')
            return std::string();
        folder = std::string(home) + "/.config";
    }
    return folder + "/pictavo/view.conf";
}

ViewSettings LoadViewSettings(const std::string& path) {
    if (path.empty())
        return ViewSettings();
    const std::optional<std::string> text = ReadSmallFile(path);
    if (!text)
        return ViewSettings();
    // A malformed line also discards the values read before it.
    return Parse(*text).value_or(ViewSettings());
}

bool SaveViewSettings(const std::string& path, const ViewSettings& settings) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    if (!MakeFolders(Folder(path)))
        return false;
    // Beside the target, so that the rename stays within one file system and replaces the old file
    // in one step.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    const bool written = WriteAll(fd, Serialized(settings)) && fsync(fd) == 0;
    const int savedErrno = errno;
    // The close comes first so that it runs whether or not the writing succeeded; the rename runs
    // only when both did.
    if (close(fd) != 0 || !written || rename(temporary.c_str(), path.c_str()) != 0) {
        // After a failed write or sync the cause is in savedErrno, as close may have changed
        // errno; otherwise close or rename has just set it. It is put back after the unlink, which
        // may change it again.
        const int failure = written ? errno : savedErrno;
        unlink(temporary.c_str());
        errno = failure;
        return false;
    }
    return true;
}
