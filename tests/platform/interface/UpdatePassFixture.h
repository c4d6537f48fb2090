// What the update pass and drawing tests share: colours, a view that fills itself and records
// what it was asked to draw, and a shown window to hold such views.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "Bitmap.h"
#include "Harness.h"
#include "View.h"
#include "Window.h"

using harness::PixelIs;
using harness::RectIs;
using harness::WindowLock;

namespace {

constexpr rgb_color kRed = {255, 0, 0, 255};
constexpr rgb_color kGreen = {0, 255, 0, 255};
constexpr rgb_color kBlue = {0, 0, 255, 255};
constexpr rgb_color kWhite = {255, 255, 255, 255};
constexpr rgb_color kBlack = {0, 0, 0, 255};

// Fills itself with its view colour and records what the update pass asked of it.
class PaintView : public BView {
public:
    PaintView(BRect frame, const char* name, rgb_color color, uint32 flags = B_WILL_DRAW)
        : BView(frame, name, B_FOLLOW_NONE, flags) {
        SetViewColor(color);
    }

    void Draw(BRect updateRect) override {
        draws++;
        updates.Include(updateRect);
        GetClippingRegion(&clip);
        if (onDraw)
            onDraw(this);
    }

    int draws = 0;
    BRegion updates;
    BRegion clip;
    std::function<void(BView*)> onDraw;
};

class UpdatePass : public ::testing::Test {
protected:
    void SetUp() override {
        window = new BWindow(BRect(0, 0, 199, 149), "update", B_TITLED_WINDOW, 0);
        background = new PaintView(window->Bounds(), "background", kWhite);
        WindowLock lock(window);
        window->AddChild(background);
    }

    // Shows the window, then forgets what the first pass drew and presented.
    void ShowAndSettle() {
        harness.Show(window);
        WindowLock lock(window);
        harness.TakePresented(window);
        for (PaintView* view : {background})
            Reset(view);
    }

    static void Reset(PaintView* view) {
        view->draws = 0;
        view->updates.MakeEmpty();
    }

    harness::Harness harness;
    BWindow* window = nullptr;
    PaintView* background = nullptr;
};

}  // namespace
