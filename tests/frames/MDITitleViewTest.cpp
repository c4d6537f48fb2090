// The title bar: where its boxes and its title go for each combination of boxes, its
// preferred size, its hit test, and its pixels in a client view: edges, boxes, title
// placement, colours, truncation, and titles that are very long or not UTF-8.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "../client/ClientFixture.h"
#include "ButtonDecoration.h"
#include "Font.h"
#include "MDITitleView.h"

using harness::PixelIs;
using harness::RectIs;
using harness::Rgb;
using harness::WindowLock;
using namespace client_test;

namespace {

constexpr uint32 kNoBoxes = MDI_NOT_CLOSABLE | MDI_NOT_MAXIMIZABLE;
const BRect kNoBox(-1, -1, -1, -1);

float FontHeight(const BFont& font) {
    font_height metrics;
    font.GetHeight(&metrics);
    return metrics.ascent + metrics.descent;
}

// A title bar with its own title font, small enough for the close box to decide its height.
class SmallFontTitle : public CMDITitleView {
public:
    using CMDITitleView::CMDITitleView;
    void GetTitleFont(BFont* font) const override {
        CMDITitleView::GetTitleFont(font);
        font->SetSize(8);
    }
};

// A frame and its title bar outside any window, for the layout alone.
struct Pair {
    Pair(uint32 flags, float frameWidth, const char* title, bool smallFont = false)
        : frame(std::make_unique<CMDIView>(BRect(0, 0, frameWidth, 100), title, flags,
                                           B_FOLLOW_NONE, 0)),
          bar(smallFont ? std::make_unique<SmallFontTitle>(BRect(0, 0, 30, 30), frame.get())
                        : std::make_unique<CMDITitleView>(BRect(0, 0, 30, 30), frame.get())) {}

    std::unique_ptr<CMDIView> frame;
    std::unique_ptr<CMDITitleView> bar;  // destroyed first: it points to the frame
};

struct LayoutCase {
    const char* name;
    uint32 flags;
    BRect close;          // kNoBox when there is none
    float maximizeLeft;   // from the right edge; 0 when there is no maximize box
    float textX;          // where the title starts
    float roomEndFromRight;  // where the room for the title ends, from the right edge
};

void PrintTo(const LayoutCase& item, std::ostream* out) {
    *out << item.name;
}

class Layout : public ::testing::TestWithParam<LayoutCase> {};

}  // namespace

TEST_P(Layout, BoxesAndTheTitleRoomFollowTheFlags) {
    const LayoutCase& item = GetParam();
    Pair pair(item.flags, 300, "Report");
    pair.bar->ResizeTo(250, 20);
    EXPECT_EQ(pair.bar->CloseButtonRect(), item.close);
    BRect maximize = item.maximizeLeft == 0 ? kNoBox : BRect(250 - 17, 4, 250 - 4, 17);
    EXPECT_EQ(pair.bar->MaximizeButtonRect(), maximize);
    float width = 0;
    BPoint pos;
    pair.bar->GetTitleWidthAndPos(width, pos);
    EXPECT_EQ(pos.x, item.textX);
    EXPECT_EQ(pos.x + width, 250 - item.roomEndFromRight);
    font_height metrics;
    be_bold_font->GetHeight(&metrics);
    EXPECT_EQ(pos.y, metrics.ascent + 3) << "the tallest characters start 3 below the top";
}

// The room for the title ends 15 before the maximize box, or before the right edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(LayoutCase{"BothBoxes", 0, BRect(4, 4, 17, 17), 17, 35, 17 + 15},
                      LayoutCase{"NoCloseBox", MDI_NOT_CLOSABLE, kNoBox, 17, 18, 17 + 15},
                      LayoutCase{"NoMaximizeBox", MDI_NOT_MAXIMIZABLE, BRect(4, 4, 17, 17), 0, 35,
                                 15},
                      LayoutCase{"NoBoxes", kNoBoxes, kNoBox, 0, 18, 15}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

namespace {

struct SizeCase {
    const char* name;
    uint32 flags;
    bool smallFont;
    float extraWidth;  // beyond the title's string width
    bool closeBoxDecidesHeight;
};

void PrintTo(const SizeCase& item, std::ostream* out) {
    *out << item.name;
}

class PreferredSize : public ::testing::TestWithParam<SizeCase> {};

}  // namespace

// A string width of 100 with both boxes gives 168: the four distances, the two boxes' widths
// and one pixel; a missing box takes its width away but none of the distances.
TEST_P(PreferredSize, FitsTheTitleAndTheBoxes) {
    const SizeCase& item = GetParam();
    Pair pair(item.flags, 1000, "Holiday pictures", item.smallFont);
    BFont font;
    pair.bar->GetTitleFont(&font);
    float width = 0, height = 0;
    pair.bar->GetPreferredSize(&width, &height);
    EXPECT_FLOAT_EQ(width, font.StringWidth("Holiday pictures") + item.extraWidth);
    EXPECT_FLOAT_EQ(height, (item.closeBoxDecidesHeight ? 13 : FontHeight(font)) + 6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferredSize,
    ::testing::Values(SizeCase{"BothBoxes", 0, false, 168 - 100, false},
                      SizeCase{"NoCloseBox", MDI_NOT_CLOSABLE, false, 168 - 100 - 13, false},
                      SizeCase{"NoMaximizeBox", MDI_NOT_MAXIMIZABLE, false, 168 - 100 - 13, false},
                      SizeCase{"NoBoxes", kNoBoxes, false, 168 - 100 - 26, false},
                      SizeCase{"SmallFont", 0, true, 168 - 100, true},
                      SizeCase{"SmallFontNoCloseBox", MDI_NOT_CLOSABLE, true, 168 - 100 - 13,
                               false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(TitleBar, IsNeverWiderThanItsFrame) {
    for (float frameWidth : {60.0f, 120.0f}) {
        SCOPED_TRACE(frameWidth);
        Pair pair(0, frameWidth, "A title much wider than the frame it stands on");
        float width = 0;
        pair.bar->GetPreferredSize(&width, nullptr);
        EXPECT_EQ(width, frameWidth);
    }
}

TEST(TitleBar, HitTestAnswersTheBoxesUpToTheirCornerPixels) {
    Pair both(0, 300, "Report");
    both.bar->ResizeTo(200, 20);
    Pair none(kNoBoxes, 300, "Report");
    none.bar->ResizeTo(200, 20);
    const struct {
        BPoint where;
        int32 withBoxes;
    } cases[] = {
        {{4, 4}, HIT_CLOSE_BOX},       {{17, 17}, HIT_CLOSE_BOX},    {{3, 4}, HIT_TITLE},
        {{17, 18}, HIT_TITLE},         {{183, 4}, HIT_MAXIMIZE_BOX}, {{196, 17}, HIT_MAXIMIZE_BOX},
        {{182, 4}, HIT_TITLE},         {{197, 17}, HIT_TITLE},       {{100, 10}, HIT_TITLE},
        {{-50, -50}, HIT_TITLE},       {{500, 10}, HIT_TITLE},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(::testing::PrintToString(item.where));
        EXPECT_EQ(both.bar->HitTest(item.where), item.withBoxes);
        EXPECT_EQ(none.bar->HitTest(item.where), HIT_TITLE);
    }
}

namespace {

// A client view whose title bars can be made by the test.
class TitleClient : public TestClient {
public:
    using TestClient::TestClient;
    CTitleView* CreateTitleView(CTitledView* titled) const override {
        return makeTitle ? makeTitle(titled) : TestClient::CreateTitleView(titled);
    }
    std::function<CTitleView*(CTitledView*)> makeTitle;
};

// Title bars in a shown window, each placed with its left-top corner on a whole pixel so that
// local pixel (x, y) of the bar is window pixel at + (x, y).
class TitlePixels : public ClientTest {
protected:
    TestClient* MakeClient(BRect frame) override { return titleClient = new TitleClient(frame); }

    // A frame of `width` whose title bar's left-top corner is at `barLeftTop` in the client
    // view.
    CMDITitleView* AddBar(BPoint barLeftTop, float width, const char* title, uint32 flags = 0) {
        CMDIView* frame = Add(BRect(0, 0, width, 100).OffsetByCopy(barLeftTop + BPoint(0, 30)),
                              kBlue, title, flags);
        WindowLock lock(window);
        auto* bar = static_cast<CMDITitleView*>(frame->TitleView());
        client->MoveViewTo(frame, barLeftTop + BPoint(0, bar->Bounds().Height()));
        return bar;
    }

    BPoint Pixel(CMDITitleView* bar, float x, float y) {
        WindowLock lock(window);
        return client->ConvertToWindow(bar->Frame().LeftTop() + BPoint(x, y));
    }
    BRect Pixels(CMDITitleView* bar, BRect local) {
        return BRect(Pixel(bar, local.left, local.top), Pixel(bar, local.right, local.bottom));
    }
    // Whether any pixel of the local rectangle differs from `background`.
    bool HasInk(CMDITitleView* bar, BRect local, rgb_color background) {
        BRect area = Pixels(bar, local);
        for (int32 y = int32(area.top); y <= int32(area.bottom); y++) {
            for (int32 x = int32(area.left); x <= int32(area.right); x++) {
                if (window->PixelAt(x, y) != Rgb(background))
                    return true;
            }
        }
        return false;
    }
    // The rightmost column of the local rectangle that holds a pixel other than
    // `background`, or -1.
    float LastInkColumn(CMDITitleView* bar, BRect local, rgb_color background) {
        for (float x = local.right; x >= local.left; x--) {
            if (HasInk(bar, BRect(x, local.top, x, local.bottom), background))
                return x;
        }
        return -1;
    }
    // The darkest pixel of the local rectangle.
    uint32 Darkest(CMDITitleView* bar, BRect local) {
        BRect area = Pixels(bar, local);
        uint32 darkest = 0xffffff;
        auto sum = [](uint32 rgb) { return (rgb >> 16) + ((rgb >> 8) & 0xff) + (rgb & 0xff); };
        for (int32 y = int32(area.top); y <= int32(area.bottom); y++) {
            for (int32 x = int32(area.left); x <= int32(area.right); x++) {
                if (sum(window->PixelAt(x, y)) < sum(darkest))
                    darkest = window->PixelAt(x, y);
            }
        }
        return darkest;
    }
    float BarHeight(CMDITitleView* bar) {
        WindowLock lock(window);
        return bar->Bounds().Height();
    }

    TitleClient* titleClient = nullptr;
};

// Titles wider than the frames they stand on, so that the bars are as wide as the frames.
constexpr char kWide[] = "Mountains at dawn, seen from the lake";
constexpr float kBarWidth = 150;

struct Shades {
    const char* name;
    bool active;
    rgb_color background, light, dark, text;
};

void PrintTo(const Shades& item, std::ostream* out) {
    *out << item.name;
}

class TitleEdges : public TitlePixels, public ::testing::WithParamInterface<Shades> {};

}  // namespace

// The edge table of the title bar, each edge read where no later edge paints over it. The
// bottom row, which lies on the frame's top row, has no edge.
TEST_P(TitleEdges, EdgesAndBackgroundAreDrawnInTheFrameState) {
    const Shades& item = GetParam();
    CMDITitleView* bar = AddBar(BPoint(40, 30), kBarWidth, kWide);
    if (!item.active)
        Add(BRect(300, 200, 450, 350), kGreen, "Another");
    harness.WaitIdle(window);
    const float w = kBarWidth, last = std::ceil(BarHeight(bar)) - 2;  // above the bottom row
    const struct {
        const char* edge;
        BRect local;
        rgb_color color;
    } edges[] = {
        {"1: left", BRect(0, 0, 0, last), CColor::BeShadow},
        {"2: top", BRect(0, 0, w, 0), CColor::BeShadow},
        {"3: right", BRect(w, 1, w, last), CColor::BeDarkShadow},
        {"4: inner left", BRect(1, 1, 1, last), item.light},
        {"5: inner top", BRect(1, 1, w - 1, 1), item.light},
        {"6: inner right", BRect(w - 1, 2, w - 1, last), item.dark},
        {"background between the close box and the title", BRect(18, 2, 34, last),
         item.background},
        {"background under the boxes", BRect(2, 18, w - 2, last), item.background},
    };
    for (const auto& edge : edges) {
        SCOPED_TRACE(edge.edge);
        EXPECT_TRUE(RectIs(window, Pixels(bar, edge.local), edge.color));
    }
    EXPECT_EQ(Darkest(bar, BRect(35, 2, w - 33, last)), Rgb(item.text)) << "the title's colour";
}

// Light is the background plus 80 per channel, dark the background less 81, both saturated.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleEdges,
    ::testing::Values(Shades{"Active", true, CColor::BeTitleBarYellow,
                             CColor::BeTitleBarYellow + CColor(80, 80, 80, 255),
                             CColor::BeTitleBarYellow - CColor(81, 81, 81, 255), CColor::Black},
                      Shades{"Inactive", false, CColor::BeButtonGray,
                             CColor::BeButtonGray + CColor(80, 80, 80, 255),
                             CColor::BeButtonGray - CColor(81, 81, 81, 255),
                             CColor(80, 80, 80, 255)}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

namespace {

// A title bar in a colour of its own, to read the light and dark shades off the edges.
class TintedTitle : public CMDITitleView {
public:
    using CMDITitleView::CMDITitleView;
    CColor BackgroundColor() const override { return CColor(200, 50, 120, 255); }
};

}  // namespace

TEST_F(TitlePixels, ShadesSaturateAtBothEnds) {
    titleClient->makeTitle = [](CTitledView* titled) {
        return new TintedTitle(BRect(0, 0, 30, 30), titled);
    };
    CMDITitleView* bar = AddBar(BPoint(40, 30), kBarWidth, kWide);
    harness.WaitIdle(window);
    EXPECT_TRUE(PixelIs(window, Pixel(bar, 1, 5), CColor(255, 130, 200, 255)));
    EXPECT_TRUE(PixelIs(window, Pixel(bar, kBarWidth - 1, 5), CColor(119, 0, 39, 255)));
}

namespace {

struct BoxCase {
    const char* name;
    uint32 flags;
    bool close, maximize;
    float textX;
};

void PrintTo(const BoxCase& item, std::ostream* out) {
    *out << item.name;
}

class TitleBoxes : public TitlePixels, public ::testing::WithParamInterface<BoxCase> {};

}  // namespace

TEST_P(TitleBoxes, BoxesAreDrawnWhereShownAndTheTitleStartsAfterThem) {
    const BoxCase& item = GetParam();
    CMDITitleView* bar = AddBar(BPoint(40, 30), kBarWidth, "Mmm mmm mmm mmm mmm", item.flags);
    harness.WaitIdle(window);
    const rgb_color bg = CColor::BeTitleBarYellow;
    const float w = kBarWidth, last = std::ceil(BarHeight(bar)) - 2;
    EXPECT_EQ(HasInk(bar, BRect(4, 4, 17, 17), bg), item.close);
    EXPECT_EQ(HasInk(bar, BRect(w - 17, 4, w - 4, 17), bg), item.maximize);
    EXPECT_FALSE(HasInk(bar, BRect(item.close ? 18 : 2, 2, item.textX - 1, last), bg))
        << "nothing between the close box (or the edge) and the title";
    EXPECT_TRUE(HasInk(bar, BRect(item.textX, 2, item.textX + 3, last), bg))
        << "the title starts at " << item.textX;
}

INSTANTIATE_TEST_SUITE_P(Cases, TitleBoxes,
                         ::testing::Values(BoxCase{"BothBoxes", 0, true, true, 35},
                                           BoxCase{"NoCloseBox", MDI_NOT_CLOSABLE, false, true, 18},
                                           BoxCase{"NoMaximizeBox", MDI_NOT_MAXIMIZABLE, true,
                                                   false, 35},
                                           BoxCase{"NoBoxes", kNoBoxes, false, false, 18}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A title longer than the room ends in an ellipsis: three dots on the base line, the last of
// them no further right than 15 pixels before the maximize box.
TEST_F(TitlePixels, LongTitleEndsInAnEllipsisBeforeTheMaximizeBox) {
    CMDITitleView* bar = AddBar(BPoint(40, 30), kBarWidth, kWide);
    harness.WaitIdle(window);
    const rgb_color bg = CColor::BeTitleBarYellow;
    const float w = kBarWidth, last = std::ceil(BarHeight(bar)) - 2;
    const float roomEnd = (w - 17) - 15;
    EXPECT_FALSE(HasInk(bar, BRect(roomEnd, 2, w - 18, last), bg));
    float end = LastInkColumn(bar, BRect(35, 2, roomEnd - 1, last), bg);
    ASSERT_GT(end, roomEnd - 12) << "the text fills the room";
    font_height metrics;
    be_bold_font->GetHeight(&metrics);
    float baseLine = std::floor(metrics.ascent + 3);
    // The dots' ink lies just above the base line, where the letters' reaches far higher.
    EXPECT_FALSE(HasInk(bar, BRect(end - 8, 2, end, baseLine - 4), bg));
    EXPECT_TRUE(HasInk(bar, BRect(end - 8, baseLine - 3, end, baseLine), bg));
    EXPECT_TRUE(HasInk(bar, BRect(end - 30, 2, end - 20, baseLine - 6), bg));
}

TEST_F(TitlePixels, ANewTitleIsDrawnEvenWhenTheBarKeepsItsSize) {
    CMDITitleView* bar = AddBar(BPoint(40, 30), kBarWidth, "MMMMMMMMMMMMMMMMMMMMMMMM");
    harness.WaitIdle(window);
    const rgb_color bg = CColor::BeTitleBarYellow;
    const float last = std::ceil(BarHeight(bar)) - 2;
    ASSERT_TRUE(HasInk(bar, BRect(35, 2, 60, last), bg));
    {
        WindowLock lock(window);
        static_cast<CMDIView*>(bar->Target())->SetTitle("                  MMMMMMMMMMMMMMMM");
        EXPECT_EQ(bar->Bounds().Width(), kBarWidth);
    }
    harness.WaitIdle(window);
    EXPECT_FALSE(HasInk(bar, BRect(35, 2, 60, last), bg));
}

TEST_F(TitlePixels, ActivationRepaintsTheBarInTheOtherColour) {
    CMDITitleView* bar = AddBar(BPoint(40, 30), kBarWidth, kWide);
    CMDIView* other = Add(BRect(300, 200, 450, 350), kGreen, "Another");
    harness.WaitIdle(window);
    EXPECT_TRUE(PixelIs(window, Pixel(bar, 25, 8), CColor::BeButtonGray));
    {
        WindowLock lock(window);
        EXPECT_FALSE(bar->Active());
        client->ActivateView(static_cast<CMDIView*>(bar->Target()));
        EXPECT_TRUE(bar->Active());
        EXPECT_FALSE(static_cast<CMDITitleView*>(other->TitleView())->Active());
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(PixelIs(window, Pixel(bar, 25, 8), CColor::BeTitleBarYellow));
}

// Titles that only measuring and cutting at character boundaries keep safe: the kit cuts
// UTF-8 by character and counts a stray byte as one; the sanitizer builds check the buffers.
TEST_F(TitlePixels, VeryLongAndMalformedTitlesAreDrawnWithinTheBar) {
    const std::string titles[] = {
        std::string(10000, 'W'),
        "\xff\xfe broken \xc3 UTF-8 \xe2\x82 and a lone continuation \x80 byte, repeated "
        "\xff\xfe broken \xc3 UTF-8 \xe2\x82 and a lone continuation \x80 byte",
        std::string(5000, '\xe2') + "\x80",
    };
    for (const std::string& title : titles) {
        SCOPED_TRACE(title.size());
        CMDITitleView* bar = AddBar(BPoint(40, 30), kBarWidth, title.c_str());
        harness.WaitIdle(window);
        const rgb_color bg = CColor::BeTitleBarYellow;
        const float w = kBarWidth, last = std::ceil(BarHeight(bar)) - 2;
        EXPECT_FALSE(HasInk(bar, BRect(w - 32, 2, w - 18, last), bg));
        WindowLock lock(window);
        EXPECT_EQ(bar->Bounds().Width(), kBarWidth);
        auto* frame = static_cast<CMDIView*>(bar->Target());
        frame->SetTitle((title + title).c_str());
        window->UpdateIfNeeded();
        EXPECT_TRUE(client->CloseView(frame));
    }
}

// Names the main font can draw only in part: each character comes from a font that has it,
// never as the missing-glyph box (whose copy with that character swapped for a character no
// font has would then look the same).
TEST_F(TitlePixels, JapaneseAndArabicTitlesShowEveryCharacter) {
    constexpr float kWideBar = 300;
    CMDITitleView* bar = AddBar(BPoint(40, 30), kWideBar, "");
    auto* frame = static_cast<CMDIView*>(bar->Target());
    auto titlePixels = [&](const std::string& title) {
        {
            WindowLock lock(window);
            frame->SetTitle(title.c_str());
        }
        harness.WaitIdle(window);
        return harness::PixelsIn(window, Pixels(bar, BRect(0, 0, kWideBar, BarHeight(bar))));
    };
    for (const std::string name : {"写真の海.jpg", "صورة جديدة.jpg"}) {
        SCOPED_TRACE(name);
        const std::vector<uint32> shown = titlePixels(name);
        harness::SaveWindow(window, name.substr(0, 3) == "写" ? "japanese" : "arabic");
        for (const std::string& missing : harness::WithOneCharacterMissing(name))
            EXPECT_NE(titlePixels(missing), shown) << "a character drawn as a box in " << missing;
    }
}
