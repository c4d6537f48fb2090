// File names are bytes; titles are text. Turns a name into valid UTF-8 for showing it.
#pragma once

#include <string>
#include <string_view>

// `name` with every byte sequence that is not well-formed UTF-8 replaced by U+FFFD, one
// replacement for each maximal ill-formed part (as Unicode recommends).
std::string DisplayName(std::string_view name);
