// Text cut into runs that one font draws in one direction: where the main font lacks a
// character, the font fontconfig falls back to for it draws that character. Measuring,
// truncating and drawing all go through the same runs, so what is measured is what is
// drawn.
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
    // Right to left for Arabic and Hebrew and the spaces and punctuation between them;
    // digits always run left to right.
    hb_direction_t direction;
};

class FontRuns {
public:
    // The runs of `text`, in its order, which is also the order they are laid out from
    // left to right. The run list is a per-thread spare, so a warmed-up thread allocates
    // nothing here.
    FontRuns(const FontFace& primary, std::string_view text);
    ~FontRuns();
    FontRuns(const FontRuns&) = delete;
    FontRuns& operator=(const FontRuns&) = delete;

    const FontRun* begin() const { return runs_->data(); }
    const FontRun* end() const { return runs_->data() + runs_->size(); }
    size_t size() const { return runs_->size(); }

private:
    std::unique_ptr<std::vector<FontRun>> runs_;
};
