// Writes the project's sample images into a folder (the current one by default, made if
// missing):
//   make-samples [FOLDER]
#include <cstdio>
#include <filesystem>
#include <string>

#include "GifWriter.h"
#include "ImageWriters.h"
#include "Patterns.h"

namespace {

struct Sample {
    const char* name;
    Bytes bytes;
};

bool Save(const std::string& folder, const Sample& sample) {
    const std::string path = folder + "/" + sample.name;
    if (sample.bytes.empty() || !WriteFile(path, sample.bytes)) {
        std::fprintf(stderr, "make-samples: could not write %s\n", path.c_str());
        return false;
    }
    std::printf("%-36s %8zu bytes\n", sample.name, sample.bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The lighthouse is stored turned counter-clockwise with orientation 6 ("turn
    // clockwise to view"): shown raw it lies on its side, shown upright it stands.
    const Sample samples[] = {
        {"sunset-gradient.png", EncodePng(SunsetLandscape(1024, 683), {PngLayout::Rgb, false, 9})},
        {"mountain-lake.jpg", EncodeJpeg(MountainLake(1600, 1067), 88)},
        {"large-meadow-4000x3000.jpg", EncodeJpeg(SunsetLandscape(4000, 3000, 5), 80)},
        {"lighthouse-exif-rotated.jpg",
         EncodeJpeg(Lighthouse(600, 900).TurnedCounterClockwise(), 88, 6)},
        {"translucent-bubbles.png",
         EncodePng(TranslucentBubbles(512, 512), {PngLayout::Rgba, false, 9})},
        {"colour-rings.gif", EncodeGif(ColourRings(640, 480))},
        {"evening-hills.webp",
         EncodeWithGdkPixbuf(SunsetLandscape(1200, 800, 3), "webp", {{"quality", "85"}})},
    };
    bool ok = true;
    for (const Sample& sample : samples)
        ok = Save(folder, sample) && ok;
    return ok ? 0 : 1;
}
