// StringWidth of a typical 40-character frame title; the time column is nanoseconds a call.
// Judged by the counter "rasterised": measuring must shape text without rendering a glyph;
// titles the main font cannot draw all of, by "fallback_lookups" too: once a character's
// fallback font is known, measuring asks fontconfig nothing. Drawing a title again, as every
// frame does, rasterises nothing and looks nothing up either.
#include <benchmark/benchmark.h>

#include <pixman.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "Font.h"
#include "FontLibrary.h"
#include "GlyphCache.h"
#include "TextRenderer.h"

namespace {

constexpr std::string_view kTitle = "Holiday photos at Lake Geneva, June 2023";
static_assert(kTitle.size() == 40);

void BM_StringWidthOfTitle(benchmark::State& state) {
    const BFont& font = *be_plain_font;
    benchmark::DoNotOptimize(font.StringWidth(kTitle.data()));  // loads the font untimed
    const uint64 rasterisedBefore = GlyphCache::RasterizedCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(font.StringWidth(kTitle.data()));
    state.counters["rasterised"] = double(GlyphCache::RasterizedCount() - rasterisedBefore);
}
BENCHMARK(BM_StringWidthOfTitle);

// Titles never measured before, so every call shapes with HarfBuzz: the cost the advance
// cache saves.
void BM_StringWidthOfNewTitles(benchmark::State& state) {
    const BFont& font = *be_plain_font;
    std::string title(kTitle);
    const uint64 rasterisedBefore = GlyphCache::RasterizedCount();
    uint32 serial = 0;
    for (auto _ : state) {
        // "June 2023" becomes eight hex digits and a space: 40 characters still.
        snprintf(title.data() + 31, 10, "%08x ", serial++);
        benchmark::DoNotOptimize(font.StringWidth(title.c_str()));
    }
    state.counters["rasterised"] = double(GlyphCache::RasterizedCount() - rasterisedBefore);
}
BENCHMARK(BM_StringWidthOfNewTitles);

// A Japanese title of 14 characters: three runs, two of them in the CJK fallback font.
constexpr std::string_view kJapaneseTitle = "京都の桜 2023 春の写真.jpg";

void BM_StringWidthOfNewJapaneseTitles(benchmark::State& state) {
    const BFont& font = *be_plain_font;
    std::string title(kJapaneseTitle);
    benchmark::DoNotOptimize(font.StringWidth(title.c_str()));  // finds the fallback untimed
    const uint64 rasterisedBefore = GlyphCache::RasterizedCount();
    const uint64 lookupsBefore = FontLibrary::FallbackQueries();
    uint32 serial = 0;
    for (auto _ : state) {
        // "2023" becomes four hex digits.
        snprintf(title.data() + 13, 5, "%04x", serial++ & 0xffff);
        title[17] = ' ';
        benchmark::DoNotOptimize(font.StringWidth(title.c_str()));
    }
    state.counters["rasterised"] = double(GlyphCache::RasterizedCount() - rasterisedBefore);
    state.counters["fallback_lookups"] = double(FontLibrary::FallbackQueries() - lookupsBefore);
}
BENCHMARK(BM_StringWidthOfNewJapaneseTitles);

// One title drawn into a title bar's worth of pixels, again and again.
void DrawTitleAgain(benchmark::State& state, std::string_view title) {
    const BFont& font = *be_bold_font;
    pixman_image_t* bar = pixman_image_create_bits(PIXMAN_x8r8g8b8, 400, 20, nullptr, 0);
    const rgb_color black = {0, 0, 0, 255};
    auto draw = [&] {
        return DrawText(font, bar, nullptr, BPoint(4, 14), title.data(), int32(title.size()), black);
    };
    draw();  // rasterises the glyphs and finds the fallbacks untimed
    const uint64 rasterisedBefore = GlyphCache::RasterizedCount();
    const uint64 lookupsBefore = FontLibrary::FallbackQueries();
    for (auto _ : state)
        benchmark::DoNotOptimize(draw());
    state.counters["rasterised"] = double(GlyphCache::RasterizedCount() - rasterisedBefore);
    state.counters["fallback_lookups"] = double(FontLibrary::FallbackQueries() - lookupsBefore);
    pixman_image_unref(bar);
}

void BM_DrawTitle(benchmark::State& state) {
    DrawTitleAgain(state, kTitle);
}
BENCHMARK(BM_DrawTitle);

void BM_DrawJapaneseTitle(benchmark::State& state) {
    DrawTitleAgain(state, kJapaneseTitle);
}
BENCHMARK(BM_DrawJapaneseTitle);

void BM_DrawArabicTitle(benchmark::State& state) {
    DrawTitleAgain(state, "صورة جديدة من الرحلة 2023.jpg");
}
BENCHMARK(BM_DrawArabicTitle);

}  // namespace

BENCHMARK_MAIN();
