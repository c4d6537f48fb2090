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

TEST_F(UpdatePass, ParentDoesNotDrawWhereItsChildrenAre) {
    PaintView* child = new PaintView(BRect(20, 20, 69, 59), "child", kBlue);
    {
        WindowLock lock(window);
        background->AddChild(child);
    }
    ShowAndSettle();
    EXPECT_TRUE(RectIs(window, BRect(20, 20, 69, 59), kBlue));
    EXPECT_TRUE(PixelIs(window, BPoint(19, 20), kWhite));
    EXPECT_TRUE(PixelIs(window, BPoint(70, 59), kWhite));
    WindowLock lock(window);
    EXPECT_FALSE(background->clip.Contains(BPoint(20, 20)));
    EXPECT_FALSE(background->clip.Contains(BPoint(69, 59)));
    EXPECT_TRUE(background->clip.Contains(BPoint(70, 60)));
}

TEST_F(UpdatePass, TransparentViewColourLeavesThePixelsAlone) {
    ShowAndSettle();
    PaintView* clear = new PaintView(BRect(10, 10, 49, 49), "clear", B_TRANSPARENT_COLOR, 0);
    PaintView* erased = new PaintView(BRect(60, 10, 99, 49), "erased", kGreen, 0);
    {
        WindowLock lock(window);
        background->AddChild(clear);
        background->AddChild(erased);
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(RectIs(window, BRect(10, 10, 49, 49), kWhite)) << "nothing erased it";
    EXPECT_TRUE(RectIs(window, BRect(60, 10, 99, 49), kGreen));
    WindowLock lock(window);
    EXPECT_EQ(clear->draws, 0) << "no B_WILL_DRAW, no Draw";
}

TEST_F(UpdatePass, ClippingConstraintBindsOneViewOnly) {
    PaintView* parent = new PaintView(BRect(0, 0, 99, 99), "parent", kRed);
    PaintView* child = new PaintView(BRect(50, 50, 89, 89), "child", kBlue);
    {
        WindowLock lock(window);
        background->AddChild(parent);
        parent->AddChild(child);
        BRegion constraint(BRect(0, 0, 19, 19));
        parent->ConstrainClippingRegion(&constraint);
        BRegion none;
        child->ConstrainClippingRegion(nullptr);
        (void)none;
    }
    ShowAndSettle();
    EXPECT_TRUE(RectIs(window, BRect(0, 0, 19, 19), kRed));
    EXPECT_TRUE(PixelIs(window, BPoint(20, 20), kBlack))
        << "outside the constraint nothing is drawn, and the background leaves its child's area";
    EXPECT_TRUE(RectIs(window, BRect(50, 50, 89, 89), kBlue)) << "the child is not constrained";

    {
        WindowLock lock(window);
        parent->ConstrainClippingRegion(nullptr);
        parent->Invalidate();
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(PixelIs(window, BPoint(40, 40), kRed)) << "null lifts the constraint";

    {
        WindowLock lock(window);
        BRegion empty;
        parent->ConstrainClippingRegion(&empty);
        parent->SetViewColor(kGreen);
        parent->Invalidate();
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(PixelIs(window, BPoint(40, 40), kRed)) << "an empty constraint draws nothing";
}

TEST_F(UpdatePass, SiblingsAreNotClippedAgainstEachOther) {
    PaintView* first = new PaintView(BRect(10, 10, 59, 59), "first", kRed);
    PaintView* second = new PaintView(BRect(40, 40, 89, 89), "second", kBlue);
    {
        WindowLock lock(window);
        background->AddChild(first);
        background->AddChild(second);
    }
    ShowAndSettle();
    EXPECT_TRUE(PixelIs(window, BPoint(45, 45), kBlue)) << "the later sibling is drawn last";
    {
        WindowLock lock(window);
        EXPECT_TRUE(first->clip.Contains(BPoint(45, 45))) << "the first one may draw there too";
        first->onDraw = [](BView* view) {
            view->SetHighColor(kGreen);
            view->FillRect(view->Bounds());
        };
        // Drawing outside the pass, the first sibling paints over the second.
        first->SetHighColor(kGreen);
        first->FillRect(first->Bounds());
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(PixelIs(window, BPoint(45, 45), kGreen));
}

namespace {

struct ChangeCase {
    const char* name;
    std::function<void(BView*)> change;
    BRect left;     // the area the view leaves
    BRect covered;  // the area it covers afterwards
};

}  // namespace

TEST_F(UpdatePass, ChangedViewRepaintsTheAreaItLeftAndCoversAndNothingElse) {
    const ChangeCase cases[] = {
        {"move", [](BView* v) { v->MoveTo(BPoint(60, 30)); }, BRect(20, 20, 49, 59),
         BRect(60, 30, 89, 69)},
        {"resize", [](BView* v) { v->ResizeTo(59, 29); }, BRect(20, 20, 49, 59),
         BRect(20, 20, 79, 49)},
        {"hide", [](BView* v) { v->Hide(); }, BRect(20, 20, 49, 59), BRect()},
        {"show", [](BView* v) { v->Hide(), v->Show(); }, BRect(), BRect(20, 20, 49, 59)},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PaintView* view = new PaintView(BRect(20, 20, 49, 59), "moving", kBlue,
                                        B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE);
        {
            WindowLock lock(window);
            background->AddChild(view);
        }
        ShowAndSettle();
        {
            WindowLock lock(window);
            c.change(view);
        }
        harness.WaitIdle(window);
        WindowLock lock(window);
        BRegion expected(c.left);
        expected.Include(c.covered);
        EXPECT_EQ(harness.TakePresented(window), expected);
        BRegion outside(background->updates);
        outside.Exclude(expected);
        EXPECT_TRUE(outside.IsEmpty()) << "the background redrew outside the change";
        EXPECT_EQ(background->draws, c.left.IsValid() ? 1 : 0);
        background->RemoveChild(view);
        delete view;
    }
}

TEST_F(UpdatePass, ResizeWithoutFullUpdateRepaintsOnlyWhatChanged) {
    PaintView* view = new PaintView(BRect(20, 20, 49, 59), "view", kBlue);
    {
        WindowLock lock(window);
        background->AddChild(view);
    }
    ShowAndSettle();
    {
        WindowLock lock(window);
        view->ResizeTo(39, 39);
    }
    harness.WaitIdle(window);
    WindowLock lock(window);
    BRegion expected(BRect(20, 20, 59, 59));
    expected.Exclude(BRect(20, 20, 49, 59));
    EXPECT_EQ(harness.TakePresented(window), expected);
}

TEST_F(UpdatePass, SmallInvalidationDrawsOnlyTheViewsThatMeetIt) {
    PaintView* left = new PaintView(BRect(0, 0, 49, 49), "left", kRed);
    PaintView* right = new PaintView(BRect(100, 0, 149, 49), "right", kGreen);
    {
        WindowLock lock(window);
        background->AddChild(left);
        background->AddChild(right);
    }
    ShowAndSettle();
    {
        WindowLock lock(window);
        Reset(left);
        Reset(right);
        left->Invalidate(BRect(5, 5, 9, 9));
    }
    harness.WaitIdle(window);
    WindowLock lock(window);
    EXPECT_EQ(left->draws, 1);
    EXPECT_EQ(left->updates.Frame(), BRect(5, 5, 9, 9));
    EXPECT_EQ(right->draws, 0);
    EXPECT_EQ(background->draws, 0) << "the background's own part was not invalidated";
    EXPECT_EQ(harness.TakePresented(window), BRegion(BRect(5, 5, 9, 9)));
}

// A Draw may change its parent's children: the pass goes on with the children as they are
// then, neither drawing one removed nor missing one after it.
TEST_F(UpdatePass, ChildrenChangedWhileDrawingAreDrawnAsTheyAreThen) {
    PaintView* first = new PaintView(BRect(0, 0, 49, 49), "first", kRed);
    PaintView* removed = new PaintView(BRect(50, 0, 99, 49), "removed", kGreen);
    PaintView* kept = new PaintView(BRect(100, 0, 149, 49), "kept", kBlue);
    {
        WindowLock lock(window);
        background->AddChild(first);
        background->AddChild(removed);
        background->AddChild(kept);
    }
    ShowAndSettle();
    {
        WindowLock lock(window);
        Reset(kept);
        first->onDraw = [&, changed = false](BView*) mutable {
            if (changed)
                return;
            changed = true;
            removed->RemoveSelf();
            delete removed;
        };
        background->Invalidate();
    }
    harness.WaitIdle(window);
    WindowLock lock(window);
    EXPECT_EQ(kept->draws, 1);
    EXPECT_TRUE(PixelIs(window, BPoint(75, 25), kWhite)) << "where the removed child was";
    EXPECT_TRUE(PixelIs(window, BPoint(125, 25), kBlue));
}

TEST_F(UpdatePass, TransactionHoldsPresentingUntilItEnds) {
    ShowAndSettle();
    {
        WindowLock lock(window);
        window->BeginViewTransaction();
        background->SetHighColor(kRed);
        background->FillRect(BRect(0, 0, 9, 9));
    }
    harness.WaitIdle(window);
    {
        WindowLock lock(window);
        EXPECT_TRUE(harness.TakePresented(window).IsEmpty());
        window->EndViewTransaction();
        EXPECT_EQ(harness.TakePresented(window), BRegion(BRect(0, 0, 9, 9)));
    }
    EXPECT_TRUE(PixelIs(window, BPoint(9, 9), kRed));
}

// ---- drawing primitives ----

namespace {

class Drawing : public UpdatePass {
protected:
    // Runs the drawing inside the background's Draw and waits for the pass.
    void DrawWith(std::function<void(BView*)> draw) {
        ShowAndSettle();
        {
            WindowLock lock(window);
            background->onDraw = std::move(draw);
            background->Invalidate();
        }
        harness.WaitIdle(window);
    }
};

int CountPixels(BWindow* window, BRect area, rgb_color color) {
    int count = 0;
    for (int32 y = int32(area.top); y <= int32(area.bottom); y++) {
        for (int32 x = int32(area.left); x <= int32(area.right); x++)
            count += window->PixelAt(x, y) == harness::Rgb(color);
    }
    return count;
}

}  // namespace

TEST_F(Drawing, RectanglesAndLinesIncludeTheirEdges) {
    DrawWith([](BView* view) {
        view->SetHighColor(kRed);
        view->FillRect(BRect(10, 10, 12, 11));
        view->SetLowColor(kGreen);
        view->FillRect(BRect(20, 10, 20, 10), B_SOLID_LOW);
        view->SetHighColor(kBlue);
        view->StrokeLine(BPoint(30, 10), BPoint(34, 10));
        view->StrokeLine(BPoint(30, 20), BPoint(34, 24));
        view->StrokeRect(BRect(40, 10, 44, 14));
    });
    EXPECT_EQ(CountPixels(window, BRect(0, 0, 199, 149), kRed), 3 * 2);
    EXPECT_TRUE(PixelIs(window, BPoint(20, 10), kGreen));
    EXPECT_EQ(CountPixels(window, BRect(30, 10, 34, 10), kBlue), 5);
    for (int i = 0; i <= 4; i++)
        EXPECT_TRUE(PixelIs(window, BPoint(30 + i, 20 + i), kBlue));
    EXPECT_EQ(CountPixels(window, BRect(40, 10, 44, 14), kBlue), 16);
    EXPECT_TRUE(PixelIs(window, BPoint(42, 12), kWhite));
}

// Narrow boxes are stored directly and wide ones go to pixman; both must cover exactly
// their pixels, inside a clip and at the buffer's edges.
TEST_F(Drawing, FilledRegionsCoverExactlyTheirPixelsWhateverTheirWidth) {
    const BRect rects[] = {
        BRect(5, 5, 5, 60),         // one pixel wide
        BRect(10, 5, 12, 60),       // a strip a drag leaves
        BRect(20, 5, 34, 60),       // the widest stored directly
        BRect(40, 5, 55, 60),       // the narrowest left to pixman
        BRect(60, 5, 140, 20),      // wide
        BRect(195, 30, 260, 40),    // past the right edge
        BRect(100, 140, 102, 400),  // narrow, past the bottom edge
    };
    BRegion area;
    for (const BRect& rect : rects)
        area.Include(rect);
    // A clip that cuts holes into some of them.
    BRegion clip(BRect(0, 0, 199, 149));
    clip.Exclude(BRect(0, 30, 120, 33));
    DrawWith([&](BView* view) {
        view->ConstrainClippingRegion(&clip);
        view->SetHighColor(kRed);
        view->FillRegion(&area);
        view->ConstrainClippingRegion(nullptr);
    });
    for (int32 y = 0; y < 150; y++) {
        for (int32 x = 0; x < 200; x++) {
            BPoint point(x, y);
            bool filled = area.Contains(point) && clip.Contains(point);
            ASSERT_EQ(window->PixelAt(x, y), harness::Rgb(filled ? kRed : kWhite))
                << "at " << x << "," << y;
        }
    }
}

TEST_F(Drawing, LineArraysDrawEachLineInItsColourInOrder) {
    DrawWith([](BView* view) {
        view->BeginLineArray(3);
        view->AddLine(BPoint(0, 0), BPoint(9, 0), kRed);
        view->AddLine(BPoint(0, 1), BPoint(9, 1), kGreen);
        view->AddLine(BPoint(5, 0), BPoint(5, 1), kBlue);
        view->EndLineArray();
    });
    EXPECT_TRUE(PixelIs(window, BPoint(0, 0), kRed));
    EXPECT_TRUE(PixelIs(window, BPoint(9, 1), kGreen));
    EXPECT_TRUE(PixelIs(window, BPoint(5, 0), kBlue));
    EXPECT_TRUE(PixelIs(window, BPoint(5, 1), kBlue));
}

TEST_F(Drawing, OriginShiftsTheDrawingCoordinates) {
    DrawWith([](BView* view) {
        view->SetOrigin(BPoint(50, 40));
        view->SetHighColor(kRed);
        view->FillRect(BRect(0, 0, 1, 1));
        view->SetOrigin(BPoint(0, 0));
    });
    EXPECT_TRUE(RectIs(window, BRect(50, 40, 51, 41), kRed));
    EXPECT_TRUE(PixelIs(window, BPoint(0, 0), kWhite));
}

TEST_F(Drawing, OverModeSkipsTheTransparentColour) {
    auto bitmap = std::make_shared<BBitmap>(BRect(0, 0, 1, 0), B_RGB32);
    const uint8 packed[] = {0x77, 0x74, 0x77, 255, 0, 0};
    bitmap->SetBits(packed, sizeof packed, 0, B_RGB32);
    DrawWith([bitmap](BView* view) {
        view->SetHighColor(kGreen);
        view->FillRect(BRect(0, 0, 9, 9));
        view->SetDrawingMode(B_OP_OVER);
        view->DrawBitmap(bitmap.get(), BPoint(0, 0));
        view->SetHighColor(B_TRANSPARENT_COLOR);
        view->FillRect(BRect(5, 5, 9, 9));
        view->SetDrawingMode(B_OP_COPY);
        view->DrawBitmap(bitmap.get(), BPoint(0, 5));
    });
    EXPECT_TRUE(PixelIs(window, BPoint(0, 0), kGreen)) << "transparent pixel skipped";
    EXPECT_TRUE(PixelIs(window, BPoint(1, 0), kRed));
    EXPECT_TRUE(PixelIs(window, BPoint(7, 7), kGreen)) << "a transparent fill draws nothing";
    EXPECT_TRUE(PixelIs(window, BPoint(0, 5), make_color(0x77, 0x74, 0x77))) << "copy copies";
}

TEST_F(Drawing, ScaledBitmapFillsTheDestinationExactly) {
    auto bitmap = std::make_shared<BBitmap>(BRect(0, 0, 3, 3), B_RGB32);
    uint32* bits = static_cast<uint32*>(bitmap->Bits());
    for (int i = 0; i < 16; i++)
        bits[i] = 0x00ff0000;
    DrawWith([bitmap](BView* view) { view->DrawBitmap(bitmap.get(), BRect(10, 10, 109, 59)); });
    EXPECT_TRUE(RectIs(window, BRect(10, 10, 109, 59), kRed));
    EXPECT_TRUE(PixelIs(window, BPoint(9, 10), kWhite));
    EXPECT_TRUE(PixelIs(window, BPoint(110, 59), kWhite));
    EXPECT_TRUE(PixelIs(window, BPoint(50, 60), kWhite));
}

TEST_F(Drawing, ScaledBitmapIsSmoothedBelowTwiceItsSizeAndSharpFromThere) {
    // Black and white columns: stretched less than twice the middle of the result is grey,
    // twice or more it is one or the other.
    auto bitmap = std::make_shared<BBitmap>(BRect(0, 0, 3, 0), B_RGB32);
    uint32* bits = static_cast<uint32*>(bitmap->Bits());
    bits[0] = bits[1] = 0x00000000;
    bits[2] = bits[3] = 0x00ffffff;
    DrawWith([bitmap](BView* view) {
        view->DrawBitmap(bitmap.get(), BRect(0, 0, 6, 9));
        view->DrawBitmap(bitmap.get(), BRect(0, 20, 99, 29));
    });
    const uint32 middle = window->PixelAt(3, 5) & 0xff;
    EXPECT_GT(middle, 60u);
    EXPECT_LT(middle, 200u);
    EXPECT_EQ(window->PixelAt(0, 5), 0u);
    EXPECT_EQ(window->PixelAt(6, 5), 0xffffffu);
    for (int32 x = 0; x < 100; x++)
        EXPECT_EQ(window->PixelAt(x, 25), x < 50 ? 0u : 0xffffffu) << x;
}

TEST_F(Drawing, TextIsDrawnOnTheBaseLineAndMovesThePen) {
    BPoint pen;
    float width = 0;
    DrawWith([&](BView* view) {
        view->SetHighColor(kBlack);
        view->DrawString("Hello", BPoint(10, 30));
        pen = view->PenLocation();
        width = view->StringWidth("Hello");
    });
    EXPECT_FLOAT_EQ(pen.x, 10 + width);
    EXPECT_FLOAT_EQ(pen.y, 30);
    font_height height;
    be_plain_font->GetHeight(&height);
    BRect box(10, 30 - height.ascent, 10 + width, 30 + height.descent);
    EXPECT_GT(CountPixels(window, box, kWhite), 0);
    EXPECT_LT(CountPixels(window, box, kWhite), int((box.Width() + 1) * (box.Height() + 1)));
    EXPECT_EQ(CountPixels(window, BRect(0, 0, 199, box.top - 2), kWhite), 200 * int(box.top - 1));
}

TEST_F(Drawing, DrawingFarOutsideTheBufferIsHarmless) {
    DrawWith([](BView* view) {
        view->SetHighColor(kRed);
        view->FillRect(BRect(-1e6f, -1e6f, 1e6f, -10));
        view->StrokeLine(BPoint(-5000, -5000), BPoint(-4000, -3000));
        view->FillRect(BRect(10, 10, 5, 5));
        view->DrawString("\xff\xfe broken \xe2\x82", BPoint(-100000, 20));
        view->DrawBitmap(nullptr, BPoint(0, 0));
        view->StrokeLine(BPoint(190, 140), BPoint(400, 500));
    });
    EXPECT_TRUE(PixelIs(window, BPoint(190, 140), kRed));
    EXPECT_TRUE(PixelIs(window, BPoint(100, 100), kWhite));
}

TEST_F(Drawing, ViewsOutsideAWindowDrawNothingAndDoNotCrash) {
    PaintView loose(BRect(0, 0, 9, 9), "loose", kRed);
    loose.FillRect(BRect(0, 0, 9, 9));
    loose.StrokeLine(BPoint(0, 0), BPoint(5, 5));
    loose.DrawString("text", BPoint(0, 0));
    loose.Invalidate();
    BRegion clip(BRect(0, 0, 5, 5));
    loose.GetClippingRegion(&clip);
    EXPECT_TRUE(clip.IsEmpty());
}

TEST_F(Drawing, BitmapsOfEveryColourSpaceDrawTheirColours) {
    struct Case {
        color_space space;
        drawing_mode mode;
    };
    const Case cases[] = {{B_RGB32, B_OP_COPY}, {B_RGB24, B_OP_COPY}, {B_RGBA32, B_OP_COPY},
                          {B_RGB32, B_OP_OVER}, {B_RGB24, B_OP_OVER}, {B_RGBA32, B_OP_ALPHA}};
    std::vector<std::shared_ptr<BBitmap>> bitmaps;
    for (const Case& c : cases) {
        auto bitmap = std::make_shared<BBitmap>(BRect(0, 0, 3, 3), c.space);
        uint8* bits = static_cast<uint8*>(bitmap->Bits());
        int bytes = c.space == B_RGB24 ? 3 : 4;
        for (int32 y = 0; y < 4; y++) {
            for (int32 x = 0; x < 4; x++) {
                uint8* pixel = bits + y * bitmap->BytesPerRow() + x * bytes;
                pixel[0] = 0x30, pixel[1] = 0x60, pixel[2] = 0x90;  // blue, green, red
                if (bytes == 4)
                    pixel[3] = 255;
            }
        }
        bitmaps.push_back(bitmap);
    }
    DrawWith([&](BView* view) {
        for (size_t i = 0; i < bitmaps.size(); i++) {
            view->SetDrawingMode(cases[i].mode);
            view->DrawBitmap(bitmaps[i].get(), BRect(i * 10, 0, i * 10 + 7, 7));
        }
        view->SetDrawingMode(B_OP_COPY);
    });
    for (size_t i = 0; i < bitmaps.size(); i++)
        EXPECT_TRUE(RectIs(window, BRect(i * 10, 0, i * 10 + 7, 7), make_color(0x90, 0x60, 0x30)))
            << "case " << i;
}
