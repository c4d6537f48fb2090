// The close box pixel for pixel, both states on the title bar's yellow, on white and on
// black. The pictures are drawn here from the look's stroke table by hand.
#include <gtest/gtest.h>

#include "ButtonFixture.h"
#include "CloseButton.h"

using buttons::kBlack;
using buttons::kWhite;
using buttons::Picture;
using buttons::Shades;

namespace {

// clang-format off
// Diagonal strokes on the face, highlights toward the top-left; the diagonal x + y = 11 keeps
// only its two ends, and x + y = 13, 15, 17 and 18 stay bare.
constexpr Picture kNormal = {
    "DDDDDDDDDDDDDD",
    "DLLLLLLLLLLLLL",
    "DLLlLllllll.DL",
    "DLlLllll.l.lDL",
    "DLLllll.l.l.DL",
    "DLllll.l....DL",
    "DLlll.l.....DL",
    "DLll.l...d..DL",
    "DLl.l...d..dDL",
    "DLll...d..ddDL",
    "DLl.l....dddDL",
    "DL.l....ddddDL",
    "DLDDDDDDDDDDDL",
    "DLLLLLLLLLLLLL",
};

// The outer frame stays, the inner bevel swaps shades and the face is turned by 180 degrees.
constexpr Picture kPressed = {
    "DDDDDDDDDDDDDD",
    "DDDDDDDDDDDDDL",
    "DDdddd....l.LL",
    "DDddd....l.lLL",
    "DDdd..d...llLL",
    "DDd..d...l.lLL",
    "DD..d...l.llLL",
    "DD.....l.lllLL",
    "DD....l.llllLL",
    "DD.l.l.llllLLL",
    "DDl.l.llllLlLL",
    "DD.llllllLlLLL",
    "DDLLLLLLLLLLLL",
    "DDLLLLLLLLLLLL",
};
// clang-format on

// Light +63, dark -72, mid-light +33, mid-dark -21 on each channel, clamped: on white the
// light shades are white too, on black the dark ones black.
constexpr Shades kOnYellow = {
    {255, 255, 63, 255}, {183, 131, 0, 255}, {255, 236, 33, 255}, {234, 182, 0, 255}};
constexpr Shades kOnWhite = {kWhite, {183, 183, 183, 255}, kWhite, {234, 234, 234, 255}};
constexpr Shades kOnBlack = {{63, 63, 63, 255}, kBlack, {33, 33, 33, 255}, kBlack};

IButtonDecoration* MakeCloseButton(BView* view) {
    return new CCloseButton(view);
}

TEST(CloseButton, EveryPixelOfBothFacesOnYellowWhiteAndBlack) {
    buttons::ExpectFaces(MakeCloseButton, kNormal, kPressed, {kOnYellow, kOnWhite, kOnBlack});
}

}  // namespace
