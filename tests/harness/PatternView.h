// A view for scrolling tests: cells of 4 x 4 pixels whose colour encodes their position, so
// that the pixels on screen tell how far the view is scrolled.
#pragma once

#include <cmath>

#include "View.h"

class PatternView : public BView {
public:
    explicit PatternView(BRect frame, uint32 resizingMode = B_FOLLOW_NONE)
        : BView(frame, "pattern", resizingMode, B_WILL_DRAW) {}

    // The colour drawn at a point in the view's own (scrolled) coordinates.
    static rgb_color ColorAt(BPoint local) {
        return make_color(uint8(Cell(local.x) & 0xff), uint8(Cell(local.y) & 0xff), 0x80);
    }

    void Draw(BRect update) override {
        for (int32 y = Cell(update.top); y <= Cell(update.bottom); y++) {
            for (int32 x = Cell(update.left); x <= Cell(update.right); x++) {
                SetHighColor(ColorAt(BPoint(x * kCell, y * kCell)));
                FillRect(BRect(x * kCell, y * kCell, x * kCell + kCell - 1, y * kCell + kCell - 1));
            }
        }
    }

private:
    static constexpr int32 kCell = 4;
    static int32 Cell(float coordinate) { return int32(std::floor(coordinate / kCell)); }
};
