// A button face that a view draws and hit-tests: the close and maximize boxes of a title bar
// and the restore button. It knows its size, its position in the view, its pressed state and
// the background colour its shades are computed from; the owning view sets position and
// colour before each drawing. Owned by the view that asked the factory for it.
#pragma once

#include "Color.h"
#include "Decoration.h"
#include "Rect.h"

class IButtonDecoration : public IDecoration {
public:
    // Draws at the position, in the pressed state, in shades of the background colour.
    void Draw() override = 0;
    // Stores the colour; nothing is redrawn.
    virtual void SetBackgroundColor(CColor color) = 0;
    virtual CColor BackgroundColor() = 0;
    virtual bool Pressed() const = 0;
    // A change of state invalidates Bounds() in the view, so that it is drawn again.
    virtual void SetPressed(bool pressed) = 0;
    // The top-left corner in the view's coordinates; nothing is redrawn.
    virtual void SetPosition(BPoint leftTop) = 0;
    // (position, position + (Width(), Height())), edges included.
    virtual BRect Bounds() const = 0;
    virtual float Width() const = 0;
    virtual float Height() const = 0;
};
