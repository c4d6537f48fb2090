// Shows one picture scaled to the view's bounds; as a frame's content it follows the frame's
// size. It draws a copy made for the size shown, pixel for pixel, so that a redraw costs what
// a redraw of a bitmap of that size costs. While such a copy is on its way, or while the
// frame is being resized by hand, it draws the nearest it has at once with a cheaper filter,
// and the copy replaces that when it comes. Owns the picture.
#pragma once

#include <memory>

#include "Bitmap.h"
#include "Picture.h"
#include "View.h"

class CBitmapView : public BView {
public:
    // A picture of no file; takes ownership of `bitmap`.
    CBitmapView(BRect frame, BBitmap* bitmap);
    CBitmapView(BRect frame, std::unique_ptr<CPicture> picture);
    ~CBitmapView() override;

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;
    // Takes the results of the picture's jobs.
    void MessageReceived(BMessage* message) override;

    // While true the size changes step by step: each step draws what is at hand, and no copy
    // is made until it ends.
    void SetLiveResize(bool live);

    CPicture& Picture() const { return *picture; }

private:
    // The pixels the bounds cover in the window.
    bool ShownSize(int32* width, int32* height) const;
    const BBitmap* BitmapToDraw(int32 width, int32 height);
    bool IsOnScreen() const;
    void DrawTransparencyBackground();

    std::unique_ptr<CPicture> picture;
    bool liveResize = false;
};
