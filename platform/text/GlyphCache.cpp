#include "GlyphCache.h"

#include <functional>

size_t GlyphCache::KeyHash::operator()(const Key& key) const {
    size_t hash = std::hash<const void*>()(key.face);
    for (uint64 part : {uint64(uint32(key.size26)), uint64(key.glyph), uint64(key.subpixel)})
        hash = hash * 0x9e3779b97f4a7c15ull + part;
    return hash;
}

GlyphCache& GlyphCache::Default() {
    static GlyphCache cache;
    return cache;
}

std::shared_ptr<const GlyphBitmap> GlyphCache::Find(const FontFace& face, int32 size26,
                                                    uint32 glyph, int32 subpixel) {
    const Key key{&face, size26, glyph, subpixel};
    {
        std::lock_guard lock(mutex);
        auto cached = glyphs.find(key);
        if (cached != glyphs.end())
            return cached->second;
    }

    // Rendered outside the cache lock so that threads drawing cached glyphs are not held
    // up; two threads missing the same glyph both render it and the first one is kept.
    auto rendered = std::make_shared<const GlyphBitmap>(
        face.Rasterize(glyph, size26, subpixel * (64 / kSubpixelSteps)));
    rasterized.fetch_add(1, std::memory_order_relaxed);

    std::lock_guard lock(mutex);
    if (bytes + rendered->ByteSize() > kByteBudget) {
        glyphs.clear();
        bytes = 0;
    }
    auto [entry, inserted] = glyphs.emplace(key, rendered);
    if (inserted)
        bytes += rendered->ByteSize();
    return entry->second;
}
