#include "TitleView.h"

#include <string>

#include "TitledView.h"

CTitleView::CTitleView(BRect frame, CTitledView* target, uint32 resizingMode, uint32 flags)
    : CZOrderedView(frame, "TitleView", resizingMode, flags), target(target) {
    if (target == nullptr)
        return;
    target->SetTitleView(this);
    SetName((std::string("TitleView:") + target->Title()).c_str());
}

void CTitleView::Activate(bool) {}

void CTitleView::TargetTitleChanged() {}

void CTitleView::TargetResized(float, float) {}

void CTitleView::TargetMoved(BPoint) {}
