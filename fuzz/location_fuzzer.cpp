// The Open panel's location field on any keys, through the real path: keys go in at the
// offscreen backend, the field edits its text as it does for a user, and every Enter turns
// the text into a folder to go to or a file to open. After each Enter the panel must be in a
// folder that exists, and must have gone where the text leads, opened it, or said why not.
#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "EntryRefChecks.h"
#include "FolderListing.h"
#include "FuzzChecks.h"
#include "InterfaceDefs.h"
#include "OpenPanelDriver.h"

namespace {

// Longer inputs only repeat what shorter ones do, one window round trip a key slower.
constexpr size_t kLongestInput = 512;

OpenPanelDriver* panel = nullptr;

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool IsEnter(const TypedKey& key) {
    return key.bytes.size() == 1 && key.bytes[0] == B_ENTER;
}

// Where the typed text leads: "~" and what starts with "~/" from the home folder, an
// absolute path as it stands, anything else from the folder shown.
std::string Destination(const std::string& typed, const std::string& folder) {
    if (typed == "~" || typed.starts_with("~/"))
        return entry_ref((panel->Tree().Home() + typed.substr(1)).c_str()).path;
    if (typed[0] == '/')
        return entry_ref(typed.c_str()).path;
    return entry_ref((folder + "/" + typed).c_str()).path;
}

void CheckOpened(const BMessage& message, const std::string& destination) {
    entry_ref ref, another;
    Require(
        message.FindRef("refs", 0, &ref) == B_OK && message.FindRef("refs", 1, &another) != B_OK,
        "a typed file went out as anything but one reference");
    Require(ref.path == destination, "the panel opened another file than the one typed");
    const std::optional<FolderEntry> entry = DescribeEntry(ref.path, B_FILE_NODE);
    Require(entry.has_value() && entry->choosable, "the panel opened what may not be chosen");
}

// What one Enter did with `typed`, shown in `folder`, after files went out `openedBefore`
// times.
void CheckEnter(const std::string& typed, const std::string& folder, size_t openedBefore) {
    const std::string now = panel->Folder();
    Require(IsFolder(now), "the panel shows a folder that is not there");
    const size_t opened = panel->OpenedCount();
    Require(opened <= openedBefore + 1, "one Enter opened several times");
    if (typed.empty()) {
        Require(now == folder && opened == openedBefore && panel->LocationText() == folder,
                "an empty location did more than show the folder again");
        return;
    }
    CheckEntryRef(typed);
    const std::string destination = Destination(typed, folder);
    if (IsFolder(destination)) {
        Require(now == destination, "the panel did not go to the folder typed");
        Require(opened == openedBefore, "going to a folder opened a file");
    } else if (opened > openedBefore) {
        Require(panel->Status().empty() && now == folder,
                "a file opened with the panel somewhere else or complaining");
        CheckOpened(panel->LastOpened(), destination);
    } else {
        const std::string status = panel->Status();
        Require(now == folder, "a location that went nowhere moved the panel");
        Require(status == "Not found: " + typed || status == "Cannot open: " + typed,
                "a location that went nowhere did not say why");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // fontconfig loses part of its configuration while the panel's first font loads it;
    // what the set-up itself may leak the kit's tests check, the fuzzing checks each input.
    __lsan::ScopedDisabler setUpLeaks;
    panel = new OpenPanelDriver();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kLongestInput)
        return -1;
    panel->Reset();
    std::vector<TypedKey> keys = KeysOf(data, size);
    keys.push_back({std::string(1, char(B_ENTER)), 0});
    for (const TypedKey& key : keys) {
        if (!IsEnter(key)) {
            panel->Press(key);
            continue;
        }
        const std::string typed = panel->LocationText();
        const std::string folder = panel->Folder();
        const size_t openedBefore = panel->OpenedCount();
        panel->Press(key);
        CheckEnter(typed, folder, openedBefore);
    }
    return 0;
}
