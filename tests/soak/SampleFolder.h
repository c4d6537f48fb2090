// The files the soak's user opens: the project's sample pictures copied into a scratch folder.
// Every picture opened after the start goes by a name of its own, a new hard link to one of
// the copies: frames of the same title are listed in an order of their addresses, which would
// make the same seed choose differently from run to run. For the Open panel each session gets
// a folder of such links, with a file that is no picture and a folder holding one more
// picture, so that there is a folder to enter and a parent to go back to. Safe to use from
// several threads.
#pragma once

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "ScratchFolder.h"

namespace soak {

class SampleFolder : public ScratchFolder {
public:
    SampleFolder() {
        for (const auto& entry : std::filesystem::directory_iterator(PICTAVO_SAMPLES_DIR)) {
            if (!entry.is_regular_file() || !IsPictureExtension(entry.path().extension()))
                continue;
            const std::string copy = *this / entry.path().filename().string();
            std::filesystem::copy_file(entry.path(), copy);
            pictures_.push_back(copy);
        }
        std::sort(pictures_.begin(), pictures_.end());
        MakeFolder("dropped");
        MakeFile("no-picture.txt", "not a picture\n");
    }

    // The copies, under the samples' own names.
    const std::vector<std::string>& Pictures() const { return pictures_; }

    // A new name for `picture`, one of Pictures().
    std::string FreshName(const std::string& picture) {
        std::lock_guard lock(mutex_);
        return LinkTo(picture, *this / "dropped", std::to_string(++made_));
    }

    // A new folder holding a new name for every picture, a file that is no picture and a
    // folder "more" with one more picture.
    std::string FreshFolder() {
        std::lock_guard lock(mutex_);
        const std::string tag = std::to_string(++made_);
        const std::string folder = MakeFolder("session-" + tag);
        for (const std::string& picture : pictures_)
            LinkTo(picture, folder, tag);
        MakeFile("session-" + tag + "/notes-" + tag + ".txt", "not a picture\n");
        const std::string more = MakeFolder("session-" + tag + "/more");
        if (!pictures_.empty())
            LinkTo(pictures_.front(), more, tag + "-more");
        return folder;
    }

    std::string NotAPicture() const { return *this / "no-picture.txt"; }

private:
    static bool IsPictureExtension(const std::filesystem::path& extension) {
        for (const char* known : {".jpg", ".png", ".gif", ".webp"}) {
            if (extension == known)
                return true;
        }
        return false;
    }

    // "name-<tag>.ext" in `folder`, linked to `picture`.
    static std::string LinkTo(const std::string& picture, const std::string& folder,
                              const std::string& tag) {
        const std::filesystem::path original(picture);
        const std::filesystem::path link =
            std::filesystem::path(folder) /
            (original.stem().string() + "-" + tag + original.extension().string());
        std::filesystem::create_hard_link(original, link);
        return link.string();
    }

    std::vector<std::string> pictures_;
    std::mutex mutex_;
    int made_ = 0;
};

}  // namespace soak
