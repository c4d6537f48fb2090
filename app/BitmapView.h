// Shows one decoded image scaled to the view's bounds; as a frame's content it follows the
// frame's size. Owns the bitmap.
#pragma once

#include <memory>

#include "Bitmap.h"
#include "View.h"

class CBitmapView : public BView {
public:
    // Takes ownership of `bitmap`.
    CBitmapView(BRect frame, BBitmap* bitmap);
    ~CBitmapView() override;

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;

private:
    bool HasAlpha() const;
    void DrawTransparencyBackground();

    std::unique_ptr<BBitmap> bitmap;
};
