// The update pass: what was invalidated is drawn, back to front, into the back buffer and
// presented; drawing outside a pass is presented after the message that did it.
#include "Window.h"

#include "BackBuffer.h"
#include "Backend.h"
#include "Painter.h"
#include "View.h"

void BWindow::InvalidateInWindow(const BRegion& region) {
    if (region.IsEmpty())
        return;
    dirty.Include(region);
    RequestUpdate();
}

void BWindow::RequestUpdate() {
    if (processingMessage || updateRequested)
        return;
    updateRequested = true;
    PostMessage(kUpdateMessage);
}

void BWindow::PaintInBuffer(const BRegion& clip, BRect extent,
                            FunctionRef<void(pixman_image_t*)> operation) {
    if (!buffer->IsValid() || !extent.IsValid() || !clip.Intersects(extent))
        return;
    if (inUpdatePass) {
        operation(buffer->Image());
        return;
    }
    {
        std::lock_guard lock(buffer->Mutex());
        operation(buffer->Image());
    }
    BRegion touched(clip);
    touched.IntersectWith(extent);
    NoteDrawn(touched);
}

void BWindow::NoteDrawn(const BRegion& region) {
    drawnOutsidePass.Include(region);
    RequestUpdate();
}

void BWindow::UpdatePass() {
    BRegion presented(std::move(drawnOutsidePass));
    if (!dirty.IsEmpty() && buffer->IsValid()) {
        BRegion passDirty(std::move(dirty));
        if (!buffer->Bounds().Contains(passDirty.Frame()))
            passDirty.IntersectWith(buffer->Bounds());
        std::lock_guard lock(buffer->Mutex());
        inUpdatePass = true;
        DrawTree(root, BPoint(0, 0), buffer->Bounds(),
                 passDirty.CountRects() > 1 ? &passDirty : nullptr, passDirty.Frame());
        inUpdatePass = false;
        presented.Include(passDirty);
    }
    if (!presented.IsEmpty())
        Present(presented);
    // Views that invalidated while drawing get a pass of their own.
    if (!dirty.IsEmpty() && !updateRequested) {
        updateRequested = true;
        PostMessage(kUpdateMessage);
    }
}

// `complexDirty` is the dirty region when it has more than one rectangle, else null: a
// dirty region of one rectangle is `dirtyFrame` itself and needs no region work.
void BWindow::DrawTree(BView* view, BPoint parentOrigin, BRect parentVisible,
                       const BRegion* complexDirty, BRect dirtyFrame) {
    BRect frame = view->frameRect.OffsetByCopy(parentOrigin);
    BRect area = parentVisible & frame;
    // The rectangle test rejects most views of a small pass before any region work.
    if (view->hiddenState || !area.Intersects(dirtyFrame) ||
        (complexDirty != nullptr && !complexDirty->Intersects(area)))
        return;
    BPoint origin = frame.LeftTop() - view->scroll;
    BRect childArea = area & dirtyFrame;
    // The children meeting the dirty part, tested where they lie in the window: found once,
    // both to cut them out of this view and to draw them. The list lives on a stack the
    // nested calls share.
    size_t first = drawCandidates.size();
    view->CollectChildrenMeeting(childArea, origin, 0, drawCandidates);
    uint64 layout = LayoutGeneration();
    // A view whose constraint leaves nothing of the dirty part, as a sibling covering it
    // makes, skips its own region work; its children are not bound by its constraint.
    if (!view->ConstraintExcludes(childArea, origin)) {
        BRegion base(childArea);
        if (complexDirty != nullptr)
            base.IntersectWith(*complexDirty);
        view->ExcludeChildren(base, origin, std::span(drawCandidates).subspan(first));
        if (!base.IsEmpty())
            DrawView(view, std::move(base));
    }
    size_t next = 0;  // the first child not drawn yet
    for (size_t k = first; k < drawCandidates.size(); k++) {
        // A Draw that changed the children leaves the rest of the list stale.
        if (LayoutGeneration() != layout) {
            drawCandidates.resize(k);
            view->CollectChildrenMeeting(childArea, origin, next, drawCandidates);
            layout = LayoutGeneration();
            if (k == drawCandidates.size())
                break;
        }
        uint32 index = drawCandidates[k];
        next = index + 1;
        DrawTree(view->children[index], origin, childArea, complexDirty, dirtyFrame);
    }
    drawCandidates.resize(first);
}

void BWindow::DrawView(BView* view, BRegion&& base) {
    view->BeginPass(std::move(base));
    const BRegion& clip = view->DrawingClip();
    if (!clip.IsEmpty()) {
        if (view->viewColor != B_TRANSPARENT_COLOR)
            Painter(buffer->Image(), clip).FillClip(view->viewColor, B_OP_COPY);
        if (view->flagBits & B_WILL_DRAW)
            view->Draw(view->ConvertFromWindow(clip.Frame()));
    }
    view->EndPass();
}

void BWindow::Present(const BRegion& region) {
    if (transactionDepth > 0) {
        heldPresent.Include(region);
        return;
    }
    display->Present(region);
}

void BWindow::BeginViewTransaction() {
    transactionDepth++;
}

void BWindow::EndViewTransaction() {
    if (transactionDepth == 0 || --transactionDepth > 0)
        return;
    if (!heldPresent.IsEmpty()) {
        display->Present(heldPresent);
        heldPresent.MakeEmpty();
    }
}

void BWindow::UpdateIfNeeded() {
    UpdatePass();
}

void BWindow::Flush() {
    if (drawnOutsidePass.IsEmpty())
        return;
    Present(drawnOutsidePass);
    drawnOutsidePass.MakeEmpty();
}

status_t BWindow::SaveAsPNG(const char* path) {
    std::lock_guard lock(buffer->Mutex());
    return buffer->WritePNG(path);
}

uint32 BWindow::PixelAt(int32 x, int32 y) const {
    std::lock_guard lock(buffer->Mutex());
    return buffer->PixelAt(x, y);
}
