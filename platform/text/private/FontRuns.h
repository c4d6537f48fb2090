// Text cut into runs that one font draws in one direction: where the main font lacks a
// character, the font fontconfig falls back to for it draws that character, and the
// Unicode bidirectional algorithm (FriBidi, on a left-to-right line) decides which runs read
// right to left and where they stand. Measuring, truncating and drawing all go through the
// same runs, so what is measured is what is drawn.
#pragma once

#include <hb.h>

#include <memory>
#include <string_view>
#include <vector>

#include "FontFace.h"

struct FontRun {
    const FontFace* face;
    int32 start;   // bytes from the start of the text
    int32 length;  // bytes
    uint8 level;   // the bidirectional embedding level: odd reads right to left
    hb_direction_t Direction() const { return (level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR; }
};

class FontRuns {
public:
    // The runs of `text` in the order they are laid out from left to right. The run list is
    // a per-thread spare, so a warmed-up thread allocates nothing here.
    FontRuns(const FontFace& primary, std::string_view text);
    ~FontRuns();
    FontRuns(const FontRuns&) = delete;
    FontRuns& operator=(const FontRuns&) = delete;

    const FontRun* begin() const { return runs->data(); }
    const FontRun* end() const { return runs->data() + runs->size(); }
    size_t size() const { return runs->size(); }

private:
    std::unique_ptr<std::vector<FontRun>> runs;
};
