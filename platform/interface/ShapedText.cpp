/*
 * Shapes text in the constructor and keeps the HarfBuzz buffer until destruction, because the
 * glyph and position pointers lead into it. The buffer is taken from the thread's spare slot and
 * handed back afterwards.
 */
#include "ShapedText.h"

#include <cstring>
#include <utility>

namespace {

// One buffer kept per thread between shapings; a nested ShapedText makes its own.
struct SpareBuffer {
    hb_buffer_t* buffer = nullptr;
    ~SpareBuffer() { hb_buffer_destroy(buffer); }
};
thread_local SpareBuffer tSpare;

hb_buffer_t* TakeBuffer() {
    hb_buffer_t* buffer = std::exchange(tSpare.buffer, nullptr);
    return buffer != nullptr ? buffer : hb_buffer_create();
}

void ReturnBuffer(hb_buffer_t* buffer) {
    // Of two buffers out at once, the first returned fills the slot and the second is destroyed.
    if (tSpare.buffer == nullptr)
        tSpare.buffer = buffer;
    else
        hb_buffer_destroy(buffer);
}

}  // namespace

ShapedText::ShapedText(const FontFace& face, const char* string, int32 length)
    : buffer_(TakeBuffer()) {
    if (string == nullptr || length <= 0)
        return;
    const int32 bytes = int32(strnlen(string, size_t(length)));
    if (bytes == 0)
        return;
    // A reused buffer still holds its previous text. The early returns above may skip this, as
    // count_ stays 0.
    hb_buffer_clear_contents(buffer_);
    hb_buffer_add_utf8(buffer_, string, bytes, 0, bytes);
    hb_buffer_guess_segment_properties(buffer_);
    hb_shape(face.ShapingFont(), buffer_, nullptr, 0);

    unsigned int count = 0;
    infos_ = hb_buffer_get_glyph_infos(buffer_, &count);
    positions_ = hb_buffer_get_glyph_positions(buffer_, nullptr);
    count_ = count;
    for (uint32 i = 0; i < count_; i++)
        advance_ += positions_[i].x_advance;
}

ShapedText::~ShapedText() {
    ReturnBuffer(buffer_);
}
