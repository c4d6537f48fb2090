/*
 * Turns each command into a new size for the frame's content, counted in whole pixels, and
 * converts it to the frame's own measure last, in ResizeContentTo. The frame's size limits go the
 * opposite way through ContentRange, so fitting and zooming compare like with like. A null frame,
 * or one without a picture view, is left unchanged. Scroll bars are refitted after the frame has
 * its new size and place.
 */
#include "PictureViewCommands.h"

#include "BitmapView.h"
#include "FrameSizing.h"
#include "HitTest.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "TitleView.h"

namespace {

// The border on each side of a frame's content: a frame's Width() is its content's pixels
// plus this, less one.
constexpr int32 kBorders = int32(2 * CMDIView::borderWidth);

// A BRect's edges are inclusive: one from 0 to 99 has a width of 99 but covers 100 pixels.
PixelSize PixelsOf(BRect rect) {
    return PixelSize{rect.IntegerWidth() + 1, rect.IntegerHeight() + 1};
}

SizeRange ContentRange(const CMDIView* frame) {
    float minWidth, maxWidth, minHeight, maxHeight;
    frame->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
    // Undoes the sum in ResizeContentTo: were kBorders 10, content 100 wide would need a frame
    // width of 109, and 109 + 1 - 10 gives 100 again.
    auto content = [](float frameWidth) { return int32(frameWidth) + 1 - kBorders; };
    return SizeRange{PixelSize{content(minWidth), content(minHeight)},
                     PixelSize{content(maxWidth), content(maxHeight)}};
}

}  // namespace

CBitmapView* CPictureViewCommands::PictureViewOf(CMDIView* frame) {
    return frame != nullptr ? dynamic_cast<CBitmapView*>(frame->ChildAt(0)) : nullptr;
}

bool CPictureViewCommands::Resizable(CMDIView* frame) {
    // The picture view is tested first, which also keeps a null frame from being asked for its
    // flags.
    return PictureViewOf(frame) != nullptr && !(frame->MDIFlags() & MDI_NOT_RESIZABLE);
}

void CPictureViewCommands::ShowActualSize(CMDIView* frame) const {
    if (!Resizable(frame))
        return;
    const PixelSize picture = PixelsOf(PictureViewOf(frame)->PictureBounds());
    ResizeContentTo(frame, picture.width, picture.height);
    FitScrollBars();
}

void CPictureViewCommands::FitInView(CMDIView* frame) const {
    if (!Resizable(frame))
        return;
    const BRect room = ContentRoom(frame);
    const PixelSize fitted = FittedSize(
        PixelsOf(room), PixelsOf(PictureViewOf(frame)->PictureBounds()), ContentRange(frame));
    ResizeContentTo(frame, fitted.width, fitted.height);
    // The room starts where the content should, so the frame goes one border further up and left.
    clientView->MoveViewTo(frame, room.LeftTop() - BPoint(kBorders / 2, kBorders / 2));
    FitScrollBars();
}

bool CPictureViewCommands::LargerThanView(CMDIView* frame) const {
    if (PictureViewOf(frame) == nullptr)
        return false;
    const PixelSize room = PixelsOf(ContentRoom(frame));
    const PixelSize picture = PixelsOf(PictureViewOf(frame)->PictureBounds());
    // A picture exactly as large as the room still fits.
    return picture.width > room.width || picture.height > room.height;
}

void CPictureViewCommands::Zoom(CMDIView* frame, double factor) const {
    if (!Resizable(frame))
        return;
    // Zooming starts from the content's present size, so repeated steps build on each other.
    const PixelSize zoomed =
        ZoomedSize(PixelsOf(frame->ChildAt(0)->Bounds()),
                   PixelsOf(PictureViewOf(frame)->PictureBounds()), factor, ContentRange(frame));
    ResizeContentTo(frame, zoomed.width, zoomed.height);
    FitScrollBars();
}

void CPictureViewCommands::Rotate(CMDIView* frame, int32 quarterTurns) const {
    CBitmapView* view = PictureViewOf(frame);
    if (view == nullptr)
        return;
    view->Rotate(quarterTurns);
    // A remainder of -1 counts as odd too. Content of 300 by 200 becomes 200 by 300; after a half
    // turn the frame keeps its size.
    if (quarterTurns % 2 != 0 && Resizable(frame)) {
        const BRect content = view->Bounds();
        ResizeContentTo(frame, content.IntegerHeight() + 1, content.IntegerWidth() + 1);
        FitScrollBars();
    }
}

// The client area's bounds are its visible part; the title bar's bottom row lies on the
// frame's top row.
BRect CPictureViewCommands::ContentRoom(CMDIView* frame) const {
    BRect room = clientView->Bounds();
    if (CTitleView* title = frame->TitleView())
        room.top += title->Bounds().Height();
    room.InsetBy(kBorders / 2, kBorders / 2);
    return room;
}

// Placing a frame leaves the data rectangle alone, as a drag does until its release.
void CPictureViewCommands::FitScrollBars() const {
    clientView->UpdateDataRect(CMDIClientView::kUpdateScrollBars);
}

void CPictureViewCommands::ResizeContentTo(CMDIView* frame, int32 width, int32 height) const {
    clientView->ResizeViewTo(frame, float(width + kBorders - 1), float(height + kBorders - 1));
}
