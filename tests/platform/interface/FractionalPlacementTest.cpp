// A view at fractional places, sizes and scroll positions: the pixels it covers in the window
// follow one rule (Pixel.h), and everything that places, clips, draws or hit-tests it agrees on
// them pixel for pixel: the view colour, FillRect, StrokeRect, DrawBitmap and patterns over
// Bounds(), the update rect, Invalidate, the clip and GetClippingRegion, ConstrainClippingRegion
// and the regions converted to and from the window and the screen, and the window's choice of
// the view under the pointer.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>

#include "Bitmap.h"
#include "Harness.h"
#include "Pixel.h"
#include "View.h"
#include "Window.h"

using harness::WindowLock;

namespace {

constexpr rgb_color kGrey = {128, 128, 128, 255};
constexpr rgb_color kWhite = {255, 255, 255, 255};
constexpr rgb_color kBlue = {0, 0, 255, 255};
constexpr rgb_color kRed = {255, 0, 0, 255};
constexpr BPoint kWindowOrigin(50, 40);

// Where a parent lies in the window and is scrolled to, and where its child lies in it.
struct Placement {
    const char* name;
    BRect parent;
    BPoint scroll;
    BRect child;
};

const Placement kPlacements[] = {
    {"whole pixels", BRect(20, 10, 170, 130), BPoint(0, 0), BRect(10, 20, 60, 50)},
    {"positive fractions", BRect(20, 10, 170, 130), BPoint(0, 0), BRect(10.5f, 20.25f, 41, 41.75f)},
    {"a fractional origin ending on a whole pixel", BRect(20, 10, 170, 130), BPoint(0, 0),
     BRect(20.5f, 10, 40, 30)},
    {"negative fractions, partly outside the parent", BRect(20, 10, 170, 130), BPoint(0, 0),
     BRect(-5.5f, -3.25f, 20.25f, 15.75f)},
    {"a parent at fractions", BRect(20.75f, 10.5f, 170.25f, 130.5f), BPoint(0, 0),
     BRect(10, 20, 60, 50)},
    {"a parent scrolled by fractions", BRect(20, 10, 170, 130), BPoint(2.5f, -1.25f),
     BRect(10.25f, 20.5f, 60.75f, 50.5f)},
    {"a parent scrolled past the child", BRect(20.5f, 10, 170, 130), BPoint(-7.75f, 12.5f),
     BRect(-12.25f, -3.5f, 30.5f, 25.25f)},
    {"edges a hair below whole pixels", BRect(20, 10, 170, 130), BPoint(0, 0),
     BRect(9.9999f, 19.9999f, 59.9999f, 49.9999f)},
};

void PrintTo(const Placement& placement, std::ostream* out) {
    *out << placement.name;
}

// The pixels a rect covers, by the rule, as an inclusive rectangle of whole numbers; invalid
// when it covers none.
BRect PixelsOf(BRect rect) {
    return BRect(pixel::Of(rect.left), pixel::Of(rect.top), pixel::Of(rect.right),
                 pixel::Of(rect.bottom));
}

bool Inside(BRect pixels, int32 x, int32 y) {
    return pixels.left <= x && x <= pixels.right && pixels.top <= y && y <= pixels.bottom;
}

// Draws what the test asks for, or nothing, over its view colour.
class Probe : public BView {
public:
    explicit Probe(BRect frame) : BView(frame, "child", B_FOLLOW_NONE, B_WILL_DRAW) {}
    void Draw(BRect update) override {
        if (draw)
            draw(this, update);
    }
    std::function<void(BView*, BRect)> draw;
};

class FractionalPlacement : public ::testing::TestWithParam<Placement> {
protected:
    void SetUp() override {
        const Placement& placement = GetParam();
        window = new BWindow(BRect(0, 0, 199, 149).OffsetByCopy(kWindowOrigin), "fractions",
                             B_TITLED_WINDOW, 0);
        parent = new BView(placement.parent, "parent", B_FOLLOW_NONE, B_WILL_DRAW);
        parent->SetViewColor(kGrey);
        child = new Probe(placement.child);
        {
            WindowLock lock(window);
            window->AddChild(parent);
            parent->AddChild(child);
            parent->ScrollTo(placement.scroll);
        }
        harness.Show(window);
        // Worked out here from the placement alone: the parent's origin in the window, the
        // child's frame there, and the pixels each covers.
        parentPixels = PixelsOf(placement.parent);
        childEdges = PixelsOf(placement.child.OffsetByCopy(ParentOrigin()));
        childPixels = childEdges & parentPixels;
    }

    BPoint ParentOrigin() const { return GetParam().parent.LeftTop() - GetParam().scroll; }
    BPoint ChildOrigin() const { return ParentOrigin() + GetParam().child.LeftTop(); }

    // Draws again with the child doing `draw` over `viewColour`.
    void Redraw(rgb_color viewColour, std::function<void(BView*, BRect)> draw) {
        {
            WindowLock lock(window);
            child->SetViewColor(viewColour);
            child->draw = std::move(draw);
            window->ChildAt(0)->Invalidate();
        }
        harness.WaitIdle(window);
    }

    // Every pixel of the window against `expected`, which names the colour each must have.
    ::testing::AssertionResult PixelsAre(const std::function<rgb_color(int32, int32)>& expected) {
        for (int32 y = 0; y < 150; y++) {
            for (int32 x = 0; x < 200; x++) {
                if (window->PixelAt(x, y) != harness::Rgb(expected(x, y)))
                    return harness::PixelIs(window, BPoint(x, y), expected(x, y));
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The child's pixels in `inside`, the parent's other pixels grey, the rest as the window's
    // own background left them.
    std::function<rgb_color(int32, int32)> ChildShows(
        std::function<rgb_color(int32, int32)> inside) {
        rgb_color outside = ui_color(B_PANEL_BACKGROUND_COLOR);
        return [this, inside, outside](int32 x, int32 y) {
            if (Inside(childPixels, x, y))
                return inside(x, y);
            return Inside(parentPixels, x, y) ? kGrey : outside;
        };
    }

    harness::Harness harness;
    BWindow* window = nullptr;
    BView* parent = nullptr;
    Probe* child = nullptr;
    BRect parentPixels;
    BRect childEdges;   // the pixels of the child's edges, wherever they lie
    BRect childPixels;  // the child's pixels that the parent shows
};

}  // namespace

TEST_P(FractionalPlacement, EveryWayOfPaintingTheBoundsCoversThePixelsOfTheRule) {
    ASSERT_TRUE(childPixels.IsValid()) << "the child must show";
    auto blue = [](int32, int32) { return kBlue; };
    {
        SCOPED_TRACE("the view colour");
        Redraw(kBlue, nullptr);
        EXPECT_TRUE(PixelsAre(ChildShows(blue)));
    }
    {
        SCOPED_TRACE("FillRect");
        Redraw(B_TRANSPARENT_COLOR, [](BView* view, BRect) {
            view->SetHighColor(kBlue);
            view->FillRect(view->Bounds());
        });
        EXPECT_TRUE(PixelsAre(ChildShows(blue)));
    }
    {
        // The update rect is the bounding box of the clip, here all the child shows.
        SCOPED_TRACE("FillRect of the update rect");
        Redraw(B_TRANSPARENT_COLOR, [](BView* view, BRect update) {
            view->SetHighColor(kBlue);
            view->FillRect(update);
        });
        EXPECT_TRUE(PixelsAre(ChildShows(blue)));
    }
    {
        SCOPED_TRACE("DrawBitmap");
        BBitmap bitmap(BRect(0, 0, 3, 3), B_RGB32);
        for (int32 i = 0; i < 16; i++)
            static_cast<uint32*>(bitmap.Bits())[i] = 0xff000000u | harness::Rgb(kBlue);
        Redraw(kRed, [&bitmap](BView* view, BRect) { view->DrawBitmap(&bitmap, view->Bounds()); });
        EXPECT_TRUE(PixelsAre(ChildShows(blue)));
    }
    {
        // The outline runs along the pixels of the bounds' edges, where the parent shows them.
        SCOPED_TRACE("StrokeRect");
        Redraw(kWhite, [](BView* view, BRect) {
            view->SetHighColor(kBlue);
            view->StrokeRect(view->Bounds());
        });
        BRect edges = childEdges;
        EXPECT_TRUE(PixelsAre(ChildShows([edges](int32 x, int32 y) {
            bool onEdge =
                x == edges.left || x == edges.right || y == edges.top || y == edges.bottom;
            return onEdge ? kBlue : kWhite;
        })));
    }
    {
        // A pattern is anchored at the pixel of the view's origin.
        SCOPED_TRACE("a pattern");
        Redraw(kRed, [](BView* view, BRect) {
            view->SetHighColor(kBlue);
            view->SetLowColor(kWhite);
            view->FillRect(view->Bounds(), B_MIXED_COLORS);
        });
        BPoint origin = ChildOrigin();
        int32 originX = pixel::Of(origin.x), originY = pixel::Of(origin.y);
        EXPECT_TRUE(PixelsAre(ChildShows([originX, originY](int32 x, int32 y) {
            uint8 bits = B_MIXED_COLORS.data[((y - originY) % 8 + 8) % 8];
            return (bits & (0x80 >> (((x - originX) % 8 + 8) % 8))) ? kBlue : kWhite;
        })));
    }
}

// Invalidating part of the view at fractions repaints the pixels that part covers.
TEST_P(FractionalPlacement, InvalidatingAFractionalRectRepaintsItsPixels) {
    ASSERT_TRUE(childPixels.IsValid());
    Redraw(kRed, nullptr);
    const BRect part(2.5f, 1.75f, 9.25f, 6.5f);
    {
        WindowLock lock(window);
        child->SetViewColor(kBlue);
        child->Invalidate(part);
    }
    harness.WaitIdle(window);
    BRect repainted = PixelsOf(part.OffsetByCopy(ChildOrigin()));
    EXPECT_TRUE(PixelsAre(ChildShows(
        [repainted](int32 x, int32 y) { return Inside(repainted, x, y) ? kBlue : kRed; })));
}

TEST_P(FractionalPlacement, TheClipIsThePixelsOfTheRuleInEveryCoordinateSystem) {
    WindowLock lock(window);
    BRegion expected(childPixels);
    BRegion clip;
    child->GetClippingRegion(&clip);
    BRegion inWindow(clip);
    child->ConvertToWindow(&inWindow);
    EXPECT_EQ(inWindow, expected);
    BRegion onScreen(clip);
    child->ConvertToScreen(&onScreen);
    expected.OffsetBy(int32(kWindowOrigin.x), int32(kWindowOrigin.y));
    EXPECT_EQ(onScreen, expected);
    child->ConvertFromScreen(&onScreen);
    EXPECT_EQ(onScreen, clip) << "there and back is the same pixels";
}

// The z-order engine constrains views by regions built on the screen and converted through the
// kit: the view draws exactly there, and reports exactly that as its clip.
TEST_P(FractionalPlacement, AConstraintFromTheScreenLimitsDrawingToItsPixels) {
    ASSERT_TRUE(childPixels.IsValid());
    // The left half of the child's pixels, and one column more than it covers, on the screen.
    float middle = std::floor((childPixels.left + childPixels.right) / 2);
    BRect half(childPixels.left - 1, childPixels.top, middle, childPixels.bottom);
    {
        WindowLock lock(window);
        BRegion constraint(half.OffsetByCopy(kWindowOrigin));
        child->ConvertFromScreen(&constraint);
        child->ConstrainClippingRegion(&constraint);
        BRegion clip;
        child->GetClippingRegion(&clip);
        child->ConvertToWindow(&clip);
        BRegion expected(half);
        expected.IntersectWith(childPixels);
        EXPECT_EQ(clip, expected);
    }
    Redraw(B_TRANSPARENT_COLOR, [](BView* view, BRect) {
        view->SetHighColor(kBlue);
        view->FillRect(view->Bounds());
    });
    // Where the constraint leaves the child nothing to draw, the pixels keep their colour.
    EXPECT_TRUE(PixelsAre(ChildShows([middle](int32 x, int32) {
        return x <= middle ? kBlue : ui_color(B_PANEL_BACKGROUND_COLOR);
    })));
}

// The window gives the pointer to the view that draws the pixel it lies in, wherever in the
// pixel it lies.
TEST_P(FractionalPlacement, ThePointerFindsTheViewThatDrawsItsPixel) {
    WindowLock lock(window);
    for (int32 y = 0; y < 150; y++) {
        for (int32 x = 0; x < 200; x++) {
            BView* expected = Inside(childPixels, x, y)    ? static_cast<BView*>(child)
                              : Inside(parentPixels, x, y) ? parent
                                                           : nullptr;
            for (BPoint within : {BPoint(0, 0), BPoint(0.5f, 0.25f), BPoint(0.99f, 0.99f)}) {
                BPoint where = BPoint(x, y) + within;
                ASSERT_EQ(window->FindView(where), expected) << where.x << "," << where.y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FractionalPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& paramInfo) {
                             std::string name;
                             for (const char* c = paramInfo.param.name; *c != '\0'; c++) {
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             }
                             return name;
                         });

namespace {

// Writes "Hg" near its top left corner, black on white.
class TextView : public BView {
public:
    explicit TextView(BRect frame) : BView(frame, "text", B_FOLLOW_NONE, B_WILL_DRAW) {
        SetViewColor(kWhite);
    }
    void Draw(BRect) override {
        SetHighColor(0, 0, 0);
        DrawString("Hg", BPoint(3, 14));
    }
};

}  // namespace

// The base line of text, like every edge, runs along the top of the row its coordinate lies in:
// a view a fraction lower shows its text on the same rows as its own other pixels.
TEST(FractionalText, TextMovesWithThePixelsOfItsView) {
    harness::Harness harness;
    auto* window =
        new BWindow(BRect(0, 0, 99, 119).OffsetByCopy(kWindowOrigin), "text", B_TITLED_WINDOW, 0);
    const float tops[] = {10, 40.3f, 70.7f};
    {
        WindowLock lock(window);
        for (float top : tops)
            window->AddChild(new TextView(BRect(10, top, 50, top + 22)));
    }
    harness.Show(window);
    WindowLock lock(window);
    int32 inked = 0;
    for (int32 y = 0; y <= 22; y++) {
        for (int32 x = 0; x <= 40; x++) {
            uint32 first = window->PixelAt(10 + x, int32(tops[0]) + y);
            inked += first != harness::Rgb(kWhite);
            for (float top : tops)
                ASSERT_EQ(window->PixelAt(10 + x, pixel::Of(top) + y), first)
                    << "at " << x << "," << y << " of the view at " << top;
        }
    }
    EXPECT_GT(inked, 20) << "the text is drawn";
}
