// A fresh folder under the system's temporary folder, removed with everything in it when
// the test ends; helpers make files, folders and links inside it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kit-test-XXXXXX").string();
        // Without it every helper below would make its files in the root folder.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("no scratch folder");
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    std::string MakeFile(const std::string& name, const std::string& content = "data") const {
        const std::string path = *this / name;
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file != nullptr) {
            std::fwrite(content.data(), 1, content.size(), file);
            std::fclose(file);
        }
        return path;
    }
    std::string MakeFolder(const std::string& name) const {
        const std::string path = *this / name;
        std::filesystem::create_directory(path);
        return path;
    }
    std::string MakeLink(const std::string& name, const std::string& target) const {
        const std::string path = *this / name;
        std::filesystem::create_symlink(target, path);
        return path;
    }

private:
    std::string path_;
};
