// The UI soak with pictures arriving from the desktop while the user works: a thread of its
// own keeps sending references messages to the application, whose window opens them between
// the user's events. Application, window, Open panel, sender and user all run at once here,
// so the ThreadSanitizer preset runs this program. The settings are those of UiSoakTest.
#include <gtest/gtest.h>

#include "ViewerSoak.h"

namespace {

constexpr uint32 kSeed = 777;
// What the ThreadSanitizer build gets through in well under a minute.
constexpr int64_t kEvents = 2000;

TEST(UiSoakWhileLoading, PicturesSentWhileTheUserClicksKeepTheFramesWholeUntilCtrlQ) {
    const soak::SoakResult result = soak::ExpectASoundSoak(
        soak::SettingsFromEnvironment(kSeed, kEvents), soak::PicturesWhileClicking::sent);
    EXPECT_GT(result.picturesSent, 0) << "no pictures arrived while the user clicked";
}

}  // namespace
