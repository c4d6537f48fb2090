// Photograph-like pictures written to a temporary folder for the viewer's benchmarks, and the
// bare decoders that the viewer's image loading is measured against: TurboJPEG and libpng,
// each reading the file and decoding into freshly allocated 32-bit pixels, as little as a
// program can do to have a picture in memory.
#pragma once

#include <benchmark/benchmark.h>
#include <png.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ImageWriters.h"
#include "Patterns.h"
#include "PixelMemory.h"

namespace bench {

enum class PhotoFormat { Jpeg, Png };

// `count` pictures of width x height, alternately a sunset and a mountain lake; removed with
// the folder.
class PhotoFolder {
public:
    PhotoFolder(int count, int32 width, int32 height, PhotoFormat format) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "viewer-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        folder_ = pattern;
        for (int i = 0; i < count; i++) {
            const RgbaImage image = i % 2 == 0 ? SunsetLandscape(width, height, uint32(i))
                                               : MountainLake(width, height, uint32(i));
            const bool jpeg = format == PhotoFormat::Jpeg;
            Write("photo-" + std::to_string(i) + (jpeg ? ".jpg" : ".png"),
                  jpeg ? EncodeJpeg(image, 90) : EncodePng(image));
        }
    }
    ~PhotoFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    PhotoFolder(const PhotoFolder&) = delete;
    PhotoFolder& operator=(const PhotoFolder&) = delete;

    const std::vector<std::string>& Paths() const { return paths_; }
    const std::string& Folder() const { return folder_; }

private:
    void Write(const std::string& name, const Bytes& bytes) {
        const std::string path = folder_ + "/" + name;
        if (bytes.empty() || !WriteFile(path, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
        paths_.push_back(path);
    }

    std::string folder_;
    std::vector<std::string> paths_;
};

inline std::vector<uint8> ReadWholeFile(const std::string& path) {
    std::vector<uint8> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    std::fseek(file, 0, SEEK_END);
    bytes.resize(size_t(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        bytes.clear();
    std::fclose(file);
    return bytes;
}

// Decoded pixels in the kind of memory the kit gives a bitmap's pixels (PixelMemory): a
// baseline then pays for fresh memory what the viewer pays, no more and no less.
class Pixels {
public:
    Pixels() = default;
    explicit Pixels(size_t length)
        : pixels_(static_cast<uint8*>(
              pixel_memory::Allocate(length, pixel_memory::Contents::Undefined))),
          length_(length) {}
    ~Pixels() { reset(); }
    Pixels(Pixels&& other) noexcept : pixels_(other.pixels_), length_(other.length_) {
        other.pixels_ = nullptr;
    }
    Pixels& operator=(Pixels&& other) noexcept {
        std::swap(pixels_, other.pixels_);
        std::swap(length_, other.length_);
        return *this;
    }

    uint8* get() const { return pixels_; }
    void reset() {
        pixel_memory::Release(pixels_, length_);
        pixels_ = nullptr;
    }
    bool operator==(std::nullptr_t) const { return pixels_ == nullptr; }

private:
    uint8* pixels_ = nullptr;
    size_t length_ = 0;
};

// Null when the file cannot be decoded.
inline Pixels BareDecodeJpeg(const std::string& path) {
    static tjhandle decoder = tjInitDecompress();  // a bare decoding loop keeps its handle
    const std::vector<uint8> jpeg = ReadWholeFile(path);
    int width, height, subsampling, colorspace;
    if (tjDecompressHeader3(decoder, jpeg.data(), jpeg.size(), &width, &height, &subsampling,
                            &colorspace) != 0)
        return {};
    Pixels pixels(size_t(width) * height * 4);
    if (tjDecompress2(decoder, jpeg.data(), jpeg.size(), pixels.get(), width, width * 4, height,
                      TJPF_BGRA, 0) != 0)
        return {};
    return pixels;
}

// All libpng calls of one decoding, in a frame that only holds plain values (setjmp).
inline bool DecodePngStream(FILE* file, Pixels* pixels, std::vector<png_bytep>* rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_bgr(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const size_t width = png_get_image_width(png, info);
    const size_t height = png_get_image_height(png, info);
    *pixels = Pixels(width * height * 4);
    rows->resize(height);
    for (size_t y = 0; y < height; y++)
        (*rows)[y] = pixels->get() + y * width * 4;
    png_read_image(png, rows->data());
    png_read_end(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

inline Pixels BareDecodePng(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return {};
    Pixels pixels;
    std::vector<png_bytep> rows;
    if (!DecodePngStream(file, &pixels, &rows))
        pixels.reset();
    std::fclose(file);
    return pixels;
}

}  // namespace bench
