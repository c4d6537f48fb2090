/*
 * Tests the text stack from choosing a font to the pixels it draws. Measuring, truncating and
 * caret positions are checked against one another through StringWidth, and drawing is checked by
 * painting black text on a white Canvas and comparing the pixels. The fallback tests go one level
 * deeper: FontRuns splits a text by font and direction, and ShapedText turns each run into glyphs.
 * The glyph cache and the count of fallback queries outlive a single test, so tests that watch
 * those counters compare values before and after, and rely on sizes or characters chosen for them.
 */
#include "Font.h"

#include <gtest/gtest.h>

#include <pixman.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FontLibrary.h"
#include "FontRuns.h"
#include "GlyphCache.h"
#include "Harness.h"
#include "ShapedText.h"
#include "TextRenderer.h"

namespace {

// One character, but three bytes in UTF-8, which matters wherever truncated results are taken
// apart by byte count.
const std::string kEllipsis = "\xe2\x80\xa6";
constexpr rgb_color kBlack = {0, 0, 0, 255};

// A white x8r8g8b8 image to draw text into, and what drawing changed in it.
class Canvas {
public:
    Canvas(int32 width, int32 height)
        : width_(width), height_(height), pixels_(size_t(width) * height, kWhite) {
        // The image draws straight into pixels_ and keeps no copy, so the vector must be filled
        // before this point and never resized after it. The last argument is the row length in
        // bytes, four per pixel.
        image_ =
            pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, pixels_.data(), width * 4);
    }
    // Frees only the image. The pixels belong to the vector, which is destroyed after this body
    // has run.
    ~Canvas() { pixman_image_unref(image_); }
    // A copy would hold the same image pointer, so it would draw into the first canvas's pixels
    // and release the image twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    pixman_image_t* Image() const { return image_; }
    // The mask drops the top byte, which this format leaves unused. There is no bounds check, so x
    // and y must lie on the canvas.
    uint32 Pixel(int32 x, int32 y) const { return pixels_[size_t(y) * width_ + x] & 0xffffff; }
    // Compares whole 32-bit words, including the top byte that Pixel hides.
    bool operator==(const Canvas& other) const { return pixels_ == other.pixels_; }

    // The smallest box (x1, y1 inclusive, x2, y2 exclusive) holding every non-white pixel.
    pixman_box32_t Changed() const {
        // Starts inside out, with the near corner at the far edge, so the first pixel found sets
        // all four sides. If none is found, x1 stays at the width and x2 at 0, which is what
        // IsBlank looks for.
        pixman_box32_t box = {width_, height_, 0, 0};
        for (int32 y = 0; y < height_; y++) {
            for (int32 x = 0; x < width_; x++) {
                if (Pixel(x, y) == kWhite)
                    continue;
                // The far side is one past the pixel: a single dark pixel at (5, 7) gives the box
                // 5, 7, 6, 8.
                box = {std::min(box.x1, x), std::min(box.y1, y), std::max(box.x2, x + 1),
                       std::max(box.y2, y + 1)};
            }
        }
        return box;
    }
    bool IsBlank() const { return Changed().x1 >= Changed().x2; }

    // Whether this canvas equals `other` moved by (dx, dy), comparing where both are.
    bool IsShiftOf(const Canvas& other, int32 dx, int32 dy) const {
        // Moving by (3, 2) compares pixel (3, 2) here with (0, 0) there and skips the strips at
        // the left and top that have no counterpart. The lookups stay inside the other canvas only
        // if dx and dy are 0 or more and it is at least as large as this one.
        for (int32 y = std::max(0, dy); y < height_; y++) {
            for (int32 x = std::max(0, dx); x < width_; x++) {
                if (Pixel(x, y) != other.Pixel(x - dx, y - dy))
                    return false;
            }
        }
        return true;
    }

private:
    static constexpr uint32 kWhite = 0xffffff;
    int32 width_;
    int32 height_;
    std::vector<uint32> pixels_;
    pixman_image_t* image_;
};

// A region of one rectangle, freed when done.
class ClipRect {
public:
    ClipRect(int32 x, int32 y, int32 width, int32 height) {
        pixman_region32_init_rect(&region_, x, y, width, height);
    }
    ~ClipRect() { pixman_region32_fini(&region_); }
    const pixman_region32_t* Region() const { return &region_; }

private:
    pixman_region32_t region_;
};

float Draw(const BFont& font, const Canvas& canvas, BPoint baseline, const std::string& text,
           const pixman_region32_t* clip = nullptr) {
    // The canvas is const, yet its pixels change, because Image() hands out a pointer that can be
    // drawn through. The result is the advance, which tests compare with StringWidth. A null clip
    // leaves the whole image open to drawing.
    return DrawText(font, canvas.Image(), clip, baseline, text.c_str(), int32(text.size()), kBlack);
}

std::string FamilyOf(const BFont& font) {
    font_family family;
    // Null for the style asks for the family alone; StyleOf does the reverse.
    font.GetFamilyAndStyle(&family, nullptr);
    return family;
}

std::string StyleOf(const BFont& font) {
    font_style style;
    font.GetFamilyAndStyle(nullptr, &style);
    return style;
}

// True when `text` is `original` cut only between UTF-8 characters: no byte at a cut is a
// continuation byte.
bool StartsAtCharacter(const std::string& original, size_t at) {
    // A continuation byte has 10 as its top two bits. In "ö", the bytes c3 b6, the second gives b6
    // & c0 = 80, so a cut between them is refused.
    return at == original.size() || (uint8(original[at]) & 0xc0) != 0x80;
}

TEST(BFont, SystemFontsAreDejaVuSansAndAMonospaceAtTwelvePixels) {
    EXPECT_EQ(FamilyOf(*be_plain_font), "DejaVu Sans");
    EXPECT_EQ(StyleOf(*be_plain_font), "Book");
    EXPECT_EQ(be_plain_font->Face(), B_REGULAR_FACE);
    EXPECT_EQ(FamilyOf(*be_bold_font), "DejaVu Sans");
    EXPECT_EQ(StyleOf(*be_bold_font), "Bold");
    EXPECT_EQ(be_bold_font->Face(), B_BOLD_FACE);
    // Whatever face fontconfig gives for monospace (it depends on the fonts installed), its
    // letters are all as wide.
    EXPECT_FLOAT_EQ(be_fixed_font->StringWidth("iiii"), be_fixed_font->StringWidth("WWWW"));
    for (const BFont* font : {be_plain_font, be_bold_font, be_fixed_font})
        EXPECT_EQ(font->Size(), 12.0f);
    EXPECT_EQ(BFont(), *be_plain_font);
}

TEST(BFont, HeightIsPositiveAndPlausible) {
    font_height height;
    be_plain_font->GetHeight(&height);
    EXPECT_GT(height.ascent, 0);
    EXPECT_GT(height.descent, 0);
    EXPECT_GE(height.leading, 0);
    EXPECT_GT(height.ascent, height.descent);
    EXPECT_GE(height.ascent + height.descent, 12);
    EXPECT_LE(height.ascent + height.descent, 16);

    BFont large;
    // A new font has size 12, so 24 must double every measure. That holds only if the heights are
    // not rounded to whole pixels.
    large.SetSize(24);
    font_height doubled;
    large.GetHeight(&doubled);
    EXPECT_FLOAT_EQ(doubled.ascent, 2 * height.ascent);
    EXPECT_FLOAT_EQ(doubled.descent, 2 * height.descent);
}

TEST(BFont, WidthsFollowShaping) {
    const BFont& plain = *be_plain_font;
    EXPECT_GT(be_bold_font->StringWidth("Hello, World"), plain.StringWidth("Hello, World"));
    EXPECT_EQ(be_fixed_font->StringWidth("iiii"), be_fixed_font->StringWidth("WWWW"));
    EXPECT_LT(plain.StringWidth("iiii"), plain.StringWidth("WWWW"));
    // DejaVu kerns these pairs; a plain sum of advances would not.
    EXPECT_LT(plain.StringWidth("AV"), plain.StringWidth("A") + plain.StringWidth("V") - 0.5f);
    EXPECT_LT(plain.StringWidth("To"), plain.StringWidth("T") + plain.StringWidth("o") - 0.5f);

    BFont large;
    large.SetSize(36);
    // Size 36 is three times the default of 12, and widths have to scale with it without rounding.
    EXPECT_FLOAT_EQ(large.StringWidth("Window"), 3 * plain.StringWidth("Window"));
}

// Each pair is split where the font does not kern, so the parts must add up. The small tolerance
// is for the float sums.
TEST(BFont, WidthIsAdditiveForAsciiWithoutKerningAtTheJoin) {
    const std::pair<const char*, const char*> pairs[] = {
        {"abc", "def"}, {"Window", " menu"}, {"image", ".png"}, {"1234", "5678"}};
    for (const auto& [left, right] : pairs) {
        SCOPED_TRACE(std::string(left) + "|" + right);
        const std::string joined = std::string(left) + right;
        EXPECT_NEAR(be_plain_font->StringWidth(joined.c_str()),
                    be_plain_font->StringWidth(left) + be_plain_font->StringWidth(right), 0.01);
    }
}

TEST(BFont, LengthCountsBytesAndStopsAtTheEnd) {
    const BFont& font = *be_plain_font;
    EXPECT_EQ(font.StringWidth(nullptr), 0);
    EXPECT_EQ(font.StringWidth(nullptr, 5), 0);
    EXPECT_EQ(font.StringWidth(""), 0);
    EXPECT_EQ(font.StringWidth("abc", 0), 0);
    EXPECT_EQ(font.StringWidth("abc", -1), 0);
    // The second argument limits the bytes that are read, not the characters, and a NUL before
    // that limit ends the text as well.
    EXPECT_EQ(font.StringWidth("abcdef", 3), font.StringWidth("abc"));
    // "ß" is two bytes: one byte of it is a malformed sequence, not the letter.
    EXPECT_NE(font.StringWidth("\xc3\x9f", 1), font.StringWidth("\xc3\x9f"));
    const char shortText[8] = "ab";  // a NUL well before the given length
    EXPECT_EQ(font.StringWidth(shortText, sizeof shortText), font.StringWidth("ab"));
}

TEST(BFont, MalformedUtf8MeasuresAsReplacementCharacters) {
    const BFont& font = *be_plain_font;
    const float replacement = font.StringWidth("\xef\xbf\xbd");  // U+FFFD itself
    ASSERT_GT(replacement, 0);
    // In order: bytes that never occur in UTF-8, a sequence cut short, the same after a letter, a
    // lone continuation byte, an encoded surrogate, and a value above U+10FFFF.
    const std::string cases[] = {"\xff\xfe", "\xe2\x82",     "a\xe2\x82",
                                 "\x80",     "\xed\xa0\x80", "\xf4\x90\x80\x80"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        // Only a lower bound, because one malformed text may turn into more than one replacement
        // character.
        EXPECT_GE(font.StringWidth(text.c_str()), replacement);
        Canvas canvas(120, 30);
        const float advance = Draw(font, canvas, BPoint(2, 20), text);
        EXPECT_EQ(advance, font.StringWidth(text.c_str()));
        EXPECT_FALSE(canvas.IsBlank());
    }
}

TEST(BFont, SetFamilyAndStyleChoosesInstalledFacesOnly) {
    BFont font;
    ASSERT_EQ(font.SetFamilyAndStyle("DejaVu Sans Mono", "Book"), B_OK);
    EXPECT_EQ(FamilyOf(font), "DejaVu Sans Mono");
    EXPECT_EQ(font.StringWidth("iiii"), font.StringWidth("WWWW"));

    // A null family keeps the current one, so this only changes the style of the monospace font.
    ASSERT_EQ(font.SetFamilyAndStyle(nullptr, "Bold"), B_OK);
    EXPECT_EQ(FamilyOf(font), "DejaVu Sans Mono");
    EXPECT_EQ(StyleOf(font), "Bold");
    EXPECT_EQ(font.Face(), B_BOLD_FACE);

    // The name matches without regard to case. With no style given the font returns to the regular
    // face; the Bold set just before does not carry over.
    ASSERT_EQ(font.SetFamilyAndStyle("dejavu sans", nullptr), B_OK);
    EXPECT_EQ(FamilyOf(font), "DejaVu Sans");
    EXPECT_EQ(font.Face(), B_REGULAR_FACE);

    font.SetSize(15);
    // Both refused calls below must leave family, style and size as they are in this copy.
    const BFont before = font;
    EXPECT_EQ(font.SetFamilyAndStyle("No Such Family Anywhere", nullptr), B_NAME_NOT_FOUND);
    EXPECT_EQ(font.SetFamilyAndStyle("DejaVu Sans", "No Such Style"), B_NAME_NOT_FOUND);
    EXPECT_EQ(font, before);
    EXPECT_EQ(FamilyOf(font), "DejaVu Sans");
    EXPECT_EQ(font.Size(), 15);
}

TEST(BFont, SetFacePicksTheFamilysMember) {
    BFont font;
    font.SetFace(B_BOLD_FACE);
    EXPECT_EQ(font, *be_bold_font);
    font.SetFace(B_ITALIC_FACE);
    EXPECT_EQ(StyleOf(font), "Oblique");
    EXPECT_EQ(font.Face(), B_ITALIC_FACE);
    font.SetFace(B_BOLD_FACE | B_ITALIC_FACE);
    EXPECT_EQ(StyleOf(font), "Bold Oblique");
    font.SetFace(B_REGULAR_FACE);
    EXPECT_EQ(font, *be_plain_font);
    // No flags at all means the regular face, the same as asking for it.
    font.SetFace(0);
    EXPECT_EQ(font.Face(), B_REGULAR_FACE);
}

TEST(BFont, SizeIsKeptWithinSaneBounds) {
    struct Case {
        float requested;
        float expected;
    } cases[] = {{9.5f, 9.5f}, {0, 1}, {-4, 1}, {5000, 1000}, {std::nanf(""), 12}};
    // Each case starts from a fresh font. 0 and -4 are raised to 1 and 5000 is lowered to 1000,
    // while NaN, which no comparison can place in a range, ends at 12, the size a fresh font
    // already has.
    for (const Case& c : cases) {
        BFont font;
        font.SetSize(c.requested);
        EXPECT_EQ(font.Size(), c.expected) << "requested " << c.requested;
    }
}

TEST(BFont, CopiesCompareEqualUntilChanged) {
    BFont font(*be_bold_font);
    EXPECT_EQ(font, *be_bold_font);
    // The size is part of equality, so the same face at 13 is a different font.
    font.SetSize(13);
    EXPECT_NE(font, *be_bold_font);
    BFont assigned;
    assigned = font;
    EXPECT_EQ(assigned, font);
    EXPECT_NE(*be_plain_font, *be_fixed_font);
}

// Truncation keeps as much text as fits, so one more character would not fit.
TEST(BFont, TruncateEndKeepsTheLongestPrefixThatFits) {
    const BFont& font = *be_plain_font;
    // Mixes single and multi-byte letters, a kerned row, characters from a fallback font and
    // right-to-left text, since a prefix's width is not a plain sum of letter widths in all of
    // these.
    const std::string texts[] = {"Holiday photos at Lake Geneva", "Größe: 5 × 7 €", "AVAVAVAV",
                                 "日本語のファイル名", "写真 2024 summer.jpg", "صورة 12.jpg"};
    for (const std::string& text : texts) {
        const float full = font.StringWidth(text.c_str());
        // Small steps try many different cuts, and going two pixels past the full width also
        // covers the case where nothing is cut.
        for (float width = 0; width < full + 2; width += 0.75f) {
            SCOPED_TRACE(text + " in " + std::to_string(width));
            std::string result = text;
            font.TruncateString(&result, B_TRUNCATE_END, width);
            if (full <= width) {
                EXPECT_EQ(result, text);
                continue;
            }
            // An empty result is right only when not even the ellipsis fits.
            if (result.empty()) {
                EXPECT_GT(font.StringWidth(kEllipsis.c_str()), width);
                continue;
            }
            ASSERT_GE(result.size(), kEllipsis.size());
            // What precedes the ellipsis must be an unchanged prefix of the text that ends between
            // two characters.
            const size_t kept = result.size() - kEllipsis.size();
            EXPECT_EQ(result.substr(kept), kEllipsis);
            EXPECT_EQ(result.substr(0, kept), text.substr(0, kept));
            EXPECT_TRUE(StartsAtCharacter(text, kept));
            EXPECT_LE(font.StringWidth(result.c_str()), width);

            // Finds the end of the next character. If "Gr" was kept of "Größe", next starts at 3,
            // inside the two bytes of "ö", and moves on to 4, so "Grö…" is the text that must be
            // too wide.
            size_t next = kept + 1;
            while (!StartsAtCharacter(text, next))
                next++;
            const std::string longer = text.substr(0, next) + kEllipsis;
            // When only the last character was cut, one more would give the whole text, which is
            // already known not to fit.
            if (next < text.size()) {
                EXPECT_GT(font.StringWidth(longer.c_str()), width);
            }
        }
    }
}

TEST(BFont, TruncationEdgeCases) {
    const BFont& font = *be_plain_font;
    // The limits are measured with the same font, so the cases sit exactly on a boundary or a
    // hundredth of a pixel below it.
    const float ellipsis = font.StringWidth(kEllipsis.c_str());
    const float abc = font.StringWidth("abc");
    struct Case {
        const char* name;
        std::string text;
        uint32 mode;
        float width;
        std::string expected;
    } cases[] = {
        {"fits exactly", "abc", B_TRUNCATE_END, abc, "abc"},
        {"empty stays empty", "", B_TRUNCATE_END, 0, ""},
        {"room for nothing", "abc", B_TRUNCATE_END, 0, ""},
        {"not even the ellipsis", "abc", B_TRUNCATE_MIDDLE, ellipsis - 0.01f, ""},
        {"only the ellipsis", "abc", B_TRUNCATE_END, ellipsis, kEllipsis},
        {"negative width", "abc", B_TRUNCATE_BEGINNING, -5, ""},
        {"NaN width", "abc", B_TRUNCATE_END, std::nanf(""), ""},
        {"multi-byte kept whole", "\xc3\xa4\xc3\xb6\xc3\xbc", B_TRUNCATE_END,
         font.StringWidth("\xc3\xa4\xe2\x80\xa6"), "\xc3\xa4\xe2\x80\xa6"},
        {"malformed bytes cut one by one", "\xff\xfe\xfd\xfc", B_TRUNCATE_END,
         font.StringWidth("\xff\xe2\x80\xa6"), "\xff\xe2\x80\xa6"},
        {"unknown mode cuts the end", "abcdef", 77, font.StringWidth("ab\xe2\x80\xa6"),
         "ab\xe2\x80\xa6"},
    };
    // A text that fits stays as it is, even at width 0 when it is empty. A negative or NaN width
    // leaves room for nothing, and a mode that is not known behaves like cutting the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string result = c.text;
        font.TruncateString(&result, c.mode, c.width);
        EXPECT_EQ(result, c.expected);
    }
}

TEST(BFont, TruncateBeginningAndMiddleKeepTheEnds) {
    const BFont& font = *be_plain_font;
    const std::string text = "beginning-middle-end";
    // Ten letters and the ellipsis fit in this width, so the 20-letter text must be cut, but
    // something remains to be kept.
    const float width = font.StringWidth("beginning-\xe2\x80\xa6");

    std::string beginning = text;
    font.TruncateString(&beginning, B_TRUNCATE_BEGINNING, width);
    ASSERT_EQ(beginning.substr(0, kEllipsis.size()), kEllipsis);
    const std::string suffix = beginning.substr(kEllipsis.size());
    EXPECT_FALSE(suffix.empty());
    EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
    EXPECT_LE(font.StringWidth(beginning.c_str()), width);

    std::string middle = text;
    font.TruncateString(&middle, B_TRUNCATE_MIDDLE, width);
    // The text has no ellipsis of its own, so the one found is where the middle was taken out.
    // What stands on either side must be the text's own start and end.
    const size_t at = middle.find(kEllipsis);
    ASSERT_NE(at, std::string::npos);
    const std::string head = middle.substr(0, at);
    const std::string tail = middle.substr(at + kEllipsis.size());
    EXPECT_FALSE(head.empty());
    EXPECT_FALSE(tail.empty());
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_LE(font.StringWidth(middle.c_str()), width);
}

TEST(BFont, GetTruncatedStringsFillsCallerBuffersOfDocumentedSize) {
    const char* in[] = {"short", "a title far too long for the space", nullptr,
                        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe6\x97\xa5\xe6\x9c\xac"};
    constexpr int32 count = 4;
    const float width = be_plain_font->StringWidth("short");
    // Exactly strlen + 3 bytes each, so AddressSanitizer catches any overrun.
    std::vector<std::unique_ptr<char[]>> buffers;
    char* out[count];
    for (int32 i = 0; i < count; i++) {
        // A cut text loses at least one byte and gains the three of the ellipsis and a NUL: n - 1
        // + 3 + 1 = n + 3. A null string counts as empty.
        buffers.push_back(std::make_unique<char[]>((in[i] ? strlen(in[i]) : 0) + 3));
        // The array holds plain pointers; the buffers stay owned by the vector, which must outlive
        // the checks below.
        out[i] = buffers.back().get();
    }
    be_plain_font->GetTruncatedStrings(in, count, B_TRUNCATE_END, width, out);

    EXPECT_STREQ(out[0], "short");
    EXPECT_STREQ(out[2], "");
    // These two are wider than "short" and must be cut; the other two come back whole or empty.
    for (int32 i : {1, 3}) {
        const std::string result = out[i];
        EXPECT_LE(be_plain_font->StringWidth(out[i]), width);
        ASSERT_GE(result.size(), kEllipsis.size());
        EXPECT_EQ(result.substr(result.size() - kEllipsis.size()), kEllipsis);
    }
}

TEST(DrawText, AdvanceEqualsStringWidth) {
    const std::string texts[] = {"Hello, World",     "AVAVAV To",          "Größe × €", "",
                                 "\xff\xfe",         "ffi fl",             "写真 2024.jpg",
                                 "صورة جديدة.png", "Café 写真 صورة 12"};
    const BPoint baselines[] = {BPoint(3, 20), BPoint(3.4f, 20.6f), BPoint(-7.25f, 15)};
    // One canvas serves every draw, since only the returned advance is looked at here and not the
    // pixels.
    Canvas canvas(200, 30);
    for (const BFont* font : {be_plain_font, be_bold_font, be_fixed_font}) {
        for (const std::string& text : texts) {
            for (BPoint baseline : baselines) {
                SCOPED_TRACE(text);
                // Compared exactly: the advance must not depend on a fractional base line, or on
                // how much of the text falls off the left edge.
                EXPECT_EQ(Draw(*font, canvas, baseline, text), font->StringWidth(text.c_str()));
            }
        }
    }
}

TEST(DrawText, InkLiesNearTheBaseLineAndWithinTheAdvance) {
    Canvas canvas(200, 60);
    const BPoint baseline(20, 30);
    // The letters reach both well above and below the base line, so that both sides of the ink can
    // be checked.
    const float advance = Draw(*be_plain_font, canvas, baseline, "Hgjy|");
    font_height height;
    be_plain_font->GetHeight(&height);

    const pixman_box32_t ink = canvas.Changed();
    ASSERT_LT(ink.x1, ink.x2);
    // The one pixel of slack in these four checks leaves room for soft edges and for letters that
    // lean slightly out of their advance.
    EXPECT_GE(ink.x1, baseline.x - 1);
    EXPECT_LE(ink.x2, baseline.x + advance + 1);
    EXPECT_GE(ink.y1, baseline.y - std::ceil(height.ascent) - 1);
    EXPECT_LE(ink.y2, baseline.y + std::ceil(height.descent) + 1);
    EXPECT_LT(ink.y1, baseline.y - 6) << "capitals reach well above the base line";
    EXPECT_GT(ink.y2, baseline.y + 1) << "descenders reach below it";
    uint32 darkestOfStem = 0xff;
    // Looks at four columns from the pen position, four pixels above the base line, where the H
    // has its left stem. The lowest byte is enough, because black on white gives equal channels.
    for (int32 x = int32(baseline.x); x < int32(baseline.x) + 4; x++)
        darkestOfStem = std::min(darkestOfStem, canvas.Pixel(x, int32(baseline.y) - 4) & 0xff);
    EXPECT_LT(darkestOfStem, 0x60u) << "the stem of the H is drawn nearly black";
}

TEST(DrawText, ChangesPixelsOnlyInsideTheClip) {
    const std::string text = "Clipped text WWW";
    // Drawn without a clip first, as the reference for what the pixels inside the clip must be.
    Canvas unclipped(200, 40);
    Draw(*be_plain_font, unclipped, BPoint(5, 25), text);

    // Covers x from 30 to 69 and y from 18 on. It reaches to 48, past the canvas height of 40, so
    // a clip larger than the image is tried too.
    const ClipRect clip(30, 18, 40, 30);  // the right part of the text, lower half only
    Canvas clipped(200, 40);
    Draw(*be_plain_font, clipped, BPoint(5, 25), text, clip.Region());

    ASSERT_FALSE(clipped.IsBlank());
    for (int32 y = 0; y < 40; y++) {
        for (int32 x = 0; x < 200; x++) {
            const bool inside = x >= 30 && x < 70 && y >= 18 && y < 48;
            ASSERT_EQ(clipped.Pixel(x, y), inside ? unclipped.Pixel(x, y) : 0xffffffu)
                << "at " << x << ", " << y;
        }
    }

    Canvas outside(200, 40);
    // The word starts at x = 5 and ends long before 150, so none of its ink meets this clip.
    const ClipRect away(150, 0, 50, 40);
    Draw(*be_plain_font, outside, BPoint(5, 25), "short", away.Region());
    EXPECT_TRUE(outside.IsBlank());
}

TEST(DrawText, TextPartlyOffTheImageIsCutSafely) {
    // The last two cannot be turned into a pixel position: one is far beyond an int32, and the
    // other is not a number. The loop checks no pixels; the draws only have to return without
    // touching memory outside the image.
    const BPoint baselines[] = {BPoint(-30, 10), BPoint(180, 38), BPoint(-5, 2), BPoint(1e12f, 10),
                                BPoint(std::nanf(""), 10)};
    for (BPoint baseline : baselines) {
        Canvas canvas(200, 40);
        Draw(*be_plain_font, canvas, baseline, "Off the edge WWW");
    }
    Canvas canvas(200, 40);
    // From 30 pixels left of the edge, the rest of the text still lies on the canvas and must be
    // drawn, not dropped with the part that is cut.
    Draw(*be_plain_font, canvas, BPoint(-30, 10), "Off the edge WWW");
    EXPECT_FALSE(canvas.IsBlank());
}

TEST(DrawText, WholePixelMovesShiftTheImageExactly) {
    Canvas first(200, 50);
    // Both base lines have the fraction .25, so only whole pixels separate them: 13.25 - 10.25 = 3
    // and 22 - 20 = 2. A different fraction could change the soft edges of the glyphs.
    Draw(*be_plain_font, first, BPoint(10.25f, 20), "Move me, AV");
    Canvas moved(200, 50);
    Draw(*be_plain_font, moved, BPoint(13.25f, 22), "Move me, AV");
    EXPECT_TRUE(moved.IsShiftOf(first, 3, 2));
    // Two blank canvases would also count as shifted copies; this rules them out.
    EXPECT_FALSE(moved == first);
}

TEST(DrawText, CachedGlyphsDrawTheSame) {
    BFont font;
    font.SetSize(37.5f);  // a size no other test draws, so the first draw rasterises
    // The count covers the whole process, so only its change between two points says something
    // about this test.
    const uint64 beforeFirst = GlyphCache::RasterizedCount();
    Canvas first(300, 60);
    Draw(font, first, BPoint(4, 45), "Cache me");
    const uint64 afterFirst = GlyphCache::RasterizedCount();
    EXPECT_GT(afterFirst, beforeFirst);

    Canvas second(300, 60);
    Draw(font, second, BPoint(4, 45), "Cache me");
    // The second draw has the same font, size and position, so all its glyphs must come from the
    // cache.
    EXPECT_EQ(GlyphCache::RasterizedCount(), afterFirst);
    EXPECT_TRUE(first == second);
}

TEST(DrawText, MeasuringRasterisesNothing) {
    BFont font;
    // If a draw elsewhere had already cached glyphs of this size, the count would stay the same
    // even if measuring did rasterise, so no test should draw at 41.
    font.SetSize(41);
    const uint64 before = GlyphCache::RasterizedCount();
    std::string title = "Never drawn at this size";
    font.StringWidth(title.c_str());
    font.TruncateString(&title, B_TRUNCATE_MIDDLE, 100);
    font_height height;
    font.GetHeight(&height);
    EXPECT_EQ(GlyphCache::RasterizedCount(), before);
}

TEST(DrawText, NothingToDrawDrawsNothing) {
    Canvas canvas(50, 30);
    EXPECT_EQ(DrawText(*be_plain_font, canvas.Image(), nullptr, BPoint(2, 20), nullptr, 5, kBlack),
              0);
    EXPECT_EQ(DrawText(*be_plain_font, canvas.Image(), nullptr, BPoint(2, 20), "abc", 0, kBlack),
              0);
    EXPECT_TRUE(canvas.IsBlank());
    // Without an image there is nothing to paint, but the advance is still computed and returned.
    EXPECT_EQ(DrawText(*be_plain_font, nullptr, nullptr, BPoint(2, 20), "abc", 3, kBlack),
              be_plain_font->StringWidth("abc"));
}

TEST(DrawText, ThreadsDrawingAtOnceGetTheSamePixels) {
    // Characters the main font lacks too, whose fallback the threads look up at once.
    const std::string text = "Concurrent 123 AV 東西南北";
    BFont font;
    font.SetSize(19);
    Canvas reference(200, 40);
    // Drawn before any thread starts, so it is the undisturbed result that the threads' canvases
    // must match.
    Draw(font, reference, BPoint(3.5f, 28), text);

    constexpr int kThreads = 4;
    constexpr int kRounds = 20;
    // Atomic because all the threads add to it; the checks themselves are left to the main thread.
    std::atomic<int> mismatches = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; i++) {
        // The index is captured by value, since the loop changes it while the thread may still be
        // starting. The rest is shared by reference, which is sound because every thread is joined
        // before this function ends.
        threads.emplace_back([&, i] {
            BFont own;
            own.SetSize(float(20 + i));  // new sizes, so the threads rasterise concurrently
            for (int round = 0; round < kRounds; round++) {
                Canvas scratch(200, 40);
                // This canvas is not compared. It keeps new glyphs entering the cache while the
                // draw below reads from it.
                Draw(own, scratch, BPoint(1, 30), text);
                Canvas canvas(200, 40);
                Draw(font, canvas, BPoint(3.5f, 28), text);
                // Four threads of 20 rounds make 80 comparisons with the reference.
                mismatches += canvas == reference ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
}

// Size, canvas and base line are fixed, so two results can differ only through the glyphs of their
// texts.
std::unique_ptr<Canvas> DrawnAlone(const std::string& text) {
    auto canvas = std::make_unique<Canvas>(60, 40);
    BFont font;
    font.SetSize(20);
    Draw(font, *canvas, BPoint(8, 28), text);
    return canvas;
}

TEST(FallbackFonts, CharactersTheMainFontLacksAreDrawnFromAFontThatHasThem) {
    // The box for a character without a glyph is the image that none of the characters below may
    // resemble.
    const auto missing = DrawnAlone(harness::kNoFontHasIt);
    ASSERT_FALSE(missing->IsBlank()) << "the missing-glyph box has ink";
    // Japanese from the CJK fallback; Arabic from the main font itself.
    const std::string characters[] = {"写", "真", "あ", "ア", "ص", "ة"};
    std::vector<std::unique_ptr<Canvas>> drawn;
    for (const std::string& character : characters) {
        SCOPED_TRACE(character);
        drawn.push_back(DrawnAlone(character));
        EXPECT_FALSE(drawn.back()->IsBlank());
        EXPECT_FALSE(*drawn.back() == *missing) << "drawn as the missing-glyph box";
        // Compares with every earlier character but not with itself, so that one wrong glyph used
        // for several characters is noticed.
        for (size_t other = 0; other + 1 < drawn.size(); other++)
            EXPECT_FALSE(*drawn.back() == *drawn[other]) << "the same image as " << characters[other];
    }
}

TEST(FallbackFonts, EveryCharacterOfJapaneseAndArabicNamesHasAGlyph) {
    const FontFace& primary = *be_plain_font->LoadedFace();
    for (const std::string text : {"写真 2024.jpg", "夏の海・富士山.png", "صورة جديدة.jpg",
                                   "مرحبا 写真 photo", "صورة 2024.jpg"}) {
        SCOPED_TRACE(text);
        for (const FontRun& run : FontRuns(primary, text)) {
            const ShapedText shaped(text, run);
            EXPECT_GT(shaped.GlyphCount(), 0u);
            // After shaping, codepoint holds a glyph index and no longer a character, and index 0
            // is the font's missing glyph.
            for (uint32 i = 0; i < shaped.GlyphCount(); i++)
                EXPECT_NE(shaped.Glyph(i).codepoint, 0u) << "glyph " << i << " of a run";
        }
    }
    // Where no font has the character, the main font's missing glyph stays.
    const FontRuns runs(primary, harness::kNoFontHasIt);
    // A character that no font has must not start a fallback run: the text stays in one run of the
    // main font.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs.begin()->face, &primary);
}

// A run as it should appear: the bytes it covers, whether it uses a font other than the main one,
// and its direction.
struct ExpectedRun {
    std::string text;
    bool fallback;
    bool rightToLeft;
};

// The runs are listed in the order they are drawn from left to right, which for right-to-left text
// is not the order of the bytes.
struct RunsCase {
    std::string text;
    std::vector<ExpectedRun> runs;
};

class Runs : public testing::TestWithParam<RunsCase> {};

// From left to right: right-to-left runs stand where the bidirectional algorithm puts them.
TEST_P(Runs, FollowTheFontThatHasEachCharacterAndTheDirectionOfItsScript) {
    const RunsCase& expected = GetParam();
    const FontFace& primary = *be_plain_font->LoadedFace();
    const FontRuns runs(primary, expected.text);
    // An ASSERT, because the loop below indexes both lists with the same i.
    ASSERT_EQ(runs.size(), expected.runs.size());
    for (size_t i = 0; i < runs.size(); i++) {
        const FontRun& run = runs.begin()[i];
        SCOPED_TRACE(i);
        // start and length count bytes. In the case where two Japanese characters of three bytes
        // each follow "ab", the middle run has start 2 and length 6.
        EXPECT_EQ(expected.text.substr(size_t(run.start), size_t(run.length)), expected.runs[i].text);
        EXPECT_EQ(run.face != &primary, expected.runs[i].fallback);
        EXPECT_EQ(run.Direction() == HB_DIRECTION_RTL, expected.runs[i].rightToLeft);
    }
}

// The cases move from one font and direction to a change of font, a change of direction, and both
// together. A space goes with the run it is read in, and an empty text has no runs at all.
INSTANTIATE_TEST_SUITE_P(
    Names, Runs,
    testing::Values(RunsCase{"photo 12.jpg", {{"photo 12.jpg", false, false}}},
                    RunsCase{"ab写真cd", {{"ab", false, false}, {"写真", true, false}, {"cd", false, false}}},
                    RunsCase{"صورة.jpg", {{"صورة", false, true}, {".jpg", false, false}}},
                    // The space between two Arabic words is read right to left with them.
                    RunsCase{"صورة جديدة.jpg", {{"صورة جديدة", false, true}, {".jpg", false, false}}},
                    // A number read after an Arabic word stands left of it, its digits left
                    // to right.
                    RunsCase{"صورة 2024.jpg",
                             {{"2024", false, false}, {"صورة ", false, true}, {".jpg", false, false}}},
                    RunsCase{"写真 صورة", {{"写真 ", true, false}, {"صورة", false, true}}},
                    RunsCase{"שלום 1.png", {{"1", false, false}, {"שלום ", false, true}, {".png", false, false}}},
                    // A combining accent stays with its letter.
                    RunsCase{"e\xcc\x81t\xc3\xa9", {{"e\xcc\x81t\xc3\xa9", false, false}}},
                    RunsCase{"", {}}));

// What a reader of Arabic expects of "picture 2024.jpg": the number left of the word, as
// if written alone there.
TEST(FallbackFonts, ANumberAfterAnArabicWordStandsLeftOfIt) {
    const std::string name = "صورة 2024.jpg";
    Canvas whole(200, 40);
    Draw(*be_plain_font, whole, BPoint(10, 28), name);
    Canvas number(200, 40);
    // Drawn from the same base line as the whole name, since the number should be the first thing
    // at its left edge.
    const float numberWidth = Draw(*be_plain_font, number, BPoint(10, 28), "2024");
    ASSERT_FALSE(number.IsBlank());
    for (int32 y = 0; y < 40; y++) {
        // The comparison stops a pixel before the end of the number, where ink of the neighbouring
        // run may begin, and includes the empty margin on the left.
        for (int32 x = 0; x < 10 + int32(numberWidth) - 1; x++)
            ASSERT_EQ(whole.Pixel(x, y), number.Pixel(x, y)) << "at " << x << ", " << y;
    }
}

// Carets stand between the glyphs as drawn: from left to right in Latin and Japanese, from
// right to left in Arabic, and where the runs meet.
TEST(FallbackFonts, CaretsFollowTheDirectionOfEachRun) {
    const BFont& font = *be_plain_font;
    // The offset counts bytes, so each one used below must fall between two characters.
    auto caret = [&](const std::string& text, size_t offset) {
        return CaretPosition(font, text.c_str(), int32(text.size()), int32(offset));
    };
    for (const std::string text : {"photo", "写真の海"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(caret(text, 0), 0.0f);
        EXPECT_EQ(caret(text, text.size()), font.StringWidth(text.c_str()));
        // Where char is signed, a negative first byte is the start of a multi-byte character. The
        // Japanese ones here take three bytes and the Latin letters one.
        const size_t second = text[0] < 0 ? 3 : 1;
        EXPECT_GT(caret(text, second), 0.0f);
        EXPECT_LT(caret(text, second), caret(text, text.size()));
    }
    const std::string word = "صورة";  // four letters of two bytes
    const float wordWidth = font.StringWidth(word.c_str());
    EXPECT_FLOAT_EQ(caret(word, 0), wordWidth) << "before the first letter: at the right end";
    EXPECT_EQ(caret(word, word.size()), 0.0f) << "after the last letter: at the left end";
    // Goes through offsets 2, 4, 6 and 8: each further letter has to move the caret to the left.
    for (size_t offset = 2; offset <= word.size(); offset += 2)
        EXPECT_LT(caret(word, offset), caret(word, offset - 2));

    const std::string name = word + ".jpg";
    // Two offsets share this place. Offset 0 is the right end of the Arabic word, and offset 8 is
    // the left start of ".jpg", which is drawn directly after it.
    EXPECT_FLOAT_EQ(caret(name, 0), wordWidth);
    EXPECT_FLOAT_EQ(caret(name, word.size()), wordWidth) << "the Latin run starts there";
    EXPECT_FLOAT_EQ(caret(name, name.size()), font.StringWidth(name.c_str()));
    EXPECT_EQ(caret("", 0), 0.0f);
}

TEST(FallbackFonts, ArabicLettersJoinAcrossTheWord) {
    const FontFace& primary = *be_plain_font->LoadedFace();
    auto glyphOfFirstLetter = [&](const std::string& text) {
        // Copies the run, because the FontRuns object it comes from is gone at the end of this
        // statement.
        const FontRun run = *FontRuns(primary, text).begin();
        const ShapedText shaped(text, run);
        for (uint32 i = 0; i < shaped.GlyphCount(); i++) {
            // The cluster is the byte offset of the glyph's character. Glyphs of a right-to-left
            // run come in drawing order, so the first letter has to be searched for and is not
            // simply glyph 0.
            if (shaped.Glyph(i).cluster == 0)
                return shaped.Glyph(i).codepoint;
        }
        return 0u;
    };
    // Sad alone is its isolated form; at the start of "صورة" its initial form.
    EXPECT_NE(glyphOfFirstLetter("ص"), glyphOfFirstLetter("صورة"));
}

TEST(FallbackFonts, FontconfigIsAskedOncePerCharacter) {
    BFont font;
    font.SetSize(17);
    Canvas canvas(300, 40);
    const std::string title = "桜の写真 — 京都";
    // This draw may ask for fallback fonts. The count is taken only after it, so everything that
    // follows must be answered from what was remembered.
    Draw(font, canvas, BPoint(3, 28), title);
    const uint64 before = FontLibrary::FallbackQueries();
    for (int i = 0; i < 3; i++) {
        Canvas again(300, 40);
        Draw(font, again, BPoint(3, 28), title);
        EXPECT_TRUE(again == canvas);
    }
    // A new text made of characters already seen in the title: the answers have to be kept for
    // each character and not for the whole string.
    font.StringWidth("写真の桜");
    EXPECT_EQ(FontLibrary::FallbackQueries(), before);
}

}  // namespace
