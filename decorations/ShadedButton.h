// What the default close and maximize buttons share: a 14 x 14 face drawn as one line array
// in four shades of its background colour, over whatever the view drew beneath. A derived
// button gives the lines of each state.
#pragma once

#include <span>

#include "ButtonDecoration.h"
#include "Point.h"

class BView;

class CShadedButton : public IButtonDecoration {
public:
    void Draw() override;
    void SetBackgroundColor(CColor color) override;
    CColor BackgroundColor() override;
    bool Pressed() const override;
    void SetPressed(bool pressed) override;
    void SetPosition(BPoint leftTop) override;
    BRect Bounds() const override;
    // 13: the face covers pixels 0 to 13 in each direction.
    float Width() const override;
    float Height() const override;

    // The four shades a line is drawn in, computed from the background at each drawing.
    enum class Shade { light, dark, midLight, midDark };
    // One stroke of a face, relative to the button's top-left pixel, both ends included.
    struct Line {
        BPoint from;
        BPoint to;
        Shade shade;
    };

protected:
    // The amounts added to (light, mid-light) or taken from (dark, mid-dark) each channel.
    struct ShadeSteps {
        uint8 light;
        uint8 dark;
        uint8 midLight;
        uint8 midDark;
    };

    CShadedButton(BView* view, ShadeSteps steps);
    // The lines of the current state, relative to the button's top-left pixel, in order.
    virtual std::span<const Line> Lines() const = 0;

    bool pressed;
    BView* view;  // drawn into and invalidated; not owned
    BPoint position;
    CColor backgroundColor;

private:
    CColor ShadeColor(Shade shade) const;

    ShadeSteps steps;
};
