// Rendered glyph coverage shared by every drawing thread, keyed by font file, size, glyph
// and quarter-pixel horizontal position. Entries are handed out as shared pointers, so a
// glyph being drawn survives the cache being emptied when it outgrows its budget.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "FontFace.h"

class GlyphCache {
public:
    // Horizontal glyph positions are rounded to this fraction of a pixel.
    static constexpr int32 kSubpixelSteps = 4;

    static GlyphCache& Default();

    // The coverage of `glyph` at `size26` (26.6 pixels), moved right by `subpixel` steps
    // of 1/kSubpixelSteps pixel; rendered on first request.
    std::shared_ptr<const GlyphBitmap> Find(const FontFace& face, int32 size26, uint32 glyph,
                                            int32 subpixel);

    // Glyphs rasterised so far by the whole process: measuring text must never add to it.
    static uint64 RasterizedCount() { return rasterized.load(std::memory_order_relaxed); }

private:
    struct Key {
        const FontFace* face;
        int32 size26;
        uint32 glyph;
        int32 subpixel;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };

    GlyphCache() = default;

    // Enough for thousands of glyphs at menu and title sizes.
    static constexpr size_t kByteBudget = 16 << 20;
    static inline std::atomic<uint64> rasterized = 0;

    std::mutex mutex;
    std::unordered_map<Key, std::shared_ptr<const GlyphBitmap>, KeyHash> glyphs;
    size_t bytes = 0;
};
