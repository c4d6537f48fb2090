// Photograph-like generated pictures: smooth skies, hills and light with a fine grain,
// so that encoders see data shaped like real photographs. Each is a pure function of its
// size and seed.
#pragma once

#include "RgbaImage.h"

// An evening sky over rolling hills, a low sun and its glow.
RgbaImage SunsetLandscape(int32 width, int32 height, uint32 seed = 1);
// A still lake under mountains, the sky mirrored in the water.
RgbaImage MountainLake(int32 width, int32 height, uint32 seed = 2);
// Soft concentric colour rings, like out-of-focus lights.
RgbaImage ColourRings(int32 width, int32 height);
// Translucent soap bubbles on a fully transparent background.
RgbaImage TranslucentBubbles(int32 width, int32 height);
// A lighthouse on a cliff under a clear sky: unmistakably upright.
RgbaImage Lighthouse(int32 width, int32 height);
