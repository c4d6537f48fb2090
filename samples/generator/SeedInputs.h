// The fuzz seeds that are not pictures: flattened bitmap streams, what a user types into the
// Open panel's location field, and what passes between the kit and its decoding helper.
#pragma once

#include <vector>

#include "SeedPictures.h"

std::vector<Seed> BitmapSeeds();
std::vector<Seed> LocationSeeds();
// Result records a decoding child may leave on its pipe, each after the size of the pixel
// memory and the pixel limit (8 bytes each, little-endian), as the decode-result fuzz
// target reads them.
std::vector<Seed> DecodeResultSeeds();
// The pictures of the formats whose length the decoding helper judges from their header,
// each after GdkPixbuf's name of the format, a NUL and the length of a prefix to judge
// (2 bytes, little-endian), as the declared-length fuzz target reads them.
std::vector<Seed> DeclaredLengthSeeds(const SeedFolders& pictures);
