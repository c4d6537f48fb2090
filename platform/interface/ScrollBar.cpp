#include "ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "AppDefs.h"
#include "Message.h"

namespace {

// Short enough to fit small bars, long enough to stay easy to grab.
constexpr float kMinThumbLength = 15;
// Units of the small step per unit of wheel delta.
constexpr float kWheelSteps = 3;
constexpr float kDefaultBigStep = 10;

// The classic grey bar in shades of the panel colour; a disabled bar is paler and flat.
struct Palette {
    rgb_color outline;
    rgb_color light;
    rgb_color face;
    rgb_color pressedFace;
    rgb_color shadow;
    rgb_color track;
    rgb_color trackShadow;
    rgb_color glyph;

    static Palette For(bool enabled) {
        rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
        if (!enabled) {
            rgb_color pale = tint_color(panel, B_LIGHTEN_1_TINT);
            return {tint_color(panel, B_DARKEN_1_TINT), pale, panel, panel, panel, pale, pale,
                    tint_color(panel, B_DARKEN_1_TINT)};
        }
        return {tint_color(panel, B_DARKEN_3_TINT),
                tint_color(panel, B_LIGHTEN_MAX_TINT),
                panel,
                tint_color(panel, B_DARKEN_1_TINT),
                tint_color(panel, B_DARKEN_1_TINT),
                tint_color(panel, B_DARKEN_1_TINT),
                tint_color(panel, B_DARKEN_2_TINT),
                tint_color(panel, B_DARKEN_4_TINT)};
    }
};

}  // namespace

// Positions along the axis, relative to the start of the bounds. Each arrow button is a
// square whose inner edge is the separator line next to the track; the thumb may cover the
// separators, so at either end it shares that line with the button.
struct BScrollBar::Layout {
    float last = 0;
    float buttonLength = 0;
    float trackStart = 0;
    float trackEnd = 0;
    float thumbStart = 0;
    float thumbLength = 0;

    float TrackPixels() const { return trackEnd - trackStart + 1; }
    float ThumbEnd() const { return thumbStart + thumbLength - 1; }
    float FreeTrack() const { return TrackPixels() - thumbLength; }
};

BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
                       orientation direction)
    : BView(frame, name,
            direction == B_VERTICAL ? B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM
                                    : B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
            B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE),
      orientation_(direction),
      min_(min),
      max_(std::max(min, max)),
      value_(Clamped(0)) {
    SetTarget(target);
}

BScrollBar::~BScrollBar() {
    SetTarget(nullptr);
}

// ---- value, range, proportion, steps ----

float BScrollBar::Clamped(float value) const {
    return std::clamp(value, min_, max_);
}

void BScrollBar::SetValue(float value) {
    value = Clamped(value);
    if (value == value_)
        return;
    value_ = value;
    Invalidate();
    ValueChanged(value);
}

void BScrollBar::ValueChanged(float newValue) {
    if (target_ == nullptr)
        return;
    BPoint position = target_->Bounds().LeftTop();
    if (orientation_ == B_HORIZONTAL)
        position.x = newValue;
    else
        position.y = newValue;
    target_->ScrollTo(position);
}

void BScrollBar::TargetScrolledTo(float coordinate) {
    // The target is already where it wants to be: only the thumb moves, nothing scrolls back.
    float value = Clamped(coordinate);
    if (value == value_)
        return;
    value_ = value;
    Invalidate();
}

void BScrollBar::SetProportion(float proportion) {
    proportion = std::clamp(proportion, 0.0f, 1.0f);
    if (proportion == proportion_)
        return;
    proportion_ = proportion;
    Invalidate();
}

void BScrollBar::SetRange(float min, float max) {
    max = std::max(min, max);
    if (min == min_ && max == max_)
        return;
    min_ = min;
    max_ = max;
    Invalidate();
    SetValue(value_);
}

void BScrollBar::GetRange(float* min, float* max) const {
    if (min != nullptr)
        *min = min_;
    if (max != nullptr)
        *max = max_;
}

void BScrollBar::SetSteps(float smallStep, float bigStep) {
    smallStep_ = smallStep;
    bigStep_ = bigStep;
    bigStepSet_ = true;
}

void BScrollBar::GetSteps(float* smallStep, float* bigStep) const {
    if (smallStep != nullptr)
        *smallStep = smallStep_;
    if (bigStep != nullptr)
        *bigStep = BigStep();
}

float BScrollBar::BigStep() const {
    if (bigStepSet_)
        return bigStep_;
    if (target_ == nullptr)
        return kDefaultBigStep;
    BRect visible = target_->Bounds();
    return (orientation_ == B_HORIZONTAL ? visible.Width() : visible.Height()) + 1;
}

void BScrollBar::SetTarget(BView* target) {
    if (target_ != nullptr)
        target_->ScrollBarSlot(orientation_) = nullptr;
    target_ = target;
    if (target_ == nullptr)
        return;
    BScrollBar*& slot = target_->ScrollBarSlot(orientation_);
    if (slot != nullptr && slot != this)
        slot->target_ = nullptr;
    slot = this;
    BPoint scrolled = target_->Bounds().LeftTop();
    TargetScrolledTo(orientation_ == B_HORIZONTAL ? scrolled.x : scrolled.y);
}

// ---- geometry along the axis ----

BPoint BScrollBar::AxisPoint(float along, float across) const {
    BPoint origin = Bounds().LeftTop();
    return orientation_ == B_HORIZONTAL ? origin + BPoint(along, across)
                                        : origin + BPoint(across, along);
}

BRect BScrollBar::AxisRect(float alongStart, float acrossStart, float alongEnd,
                           float acrossEnd) const {
    return BRect(AxisPoint(alongStart, acrossStart), AxisPoint(alongEnd, acrossEnd));
}

float BScrollBar::Along(BPoint point) const {
    BPoint local = point - Bounds().LeftTop();
    return orientation_ == B_HORIZONTAL ? local.x : local.y;
}

float BScrollBar::AcrossExtent() const {
    return orientation_ == B_HORIZONTAL ? Bounds().Height() : Bounds().Width();
}

BScrollBar::Layout BScrollBar::CurrentLayout() const {
    Layout layout;
    layout.last = orientation_ == B_HORIZONTAL ? Bounds().Width() : Bounds().Height();
    layout.buttonLength = std::min(AcrossExtent() + 1, std::floor((layout.last + 1) / 2));
    layout.trackStart = layout.buttonLength - 1;
    layout.trackEnd = layout.last - layout.buttonLength + 1;
    float track = layout.TrackPixels();
    float wanted = std::round(track * proportion_);
    layout.thumbLength = std::clamp(wanted, std::min(kMinThumbLength, track), track);
    float fraction = IsEnabled() ? (value_ - min_) / (max_ - min_) : 0;
    layout.thumbStart = layout.trackStart + std::round(layout.FreeTrack() * fraction);
    return layout;
}

BScrollBar::Part BScrollBar::PartAt(BPoint where) const {
    Layout layout = CurrentLayout();
    float along = Along(where);
    if (along < layout.buttonLength)
        return Part::DecrementArrow;
    if (along > layout.last - layout.buttonLength)
        return Part::IncrementArrow;
    if (along < layout.thumbStart)
        return Part::TrackBefore;
    if (along > layout.ThumbEnd())
        return Part::TrackAfter;
    return Part::Thumb;
}

// ---- input ----

void BScrollBar::SetValueFromInput(float value) {
    SetValue(std::round(value));
}

void BScrollBar::MouseDown(BPoint where) {
    if (!IsEnabled())
        return;
    pressed_ = PartAt(where);
    switch (pressed_) {
        case Part::DecrementArrow:
            SetValueFromInput(value_ - smallStep_);
            break;
        case Part::IncrementArrow:
            SetValueFromInput(value_ + smallStep_);
            break;
        case Part::TrackBefore:
            SetValueFromInput(value_ - BigStep());
            break;
        case Part::TrackAfter:
            SetValueFromInput(value_ + BigStep());
            break;
        case Part::Thumb:
            grabOffset_ = Along(where) - CurrentLayout().thumbStart;
            break;
        case Part::None:
            break;
    }
    // Held until the release wherever the pointer goes, so a thumb drag may leave the bar.
    SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
    Invalidate();
}

void BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*) {
    if (pressed_ == Part::Thumb)
        DragThumbTo(where);
}

void BScrollBar::MouseUp(BPoint) {
    if (pressed_ == Part::None)
        return;
    pressed_ = Part::None;
    Invalidate();
}

void BScrollBar::DragThumbTo(BPoint where) {
    Layout layout = CurrentLayout();
    if (layout.FreeTrack() <= 0 || !IsEnabled())
        return;
    float offset =
        std::clamp(Along(where) - grabOffset_ - layout.trackStart, 0.0f, layout.FreeTrack());
    SetValueFromInput(min_ + offset / layout.FreeTrack() * (max_ - min_));
}

void BScrollBar::MessageReceived(BMessage* message) {
    if (message->what != B_MOUSE_WHEEL_CHANGED) {
        BView::MessageReceived(message);
        return;
    }
    // Consumed even when disabled or hidden: the wheel was meant for this bar's target.
    if (!IsEnabled() || IsHidden())
        return;
    const char* field = orientation_ == B_HORIZONTAL ? "be:wheel_delta_x" : "be:wheel_delta_y";
    float delta = message->GetFloat(field, 0);
    if (delta != 0)
        SetValueFromInput(value_ + delta * kWheelSteps * smallStep_);
}

// ---- drawing ----

void BScrollBar::Draw(BRect) {
    Layout layout = CurrentLayout();
    Palette palette = Palette::For(IsEnabled());
    SetHighColor(palette.outline);
    StrokeRect(Bounds());
    DrawArrow(layout, Part::DecrementArrow);
    DrawArrow(layout, Part::IncrementArrow);
    DrawTrack(layout);
    if (IsEnabled())
        DrawThumb(layout);
}

void BScrollBar::DrawArrow(const Layout& layout, Part arrow) {
    Palette palette = Palette::For(IsEnabled());
    bool decrement = arrow == Part::DecrementArrow;
    float start = decrement ? 0 : layout.last - layout.buttonLength + 1;
    float end = start + layout.buttonLength - 1;
    float across = AcrossExtent();
    bool pressed = pressed_ == arrow;

    float separator = decrement ? end : start;
    SetHighColor(palette.outline);
    StrokeLine(AxisPoint(separator, 0), AxisPoint(separator, across));
    float innerStart = start + 1;
    float innerEnd = end - 1;
    SetHighColor(pressed ? palette.pressedFace : palette.face);
    FillRect(AxisRect(innerStart, 1, innerEnd, across - 1));

    // Raised when up, sunken while pressed: the light edge is the top-left one when up.
    rgb_color topLeft = pressed ? palette.shadow : palette.light;
    rgb_color bottomRight = pressed ? palette.face : palette.shadow;
    // The triangle points away from the track; its rows shrink towards the tip.
    float center = std::floor((innerStart + innerEnd) / 2);
    float middle = std::floor(across / 2);
    int32 rows = int32(std::max(1.0f, std::floor(std::min(across, layout.buttonLength) / 4)));
    float tip = decrement ? center - rows / 2 : center + rows / 2;
    BeginLineArray(4 + rows + 1);
    AddLine(AxisPoint(innerStart, 1), AxisPoint(innerEnd, 1), topLeft);
    AddLine(AxisPoint(innerStart, 1), AxisPoint(innerStart, across - 1), topLeft);
    AddLine(AxisPoint(innerEnd, 2), AxisPoint(innerEnd, across - 1), bottomRight);
    AddLine(AxisPoint(innerStart + 1, across - 1), AxisPoint(innerEnd, across - 1), bottomRight);
    for (int32 row = 0; row <= rows; row++) {
        float along = decrement ? tip + row : tip - row;
        AddLine(AxisPoint(along, middle - row), AxisPoint(along, middle + row), palette.glyph);
    }
    EndLineArray();
}

void BScrollBar::DrawTrack(const Layout& layout) {
    if (layout.TrackPixels() <= 2)
        return;
    Palette palette = Palette::For(IsEnabled());
    float across = AcrossExtent();
    SetHighColor(palette.track);
    FillRect(AxisRect(layout.trackStart + 1, 1, layout.trackEnd - 1, across - 1));
    // A shadow along the top-left inner edges sinks the track below the buttons.
    BeginLineArray(2);
    AddLine(AxisPoint(layout.trackStart + 1, 1), AxisPoint(layout.trackEnd - 1, 1),
            palette.trackShadow);
    AddLine(AxisPoint(layout.trackStart + 1, 1), AxisPoint(layout.trackStart + 1, across - 1),
            palette.trackShadow);
    EndLineArray();
}

void BScrollBar::DrawThumb(const Layout& layout) {
    if (layout.thumbLength <= 2)
        return;
    Palette palette = Palette::For(true);
    float across = AcrossExtent();
    float start = layout.thumbStart;
    float end = layout.ThumbEnd();
    SetHighColor(palette.outline);
    StrokeRect(AxisRect(start, 0, end, across));
    SetHighColor(palette.face);
    FillRect(AxisRect(start + 1, 1, end - 1, across - 1));
    BeginLineArray(4);
    AddLine(AxisPoint(start + 1, 1), AxisPoint(end - 1, 1), palette.light);
    AddLine(AxisPoint(start + 1, 1), AxisPoint(start + 1, across - 1), palette.light);
    AddLine(AxisPoint(end - 1, 2), AxisPoint(end - 1, across - 1), palette.shadow);
    AddLine(AxisPoint(start + 2, across - 1), AxisPoint(end - 1, across - 1), palette.shadow);
    EndLineArray();
}
