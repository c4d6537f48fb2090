/*
 * Draws a button as strokes coloured by fixed steps up or down from its current background. The
 * owner sets position and background before Draw(), which asks the derived class for the strokes
 * through Lines(). Those two setters only store their value, while SetPressed() invalidates the
 * button's rectangle when the state changes.
 */
#include "ShadedButton.h"

#include "View.h"

namespace {

constexpr float kSide = 13;

CColor Gray(uint8 level) {
    return CColor(level, level, level, 255);
}

}  // namespace

CShadedButton::CShadedButton(BView* givenView, ShadeSteps givenSteps)
    : pressed(false),
      view(givenView),
      position(0, 0),
      backgroundColor(CColor::BeTitleBarYellow),
      steps(givenSteps) {}

CColor CShadedButton::ShadeColor(Shade shade) const {
    switch (shade) {
        case Shade::light:
            return backgroundColor + Gray(steps.light);
        case Shade::dark:
            return backgroundColor - Gray(steps.dark);
        case Shade::midLight:
            return backgroundColor + Gray(steps.midLight);
        case Shade::midDark:
            return backgroundColor - Gray(steps.midDark);
    }
    // Reached only by a value outside the four enumerators.
    return backgroundColor;
}

void CShadedButton::Draw() {
    std::span<const Line> lines = Lines();
    BPoint savedOrigin = view->Origin();
    // The strokes count from the button's corner, so the origin moves there and is put back for
    // the view's other drawing.
    view->SetOrigin(Bounds().LeftTop());
    view->BeginLineArray(static_cast<int32>(lines.size()));
    for (const Line& line : lines)
        view->AddLine(line.from, line.to, ShadeColor(line.shade));
    view->EndLineArray();
    view->SetOrigin(savedOrigin);
}

void CShadedButton::SetBackgroundColor(CColor color) {
    backgroundColor = color;
}

CColor CShadedButton::BackgroundColor() {
    return backgroundColor;
}

bool CShadedButton::Pressed() const {
    return pressed;
}

void CShadedButton::SetPressed(bool newPressed) {
    if (newPressed == pressed)
        return;
    view->Invalidate(Bounds());
    pressed = newPressed;
}

void CShadedButton::SetPosition(BPoint leftTop) {
    position = leftTop;
}

BRect CShadedButton::Bounds() const {
    // At position (4, 4) the rectangle ends at (17, 17).
    return BRect(position.x, position.y, position.x + Width(), position.y + Height());
}

float CShadedButton::Width() const {
    return kSide;
}

float CShadedButton::Height() const {
    return kSide;
}
