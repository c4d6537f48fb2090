// A plain view that fills itself with a background colour and draws one button decoration on
// it, recording every rectangle it is asked to invalidate; and the check of a drawn face
// against a picture of 14 rows of 14 letters, one letter per shade.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "ButtonDecoration.h"
#include "Harness.h"
#include "View.h"
#include "Window.h"

namespace buttons {

using ButtonMaker = IButtonDecoration* (*)(BView* view);

class ButtonView : public BView {
public:
    // The button is made for this view and drawn with its top-left pixel at `position`.
    ButtonView(BRect frame, ButtonMaker make, rgb_color givenBackground, BPoint givenPosition)
        : BView(frame, "button host", B_FOLLOW_NONE, B_WILL_DRAW),
          button(make(this)),
          background(givenBackground),
          position(givenPosition) {
        SetViewColor(givenBackground);
    }

    void Draw(BRect) override {
        button->SetPosition(position);
        button->SetBackgroundColor(background);
        button->Draw();
    }

    void Invalidate(BRect rect) override {
        invalidated.push_back(rect);
        BView::Invalidate(rect);
    }

    IButtonDecoration& Button() { return *button; }
    // What was invalidated since the last call; read with the window locked.
    std::vector<BRect> TakeInvalidated() { return std::exchange(invalidated, {}); }

private:
    std::unique_ptr<IButtonDecoration> button;
    rgb_color background;
    BPoint position;
    std::vector<BRect> invalidated;
};

// The colours the letters of a picture stand for: 'L' light, 'D' dark, 'l' mid-light,
// 'd' mid-dark; '.' is the background, left alone.
struct Shades {
    rgb_color light;
    rgb_color dark;
    rgb_color midLight;
    rgb_color midDark;
};

constexpr int kSide = 14;
using Picture = std::array<const char*, kSide>;

inline rgb_color ColorOf(char letter, const Shades& shades, rgb_color background) {
    switch (letter) {
        case 'L':
            return shades.light;
        case 'D':
            return shades.dark;
        case 'l':
            return shades.midLight;
        case 'd':
            return shades.midDark;
        default:
            return background;
    }
}

// Every pixel of the face whose top-left pixel is `leftTop` (window coordinates) against the
// picture, and the ring of pixels just outside it against the background, so that a stroke
// drawn too long shows too.
inline ::testing::AssertionResult FaceIs(BWindow* window, BPoint leftTop, const Picture& picture,
                                         const Shades& shades, rgb_color background) {
    std::ostringstream wrong;
    int wrongCount = 0;
    for (int y = -1; y <= kSide; y++) {
        for (int x = -1; x <= kSide; x++) {
            bool inside = x >= 0 && y >= 0 && x < kSide && y < kSide;
            char letter = inside ? picture[y][x] : '.';
            uint32 expected = harness::Rgb(ColorOf(letter, shades, background));
            uint32 actual = window->PixelAt(int32(leftTop.x) + x, int32(leftTop.y) + y);
            if (actual != expected && wrongCount++ < 12) {
                wrong << " (" << x << ", " << y << ") is #" << std::hex << actual << " not '"
                      << letter << "' #" << expected << std::dec << ";";
            }
        }
    }
    if (wrongCount == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrongCount << " pixels differ:" << wrong.str()
                                         << " window written to " << harness::SaveWindow(window);
}

constexpr rgb_color kYellow = {255, 203, 0, 255};
constexpr rgb_color kWhite = {255, 255, 255, 255};
constexpr rgb_color kBlack = {0, 0, 0, 255};

// A button's shades on each of the three backgrounds its faces are checked on.
struct ShadesOn {
    Shades yellow;
    Shades white;
    Shades black;
};

// Draws both faces on each background side by side in one window, each in a view of its own
// with the button away from the view's corner, checks every face and saves the window as
// <test>-faces.png for a person to look at.
inline void ExpectFaces(ButtonMaker make, const Picture& normal, const Picture& pressed,
                        const ShadesOn& shades) {
    struct FaceCase {
        const char* name;
        rgb_color background;
        const Shades& shades;
        bool pressed;
        const Picture& picture;
    };
    const FaceCase cases[] = {
        {"normal on yellow", kYellow, shades.yellow, false, normal},
        {"pressed on yellow", kYellow, shades.yellow, true, pressed},
        {"normal on white", kWhite, shades.white, false, normal},
        {"pressed on white", kWhite, shades.white, true, pressed},
        {"normal on black", kBlack, shades.black, false, normal},
        {"pressed on black", kBlack, shades.black, true, pressed},
    };
    constexpr float kCell = 30;
    constexpr BPoint kButtonInView(7, 9);
    harness::Harness harness;
    auto* window = new BWindow(BRect(100, 100, 100 + kCell * float(std::size(cases)) - 1, 140),
                               "buttons", B_TITLED_WINDOW, 0);
    std::vector<BPoint> leftTops;
    {
        harness::WindowLock lock(window);
        for (size_t i = 0; i < std::size(cases); i++) {
            BRect frame(kCell * float(i), 5, kCell * float(i) + kCell - 1, 5 + kCell - 1);
            auto* view = new ButtonView(frame, make, cases[i].background, kButtonInView);
            view->Button().SetPressed(cases[i].pressed);
            window->AddChild(view);
            leftTops.push_back(frame.LeftTop() + kButtonInView);
        }
    }
    harness.Show(window);
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(
            FaceIs(window, leftTops[i], cases[i].picture, cases[i].shades, cases[i].background));
    }
    harness::SaveWindow(window, "faces");
}

}  // namespace buttons
