/*
 * Paints and hit-tests the border of a child frame and hands its mouse events to the mouse action.
 * Draw turns the current bounds, the active state and the title bar's width into a list of
 * strokes, then paints them in order, later ones over earlier ones. The hit test works on two
 * regions that are computed on first use and kept until FrameResized empties them. Activation and
 * resizing also go through the base class, which passes them on to the title bar.
 */
#include "MDIView.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "Color.h"
#include "MDIMouseAction.h"
#include "TitleView.h"
#include "Window.h"

namespace {

// Without frame events FrameResized would not run and the cached regions would keep the old size.
// The full update is needed because the right and bottom strokes move with the size.
constexpr uint32 kFrameViewFlags = B_WILL_DRAW | B_FRAME_EVENTS | B_FULL_UPDATE_ON_RESIZE;

struct Stroke {
    rgb_color color;
    BPoint from;
    BPoint to;
};

// The outline, the raised outer bevel, the face band and the sunken inner bevel, for a frame
// whose bounds are (0, 0, w, h).
void AddBevels(std::vector<Stroke>& strokes, float w, float h, rgb_color face) {
    const rgb_color shadow = CColor::BeShadow, dark = CColor::BeDarkShadow,
                    light = CColor::BeHighlight;
    // Bounds are inclusive, so w and h are the last column and row. At w = 200 the right side has
    // the dark line in column 200, shadow in 199, face in 198, light in 197 and shadow again in
    // 196; the content ends at 195.
    strokes.insert(strokes.end(), {
                                      {shadow, {0, 0}, {0, h - 1}},
                                      {shadow, {0, h - 1}, {w - 1, h - 1}},
                                      {shadow, {w - 1, h - 1}, {w - 1, 0}},
                                      {shadow, {3, h - 3}, {3, 3}},
                                      {shadow, {3, 3}, {w - 4, 3}},
                                      {shadow, {4, h - 4}, {4, 4}},
                                      {shadow, {4, 4}, {w - 4, 4}},
                                      {shadow, {w - 4, 4}, {w - 4, h - 4}},
                                      {shadow, {w - 4, h - 4}, {4, h - 4}},
                                      {dark, {0, h}, {w, h}},
                                      {dark, {w, h}, {w, 0}},
                                      {light, {1, 0}, {1, h - 2}},
                                      {light, {4, h - 3}, {w - 3, h - 3}},
                                      {light, {w - 3, h - 3}, {w - 3, 3}},
                                      {face, {2, 2}, {2, h - 2}},
                                      {face, {2, h - 2}, {w - 2, h - 2}},
                                      {face, {w - 2, h - 2}, {w - 2, 2}},
                                      {face, {w - 2, 2}, {2, 2}},
                                  });
}

// Rows 0 and 1: over the title bar's width `t` they take the face colour so that the title
// bar and the frame join without a line; beyond it the edge keeps its raised look.
void AddTopEdge(std::vector<Stroke>& strokes, float w, std::optional<float> t, rgb_color face) {
    const rgb_color shadow = CColor::BeShadow, light = CColor::BeHighlight;
    if (!t) {
        strokes.insert(strokes.end(), {
                                          {light, {w - 2, 1}, {2, 1}},
                                          {shadow, {w - 1, 0}, {0, 0}},
                                      });
        return;
    }
    // With w = 200 and t = 80 the face covers columns 2 to 79 and the raised edge resumes at 80.
    // With t = 200 the minimum stops the face at 198, short of the right border.
    strokes.insert(strokes.end(), {
                                      {face, {2, 0}, {std::min(w - 2, *t - 1), 0}},
                                      {face, {2, 1}, {std::min(w - 2, *t - 1), 1}},
                                      {light, {w - 2, 1}, {std::min(w - 2, *t), 1}},
                                      {shadow, {w - 1, 0}, {*t, 0}},
                                  });
}

// The two marks where the resize corner begins.
void AddCornerMarks(std::vector<Stroke>& strokes, float w, float h) {
    const rgb_color shadow = CColor::BeShadow;
    strokes.insert(
        strokes.end(),
        {
            {shadow, {w - CMDIView::sizeEdgeWidth, h - 4}, {w - CMDIView::sizeEdgeWidth, h - 1}},
            {shadow, {w - 4, h - CMDIView::sizeEdgeHeight}, {w - 1, h - CMDIView::sizeEdgeHeight}},
        });
}

}  // namespace

CMDIView::CMDIView(BRect frame, const char* title, BView* contentView, uint32 initialFlags,
                   bool fitToClient)
    : CTitledView(frame, title, B_FOLLOW_NONE, kFrameViewFlags), flags(initialFlags) {
    Init();
    if (contentView == nullptr)
        return;
    // Widths are coordinate differences: content 100 wide gives a frame 110 wide, whose client
    // rectangle runs from 5 to 105 and so is 100 wide again.
    if (fitToClient) {
        BRect content = contentView->Bounds();
        ResizeTo(content.Width() + 2 * borderWidth, content.Height() + 2 * borderWidth);
        contentView->MoveTo(ClientRect().LeftTop());
    }
    AddChild(contentView);
}

CMDIView::CMDIView(BRect frame, const char* title, uint32 initialFlags, uint32 resizingMode,
                   uint32 viewFlags)
    : CTitledView(frame, title, resizingMode, viewFlags | kFrameViewFlags), flags(initialFlags) {
    Init();
}

// Defined here, where the mouse action's type is complete; the header only declares it, and the
// unique_ptr needs the full type to delete it.
CMDIView::~CMDIView() = default;

// Sets the fields that the constructors' initializer lists leave out, so each constructor has to
// call it. The limits are only stored; the size given to the frame is not clamped to them.
void CMDIView::Init() {
    minWidth = defaultMinWidth;
    maxWidth = defaultMaxWidth;
    minHeight = defaultMinHeight;
    maxHeight = defaultMaxHeight;
    active = false;
    mouseAction = std::make_unique<CMDIMouseAction>(this);
}

void CMDIView::Draw(BRect) {
    float w = Bounds().Width(), h = Bounds().Height();
    rgb_color face = Active() ? CColor::BeBackgroundGray : CColor::BeButtonGray;
    std::optional<float> titleWidth;
    if (TitleView() != nullptr && !(flags & MDI_NO_TITLE))
        titleWidth = TitleView()->Bounds().Width();

    std::vector<Stroke> strokes;
    AddBevels(strokes, w, h, face);
    AddTopEdge(strokes, w, titleWidth, face);
    // The marks come last because they cross the light, face and shadow rows of the bevels, which
    // would otherwise paint over them.
    if (!(flags & MDI_NOT_RESIZABLE))
        AddCornerMarks(strokes, w, h);

    // The border reaches the screen at once, not stroke by stroke.
    Window()->BeginViewTransaction();
    for (const Stroke& stroke : strokes) {
        SetHighColor(stroke.color);
        StrokeLine(stroke.from, stroke.to, B_SOLID_HIGH);
    }
    Window()->EndViewTransaction();
}

void CMDIView::MouseDown(BPoint where) {
    mouseAction->MouseDown(where);
}

void CMDIView::MouseUp(BPoint where) {
    mouseAction->MouseUp(where);
}

void CMDIView::MouseMoved(BPoint where, uint32 transit, const BMessage*) {
    mouseAction->MouseMoved(where, transit);
}

void CMDIView::FrameResized(float width, float height) {
    CTitledView::FrameResized(width, height);
    // Refreshed even while hidden, unlike the base rule, so that the cached rectangle always
    // has the size the frame was last given.
    if (Window() != nullptr)
        screenRect = ConvertToScreen(Bounds());
    // An empty region means not yet computed. Both are emptied together because the resize corner
    // is cut from the border and would otherwise still answer for the old size.
    borderRegion.MakeEmpty();
    sizeEdgeRegion.MakeEmpty();
}

bool CMDIView::RedrawBelow() {
    return (flags & MDI_REDRAW_BELOW) != 0;
}

void CMDIView::Activate(bool on) {
    // Set before Invalidate so that the redraw picks the new face colour; the base call then tells
    // the title bar.
    active = on;
    Invalidate();
    CTitledView::Activate(on);
}

bool CMDIView::Active() const {
    return active;
}

bool CMDIView::CanClose() {
    return true;
}

BRect CMDIView::ClientRect() const {
    float w = Bounds().Width(), h = Bounds().Height();
    return BRect(borderWidth, borderWidth, w - borderWidth, h - borderWidth);
}

BRegion CMDIView::BorderRegion() {
    // With bounds (0, 0, 200, 100) the inside is (5, 5, 195, 95), which leaves columns 0 to 4 and
    // 196 to 200, five on each side.
    if (borderRegion.CountRects() == 0) {
        BRect inside = Bounds();
        inside.InsetBySelf(borderWidth, borderWidth);
        borderRegion.Include(Bounds());
        borderRegion.Exclude(inside);
    }
    return borderRegion;
}

BRegion CMDIView::SizeEdgeRegion(BRegion& border) {
    if (sizeEdgeRegion.CountRects() == 0) {
        float w = Bounds().Width(), h = Bounds().Height();
        // With bounds (0, 0, 200, 100) the square is (183, 83, 200, 100). Cutting it with the
        // border leaves (190, 98) in the corner but not (190, 90), which is content.
        sizeEdgeRegion.Set(BRect(w - sizeEdgeWidth, h - sizeEdgeHeight, w, h));
        sizeEdgeRegion.IntersectWith(border);
    }
    return sizeEdgeRegion;
}

int32 CMDIView::HitTest(BPoint where) {
    BRegion border = BorderRegion();
    if (!border.Contains(where))
        return HIT_NONE;
    // A frame of fixed size reports its corner as plain border, in step with Draw, which leaves
    // out the marks.
    if (flags & MDI_NOT_RESIZABLE)
        return HIT_BORDER;
    return SizeEdgeRegion(border).Contains(where) ? HIT_SIZE_EDGE : HIT_BORDER;
}

void CMDIView::GetSizeLimits(float* outMinWidth, float* outMaxWidth, float* outMinHeight,
                             float* outMaxHeight) const {
    if (outMinWidth != nullptr)
        *outMinWidth = this->minWidth;
    if (outMaxWidth != nullptr)
        *outMaxWidth = this->maxWidth;
    if (outMinHeight != nullptr)
        *outMinHeight = this->minHeight;
    if (outMaxHeight != nullptr)
        *outMaxHeight = this->maxHeight;
}

void CMDIView::SetSizeLimits(float newMinWidth, float newMaxWidth, float newMinHeight,
                             float newMaxHeight) {
    this->minWidth = newMinWidth;
    this->maxWidth = newMaxWidth;
    this->minHeight = newMinHeight;
    this->maxHeight = newMaxHeight;
}
