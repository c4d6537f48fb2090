// A scroll bar: arrow buttons at both ends and a thumb in a track between them, sized by the
// visible part of the whole. Its value is the target view's scroll position along its axis;
// setting it scrolls the target, and scrolling the target by other means moves the value.
// The bar does not own its target. Once in a window, both must be in the same one: its
// thread drives them together.
#pragma once

#include <memory>

#include "MessageRunner.h"
#include "View.h"

// The thickness of the kit's scroll bars, as the width (right - left) of their frames.
inline constexpr float B_V_SCROLL_BAR_WIDTH = 14.0f;
inline constexpr float B_H_SCROLL_BAR_HEIGHT = 14.0f;

class BScrollBar : public BView {
public:
    // A vertical bar follows its parent's right edge and height, a horizontal one its bottom
    // edge and width. The proportion starts at 0 (a thumb of the minimum length).
    BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
               orientation direction);
    ~BScrollBar() override;

    // Clamped into the range; when the value changes, ValueChanged is called.
    void SetValue(float value);
    float Value() const { return barValue; }
    // Called when the value changes; the default scrolls the target along the bar's axis,
    // keeping its other coordinate.
    virtual void ValueChanged(float newValue);

    // The visible part of the whole, 0 to 1; sizes the thumb.
    void SetProportion(float proportion);
    float Proportion() const { return proportion; }

    // A maximum below the minimum is raised to it. An empty range (min == max) disables the
    // bar: it ignores input and draws no thumb. The value is clamped into the new range.
    void SetRange(float min, float max);
    void GetRange(float* min, float* max) const;

    // An arrow steps by the small step (1 unless set), a click in the track by the big step.
    // Until SetSteps is called the big step is a page: the target's visible extent along the
    // axis, or 10 without a target. Holding an arrow or the track steps again after 300 ms and
    // then every 40 ms (on the kit's timer clock), while the pointer stays on the part
    // pressed: paging through the track stops once the thumb has come under the pointer.
    void SetSteps(float smallStep, float bigStep);
    void GetSteps(float* smallStep, float* bigStep) const;

    // Replaces the bar of the same orientation that targeted `target` before; that bar is
    // left without a target. Null leaves this bar without one.
    void SetTarget(BView* target);
    BView* Target() const { return targetView; }
    orientation Orientation() const { return barOrientation; }

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    // Handles B_MOUSE_WHEEL_CHANGED: three small steps for each unit of the delta along the
    // bar's axis, in proportion for fractions of a unit. With Shift the wheel's axes swap, so
    // the usual vertical wheel scrolls sideways. With Ctrl the wheel is not for scrolling
    // (programs zoom with it): the bar leaves it alone.
    void MessageReceived(BMessage* message) override;

private:
    friend class BView;
    enum class Part { None, DecrementArrow, IncrementArrow, TrackBefore, TrackAfter, Thumb };
    // Positions along the axis, relative to the start of the bounds. Each arrow button is a
    // square whose inner edge is the separator line next to the track; the thumb may cover
    // the separators, so at either end it shares that line with the button.
    struct Layout {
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

    // BView::ScrollTo reports the target's new coordinate along the bar's axis.
    void TargetScrolledTo(float coordinate);
    bool IsEnabled() const { return rangeMax > rangeMin; }
    float Clamped(float value) const;
    float BigStep() const;
    Layout CurrentLayout() const;
    Part PartAt(BPoint where) const;
    // Sets a value computed from the pointer, wheel or a step, on whole pixels.
    void SetValueFromInput(float value);
    void DragThumbTo(BPoint where);
    // What pressing `part` adds to the value: a step either way, or 0 for the thumb.
    float StepOf(Part part) const;
    void StartRepeating();
    void StopRepeating();
    void Repeat(const BMessage& tick);
    void ScrollByWheel(const BMessage& wheel);

    void DrawArrow(const Layout& layout, Part arrow);
    void DrawTrack(const Layout& layout);
    void DrawThumb(const Layout& layout);
    // Maps (along the axis, across it) to local coordinates.
    BPoint AxisPoint(float along, float across) const;
    BRect AxisRect(float alongStart, float acrossStart, float alongEnd, float acrossEnd) const;
    float Along(BPoint point) const;
    float AcrossExtent() const;

    BView* targetView = nullptr;
    orientation barOrientation;
    float rangeMin;
    float rangeMax;
    float barValue;
    float proportion = 0;
    float smallStep = 1;
    float bigStep = 0;
    bool bigStepSet = false;

    Part pressed = Part::None;
    // Where on the thumb the pointer grabbed it, along the axis.
    float grabOffset = 0;
    // Where the pointer is while a part is pressed, in local coordinates.
    BPoint pointer;
    // Counts the presses, so that a tick posted for an earlier one is told apart.
    int32 press = 0;
    std::unique_ptr<BMessageRunner> repeater;
    // Whether the first repeat is over and the ticks come at the steady interval.
    bool repeatingSteadily = false;
    // Where the wheel put the value beyond whole pixels, owed to the next turn, so that small
    // precise turns add up instead of being rounded away one by one.
    float wheelRemainder = 0;
};
