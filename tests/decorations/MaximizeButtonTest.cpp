// The maximize box pixel for pixel, both states on the title bar's yellow, on white and on
// black. The pictures are drawn here from the look's stroke table by hand.
#include <gtest/gtest.h>

#include "ButtonFixture.h"
#include "MaximizeButton.h"

using buttons::kBlack;
using buttons::kWhite;
using buttons::Picture;
using buttons::Shades;

namespace {

// clang-format off
// A small square in front of a larger one; the small square's corners (8, 0) and (0, 8) are
// bare, and of the large one only what lies outside the small one is drawn.
constexpr Picture kNormal = {
    "DDDDDDDD......",
    "DLLLLLLLL.....",
    "DLLll..DL.....",
    "DLll.l.DLDDDDD",
    "DLl.l.dDLLLLLL",
    "DL.l..dDLlllDL",
    "DL..dddDLlldDL",
    "DLDDDDDDLl.dDL",
    ".LLLLLLLL.ldDL",
    "...DLlll.l.dDL",
    "...DLll.l..dDL",
    "...DLlddddddDL",
    "...DLDDDDDDDDL",
    "...DLLLLLLLLLL",
};

// The outlines stay; the inner bevels swap shades and the faces get strokes of their own.
constexpr Picture kPressed = {
    "DDDDDDDD......",
    "DDDDDDDDL.....",
    "DDddd..LL.....",
    "DDd...lLLDDDDD",
    "DDd..llLLDDDDL",
    "DD..lllLL..lLL",
    "DD.llllLL.llLL",
    "DDLLLLLLLl.lLL",
    ".LLLLLLLL.llLL",
    "...DD..l.l.lLL",
    "...DD.l.l.llLL",
    "...DDlllllllLL",
    "...DDLLLLLLLLL",
    "...DLLLLLLLLLL",
};
// clang-format on

// Light +63, dark -45, mid-light +33, mid-dark -21 on each channel, clamped: on white the
// light shades are white too, on black the dark ones black.
constexpr Shades kOnYellow = {
    {255, 255, 63, 255}, {210, 158, 0, 255}, {255, 236, 33, 255}, {234, 182, 0, 255}};
constexpr Shades kOnWhite = {kWhite, {210, 210, 210, 255}, kWhite, {234, 234, 234, 255}};
constexpr Shades kOnBlack = {{63, 63, 63, 255}, kBlack, {33, 33, 33, 255}, kBlack};

IButtonDecoration* MakeMaximizeButton(BView* view) {
    return new CMaximizeButton(view);
}

TEST(MaximizeButton, EveryPixelOfBothFacesOnYellowWhiteAndBlack) {
    buttons::ExpectFaces(MakeMaximizeButton, kNormal, kPressed, {kOnYellow, kOnWhite, kOnBlack});
}

}  // namespace
