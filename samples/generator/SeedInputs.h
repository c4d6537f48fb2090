// The fuzz seeds that are not pictures: flattened bitmap streams and what a user types into
// the Open panel's location field.
#pragma once

#include <vector>

#include "SeedPictures.h"

std::vector<Seed> BitmapSeeds();
std::vector<Seed> LocationSeeds();
