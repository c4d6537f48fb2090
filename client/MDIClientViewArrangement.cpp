// Tiling and stacking the visible frames of CMDIClientView. Both place the frames front to back
// from this view's origin, through MoveViewTo and ResizeViewTo, so that title views follow and
// size limits hold; z-order, activation and hidden frames are left as they are.
#include "MDIClientView.h"
#include "MDIView.h"

namespace {

constexpr float kStackStep = 30.0f;

}  // namespace

void CMDIClientView::TileViews(bool horizontal) {
    ArrangeFillingTheRoom([this, horizontal] { PlaceTiles(horizontal); });
}

void CMDIClientView::StackViews() {
    ArrangeFillingTheRoom([this] { PlaceStack(); });
}

// An arrangement fills the bounds it is made in. When the bars that the frames needed before go
// once it is made, this view grows into their room, and the arrangement is made once more in the
// larger bounds, so that no strip is left where a bar was. Bounds that shrink mean frames held at
// their minimum size reach past them: the bars that came are needed, and it is left as it is.
void CMDIClientView::ArrangeFillingTheRoom(const std::function<void()>& place) {
    BRect before = Bounds();
    for (int pass = 0; pass < 2; pass++) {
        {
            // Each move and resize would re-clip the frames below it; the batch clips once at
            // the end.
            CZOrderBatch batch(this);
            place();
            UpdateDataRect(kUpdateScrollBars);
        }
        BRect after = Bounds();
        bool grew = after.Width() >= before.Width() && after.Height() >= before.Height() &&
                    (after.Width() > before.Width() || after.Height() > before.Height());
        if (!grew)
            return;
        before = after;
    }
}

void CMDIClientView::PlaceTiles(bool horizontal) {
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
}

void CMDIClientView::PlaceStack() {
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
}
