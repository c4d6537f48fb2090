// The glyph item measured and drawn by the kit's own menu code, in a column menu in a window.
#include "GlyphMenuItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Harness.h"
#include "Menu.h"
#include "Window.h"

using harness::WindowLock;

namespace {

const rgb_color kRedColor = make_color(0xdc, 0x1e, 0x1e);
const uint32 kRed = harness::Rgb(kRedColor);
constexpr uint8 kRedBytes[3] = {0xdc, 0x1e, 0x1e};
constexpr uint8 kTransparentBytes[3] = {0x77, 0x74, 0x77};

// A width x height glyph of red pixels, with transparent-coloured ones wherever `clear`
// says so.
template <typename Clear>
BBitmap* MakeGlyph(int32 width, int32 height, Clear clear) {
    // Packed three bytes a pixel with no padding between rows: a 23 x 15 glyph fills 23 * 15 * 3 =
    // 1035 bytes.
    std::vector<uint8> bytes;
    for (int32 y = 0; y < height; y++) {
        for (int32 x = 0; x < width; x++) {
            const uint8* pixel = clear(x, y) ? kTransparentBytes : kRedBytes;
            bytes.insert(bytes.end(), pixel, pixel + 3);
        }
    }
    // BRect edges are inclusive, so 23 pixels across need a right edge of 22. The sizes expected
    // below follow from this: a glyph's Width() is one less than its count of columns.
    auto* glyph = new BBitmap(BRect(0, 0, width - 1, height - 1), B_RGB32);
    glyph->SetBits(bytes.data(), int32(bytes.size()), 0, B_RGB32);
    return glyph;
}

BBitmap* SolidGlyph(int32 width, int32 height) {
    return MakeGlyph(width, height, [](int32, int32) { return false; });
}

// Opens the protected measuring hook of both kinds of item.
class GlyphItem : public CGlyphMenuItem {
public:
    GlyphItem(const char* label, BBitmap* givenGlyph, bool givenBold,
              BPoint offset = BPoint(-15, 0))
        : CGlyphMenuItem(label, givenGlyph, givenBold, nullptr, 0, 0, offset) {}
    BPoint Size() {
        BPoint size;
        // Call it with the window locked once the menu is attached: measuring a bold item changes
        // the menu's font for a moment.
        GetContentSize(&size.x, &size.y);
        return size;
    }
    BPoint Content() const { return ContentLocation(); }
};

class PlainItem : public BMenuItem {
public:
    explicit PlainItem(const char* label) : BMenuItem(label, nullptr) {}
    BPoint Size() {
        BPoint size;
        GetContentSize(&size.x, &size.y);
        return size;
    }
    BPoint Content() const { return ContentLocation(); }
};

// The bounds of the pixels darker than the menu's grey: text and glyphs.
BRect InkBounds(BWindow* window, BRect rect) {
    // Right is less than left, so the rectangle starts out invalid. It comes back like this when
    // nothing dark is found, which is why the tests check IsValid() before they compare edges.
    BRect ink(0, 0, -1, -1);
    for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
        for (int32 x = int32(rect.left); x <= int32(rect.right); x++) {
            // The shift picks the green byte out of 0x00rrggbb. A red glyph pixel, 0xdc1e1e, gives
            // 0x1e, or 30, and counts as ink, although its red byte alone would not.
            if (((window->PixelAt(x, y) >> 8) & 0xff) >= 128)
                continue;
            BRect pixel(x, y, x, y);
            // The first dark pixel replaces the invalid rectangle; a union with it would pull the
            // result out to the corner at 0, 0.
            ink = ink.IsValid() ? ink | pixel : pixel;
        }
    }
    return ink;
}

// A test adds its items to `menu` first and then calls Show(), which sizes the menu from the items
// it holds at that moment. Frames, content locations and pixels are read only after that.
class GlyphMenuItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new BWindow(BRect(100, 100, 499, 299), "glyphs", B_TITLED_WINDOW, 0);
        menu = new BMenu("Window");
    }

    // Puts the menu, with the items added so far, into the window and draws it.
    void Show() {
        {
            // The inner scope gives the lock back before harness.Show waits for the window to
            // draw. The window's thread needs the lock for that, so holding it here would leave
            // both waiting.
            WindowLock lock(window);
            menu->MoveTo(10, 10);
            menu->ResizeToPreferred();
            window->AddChild(menu);
        }
        harness.Show(window);
    }

    BRect InWindow(BRect rect) {
        // FrameOf and several tests already hold the lock when they get here. That works because a
        // looper's lock nests within one thread.
        WindowLock lock(window);
        return menu->ConvertToWindow(rect);
    }
    BPoint InWindow(BPoint point) {
        WindowLock lock(window);
        return menu->ConvertToWindow(point);
    }
    BRect FrameOf(BMenuItem* item) {
        WindowLock lock(window);
        return InWindow(item->Frame());
    }
    BFont MenuFont() {
        WindowLock lock(window);
        BFont font;
        menu->GetFont(&font);
        return font;
    }

    // As a member it is built before SetUp runs, so the application object exists when the window
    // is created. Its destructor also quits the window, which no test closes itself.
    harness::Harness harness;
    BWindow* window = nullptr;
    BMenu* menu = nullptr;
};

TEST_F(GlyphMenuItemTest, WithoutAGlyphItMeasuresAndDrawsLikeAPlainItem) {
    auto* plain = new PlainItem("Tile vertical");
    auto* glyphless = new GlyphItem("Tile vertical", nullptr, false);
    menu->AddItem(plain);
    menu->AddItem(glyphless);
    Show();

    WindowLock lock(window);
    EXPECT_EQ(glyphless->Size(), plain->Size());
    const BRect plainFrame = FrameOf(plain), glyphlessFrame = FrameOf(glyphless);
    // PixelsIn returns one flat list, row by row, so the two lists can be compared only if both
    // frames have the same width and height.
    ASSERT_EQ(plainFrame.Width(), glyphlessFrame.Width());
    ASSERT_EQ(plainFrame.Height(), glyphlessFrame.Height());
    // Without this check two items that drew nothing would compare as equal.
    ASSERT_TRUE(InkBounds(window, plainFrame).IsValid());
    EXPECT_EQ(harness::PixelsIn(window, glyphlessFrame), harness::PixelsIn(window, plainFrame));
}

TEST_F(GlyphMenuItemTest, ABoldLabelIsMeasuredAndDrawnInBoldAndTheMenuGetsItsFontBack) {
    // The menu gets a font of its own, and the expected bold width is worked out from that font
    // with only the face changed.
    BFont large(*be_plain_font);
    large.SetSize(15);
    menu->SetFont(&large);
    auto* plain = new PlainItem("Stack");
    auto* bold = new GlyphItem("Stack", nullptr, true);
    menu->AddItem(plain);
    menu->AddItem(bold);
    Show();

    BFont boldFont(large);
    boldFont.SetFace(B_BOLD_FACE);
    BPoint boldSize;
    {
        WindowLock lock(window);
        boldSize = bold->Size();
    }
    // The content is exactly as wide as the bold text: no glyph means no gap and no offset either.
    EXPECT_FLOAT_EQ(boldSize.x, boldFont.StringWidth("Stack"));
    EXPECT_GT(boldSize.x, large.StringWidth("Stack"));
    const BRect plainInk = InkBounds(window, FrameOf(plain));
    const BRect boldInk = InkBounds(window, FrameOf(bold));
    ASSERT_TRUE(plainInk.IsValid() && boldInk.IsValid());
    EXPECT_GT(boldInk.Width(), plainInk.Width()) << "drawn in bold";
    EXPECT_EQ(MenuFont(), large) << "measuring and drawing put the menu's font back";
}

// Where the glyph and the label go for a few offsets, the Window menu's (-15, 0) first.
TEST_F(GlyphMenuItemTest, TheGlyphSitsAtItsOffsetAndTheLabelFollowsItsWidthPlusFive) {
    const BPoint offsets[] = {BPoint(-15, 0), BPoint(0, 0), BPoint(4, 3)};
    auto* plain = new PlainItem("Image");
    menu->AddItem(plain);
    std::vector<GlyphItem*> items;
    for (BPoint offset : offsets) {
        items.push_back(new GlyphItem("Image", SolidGlyph(23, 15), false, offset));
        menu->AddItem(items.back());
    }
    Show();

    BPoint plainSize, plainContent;
    {
        WindowLock lock(window);
        plainSize = plain->Size();
        plainContent = plain->Content();
    }
    const BRect plainInk = InkBounds(window, FrameOf(plain));
    ASSERT_TRUE(plainInk.IsValid());
    for (size_t i = 0; i < items.size(); i++) {
        SCOPED_TRACE(testing::Message() << "offset " << offsets[i].x << ", " << offsets[i].y);
        BPoint size, content;
        {
            WindowLock lock(window);
            size = items[i]->Size();
            content = items[i]->Content();
        }
        // 22 is the 23-pixel glyph's Width() and 5 the gap. The offset counts too: -15 makes the
        // item 12 wider than the plain one, 0 makes it 27 wider and 4 makes it 31 wider.
        EXPECT_FLOAT_EQ(size.x, plainSize.x + 22 + 5 + offsets[i].x);
        EXPECT_FLOAT_EQ(size.y, std::max(plainSize.y, 14.0f) + offsets[i].y);

        const BPoint corner = InWindow(content + offsets[i]);
        EXPECT_TRUE(harness::RectIs(window, BRect(corner, corner + BPoint(22, 14)), kRedColor));
        // The columns just outside the glyph, halfway down, must not be red: RectIs alone would
        // also pass for a glyph drawn too wide.
        EXPECT_NE(window->PixelAt(int32(corner.x) - 1, int32(corner.y) + 7), kRed);
        EXPECT_NE(window->PixelAt(int32(corner.x) + 23, int32(corner.y) + 7), kRed);

        // The label is the ink right of the glyph; it starts where the plain label would,
        // moved by the glyph's width, the gap and the offset.
        BRect frame = FrameOf(items[i]);
        // Columns 0 to 22 from the corner belong to the glyph, so the search for the label's ink
        // starts at 23. The label itself is due at 22 + 5 = 27.
        frame.left = corner.x + 23;
        const BRect ink = InkBounds(window, frame);
        ASSERT_TRUE(ink.IsValid());
        EXPECT_EQ(ink.left - InWindow(content).x,
                  plainInk.left - InWindow(plainContent).x + 22 + 5 + offsets[i].x);
        // An equal width shows that the label is neither clipped nor partly hidden under the
        // glyph.
        EXPECT_EQ(ink.Width(), plainInk.Width());
    }
}

TEST_F(GlyphMenuItemTest, TransparentColouredGlyphPixelsLeaveTheMenuBeneathUnpainted) {
    // A red frame around a transparent middle, and a transparent top-left corner.
    auto clear = [](int32 x, int32 y) {
        // Clears columns 3 to 19 of rows 3 to 11, which leaves a red border three pixels thick,
        // and the single pixel at 0, 0.
        return (x > 2 && x < 20 && y > 2 && y < 12) || (x == 0 && y == 0);
    };
    auto* item = new GlyphItem("Hidden", MakeGlyph(23, 15, clear), false);
    menu->AddItem(item);
    Show();

    BPoint content;
    BRect frame;
    {
        WindowLock lock(window);
        content = item->Content();
        frame = FrameOf(item);
    }
    const BPoint corner = InWindow(content + BPoint(-15, 0));
    // The item's own background, far right of everything it draws.
    const uint32 background = window->PixelAt(int32(frame.right) - 1, int32(corner.y) + 1);
    // If the menu's own background had the transparent colour, painted and skipped pixels would
    // look alike and the loop below would prove nothing.
    ASSERT_NE(background, 0x777477u);
    for (int32 y = 0; y < 15; y++) {
        for (int32 x = 0; x < 23; x++) {
            SCOPED_TRACE(testing::Message() << "glyph pixel " << x << ", " << y);
            const uint32 pixel = window->PixelAt(int32(corner.x) + x, int32(corner.y) + y);
            ASSERT_EQ(pixel, clear(x, y) ? background : kRed);
        }
    }
}

TEST_F(GlyphMenuItemTest, AGlyphTallerThanTheLabelMakesTheItemAsTallAsTheGlyph) {
    auto* plain = new PlainItem("Tall");
    auto* tall = new GlyphItem("Tall", SolidGlyph(10, 40), false, BPoint(-15, 2));
    menu->AddItem(plain);
    menu->AddItem(tall);
    Show();

    WindowLock lock(window);
    // 40 rows give a Height() of 39, and the offset moves the glyph down by 2: 41 in all.
    EXPECT_FLOAT_EQ(tall->Size().y, 39 + 2);
    // The margins around the content are the same for both items and cancel out, so the frames
    // differ by just the difference in content height.
    EXPECT_FLOAT_EQ(FrameOf(tall).Height() - FrameOf(plain).Height(), 41 - plain->Size().y);
    // The whole glyph shows inside the item, none of it over its neighbour.
    const BPoint corner = InWindow(tall->Content() + BPoint(-15, 2));
    EXPECT_TRUE(harness::RectIs(window, BRect(corner, corner + BPoint(9, 39)), kRedColor));
    EXPECT_LE(corner.y + 39, FrameOf(tall).bottom);
}

}  // namespace
