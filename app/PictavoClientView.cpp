/*
 * Passes the start and end of a resize by hand on to the picture inside the frame, after the base
 * class has handled them.
 */
#include "PictavoClientView.h"

#include "BitmapView.h"
#include "MDIView.h"

void CPictavoClientView::BeginViewResize(CMDIView* view) {
    CMDIClientView::BeginViewResize(view);
    SetLiveResize(view, true);
}

void CPictavoClientView::EndViewResize(CMDIView* view) {
    CMDIClientView::EndViewResize(view);
    SetLiveResize(view, false);
}

// A frame's content view is its only child.
void CPictavoClientView::SetLiveResize(CMDIView* view, bool live) {
    if (view == nullptr)
        return;
    // A content view of another type gives null here and is left alone.
    if (auto* content = dynamic_cast<CBitmapView*>(view->ChildAt(0)))
        content->SetLiveResize(live);
}
