/*
 * Ties a title view to its target while it is being built and gives it hooks that do nothing until
 * overridden; a null target leaves it unattached.
 */
#include "TitleView.h"

#include <string>

#include "TitledView.h"

CTitleView::CTitleView(BRect frame, CTitledView* givenTarget, uint32 resizingMode, uint32 flags)
    : CZOrderedView(frame, "TitleView", resizingMode, flags), target(givenTarget) {
    if (givenTarget == nullptr)
        return;
    givenTarget->SetTitleView(this);
    SetName((std::string("TitleView:") + givenTarget->Title()).c_str());
}

void CTitleView::Activate(bool) {}

void CTitleView::TargetTitleChanged() {}

void CTitleView::TargetResized(float, float) {}

void CTitleView::TargetMoved(BPoint) {}
