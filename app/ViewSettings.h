// The two View menu choices kept between runs, in a small text file of "key=value" lines
// ("keep-proportions=true"). Reading never fails: a missing, unreadable, oversized or
// malformed file gives the defaults, both off; keys it does not know are passed over, so
// that a file written by a later version still counts. Saving writes a file beside it and
// renames it into place, so a crash midway leaves the old file or the new, never a mix.
#pragma once

#include <string>

struct ViewSettings {
    bool keepProportions = false;
    bool fitNewPictures = false;

    bool operator==(const ViewSettings&) const = default;
};

// "$XDG_CONFIG_HOME/pictavo/view.conf", or under "~/.config" when that is unset or not an
// absolute path; empty when neither folder can be named.
std::string ViewSettingsPath();

ViewSettings LoadViewSettings(const std::string& path);
// Makes the file's folder when it is missing. False, with errno set, when the file could
// not be written; the old file, if any, is then left as it was.
bool SaveViewSettings(const std::string& path, const ViewSettings& settings);
