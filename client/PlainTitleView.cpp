#include "PlainTitleView.h"

#include <cmath>

#include "Color.h"
#include "Font.h"
#include "MDIClientView.h"
#include "TitledView.h"

namespace {

// Room above and below the title text, as the decorated title bar keeps it; the font's
// height is rounded up so that the bar, and the frames placed below it, keep to whole pixels.
constexpr float kVerticalRoom = 6;
constexpr float kTextLeft = 6;
constexpr float kTextTop = 3;

}  // namespace

CPlainTitleView::CPlainTitleView(BRect frame, CTitledView* target)
    : CTitleView(frame, target, B_FOLLOW_NONE, B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE) {}

void CPlainTitleView::GetPreferredSize(float* width, float* height) {
    font_height metrics;
    be_bold_font->GetHeight(&metrics);
    if (width != nullptr)
        *width = target->Bounds().Width();
    if (height != nullptr)
        *height = std::ceil(metrics.ascent + metrics.descent) + kVerticalRoom;
}

void CPlainTitleView::Draw(BRect) {
    rgb_color background = active ? CColor::BeTitleBarYellow : CColor::BeButtonGray;
    SetHighColor(background);
    FillRect(Bounds());
    font_height metrics;
    be_bold_font->GetHeight(&metrics);
    SetFont(be_bold_font);
    SetHighColor(CColor::Black);
    SetLowColor(background);
    DrawString(target->Title(), BPoint(kTextLeft, kTextTop + metrics.ascent));
}

void CPlainTitleView::Activate(bool on) {
    active = on;
    Invalidate();
}

void CPlainTitleView::TargetTitleChanged() {
    Invalidate();
}

void CPlainTitleView::TargetResized(float, float) {
    FollowTarget();
}

void CPlainTitleView::FollowTarget() {
    auto* client = dynamic_cast<CMDIClientView*>(Parent());
    if (client == nullptr)
        return;
    float width = 0, height = 0;
    GetPreferredSize(&width, &height);
    client->ResizeViewTo(this, width, height);
}
