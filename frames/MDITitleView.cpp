/*
 * Lays out, paints and hit-tests the title bar of a child frame. The target's flags decide which
 * boxes exist, and the same two rectangle methods serve measuring, drawing and hit-testing, so
 * what is seen and what is clicked agree. When the target changes its title or size, the bar works
 * out its preferred size again and has the client view resize it. Mouse events go unchanged to the
 * mouse action created with the bar.
 */
#include "MDITitleView.h"

#include <cstring>
#include <vector>

#include "DecorationFactory.h"
#include "Font.h"
#include "MDIClientView.h"
#include "MDITitleMouseAction.h"
#include "MDIView.h"
#include "Window.h"

namespace {

// Stands for a missing box: zero width and height for the measuring code, and outside the bar for
// hit-testing.
const BRect kNoButton(-1, -1, -1, -1);
const CColor kLightStep(80, 80, 80, 255);
// One more than the light step: the dark edge is meant to be a shade deeper.
const CColor kDarkStep(81, 81, 81, 255);
const CColor kInactiveText(80, 80, 80, 255);

struct Edge {
    rgb_color color;
    BPoint from;
    BPoint to;
};

}  // namespace

CMDITitleView::CMDITitleView(BRect frame, CTitledView* givenTarget)
    : CTitleView(frame, givenTarget, B_FOLLOW_NONE, B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE),
      active(false) {
    // The action and both buttons keep a pointer to this view and are owned by it. The factory is
    // asked just once, here, so the bar keeps these buttons for life.
    mouseAction = std::make_unique<CMDITitleMouseAction>(this);
    closeButton.reset(DecorationFactory()->CreateCloseButton(this));
    maximizeButton.reset(DecorationFactory()->CreateMaximizeButton(this));
}

// Defined here, where the included headers make the owned classes complete, as deleting them
// through smart pointers requires.
CMDITitleView::~CMDITitleView() = default;

uint32 CMDITitleView::TargetFlags() const {
    // The cast also gives null for a null target. Without a CMDIView no flag is set, so both boxes
    // are shown.
    auto* frame = dynamic_cast<const CMDIView*>(target);
    return frame != nullptr ? frame->MDIFlags() : 0;
}

const char* CMDITitleView::TargetTitle() const {
    return target != nullptr ? target->Title() : "";
}

bool CMDITitleView::DisplayCloseButton() const {
    return !(TargetFlags() & MDI_NOT_CLOSABLE);
}

bool CMDITitleView::DisplayMaximizeButton() const {
    return !(TargetFlags() & MDI_NOT_MAXIMIZABLE);
}

BRect CMDITitleView::CloseButtonRect() const {
    if (!DisplayCloseButton())
        return kNoButton;
    return BRect(distFromLeftBorder, distFromTopBorder, distFromLeftBorder + closeButton->Width(),
                 distFromTopBorder + closeButton->Height());
}

BRect CMDITitleView::MaximizeButtonRect() const {
    if (!DisplayMaximizeButton())
        return kNoButton;
    // Width() is the last pixel's coordinate, not a pixel count. The box is measured back from it
    // and so follows the right edge when the bar is resized.
    float right = Bounds().Width() - distFromRightBorder;
    return BRect(right - maximizeButton->Width(), distFromTopBorder, right,
                 distFromTopBorder + maximizeButton->Height());
}

int32 CMDITitleView::HitTest(BPoint where) {
    // The close box is tested first and wins if a very narrow bar makes the boxes overlap. A point
    // outside the bar still counts as title.
    if (CloseButtonRect().Contains(where))
        return HIT_CLOSE_BOX;
    if (MaximizeButtonRect().Contains(where))
        return HIT_MAXIMIZE_BOX;
    return HIT_TITLE;
}

void CMDITitleView::GetTitleFont(BFont* font) const {
    if (font != nullptr)
        *font = *be_bold_font;
}

CColor CMDITitleView::BackgroundColor() const {
    return Active() ? CColor::BeTitleBarYellow : CColor::BeButtonGray;
}

void CMDITitleView::Activate(bool on) {
    active = on;
    Invalidate();
}

bool CMDITitleView::Active() const {
    return active;
}

// Either pointer may be null. The height takes the taller of close box and font; the width is
// capped at the target's, so a long title cannot make the bar wider than its frame.
void CMDITitleView::GetPreferredSize(float* width, float* height) {
    BFont font;
    GetTitleFont(&font);
    font_height metrics;
    font.GetHeight(&metrics);
    float fontHeight = metrics.ascent + metrics.descent;
    BRect close = CloseButtonRect();
    if (height != nullptr) {
        float content = close.Height() >= fontHeight ? close.Height() : fontHeight;
        *height = content + distFromTopBorder + distFromBottomBorder;
    }
    if (width == nullptr)
        return;
    // All four distances count even when a box is missing.
    *width = font.StringWidth(TargetTitle()) + distFromCloseBox + distFromMaximizeBox +
             distFromLeftBorder + distFromRightBorder + close.Width() +
             MaximizeButtonRect().Width() + 1;
    if (target != nullptr && *width >= target->Bounds().Width())
        *width = target->Bounds().Width();
}

// Gives the room left for the title and where its baseline starts. With both boxes shown and
// Bounds().Width() at the uncapped preferred width, the distances and boxes cancel out and leave
// the title's own width plus 1, so it is not cut.
void CMDITitleView::GetTitleWidthAndPos(float& width, BPoint& pos) {
    width = Bounds().Width() - distFromMaximizeBox - distFromCloseBox;
    if (DisplayCloseButton()) {
        float closeRight = CloseButtonRect().right;
        pos.x = closeRight + distFromCloseBox;
        width -= closeRight;
    } else {
        pos.x = distFromCloseBox;
    }
    if (DisplayMaximizeButton())
        width -= MaximizeButtonRect().Width() + distFromRightBorder;
    BFont font;
    GetTitleFont(&font);
    font_height metrics;
    font.GetHeight(&metrics);
    // The tops of the tallest characters lie 3 pixels below the top edge.
    pos.y = metrics.ascent + 3;
}

void CMDITitleView::Draw(BRect updateRect) {
    CColor background = BackgroundColor();
    // The whole bar reaches the screen at once.
    Window()->BeginViewTransaction();
    // The fill has to come first, because edges, boxes and text are painted over it.
    SetHighColor(background);
    FillRect(updateRect, B_SOLID_HIGH);
    DrawEdges(background);
    if (DisplayCloseButton())
        DrawButton(*closeButton, CloseButtonRect(), background);
    if (DisplayMaximizeButton())
        DrawButton(*maximizeButton, MaximizeButtonRect(), background);
    DrawTitle(background);
    Window()->EndViewTransaction();
}

// The bottom row gets no edge: it lies on the frame's top row, where the two join.
void CMDITitleView::DrawEdges(CColor background) {
    float bw = Bounds().Width(), bh = Bounds().Height();
    const rgb_color light = background + kLightStep, dark = background - kDarkStep;
    // An outer outline, then a bevel one pixel inside. In a bar with bw = 100 the outer right edge
    // is at x = 100 and the dark one at 99, starting at y = 2 to leave (99, 1) to the light top
    // edge.
    const Edge edges[] = {
        {CColor::BeShadow, {0, bh}, {0, 0}},       {CColor::BeShadow, {0, 0}, {bw, 0}},
        {CColor::BeDarkShadow, {bw, 1}, {bw, bh}}, {light, {1, bh}, {1, 1}},
        {light, {1, 1}, {bw - 1, 1}},              {dark, {bw - 1, 2}, {bw - 1, bh}},
    };
    for (const Edge& edge : edges) {
        SetHighColor(edge.color);
        StrokeLine(edge.from, edge.to, B_SOLID_HIGH);
    }
}

void CMDITitleView::DrawButton(IButtonDecoration& button, BRect rect, CColor background) {
    // Position and colour are refreshed at every drawing, since resizing moves the maximize box
    // and activation changes the background. A button's own invalidation later uses the position
    // set here.
    button.SetPosition(rect.LeftTop());
    button.SetBackgroundColor(background);
    button.Draw();
}

void CMDITitleView::DrawTitle(CColor background) {
    BFont font;
    GetTitleFont(&font);
    const char* title = TargetTitle();
    // Room for the ellipsis that may replace the end.
    std::vector<char> truncated(std::strlen(title) + 3);
    float width = 0;
    BPoint pos;
    GetTitleWidthAndPos(width, pos);
    // GetTruncatedStrings() works on arrays of strings, hence the arrays of one.
    const char* in[] = {title};
    char* out[] = {truncated.data()};
    font.GetTruncatedStrings(in, 1, B_TRUNCATE_END, width, out);
    SetHighColor(Active() ? CColor::Black : kInactiveText);
    // Smoothed glyph edges blend into the low colour, so it has to match the bar behind the text.
    SetLowColor(background);
    SetFont(&font, B_FONT_ALL);
    DrawString(truncated.data(), int32(std::strlen(truncated.data())), pos);
}

void CMDITitleView::TargetTitleChanged() {
    FollowTarget();
    // A bar that keeps its size is not repainted by the resize, yet shows the old title.
    Invalidate();
}

void CMDITitleView::TargetResized(float, float) {
    // The target's width caps the bar, so a wider frame can show more of a title that was cut.
    FollowTarget();
}

// The bar's size depends on the target's title, flags and width, not on its place.
void CMDITitleView::TargetMoved(BPoint) {}

void CMDITitleView::FollowTarget() {
    // Does nothing while the bar has no parent or sits in another kind of view.
    auto* client = dynamic_cast<CMDIClientView*>(Parent());
    if (client == nullptr)
        return;
    float width = 0, height = 0;
    GetPreferredSize(&width, &height);
    client->ResizeViewTo(this, width, height);
}

void CMDITitleView::MouseDown(BPoint where) {
    mouseAction->MouseDown(where);
}

void CMDITitleView::MouseUp(BPoint where) {
    // The action may close the frame, which deletes this title bar: nothing may follow.
    mouseAction->MouseUp(where);
}

void CMDITitleView::MouseMoved(BPoint where, uint32 transit, const BMessage*) {
    mouseAction->MouseMoved(where, transit);
}
