/*
 * Keeps a view and its title bar in step: moves, resizes, title changes and activation are handled
 * by the view first and then passed to the attached title view, if there is one. The title is the
 * view's name, so SetTitle stores it before the title view is told and can read it.
 */
#include "TitledView.h"

#include "TitleView.h"

CTitledView::CTitledView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : CZOrderedView(frame, name, resizingMode, flags), titleView(nullptr) {}

void CTitledView::FrameMoved(BPoint where) {
    CZOrderedView::FrameMoved(where);
    if (titleView != nullptr)
        titleView->TargetMoved(where);
}

void CTitledView::FrameResized(float width, float height) {
    CZOrderedView::FrameResized(width, height);
    if (titleView != nullptr)
        titleView->TargetResized(width, height);
}

const char* CTitledView::Title() const {
    const char* name = Name();
    return name != nullptr ? name : "";
}

void CTitledView::SetTitle(const char* title) {
    SetName(title);
    if (titleView != nullptr)
        titleView->TargetTitleChanged();
}

void CTitledView::SetTitleView(CTitleView* view) {
    titleView = view;
}

CTitleView* CTitledView::TitleView() const {
    return titleView;
}

void CTitledView::Activate(bool active) {
    if (titleView != nullptr)
        titleView->Activate(active);
}
