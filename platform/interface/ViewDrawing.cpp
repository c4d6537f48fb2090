// A view's drawing state (colours, pen, font) and its drawing calls, which paint into the
// window's back buffer inside the view's clip; invalidating what needs drawing again.
#include "View.h"

#include <cstring>

#include "BackBuffer.h"
#include "Bitmap.h"
#include "Painter.h"
#include "TextRenderer.h"
#include "Window.h"

void BView::SetViewColor(rgb_color color) {
    viewColor = color;
}
void BView::SetHighColor(rgb_color color) {
    highColor = color;
}
void BView::SetLowColor(rgb_color color) {
    lowColor = color;
}
void BView::SetDrawingMode(drawing_mode mode) {
    drawingMode = mode;
}
// Shifts what the drawing calls paint, through DrawingToWindow. Bounds, Invalidate and the public
// coordinate conversions do not take it into account.
void BView::SetOrigin(BPoint origin) {
    drawingOrigin = origin;
}

void BView::SetFont(const BFont* font, uint32 mask) {
    if (font == nullptr)
        return;
    // With every bit set the font is taken whole, with no merging of single attributes.
    if ((mask & B_FONT_ALL) == B_FONT_ALL) {
        currentFont = *font;
        return;
    }
    // Copying the font brings its size along, so the present size is put back. This has to come
    // before the size and face steps, which would otherwise be overwritten by the copy.
    if (mask & B_FONT_FAMILY_AND_STYLE) {
        float size = currentFont.Size();
        currentFont = *font;
        currentFont.SetSize(size);
    }
    if (mask & B_FONT_SIZE)
        currentFont.SetSize(font->Size());
    if (mask & B_FONT_FACE)
        currentFont.SetFace(font->Face());
}

void BView::GetFont(BFont* font) const {
    if (font != nullptr)
        *font = currentFont;
}

void BView::SetFontSize(float size) {
    currentFont.SetSize(size);
}

float BView::StringWidth(const char* string) const {
    return currentFont.StringWidth(string);
}

float BView::StringWidth(const char* string, int32 length) const {
    return currentFont.StringWidth(string, length);
}

void BView::GetFontHeight(font_height* height) const {
    currentFont.GetHeight(height);
}

// Adds the drawing origin first, then the view's place in the window: with a drawing origin of
// (10, 5) and the view's origin at (100, 50), point (1, 2) lands at (111, 57).
BPoint BView::DrawingToWindow(BPoint point) const {
    return ConvertToWindow(point + drawingOrigin);
}

// A line is drawn in a single colour, so any pattern other than B_SOLID_LOW, mixed ones included,
// gives the high colour.
rgb_color BView::PatternColor(const pattern& p) const {
    return p == B_SOLID_LOW ? lowColor : highColor;
}

void BView::StrokeLine(BPoint start, BPoint end, pattern p) {
    // The pen moves even when the view is in no window and nothing is painted, so a following
    // StrokeLine(end) starts from the right point.
    penLocation = end;
    if (ownerWindow == nullptr)
        return;
    const BRegion& clip = DrawingClip();
    BPoint a = DrawingToWindow(start), b = DrawingToWindow(end);
    // The two rectangles together span the line whichever way it runs: from (10, 2) to (4, 8),
    // neither corner order is a valid rectangle, but their union is (4, 2, 10, 8).
    ownerWindow->PaintInBuffer(clip, BRect(a, b) | BRect(b, a), [&](pixman_image_t* image) {
        Painter(image, clip).StrokeLine(a, b, PatternColor(p), drawingMode);
    });
}

void BView::StrokeLine(BPoint end, pattern p) {
    StrokeLine(penLocation, end, p);
}

void BView::StrokeRect(BRect rect, pattern p) {
    if (!rect.IsValid())
        return;
    // Each StrokeLine below moves the pen to its end point; the pen is put back afterwards so that
    // outlining a rectangle leaves it where it was.
    BPoint pen = penLocation;
    StrokeLine(rect.LeftTop(), rect.RightTop(), p);
    StrokeLine(rect.LeftBottom(), rect.RightBottom(), p);
    StrokeLine(rect.LeftTop(), rect.LeftBottom(), p);
    StrokeLine(rect.RightTop(), rect.RightBottom(), p);
    penLocation = pen;
}

void BView::FillRect(BRect rect, pattern p) {
    if (ownerWindow == nullptr)
        return;
    // Moved to the window in floats before its pixels are taken, as every drawing is.
    BPoint offset = DrawingToWindow(BPoint(0, 0));
    FillArea(BRegion(rect.OffsetByCopy(offset)), offset, p);
}

void BView::FillRegion(BRegion* region, pattern p) {
    if (ownerWindow == nullptr || region == nullptr)
        return;
    BPoint offset = DrawingToWindow(BPoint(0, 0));
    // The shift is made on a copy, so the caller's region keeps its coordinates. Regions move by
    // whole pixels, hence the conversion of the offset.
    BRegion area(*region);
    area.OffsetBy(pixel::Of(offset.x), pixel::Of(offset.y));
    FillArea(area, offset, p);
}

// Takes an area already in window coordinates; `offset` is where the drawing origin lies in the
// window. Callers must have checked ownerWindow, which is used here without a test.
void BView::FillArea(const BRegion& area, BPoint offset, pattern p) {
    const BRegion& clip = DrawingClip();
    ownerWindow->PaintInBuffer(clip, area.Frame(), [&](pixman_image_t* image) {
        Painter painter(image, clip);
        if (p == B_SOLID_HIGH || p == B_SOLID_LOW) {
            painter.FillRegion(area, PatternColor(p), drawingMode);
        } else {
            painter.FillPattern(area, p, offset, highColor, lowColor, drawingMode);
        }
    });
}

// The count just reserves storage: more lines may be added, and a negative count reserves nothing.
// Lines left from an array that was not ended are dropped.
void BView::BeginLineArray(int32 count) {
    lineArray.clear();
    lineArray.reserve(std::max<int32>(count, 0));
    inLineArray = true;
}

void BView::AddLine(BPoint start, BPoint end, rgb_color color) {
    if (!inLineArray)
        return;
    lineArray.push_back({start, end, color});
}

// Paints all the collected lines in one pass over the buffer. The lines are converted here and not
// in AddLine, so the drawing origin, drawing mode and view position in force at this call apply to
// all of them.
void BView::EndLineArray() {
    inLineArray = false;
    if (ownerWindow == nullptr || lineArray.empty()) {
        lineArray.clear();
        return;
    }
    const BRegion& clip = DrawingClip();
    BRect touched;
    for (LineArrayEntry& line : lineArray) {
        // The entries are overwritten with window coordinates, so the array must be cleared after
        // painting and not drawn a second time.
        line.start = DrawingToWindow(line.start);
        line.end = DrawingToWindow(line.end);
        BRect extent = BRect(line.start, line.end) | BRect(line.end, line.start);
        // The first line replaces the initial invalid rectangle; a union with that would pull the
        // window's corner into the touched area.
        touched = touched.IsValid() ? touched | extent : extent;
    }
    ownerWindow->PaintInBuffer(clip, touched, [&](pixman_image_t* image) {
        Painter painter(image, clip);
        for (const LineArrayEntry& line : lineArray)
            painter.StrokeLine(line.start, line.end, line.color, drawingMode);
    });
    lineArray.clear();
}

// The other string calls end here. A null string or a length of zero or less draws nothing,
// returns 0 and leaves the pen alone; otherwise the pen ends up after the text, on the same
// baseline.
float BView::DrawStringAt(const char* string, int32 length, BPoint where) {
    if (string == nullptr || length <= 0)
        return 0;
    float advance = 0;
    if (ownerWindow != nullptr) {
        const BRegion& clip = DrawingClip();
        BPoint baseline = DrawingToWindow(where);
        font_height height;
        currentFont.GetHeight(&height);
        // Two units of margin on each side leave room for glyphs that reach past their advance or
        // the font's height. Baseline (10, 20), ascent 9, descent 3 and width 30 give (8, 9, 42,
        // 25).
        BRect extent(baseline.x - 2, baseline.y - height.ascent - 2,
                     baseline.x + currentFont.StringWidth(string, length) + 2,
                     baseline.y + height.descent + 2);
        ownerWindow->PaintInBuffer(clip, extent, [&](pixman_image_t* image) {
            advance = DrawText(currentFont, image, clip.PixmanRegion(), baseline, string, length,
                               highColor);
        });
    } else {
        // Without a window the text is still measured, so the pen moves on and a string drawn
        // after it follows on.
        advance = currentFont.StringWidth(string, length);
    }
    penLocation = where + BPoint(advance, 0);
    return advance;
}

void BView::DrawString(const char* string, BPoint where) {
    DrawStringAt(string, string ? int32(std::strlen(string)) : 0, where);
}

void BView::DrawString(const char* string) {
    DrawString(string, penLocation);
}

void BView::DrawString(const char* string, int32 length, BPoint where) {
    // The length is cut at the terminating null: "abc" with length 10 gives 3. A negative length
    // becomes 0 first, since strnlen would take it as a huge unsigned limit.
    if (string != nullptr)
        length = int32(strnlen(string, std::max<int32>(length, 0)));
    DrawStringAt(string, length, where);
}

void BView::DrawString(const char* string, int32 length) {
    DrawString(string, length, penLocation);
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination) {
    if (ownerWindow == nullptr || bitmap == nullptr || bitmap->InitCheck() != B_OK)
        return;
    // Cutting the source to the bitmap keeps the painter from being asked for pixels outside it; a
    // source that misses the bitmap leaves an invalid rectangle and ends the call.
    source = source & bitmap->Bounds();
    if (!source.IsValid() || !destination.IsValid())
        return;
    BRect target = destination.OffsetByCopy(DrawingToWindow(BPoint(0, 0)));
    const BRegion& clip = DrawingClip();
    ownerWindow->PaintInBuffer(clip, target, [&](pixman_image_t* image) {
        Painter(image, clip).DrawBitmap(*bitmap, source, target, drawingMode);
    });
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect destination) {
    if (bitmap != nullptr)
        DrawBitmap(bitmap, bitmap->Bounds(), destination);
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where) {
    // The destination has the size of the bitmap's bounds, so the bitmap is drawn unscaled with
    // its top left corner at `where`.
    if (bitmap != nullptr)
        DrawBitmap(bitmap, bitmap->Bounds(), bitmap->Bounds().OffsetToCopy(where));
}

void BView::DrawBitmap(const BBitmap* bitmap) {
    DrawBitmap(bitmap, penLocation);
}

void BView::Invalidate() {
    Invalidate(Bounds());
}

// The rectangle is in the view's own coordinates, scrolling included, and is cut to what the
// ancestors let through. With the frame's left at 20 and a scroll of 5, the origin is 15, so a
// rectangle starting at 5 starts at 20 in the parent.
void BView::Invalidate(BRect rect) {
    if (ownerWindow == nullptr || !IsVisibleInTree())
        return;
    Placement placement = PlacementInWindow();
    ownerWindow->InvalidateInWindow(
        BRegion(rect.OffsetByCopy(placement.origin) & placement.visible));
}

void BView::Invalidate(const BRegion* region) {
    if (region == nullptr)
        return;
    // Each rectangle is cut to the visible part by itself, so the gaps between them are not
    // invalidated.
    for (int32 i = 0; i < region->CountRects(); i++)
        Invalidate(region->RectAt(i));
}

void BView::Flush() const {
    if (ownerWindow != nullptr)
        ownerWindow->Flush();
}
