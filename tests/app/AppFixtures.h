// What the viewer's tests share: a scratch folder that holds generated images and broken
// files, the colours of the pictures, and waiting until the main window has shown what the
// workers brought.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ScratchFolder.h"
#include "../platform/translation/DecodeFixtures.h"
#include "Harness.h"
#include "ImageWriters.h"
#include "PictavoWindow.h"

namespace app_test {

using fixtures::kBlue;
using fixtures::kGreen;
using fixtures::kRed;
using fixtures::kWhite;

inline RgbaImage Solid(int32 width, int32 height, Rgba colour) {
    return RgbaImage(width, height, colour);
}

inline uint32 Packed(Rgba colour) {
    return (uint32(colour.red) << 16) | (uint32(colour.green) << 8) | colour.blue;
}

inline Rgba Unpacked(uint32 pixel) {
    return Rgba{uint8(pixel >> 16), uint8(pixel >> 8), uint8(pixel), 255};
}

class ImageFolder : public ScratchFolder {
public:
    std::string Png(const std::string& name, const RgbaImage& image) const {
        return Write(name,
                     EncodePng(image, PngOptions{.layout = image.IsOpaque() ? PngLayout::Rgb
                                                                            : PngLayout::Rgba}));
    }
    std::string Jpeg(const std::string& name, const RgbaImage& image) const {
        return Write(name, EncodeJpeg(image, 95));
    }
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const std::string path = *this / name;
        WriteFile(path, bytes);
        return path;
    }
};

// argv as the program gets it: the program's own name first.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> paths) : strings_(std::move(paths)) {
        strings_.insert(strings_.begin(), "pictavo");
        for (std::string& string : strings_)
            pointers_.push_back(string.data());
    }
    int32 Count() const { return int32(pointers_.size()); }
    char** Vector() { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

// Blocks until every file the window received is shown or skipped and every picture is
// drawn from what was made for its size; fails the test after 20 seconds. The test's clock
// moves on meanwhile, so that pictures waiting for the loader's rest to end go.
inline void WaitUntilSettled(harness::Harness& harness, CPictavoWindow* window) {
    constexpr bigtime_t kClockStep = 50 * 1000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        harness.WaitIdle(window);
        {
            harness::WindowLock lock(window);
            if (window->PicturesSettled())
                return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the window's pictures did not settle";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        harness.AdvanceClock(window, kClockStep);
    }
}

// The first half of an encoded file.
inline Bytes Truncated(Bytes bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

}  // namespace app_test
