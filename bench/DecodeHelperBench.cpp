// What decoding in the helper process costs a small picture: a 64 × 48 WebP and an SVG of
// a few shapes, read from a file as the viewer reads pictures and decoded through the
// helper (a sandboxed child per picture that reads the file itself, the pixels through
// shared memory), against reading the same file and decoding it with the same loader into
// a bitmap in this process, as the translator did before. Judged by the ratio helper /
// in-process against the bound 1.5 + 5 ms / in-process, that is a helper decoding of at
// most 1.5 times the in-process one plus 5 ms. A 4000 × 3000 BMP (36 MB) shows, unjudged, what
// the helper costs a large file, which its child maps rather than receives.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Bitmap.h"
#include "DecodeHelper.h"
#include "File.h"
#include "PixbufDecoder.h"
#include "TranslatorRoster.h"

namespace {

std::vector<uint8> SmallWebp() {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 64, 48);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < 48; y++) {
        for (int x = 0; x < 64; x++) {
            guchar* pixel = pixels + y * stride + x * 3;
            pixel[0] = guchar(x * 4);
            pixel[1] = guchar(y * 5);
            pixel[2] = guchar((x ^ y) * 3);
        }
    }
    gchar* buffer = nullptr;
    gsize size = 0;
    gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "webp", nullptr, "quality", "85", nullptr);
    g_object_unref(pixbuf);
    std::vector<uint8> bytes(buffer, buffer + size);
    g_free(buffer);
    return bytes;
}

std::vector<uint8> LargeBmp() {
    constexpr int kWidth = 4000, kHeight = 3000;
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, kWidth, kHeight);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < kHeight; y++) {
        for (int x = 0; x < kWidth * 3; x++)
            pixels[size_t(y) * size_t(stride) + size_t(x)] = guchar(x ^ y);
    }
    gchar* buffer = nullptr;
    gsize size = 0;
    gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "bmp", nullptr, nullptr);
    g_object_unref(pixbuf);
    std::vector<uint8> bytes(buffer, buffer + size);
    g_free(buffer);
    return bytes;
}

std::vector<uint8> SmallSvg() {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='48'>"
        "<rect width='64' height='48' fill='#fe8'/><circle cx='20' cy='24' r='14' fill='#36c'/>"
        "<path d='M36 40 L60 8 L60 40 Z' fill='#c33' stroke='#000'/></svg>";
    return std::vector<uint8>(svg.begin(), svg.end());
}

// A file holding `bytes`, removed when it goes.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::vector<uint8>& bytes) {
        const int fd = mkstemp(path_.data());
        written_ = fd >= 0 && write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
        if (fd >= 0)
            close(fd);
    }
    ~TemporaryFile() { unlink(path_.c_str()); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Written() const { return written_; }
    const char* Path() const { return path_.c_str(); }

private:
    std::string path_ = "/tmp/pictavo-bench-XXXXXX";
    bool written_ = false;
};

bool DecodeInHelper(const char* format, const TemporaryFile& file) {
    BFile source(file.Path(), B_READ_ONLY);
    BBitmap* bitmap = nullptr;
    const status_t status = DecodeHelper::Default().Decode(
        format, &source, BTranslatorRoster::kDefaultMaxImagePixels, &bitmap);
    std::unique_ptr<BBitmap> owned(bitmap);
    return status == B_OK;
}

bool DecodeInProcess(const char* format, const TemporaryFile& file) {
    BFile source(file.Path(), B_READ_ONLY);
    off_t size = 0;
    if (source.GetSize(&size) != B_OK)
        return false;
    std::vector<uint8> bytes(static_cast<size_t>(size));
    if (source.ReadAt(0, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
        return false;
    pixbuf_decoder::PixbufPtr picture;
    if (pixbuf_decoder::DecodePixbuf(format, bytes.data(), bytes.size(),
                                     BTranslatorRoster::kDefaultMaxImagePixels, &picture) != B_OK)
        return false;
    const decode_protocol::Result shape = pixbuf_decoder::Describe(picture.get());
    BBitmap bitmap(BRect(0, 0, float(shape.width) - 1, float(shape.height) - 1), B_BITMAP_NO_CLEAR,
                   shape.layout == decode_protocol::PixelLayout::Opaque ? B_RGB32 : B_RGBA32);
    pixbuf_decoder::ConvertPixels(picture.get(), static_cast<uint8*>(bitmap.Bits()),
                                  size_t(bitmap.BytesPerRow()));
    benchmark::DoNotOptimize(bitmap.Bits());
    return true;
}

// An empty timing when a decoding failed, which the state then says.
bench::Timing CompareHelperWithInProcess(benchmark::State& state, const char* format,
                                         const std::vector<uint8>& bytes, int repeat) {
    const TemporaryFile file(bytes);
    // The helper starts and loads the module once; the loader's module loads in this
    // process too.
    if (!file.Written() || !DecodeInHelper(format, file) || !DecodeInProcess(format, file)) {
        state.SkipWithError("a decoding failed");
        return {};
    }
    bench::Timing timing;
    for (auto _ : state) {
        timing = bench::CompareMedians([&] { DecodeInHelper(format, file); },
                                       [&] { DecodeInProcess(format, file); }, 15, repeat);
    }
    return timing;
}

void JudgeSmallPicture(benchmark::State& state, const char* format,
                       const std::vector<uint8>& bytes) {
    const bench::Timing timing = CompareHelperWithInProcess(state, format, bytes, 20);
    if (timing.baseline > 0)
        bench::Report(state, timing, 1.5 + 0.005 / timing.baseline);
}

void BM_SmallWebpInHelperVersusInProcess(benchmark::State& state) {
    JudgeSmallPicture(state, "webp", SmallWebp());
}
BENCHMARK(BM_SmallWebpInHelperVersusInProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SmallSvgInHelperVersusInProcess(benchmark::State& state) {
    JudgeSmallPicture(state, "svg", SmallSvg());
}
BENCHMARK(BM_SmallSvgInHelperVersusInProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LargeBmpInHelperVersusInProcess(benchmark::State& state) {
    const bench::Timing timing = CompareHelperWithInProcess(state, "bmp", LargeBmp(), 1);
    if (timing.baseline > 0)
        bench::ReportUnjudged(state, timing);
}
BENCHMARK(BM_LargeBmpInHelperVersusInProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
