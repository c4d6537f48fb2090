/*
 * Shapes one font run with HarfBuzz and adds up its advances, then builds text widths and caret
 * positions from such runs. Each ShapedText borrows the thread's spare buffer and gives it back
 * when destroyed; its glyph arrays live inside that buffer and end with it. Sums stay in font
 * units within a run and turn into ems between runs, as fonts differ in units.
 */
#include "ShapedText.h"

#include <algorithm>
#include <utility>

namespace {

// One buffer kept per thread between shapings; a nested ShapedText makes its own.
struct SpareBuffer {
    hb_buffer_t* buffer = nullptr;
    ~SpareBuffer() { hb_buffer_destroy(buffer); }
};
thread_local SpareBuffer tSpare;

hb_buffer_t* TakeBuffer() {
    // Emptying the slot marks the buffer as taken, so a second ShapedText alive at the same time
    // creates another.
    hb_buffer_t* buffer = std::exchange(tSpare.buffer, nullptr);
    return buffer != nullptr ? buffer : hb_buffer_create();
}

void ReturnBuffer(hb_buffer_t* buffer) {
    if (tSpare.buffer == nullptr)
        tSpare.buffer = buffer;
    else
        hb_buffer_destroy(buffer);
}

}  // namespace

ShapedText::ShapedText(std::string_view text, const FontRun& run) : buffer(TakeBuffer()) {
    if (run.length <= 0)
        return;
    hb_buffer_clear_contents(buffer);
    // HarfBuzz gets the whole text with the run marked inside it, so it sees the neighbouring
    // characters, and clusters are byte offsets into `text`, as CaretEms needs.
    hb_buffer_add_utf8(buffer, text.data(), int(text.size()), unsigned(run.start), run.length);
    // Set before guessing, which fills in only what is still unset.
    hb_buffer_set_direction(buffer, run.Direction());
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(run.face->ShapingFont(), buffer, nullptr, 0);

    unsigned int glyphCount = 0;
    infos = hb_buffer_get_glyph_infos(buffer, &glyphCount);
    positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    count = glyphCount;
    for (uint32 i = 0; i < count; i++)
        advance += positions[i].x_advance;
}

ShapedText::~ShapedText() {
    ReturnBuffer(buffer);
}

double MeasureEms(const FontFace& primary, std::string_view text) {
    double ems = 0;
    for (const FontRun& run : FontRuns(primary, text))
        ems += run.face->ToEms(ShapedText(text, run).Advance());
    return ems;
}

double CaretEms(const FontFace& primary, std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    double ems = 0;
    for (const FontRun& run : FontRuns(primary, text)) {
        const size_t start = size_t(run.start);
        const size_t end = start + size_t(run.length);
        const ShapedText shaped(text, run);
        // The run of the character after the caret, or of the last one at the end.
        if (offset < start || offset > end || (offset == end && end < text.size())) {
            ems += run.face->ToEms(shaped.Advance());
            continue;
        }
        const bool rightToLeft = run.Direction() == HB_DIRECTION_RTL;
        int64 left = 0;
        for (uint32 i = 0; i < shaped.GlyphCount(); i++) {
            // Glyphs left of the caret are those before it in left-to-right text and those from it
            // onwards in right-to-left text. With clusters 2, 1, 0 and offset 1, the first two
            // count.
            const size_t cluster = shaped.Glyph(i).cluster;
            if (rightToLeft ? cluster >= offset : cluster < offset)
                left += shaped.Position(i).x_advance;
        }
        return ems + run.face->ToEms(left);
    }
    return ems;
}
