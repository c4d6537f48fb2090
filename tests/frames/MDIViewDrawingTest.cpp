// The frame's border, pixel for pixel: the stroke table of the frame's drawing is written out
// here row by row and each row's pixels that no later row overwrites are read back from the
// window, for both faces, with and without a title view and a resize corner.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Color.h"
#include "Harness.h"
#include "MDIView.h"
#include "TitleView.h"
#include "Window.h"
#include "ZOrderedViewManager.h"

using harness::PixelIs;
using harness::RectIs;
using harness::WindowLock;

namespace {

constexpr rgb_color kDesk = {40, 90, 160, 255};
constexpr BPoint kFrameOrigin(20, 30);

struct Stroke {
    std::string row;
    rgb_color color;
    BPoint from;
    BPoint to;
};

// The drawing table for a frame with bounds (0, 0, w, h), face colour F, a title view t wide
// when there is one, and the corner marks when the frame is resizable.
std::vector<Stroke> TableStrokes(float w, float h, rgb_color F, std::optional<float> t,
                                 bool resizable) {
    const rgb_color shadow = CColor::BeShadow, dark = CColor::BeDarkShadow,
                    light = CColor::BeHighlight;
    std::vector<Stroke> strokes = {
        {"1", shadow, {0, 0}, {0, h - 1}},
        {"2", shadow, {0, h - 1}, {w - 1, h - 1}},
        {"3", shadow, {w - 1, h - 1}, {w - 1, 0}},
        {"4", shadow, {3, h - 3}, {3, 3}},
        {"5", shadow, {3, 3}, {w - 4, 3}},
        {"6", shadow, {4, h - 4}, {4, 4}},
        {"7", shadow, {4, 4}, {w - 4, 4}},
        {"8", shadow, {w - 4, 4}, {w - 4, h - 4}},
        {"9", shadow, {w - 4, h - 4}, {4, h - 4}},
        {"10", dark, {0, h}, {w, h}},
        {"11", dark, {w, h}, {w, 0}},
        {"12", light, {1, 0}, {1, h - 2}},
        {"13", light, {4, h - 3}, {w - 3, h - 3}},
        {"14", light, {w - 3, h - 3}, {w - 3, 3}},
        {"15", F, {2, 2}, {2, h - 2}},
        {"16", F, {2, h - 2}, {w - 2, h - 2}},
        {"17", F, {w - 2, h - 2}, {w - 2, 2}},
        {"18", F, {w - 2, 2}, {2, 2}},
    };
    if (t) {
        strokes.push_back({"19 (title)", F, {2, 0}, {std::min(w - 2, *t - 1), 0}});
        strokes.push_back({"20 (title)", F, {2, 1}, {std::min(w - 2, *t - 1), 1}});
        strokes.push_back({"21 (title)", light, {w - 2, 1}, {std::min(w - 2, *t), 1}});
        strokes.push_back({"22 (title)", shadow, {w - 1, 0}, {*t, 0}});
    } else {
        strokes.push_back({"19 (no title)", light, {w - 2, 1}, {2, 1}});
        strokes.push_back({"20 (no title)", shadow, {w - 1, 0}, {0, 0}});
    }
    if (resizable) {
        strokes.push_back({"bottom mark", shadow, {w - 17, h - 4}, {w - 17, h - 1}});
        strokes.push_back({"right mark", shadow, {w - 4, h - 17}, {w - 1, h - 17}});
    }
    return strokes;
}

// Which row last paints each pixel of the frame's bounds.
std::map<std::pair<int, int>, size_t> LastPainter(const std::vector<Stroke>& strokes, float w,
                                                  float h) {
    std::map<std::pair<int, int>, size_t> owner;
    for (size_t i = 0; i < strokes.size(); i++) {
        const Stroke& s = strokes[i];
        int x0 = int(std::min(s.from.x, s.to.x)), x1 = int(std::max(s.from.x, s.to.x));
        int y0 = int(std::min(s.from.y, s.to.y)), y1 = int(std::max(s.from.y, s.to.y));
        for (int y = std::max(y0, 0); y <= std::min(y1, int(h)); y++) {
            for (int x = std::max(x0, 0); x <= std::min(x1, int(w)); x++)
                owner[{x, y}] = i;
        }
    }
    return owner;
}

::testing::AssertionResult EveryRowShows(BWindow* window, const std::vector<Stroke>& strokes,
                                         float w, float h) {
    std::ostringstream failures;
    std::map<size_t, int> wrong;
    for (const auto& [pixel, row] : LastPainter(strokes, w, h)) {
        BPoint where = kFrameOrigin + BPoint(pixel.first, pixel.second);
        uint32 actual = window->PixelAt(int32(where.x), int32(where.y));
        if (actual != harness::Rgb(strokes[row].color) && wrong[row]++ == 0) {
            failures << " row " << strokes[row].row << " at (" << pixel.first << ", "
                     << pixel.second << ") is #" << std::hex << actual << std::dec << ";";
        }
    }
    if (wrong.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "strokes not as drawn:" << failures.str()
                                         << " window written to " << harness::SaveWindow(window);
}

struct Layout {
    const char* name;
    float width;                      // of the frame's bounds; the height is 150
    std::optional<float> titleWidth;  // of the title view's bounds, when there is one
    uint32 flags;
    std::optional<float> drawnTitle() const {
        return (flags & MDI_NO_TITLE) ? std::nullopt : titleWidth;
    }
};

const Layout kLayouts[] = {
    {"NoTitleView", 200, std::nullopt, 0},
    {"TitleAsWideAsTheFrame", 200, 200, 0},
    {"Title60OnAFrame100Wide", 100, 60, 0},
    {"TitleViewButNoTitleFlag", 200, 120, MDI_NO_TITLE},
};

class FrameDrawing : public ::testing::TestWithParam<std::tuple<Layout, bool, bool>> {
protected:
    void SetUp() override {
        std::tie(layout, active, resizable) = GetParam();
        window = new BWindow(BRect(100, 100, 339, 299), "frame", B_TITLED_WINDOW, 0);
        BView* desk = new BView(window->Bounds(), "desk", B_FOLLOW_ALL_SIDES, 0);
        desk->SetViewColor(kDesk);
        uint32 flags = layout.flags | (resizable ? 0u : uint32(MDI_NOT_RESIZABLE));
        frame = new CMDIView(BRect(0, 0, layout.width, 150).OffsetByCopy(kFrameOrigin), "Frame",
                             flags, B_FOLLOW_NONE, 0);
        // The title view stays out of the window, so that nothing covers the frame's top rows.
        if (layout.titleWidth)
            titleView =
                new CTitleView(BRect(0, 0, *layout.titleWidth, 20), frame, B_FOLLOW_NONE, 0);
        {
            WindowLock lock(window);
            window->AddChild(desk);
            desk->AddChild(frame);
            frame->Activate(active);
        }
        harness.Show(window);
    }
    void TearDown() override { delete titleView; }

    harness::Harness harness;
    Layout layout;
    bool active = false;
    bool resizable = false;
    BWindow* window = nullptr;
    CMDIView* frame = nullptr;
    CTitleView* titleView = nullptr;
};

std::string LayoutName(const ::testing::TestParamInfo<std::tuple<Layout, bool, bool>>& info) {
    auto [layout, active, resizable] = info.param;
    return std::string(layout.name) + (active ? "_Active" : "_Inactive") +
           (resizable ? "_Resizable" : "_NotResizable");
}

}  // namespace

TEST_P(FrameDrawing, EveryStrokeRowIsInTheBackBuffer) {
    rgb_color face = active ? CColor::BeBackgroundGray : CColor::BeButtonGray;
    float w = layout.width, h = 150;
    EXPECT_TRUE(
        EveryRowShows(window, TableStrokes(w, h, face, layout.drawnTitle(), resizable), w, h));
}

TEST_P(FrameDrawing, TheClientRectangleAndTheSurroundingsAreLeftAlone) {
    float w = layout.width, h = 150;
    // The back buffer starts black, and no view here paints the client rectangle: the frame
    // leaves it to its content view and the desk does not draw under its children.
    const rgb_color untouched = {0, 0, 0, 255};
    EXPECT_TRUE(RectIs(window, BRect(5, 5, w - 5, h - 5).OffsetByCopy(kFrameOrigin), untouched));
    EXPECT_TRUE(RectIs(window, BRect(-1, -1, w + 1, -1).OffsetByCopy(kFrameOrigin), kDesk));
    EXPECT_TRUE(RectIs(window, BRect(w + 1, 0, w + 1, h + 1).OffsetByCopy(kFrameOrigin), kDesk));
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameDrawing,
                         ::testing::Combine(::testing::ValuesIn(kLayouts), ::testing::Bool(),
                                            ::testing::Bool()),
                         LayoutName);

// The two outer top rows where a title bar meets the frame, as the frame's description states
// them, independent of the stroke table above.
TEST(FrameTopEdge, JoinsTheTitleBarWithoutALine) {
    const rgb_color shadow = CColor::BeShadow, dark = CColor::BeDarkShadow,
                    light = CColor::BeHighlight;
    struct Span {
        float row, from, to;
        rgb_color color;
    };
    struct Case {
        const char* name;
        float width;
        float titleWidth;
        std::vector<Span> spans;
    };
    for (bool active : {true, false}) {
        rgb_color F = active ? CColor::BeBackgroundGray : CColor::BeButtonGray;
        const Case cases[] = {
            {"as wide as the frame",
             200,
             200,
             {{0, 2, 198, F},
              {0, 199, 200, shadow},
              {1, 2, 197, F},
              {1, 198, 198, light},
              {1, 199, 199, shadow},
              {1, 200, 200, dark}}},
            {"60 wide on a frame 100 wide",
             100,
             60,
             {{0, 2, 59, F}, {0, 60, 99, shadow}, {1, 2, 59, F}, {1, 60, 98, light}}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (active ? ", active" : ", inactive"));
            harness::Harness harness;
            BWindow* window = new BWindow(BRect(0, 0, 239, 199), "top", B_TITLED_WINDOW, 0);
            CMDIView* frame = new CMDIView(BRect(0, 0, c.width, 150).OffsetByCopy(kFrameOrigin),
                                           "Frame", 0u, B_FOLLOW_NONE, 0u);
            CTitleView titleView(BRect(0, 0, c.titleWidth, 20), frame, B_FOLLOW_NONE, 0);
            {
                WindowLock lock(window);
                window->AddChild(frame);
                frame->Activate(active);
            }
            harness.Show(window);
            for (const Span& span : c.spans) {
                BRect run(span.from, span.row, span.to, span.row);
                EXPECT_TRUE(RectIs(window, run.OffsetByCopy(kFrameOrigin), span.color));
            }
            harness.Close(window);
        }
    }
}

namespace {

// A content view with horizontal bands of colour, so that where it shows is plain to see.
class BandedView : public BView {
public:
    BandedView(BRect frame, rgb_color topColour, rgb_color bottomColour)
        : BView(frame, "content", B_FOLLOW_NONE, B_WILL_DRAW),
          top(topColour),
          bottom(bottomColour) {}
    void Draw(BRect) override {
        BRect bounds = Bounds();
        for (float y = bounds.top; y <= bounds.bottom; y++) {
            float t = (y - bounds.top) / std::max(1.0f, bounds.Height());
            SetHighColor(Mix(top.red, bottom.red, t), Mix(top.green, bottom.green, t),
                         Mix(top.blue, bottom.blue, t));
            StrokeLine(BPoint(bounds.left, y), BPoint(bounds.right, y));
        }
    }
    rgb_color ColorAt(float y) const {
        float t = y / std::max(1.0f, Bounds().Height());
        return make_color(Mix(top.red, bottom.red, t), Mix(top.green, bottom.green, t),
                          Mix(top.blue, bottom.blue, t));
    }

private:
    static uint8 Mix(uint8 a, uint8 b, float t) { return uint8(a + (b - a) * t); }
    rgb_color top, bottom;
};

}  // namespace

// Two overlapping frames in a z-order, the front one active: the picture in docs/frames.png
// is the one this test writes to its output folder.
TEST(FramesPicture, TheActiveFrameInFrontCoversTheInactiveOneBehind) {
    harness::Harness harness;
    BWindow* window = new BWindow(BRect(0, 0, 419, 299), "frames", B_TITLED_WINDOW, 0);
    auto* manager = new CZOrderedViewManager(window->Bounds(), "client", B_FOLLOW_ALL_SIDES, 0);
    manager->SetViewColor(128, 128, 128);
    auto* backContent =
        new BandedView(BRect(0, 0, 239, 159), make_color(70, 110, 170), make_color(200, 220, 240));
    auto* frontContent =
        new BandedView(BRect(0, 0, 239, 159), make_color(190, 120, 60), make_color(250, 230, 170));
    auto* back =
        new CMDIView(BRect(20, 20, 30, 30), "Back", backContent, 0, CMDIView::kFitToClient);
    auto* front =
        new CMDIView(BRect(150, 110, 160, 120), "Front", frontContent, 0, CMDIView::kFitToClient);
    {
        WindowLock lock(window);
        window->AddChild(manager);
        manager->Z_AddChild(back);
        manager->Z_AddChild(front);
        front->Activate(true);
    }
    harness.Show(window);
    std::string picture = harness::SaveWindow(window);
    SCOPED_TRACE("picture written to " + picture);

    // Where they overlap the front frame's border and content show, not the back frame's.
    EXPECT_TRUE(PixelIs(window, BPoint(150, 150), CColor::BeShadow));
    EXPECT_TRUE(PixelIs(window, BPoint(152, 150), CColor::BeBackgroundGray));
    EXPECT_TRUE(PixelIs(window, BPoint(200, 150), frontContent->ColorAt(150 - 115)));
    // The back frame keeps its inactive face and its content beside the front one.
    EXPECT_TRUE(PixelIs(window, BPoint(22, 100), CColor::BeButtonGray));
    EXPECT_TRUE(PixelIs(window, BPoint(100, 150), backContent->ColorAt(150 - 25)));
    EXPECT_TRUE(PixelIs(window, BPoint(10, 10), make_color(128, 128, 128)));
}
