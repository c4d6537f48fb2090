// Shows one picture scaled to the view's bounds; as a frame's content it follows the frame's
// size. It draws a copy made for the size shown, pixel for pixel, so that a redraw costs what
// a redraw of a bitmap of that size costs. While such a copy is on its way, or while the
// frame is being resized by hand, it draws the nearest it has at once with a cheaper filter,
// and the copy replaces that when it comes. The picture can be turned by quarter turns, and
// drawn either stretched over the whole view or as large as fits with its proportions kept,
// centred, the rest of the view in a neutral grey. Owns the picture.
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

    // The picture's size as shown, its sides swapped while it lies on its side.
    BRect PictureBounds() const;
    // Turns the picture clockwise by `quarterTurns` (negative: counter-clockwise).
    void Rotate(int32 quarterTurns);
    int32 QuarterTurns() const { return quarterTurns; }
    void SetKeepProportions(bool keep);
    bool KeepsProportions() const { return keepProportions; }
    // The grey around a picture drawn with its proportions kept.
    static rgb_color LetterboxColor();

private:
    // Where the picture is drawn in the view: the bounds, or the part of them it fills with
    // its proportions kept.
    BRect PictureRect() const;
    // The pixels `rect` covers in the window.
    bool ShownSize(BRect rect, int32* width, int32* height) const;
    const BBitmap* BitmapToDraw(int32 width, int32 height);
    // `bitmap` turned as the picture is; kept until the bitmap or the turn changes.
    const BBitmap* Turned(const BBitmap* bitmap);
    void DrawLetterbox(BRect pictureRect);
    bool IsOnScreen() const;
    void DrawTransparencyBackground(BRect pictureRect);

    std::unique_ptr<CPicture> picture;
    bool liveResize = false;
    int32 quarterTurns = 0;  // clockwise, 0 to 3
    bool keepProportions = false;
    // The turned copy of the bitmap last drawn, and the bitmap it was made from: a pointer
    // alone could name a new bitmap made where a dropped one was.
    std::unique_ptr<BBitmap> turned;
    std::weak_ptr<const BBitmap> turnedFrom;
};
