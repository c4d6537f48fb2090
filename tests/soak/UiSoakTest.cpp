// The real viewer under a seeded stream of user input through the offscreen backend: every
// hundred events the client view's invariants and the painter's algorithm on screen, and at
// the end Ctrl+Q, after which the program has closed its window. CI runs the fixed seed
// below; PICTAVO_SOAK_SEED and PICTAVO_SOAK_EVENTS change the stream for a run by hand
// (10000 events is the long run), PICTAVO_SOAK_TRACE prints every event.
#include <gtest/gtest.h>

#include "ViewerSoak.h"

namespace {

constexpr uint32 kSeed = 20240612;
// What the ASan build gets through in well under a minute.
constexpr int64_t kEvents = 5000;

TEST(UiSoak, ARandomUserKeepsTheFramesWholeAndTheScreenPaintedUntilCtrlQ) {
    soak::ExpectASoundSoak(soak::SettingsFromEnvironment(kSeed, kEvents),
                           soak::PicturesWhileClicking::none);
}

}  // namespace
