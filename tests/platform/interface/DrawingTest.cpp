/*
 * Paints shapes, bitmaps and text through a BView and compares the window's pixels with values
 * worked out separately. Apart from the test of a view without a window, the tests hand a closure
 * to DrawWith, which installs it as the background's onDraw, invalidates the view and returns when
 * the window is idle, so pixels are read only after the pass. The closure stays installed and runs
 * again on later updates, which the partial update test relies on. Drawing state such as the mode,
 * origin and clip belongs to the view, so closures that change it put it back.
 */
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

#include "UpdatePassFixture.h"

namespace {

class Drawing : public UpdatePass {
protected:
    // Runs the drawing inside the background's Draw and waits for the pass.
    void DrawWith(std::function<void(BView*)> draw) {
        // Showing comes first, so that the first pass is over before the closure goes in.
        ShowAndSettle();
        {
            // The window's thread reads onDraw while drawing, so it is swapped under the lock. The
            // scope ends before WaitIdle because the window needs the lock to draw.
            WindowLock lock(window);
            background->onDraw = std::move(draw);
            background->Invalidate();
        }
        harness.WaitIdle(window);
    }
};

// Both edges count, so BRect(30, 10, 34, 10) holds five pixels. Fractional coordinates are cut to
// whole numbers.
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
    // Columns 10 to 12 by rows 10 to 11 make six pixels. Counting over the whole window also
    // catches red that strays elsewhere.
    EXPECT_EQ(CountPixels(window, BRect(0, 0, 199, 149), kRed), 3 * 2);
    EXPECT_TRUE(PixelIs(window, BPoint(20, 10), kGreen));
    EXPECT_EQ(CountPixels(window, BRect(30, 10, 34, 10), kBlue), 5);
    for (int i = 0; i <= 4; i++)
        EXPECT_TRUE(PixelIs(window, BPoint(30 + i, 20 + i), kBlue));
    // The outline of a 5 by 5 square is 25 pixels less the 9 inside, which is 16.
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
    // The rects lie apart from each other, so the region keeps their widths: 15 pixels for the one
    // from 20 to 34 and 16 for the one from 40 to 55, one on either side of the limit.
    BRegion area;
    for (const BRect& rect : rects)
        area.Include(rect);
    // A clip that cuts holes into some of them.
    BRegion clip(BRect(0, 0, 199, 149));
    // Rows 30 to 33 up to column 120 cut through the four tall boxes at the left, while the box at
    // the right edge starts at column 195 and stays whole.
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
            // The expected colour comes from the two regions alone, pixel by pixel, so both
            // missing and surplus pixels fail. The assertion stops at the first wrong one instead
            // of reporting thousands.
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
        // This line crosses the other two at column 5; blue in both rows shows that it was drawn
        // after them.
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
    // SetBits is given three bytes a pixel here, red first, whereas the memory behind Bits() holds
    // blue first. The first pixel is the transparent colour, the second is red.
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
        // The same bitmap in copy mode, five rows lower and clear of the fill above, must show the
        // transparent colour as an ordinary one.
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
    // Four by four pixels become 100 by 50, factors of 25 and 12.5. The pixels just outside are
    // checked too, so the result may neither fall short nor spill over.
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
        // Four columns over seven pixels is a factor of 1.75. The centre of pixel 3 falls at 3.5 /
        // 1.75 = 2, exactly between the black and the white columns, so smoothing gives a middle
        // grey.
        view->DrawBitmap(bitmap.get(), BRect(0, 0, 6, 9));
        // Four columns over 100 pixels is a factor of 25: the two black ones fill pixels 0 to 49
        // and the two white ones the rest, with no grey between.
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
    // Glyphs cover part of their box, so it must hold some white but not be all white.
    EXPECT_GT(CountPixels(window, box, kWhite), 0);
    EXPECT_LT(CountPixels(window, box, kWhite), int((box.Width() + 1) * (box.Height() + 1)));
    // Rows 0 to top - 2 must be untouched, which is top - 1 rows of 200 pixels. The row just above
    // the box is left out to allow for rounding of the ascent.
    EXPECT_EQ(CountPixels(window, BRect(0, 0, 199, box.top - 2), kWhite), 200 * int(box.top - 1));
}

TEST_F(Drawing, DrawingFarOutsideTheBufferIsHarmless) {
    DrawWith([](BView* view) {
        view->SetHighColor(kRed);
        view->FillRect(BRect(-1e6f, -1e6f, 1e6f, -10));
        view->StrokeLine(BPoint(-5000, -5000), BPoint(-4000, -3000));
        // Right and bottom lie before left and top, so this rect covers no pixels.
        view->FillRect(BRect(10, 10, 5, 5));
        // The bytes ff and fe never occur in UTF-8, and e2 82 is a three-byte character cut short:
        // text that cannot be decoded must not stop the drawing.
        view->DrawString("\xff\xfe broken \xe2\x82", BPoint(-100000, 20));
        view->DrawBitmap(nullptr, BPoint(0, 0));
        // Starts inside the buffer and leaves it; its first pixel must still appear, so clipping
        // may shorten a line but not drop it.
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
    // Starts out non-empty, so the check below proves that GetClippingRegion emptied it.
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
                // Three different values, so that a mix-up of red and blue shows in the result.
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
            // Each bitmap is doubled to 8 by 8 pixels, with starts ten apart so that neighbours
            // never touch.
            view->DrawBitmap(bitmaps[i].get(), BRect(i * 10, 0, i * 10 + 7, 7));
        }
        view->SetDrawingMode(B_OP_COPY);
    });
    for (size_t i = 0; i < bitmaps.size(); i++)
        EXPECT_TRUE(RectIs(window, BRect(i * 10, 0, i * 10 + 7, 7), make_color(0x90, 0x60, 0x30)))
            << "case " << i;
}
namespace {

// A panorama wider than pixman's 16.16 coordinates reach, in ten bands of colour.
constexpr int32 kPanoramaWidth = 100000;
// Signed 16.16 numbers end just below 32768, which lies in band 3, so bands 4 to 9 are wholly out
// of their reach.
constexpr int32 kBandWidth = kPanoramaWidth / 10;

// Neighbouring bands differ by 20 in red and 15 in green, far more than PixelNear forgives: band 8
// is (170, 80, 48) and band 9 is (190, 65, 118).
rgb_color BandColour(int32 band) {
    return make_color(uint8(20 * band + 10), uint8(200 - 15 * band), uint8(band * 70 % 256));
}

std::shared_ptr<BBitmap> Panorama(color_space space, int32 height) {
    auto bitmap = std::make_shared<BBitmap>(BRect(0, 0, kPanoramaWidth - 1, float(height - 1)),
                                            B_BITMAP_NO_CLEAR, space);
    const int32 bytesPerPixel = space == B_RGB24 ? 3 : 4;
    for (int32 y = 0; y < height; y++) {
        uint8* row = static_cast<uint8*>(bitmap->Bits()) + int64(y) * bitmap->BytesPerRow();
        // The bitmap is created without clearing, so every pixel is written here, including the
        // fourth byte where there is one.
        for (int32 x = 0; x < kPanoramaWidth; x++) {
            const rgb_color colour = BandColour(x / kBandWidth);
            uint8* pixel = row + int64(x) * bytesPerPixel;
            pixel[0] = colour.blue;
            pixel[1] = colour.green;
            pixel[2] = colour.red;
            if (bytesPerPixel == 4)
                pixel[3] = 255;
        }
    }
    return bitmap;
}

::testing::AssertionResult PixelNear(BWindow* window, BPoint where, rgb_color expected) {
    const uint32 actual = window->PixelAt(int32(where.x), int32(where.y));
    const int channels[][2] = {{int(actual >> 16 & 0xff), expected.red},
                               {int(actual >> 8 & 0xff), expected.green},
                               {int(actual & 0xff), expected.blue}};
    for (const auto& [got, wanted] : channels) {
        // Two steps in each channel are allowed for rounding when scaling and blending; a pixel
        // from the wrong band is still caught.
        if (std::abs(got - wanted) > 2)
            return ::testing::AssertionFailure()
                   << "pixel (" << where.x << ", " << where.y << ") is " << std::hex << actual
                   << ", expected " << harness::Rgb(expected);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(Drawing, BitmapsWiderThanPixmanCoordinatesReachAreDrawnWhole) {
    // Each kind of bitmap draws in rows of its own, 30 pixels apart.
    const struct {
        color_space space;
        drawing_mode mode;
    } cases[] = {{B_RGB32, B_OP_COPY}, {B_RGBA32, B_OP_ALPHA}, {B_RGB24, B_OP_COPY}};
    std::vector<std::shared_ptr<BBitmap>> panoramas;
    for (const auto& c : cases)
        panoramas.push_back(Panorama(c.space, 4));
    DrawWith([&](BView* view) {
        for (size_t i = 0; i < std::size(cases); i++) {
            const float top = 30.0f * float(i);
            BBitmap* panorama = panoramas[i].get();
            view->SetDrawingMode(cases[i].mode);
            // All of it, 500 source pixels to one.
            view->DrawBitmap(panorama, BRect(0, top, 199, top + 3));
            // Pixel for pixel across the edge of the last two bands, and far to the right.
            view->DrawBitmap(panorama, BRect(8 * kBandWidth + 9990, 0, 9 * kBandWidth + 9, 3),
                             BRect(0, top + 10, 19, top + 13));
            view->DrawBitmap(panorama, BRect(kPanoramaWidth - 100, 0, kPanoramaWidth - 1, 3),
                             BRect(0, top + 20, 99, top + 23));
        }
        view->SetDrawingMode(B_OP_COPY);
    });
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(testing::Message()
                     << "colour space " << cases[i].space << ", mode " << cases[i].mode);
        const float top = 30.0f * float(i);
        // A band of 10000 columns shrinks to 20 pixels. The middle one is read, away from the
        // edges where two bands may mix.
        for (int32 band = 0; band < 10; band++)
            EXPECT_TRUE(PixelNear(window, BPoint(20 * band + 10, top + 1), BandColour(band)));
        // The piece starts at source column 89990, so pixel 9 shows column 89999, the last of band
        // 8, and pixel 10 shows 90000, the first of band 9.
        EXPECT_TRUE(PixelNear(window, BPoint(9, top + 11), BandColour(8)));
        EXPECT_TRUE(PixelNear(window, BPoint(10, top + 11), BandColour(9)));
        EXPECT_TRUE(PixelNear(window, BPoint(0, top + 21), BandColour(9)));
        EXPECT_TRUE(PixelNear(window, BPoint(99, top + 22), BandColour(9)));
        // The last piece is 100 pixels wide and ends at 99, so the next pixel keeps the
        // background.
        EXPECT_TRUE(PixelIs(window, BPoint(100, top + 22), kWhite));
    }
}

// A scaled bitmap samples each destination pixel the same however much of it an update
// redraws: an update of part of it must leave the pixels as drawing all of it made them.
TEST_F(Drawing, ScaledBitmapPixelsDoNotDependOnTheUpdatedPart) {
    // Shrunk by a factor that no binary fraction holds, and enlarged likewise.
    for (BRect source : {BRect(0, 0, 999, 799), BRect(0, 0, 36, 28)}) {
        SCOPED_TRACE(testing::Message() << "from " << source.IntegerWidth() + 1 << " pixels");
        auto noise = std::make_shared<BBitmap>(source, B_BITMAP_NO_CLEAR, B_RGB32);
        uint32* bits = static_cast<uint32*>(noise->Bits());
        // A fixed start makes the same noise on every run, and unsigned arithmetic wraps by
        // definition. Noise makes a shift in sampling visible where flat colour would hide it.
        uint32 state = 12345;
        for (int32 i = 0; i < (source.IntegerWidth() + 1) * (source.IntegerHeight() + 1); i++) {
            state = state * 1664525u + 1013904223u;
            bits[i] = state >> 8;
        }
        // This is 181 by 141 pixels, so a step across the source is 1000 / 181, about 5.52, or 37
        // / 181, about 0.204.
        const BRect shown(3, 5, 183, 145);
        // The bitmap is captured by value because the closure draws it again in each partial
        // update below.
        DrawWith([noise, shown](BView* view) { view->DrawBitmap(noise.get(), shown); });
        const std::vector<uint32> whole = harness::PixelsIn(window, shown);
        // A block in the middle, a strip two columns wide and a single row reaching the right
        // edge: each starts sampling at a different place within the bitmap.
        for (BRect part :
             {BRect(37, 41, 97, 101), BRect(120, 6, 121, 144), BRect(4, 100, 183, 100)}) {
            SCOPED_TRACE(testing::Message() << "updating " << testing::PrintToString(part));
            {
                WindowLock lock(window);
                background->Invalidate(part);
            }
            harness.WaitIdle(window);
            // All the shown pixels are compared, not just the updated part, so a redraw that
            // spills outside the part fails too.
            EXPECT_TRUE(harness::PixelsIn(window, shown) == whole);
        }
    }
}
