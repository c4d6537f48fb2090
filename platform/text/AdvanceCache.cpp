/*
 * Remembers text widths per face in ems, so one entry serves every font size. Measuring runs
 * outside the lock, so a slow text doesn't hold up other threads' lookups.
 */
#include "AdvanceCache.h"

#include <cstring>

#include "ShapedText.h"

AdvanceCache& AdvanceCache::Default() {
    static AdvanceCache cache;
    return cache;
}

double AdvanceCache::Advance(const FontFace& face, const char* string, int32 length) {
    if (string == nullptr || length <= 0)
        return 0;
    // Cuts at a NUL within `length`, so equal visible text shares one key.
    const std::string_view text(string, strnlen(string, size_t(length)));
    if (text.size() > kLongestCachedText)
        return MeasureEms(face, text);
    {
        std::lock_guard lock(mutex);
        const Advances& advances = faces[&face];
        auto known = advances.find(text);
        if (known != advances.end())
            return known->second;
    }

    const double advance = MeasureEms(face, text);
    std::lock_guard lock(mutex);
    Advances& advances = faces[&face];
    // Emptied rather than aged: cheap, and what is still in use comes straight back.
    if (advances.size() >= kMaxEntriesPerFace)
        advances.clear();
    // If another thread stored the same text meanwhile, emplace keeps that entry.
    advances.emplace(text, advance);
    return advance;
}
