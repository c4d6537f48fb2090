// The pictures of the fuzz seed corpora: tiny ones (libFuzzer mutates small inputs best)
// in every format the roster reads, each kind in a folder of its own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ImageWriters.h"

struct Seed {
    std::string name;
    Bytes bytes;
};

// The bytes of a text, without a terminating NUL.
Bytes TextOf(const std::string& text);

typedef std::vector<std::pair<std::string, std::vector<Seed>>> SeedFolders;

// Whole pictures by folder: jpeg, png, gif, bmp, webp, tiff, pnm and svg.
SeedFolders PictureSeeds();

// The seeds, each also cut in half and cut to its first few bytes: every decoder must
// refuse data that ends early.
std::vector<Seed> WithTruncations(const std::vector<Seed>& whole);
