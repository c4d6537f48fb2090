#include "BitmapView.h"

#include "BitmapRotation.h"
#include "Color.h"
#include "FrameSizing.h"
#include "Messenger.h"
#include "Region.h"
#include "ZOrderedView.h"

namespace {

// 4 x 4 pixel checks: the usual sign that what shows through is the image's transparency.
constexpr pattern kChecks = {{0xf0, 0xf0, 0xf0, 0xf0, 0x0f, 0x0f, 0x0f, 0x0f}};

constexpr uint32 kJobDone = 'pJOB';

}  // namespace

CBitmapView::CBitmapView(BRect frame, BBitmap* bitmap)
    : CBitmapView(frame, std::make_unique<CPicture>(std::unique_ptr<BBitmap>(bitmap))) {}

CBitmapView::CBitmapView(BRect frame, std::unique_ptr<CPicture> initialPicture)
    : BView(frame, "BitmapView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE),
      picture(std::move(initialPicture)) {
    picture->SetOnScreenTest([this] { return IsOnScreen(); });
}

CBitmapView::~CBitmapView() = default;

// The bitmap covers the whole view, so the kit need not erase it first.
void CBitmapView::AttachedToWindow() {
    SetViewColor(CColor::Transparent);
    picture->NotifyTo(BMessenger(this));
}

void CBitmapView::Draw(BRect) {
    const BRect pictureRect = PictureRect();
    if (pictureRect != Bounds())
        DrawLetterbox(pictureRect);
    int32 width, height;
    if (!ShownSize(pictureRect, &width, &height))
        return;
    // The picture's own pixels lie the other way round while it is on its side.
    const bool onSide = quarterTurns % 2 == 1;
    const BBitmap* bitmap = BitmapToDraw(onSide ? height : width, onSide ? width : height);
    picture->Shown(bitmap);
    if (picture->HasAlpha()) {
        // With a transparent view colour nothing is beneath the image's transparent parts
        // but whatever the buffer held before: give them a background of their own.
        DrawTransparencyBackground(pictureRect);
        SetDrawingMode(B_OP_ALPHA);
    } else {
        SetDrawingMode(B_OP_COPY);
    }
    DrawBitmap(Turned(bitmap), pictureRect);
}

BRect CBitmapView::PictureBounds() const {
    const BRect bounds = picture->Bounds();
    if (quarterTurns % 2 == 0)
        return bounds;
    return BRect(0, 0, bounds.Height(), bounds.Width());
}

void CBitmapView::Rotate(int32 turns) {
    quarterTurns = ((quarterTurns + turns) % 4 + 4) % 4;
    turned.reset();
    Invalidate();
}

void CBitmapView::SetKeepProportions(bool keep) {
    if (keep == keepProportions)
        return;
    keepProportions = keep;
    Invalidate();
}

rgb_color CBitmapView::LetterboxColor() {
    return make_color(128, 128, 128);
}

// Whole pixels, so that the copy drawn there is drawn pixel for pixel.
BRect CBitmapView::PictureRect() const {
    const BRect bounds = Bounds();
    if (!keepProportions)
        return bounds;
    const BRect shown = PictureBounds();
    const PixelSize room{bounds.IntegerWidth() + 1, bounds.IntegerHeight() + 1};
    const PixelSize fitted = ProportionalFit(
        room, PixelSize{shown.IntegerWidth() + 1, shown.IntegerHeight() + 1});
    const float left = bounds.left + float((room.width - fitted.width) / 2);
    const float top = bounds.top + float((room.height - fitted.height) / 2);
    return BRect(left, top, left + float(fitted.width - 1), top + float(fitted.height - 1));
}

const BBitmap* CBitmapView::Turned(const BBitmap* bitmap) {
    if (quarterTurns == 0) {
        turned.reset();
        turnedFrom.reset();
        return bitmap;
    }
    const std::shared_ptr<const BBitmap> source = turnedFrom.lock();
    if (turned == nullptr || source == nullptr || source.get() != bitmap) {
        turned = RotateBitmap(*bitmap, quarterTurns);
        turnedFrom = picture->Share(bitmap);
    }
    return turned != nullptr ? turned.get() : bitmap;
}

// Four bands as rectangles, not a region: a region is made of whole local pixels, which a
// view at a fractional place in the window does not cover.
void CBitmapView::DrawLetterbox(BRect pictureRect) {
    const BRect bounds = Bounds();
    const BRect bands[] = {
        BRect(bounds.left, bounds.top, bounds.right, pictureRect.top - 1),
        BRect(bounds.left, pictureRect.top, pictureRect.left - 1, pictureRect.bottom),
        BRect(pictureRect.right + 1, pictureRect.top, bounds.right, pictureRect.bottom),
        BRect(bounds.left, pictureRect.bottom + 1, bounds.right, bounds.bottom),
    };
    SetDrawingMode(B_OP_COPY);
    SetHighColor(LetterboxColor());
    for (const BRect& band : bands) {
        if (band.IsValid())
            FillRect(band);
    }
}

const BBitmap* CBitmapView::BitmapToDraw(int32 width, int32 height) {
    const BBitmap* bitmap = picture->Final(width, height);
    if (bitmap == nullptr && !liveResize) {
        picture->Request(width, height, BMessenger(this));
        bitmap = picture->Final(width, height);
    }
    return bitmap != nullptr ? bitmap : picture->Meanwhile(width, height);
}

void CBitmapView::MessageReceived(BMessage* message) {
    int64 ticket = 0;
    if (message->what == kJobDone && message->FindInt64("ticket", &ticket) == B_OK) {
        if (picture->TakeResult(uint64(ticket)))
            Invalidate();
        return;
    }
    BView::MessageReceived(message);
}

void CBitmapView::SetLiveResize(bool live) {
    if (live == liveResize)
        return;
    liveResize = live;
    if (!live)
        Invalidate();
}

bool CBitmapView::ShownSize(BRect rect, int32* width, int32* height) const {
    int32 pixels[4];
    if (!ConvertToWindow(rect).PixelEdges(pixels))
        return false;
    *width = pixels[2] - pixels[0] + 1;
    *height = pixels[3] - pixels[1] + 1;
    return true;
}

// In a frame, the part of the view that no frame in front covers.
bool CBitmapView::IsOnScreen() const {
    if (Window() == nullptr || IsHidden())
        return false;
    auto* frame = dynamic_cast<const CZOrderedView*>(Parent());
    if (frame == nullptr)
        return true;
    BRegion visible;
    frame->ClippingRegion(this, visible);
    return !visible.IsEmpty();
}

void CBitmapView::DrawTransparencyBackground(BRect pictureRect) {
    const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
    SetDrawingMode(B_OP_COPY);
    SetHighColor(panel);
    SetLowColor(tint_color(panel, B_LIGHTEN_1_TINT));
    FillRect(pictureRect, kChecks);
}
