// Remembers how far shaped strings advance, per main font file and in ems (so one entry
// serves every size): measuring a frame title again costs a hash lookup instead of a
// HarfBuzz shaping. Bounded, thread-safe, process-wide.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "FontFace.h"

class AdvanceCache {
public:
    static AdvanceCache& Default();

    // The advance in ems of at most `length` bytes of `string` (ending early at a NUL) in
    // `face` and its fallbacks, exactly as MeasureEms computes it.
    double Advance(const FontFace& face, const char* string, int32 length);

private:
    // Lets a string_view find a std::string key without building one.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };
    using Advances = std::unordered_map<std::string, double, TextHash, std::equal_to<>>;

    AdvanceCache() = default;

    // Longer strings are shaped every time: they are rarely measured twice.
    static constexpr size_t kLongestCachedText = 256;
    static constexpr size_t kMaxEntriesPerFace = 4096;

    std::mutex mutex;
    std::unordered_map<const FontFace*, Advances> faces;
};
