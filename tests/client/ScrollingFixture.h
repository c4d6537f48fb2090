// What the scrolling tests share: the state of the bars, and cases of frames and the data
// rectangle they make.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "Color.h"
#include "TitleView.h"

using harness::PixelIs;
using harness::WindowLock;
using namespace client_test;

namespace {

struct BarState {
    bool shown;
    float min, max, proportion;
};

// What a bar shows, read with the window locked.
inline ::testing::AssertionResult BarIs(BScrollBar* bar, BarState expected) {
    float min = 0, max = 0;
    bar->GetRange(&min, &max);
    bool shown = !bar->IsHidden();
    bool sameProportion =
        std::fabs(bar->Proportion() - expected.proportion) <= 1e-6f * expected.proportion;
    if (shown != expected.shown || min != expected.min || max != expected.max ||
        (expected.shown && !sameProportion)) {
        return ::testing::AssertionFailure()
               << (shown ? "shown" : "hidden") << " with range " << min << " to " << max
               << " and proportion " << bar->Proportion();
    }
    return ::testing::AssertionSuccess();
}

struct DataCase {
    const char* name;
    std::vector<BRect> frames;  // frames without title views, unless titled is set
    bool titled;
    bool hideThem;
    BarState horizontal;
    BarState vertical;
    float width, height;  // of the client view's bounds afterwards
};

inline void PrintTo(const DataCase& item, std::ostream* out) {
    *out << item.name;
}

class DataRect : public ClientTest, public ::testing::WithParamInterface<DataCase> {};

constexpr BarState kHidden = {false, 0, 0, 0};

}  // namespace
