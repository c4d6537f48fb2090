#include "BitmapView.h"

#include "Color.h"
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

CBitmapView::CBitmapView(BRect frame, std::unique_ptr<CPicture> picture)
    : BView(frame, "BitmapView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE),
      picture(std::move(picture)) {
    this->picture->SetOnScreenTest([this] { return IsOnScreen(); });
}

CBitmapView::~CBitmapView() = default;

// The bitmap covers the whole view, so the kit need not erase it first.
void CBitmapView::AttachedToWindow() {
    SetViewColor(CColor::Transparent);
    picture->NotifyTo(BMessenger(this));
}

void CBitmapView::Draw(BRect) {
    int32 width, height;
    if (!ShownSize(&width, &height))
        return;
    const BBitmap* bitmap = BitmapToDraw(width, height);
    picture->Shown(bitmap);
    if (picture->HasAlpha()) {
        // With a transparent view colour nothing is beneath the image's transparent parts
        // but whatever the buffer held before: give them a background of their own.
        DrawTransparencyBackground();
        SetDrawingMode(B_OP_ALPHA);
    } else {
        SetDrawingMode(B_OP_COPY);
    }
    DrawBitmap(bitmap, Bounds());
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

bool CBitmapView::ShownSize(int32* width, int32* height) const {
    int32 pixels[4];
    if (!ConvertToWindow(Bounds()).PixelEdges(pixels))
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

void CBitmapView::DrawTransparencyBackground() {
    const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
    SetDrawingMode(B_OP_COPY);
    SetHighColor(panel);
    SetLowColor(tint_color(panel, B_LIGHTEN_1_TINT));
    FillRect(Bounds(), kChecks);
}
