#include "SeedInputs.h"

#include <string>

#include "BitmapStream.h"

namespace {

// A bitmap flattened by the kit's own bitmap stream: its header and rows.
Bytes Flattened(BRect bounds, color_space space) {
    BBitmapStream stream(new BBitmap(bounds, space));
    off_t size = 0;
    stream.GetSize(&size);
    Bytes bytes(static_cast<size_t>(size));
    stream.ReadAt(0, bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

std::vector<Seed> BitmapSeeds() {
    return {
        {"rgb32.bits", Flattened(BRect(0, 0, 3, 2), B_RGB32)},
        {"rgba32.bits", Flattened(BRect(0, 0, 4, 1), B_RGBA32)},
        {"rgb24-padded.bits", Flattened(BRect(0, 0, 2, 2), B_RGB24)},
    };
}

// What a user types into the Open panel's location field, in the keys of the location
// fuzz target: most replace the field's text (Ctrl+A) with a path; some edit it.
std::vector<Seed> LocationSeeds() {
    const std::string selectAll = "\x0f", backspace = "\x08", left = "\x1c", shift = "\x0e",
                      enter = "\n";
    std::vector<std::string> typed;
    for (const char* path :
         {"alpha", "alpha/inner.png", "~", "~/pictures/p.gif", "/", "../", "nowhere", "pipe",
          "to-alpha/deep/../inner.png", "caf\xe9.png", "dangling", "loop"})
        typed.push_back(selectAll + path);
    typed.push_back("/alpha" + backspace + backspace + backspace + backspace);
    typed.push_back(selectAll + "with space/x.jpg" + shift + left + shift + left + backspace);
    typed.push_back(selectAll + "a.png" + enter + selectAll + "Beta");
    std::vector<Seed> seeds;
    for (size_t i = 0; i < typed.size(); i++)
        seeds.push_back({"typed-" + std::to_string(i), TextOf(typed[i])});
    return seeds;
}
