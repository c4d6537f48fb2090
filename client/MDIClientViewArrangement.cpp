// Tiling and stacking the visible frames of CMDIClientView. Both place the frames front to back
// from this view's origin, through MoveViewTo and ResizeViewTo, so that title views follow and
// size limits hold; z-order, activation and hidden frames are left as they are.
#include "MDIClientView.h"
#include "MDIView.h"

namespace {

constexpr float kStackStep = 30.0f;

}  // namespace

void CMDIClientView::TileViews(bool horizontal) {
    // Each move and resize would re-clip the frames below it; the batch clips once at the end.
    CZOrderBatch batch(this);
    int32 count = CountVisibleMDIViews();
    if (count > 0) {
        float width = Bounds().Width(), height = Bounds().Height();
        CMDIView* first = GetNextVisibleMDIView(nullptr);
        // One below the other, the frames share the height below the front frame's title bar;
        // each further title bar lies over the bottom of the frame before it.
        float frontTitle = horizontal ? TitleHeight(first) : 0;
        float size = horizontal ? (height - frontTitle) / count : width / count;
        BPoint step = horizontal ? BPoint(0, size) : BPoint(size, 0);
        BPoint where(0, frontTitle);
        for (CMDIView* frame = first; frame != nullptr; frame = GetNextVisibleMDIView(frame)) {
            if (horizontal) {
                MoveViewTo(frame, where);
                ResizeViewTo(frame, width, size);
            } else {
                float title = TitleHeight(frame);
                MoveViewTo(frame, where + BPoint(0, title));
                ResizeViewTo(frame, size, height - title);
            }
            where += step;
        }
    }
    UpdateDataRect(kUpdateScrollBars);
}

void CMDIClientView::StackViews() {
    CZOrderBatch batch(this);
    int32 count = CountVisibleMDIViews();
    if (count > 0) {
        CMDIView* first = GetNextVisibleMDIView(nullptr);
        float frontTitle = TitleHeight(first);
        float shift = kStackStep * (count - 1);
        float width = Bounds().Width() - shift;
        float height = Bounds().Height() - frontTitle - shift;
        BPoint where(0, frontTitle);
        for (CMDIView* frame = first; frame != nullptr; frame = GetNextVisibleMDIView(frame)) {
            MoveViewTo(frame, where);
            ResizeViewTo(frame, width, height);
            where += BPoint(kStackStep, kStackStep);
        }
    }
    UpdateDataRect(kUpdateScrollBars);
}
