// Writes the seed corpora of the fuzz targets, one folder per kind of input, into FOLDER:
//   make-seeds FOLDER
// Pictures come whole and cut short; the other folders hold flattened bitmap streams, what
// is typed into the Open panel, and what passes between the kit and its decoding helper.
#include <cstdio>
#include <filesystem>
#include <string>

#include "SeedInputs.h"
#include "SeedPictures.h"

namespace {

bool SaveAll(const std::string& folder, const std::vector<Seed>& seeds) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool ok = true;
    for (const Seed& seed : seeds) {
        if (seed.bytes.empty() || !WriteFile(folder + "/" + seed.name, seed.bytes)) {
            std::fprintf(stderr, "make-seeds: could not write %s/%s\n", folder.c_str(),
                         seed.name.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-seeds FOLDER\n");
        return 2;
    }
    const std::string root = argv[1];
    const SeedFolders pictures = PictureSeeds();
    SeedFolders folders;
    for (const auto& [kind, whole] : pictures)
        folders.push_back({kind, WithTruncations(whole)});
    folders.push_back({"bitmap", BitmapSeeds()});
    folders.push_back({"location", LocationSeeds()});
    folders.push_back({"decode-result", DecodeResultSeeds()});
    folders.push_back({"declared-length", DeclaredLengthSeeds(pictures)});
    bool ok = true;
    for (const auto& [kind, seeds] : folders)
        ok = SaveAll(root + "/" + kind, seeds) && ok;
    return ok ? 0 : 1;
}
