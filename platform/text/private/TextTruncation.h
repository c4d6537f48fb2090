// Shortening text around an ellipsis until it fits a width, cutting only at UTF-8
// character boundaries. Used by BFont; independent of fonts so any measure will do.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "SupportDefs.h"

// The length of the well-formed UTF-8 sequence at `at`, or 1 when there is none: such a
// byte counts as a character of its own.
size_t Utf8SequenceLength(std::string_view text, size_t at);

inline constexpr std::string_view kEllipsis = "\xe2\x80\xa6";  // U+2026

// `text` itself when widthOf(text) <= width. Otherwise the text with characters replaced
// by kEllipsis at the end, the beginning or the middle (B_TRUNCATE_*; other modes act as
// B_TRUNCATE_END), keeping as many characters as fit, found by bisection; the result
// always measures <= width. Empty when not even the ellipsis fits. A byte that does not
// start a well-formed UTF-8 sequence counts as one character.
std::string TruncateToWidth(std::string_view text, uint32 mode, float width,
                            const std::function<float(std::string_view)>& widthOf);
