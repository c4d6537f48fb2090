/*
 * Turns presses, thumb drags, repeat ticks and wheel movement into a value within the bar's range,
 * and scrolls the target view to it. Input ends in SetValue, which calls ValueChanged to move the
 * target; in the other direction TargetScrolledTo takes over the target's position without
 * scrolling it again. Hit testing and dragging both use CurrentLayout, which works along a single
 * axis so that the two orientations share the code. SetTarget keeps the bar and the target's slot
 * for it pointing at each other.
 */
#include "ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "AppDefs.h"
#include "InterfaceDefs.h"
#include "Message.h"
#include "Messenger.h"

namespace {

// Short enough to fit small bars, long enough to stay easy to grab.
constexpr float kMinThumbLength = 15;
// Units of the small step per unit of wheel delta.
constexpr float kWheelSteps = 3;
constexpr float kDefaultBigStep = 10;

// A held arrow or track waits this long before it repeats, long enough for a click not to
// become two, and then repeats at this pace.
constexpr bigtime_t kFirstRepeatDelay = 300 * 1000;
// In microseconds, so 25 steps a second.
constexpr bigtime_t kRepeatInterval = 40 * 1000;
// The tick of a held part, to the bar itself; "be:press" names the press it repeats.
constexpr uint32 kRepeatTick = '_SBR';
constexpr char kPressField[] = "be:press";

}  // namespace

// A max below min gives an empty range at min: 10 and 5 become 10 to 10. The value starts as near
// to 0 as the range allows, until SetTarget takes over the target's scroll position.
BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
                       orientation direction)
    : BView(frame, name,
            direction == B_VERTICAL ? B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM
                                    : B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
            B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE),
      barOrientation(direction),
      rangeMin(min),
      rangeMax(std::max(min, max)),
      barValue(Clamped(0)) {
    SetTarget(target);
}

BScrollBar::~BScrollBar() {
    // Empties the target's slot, which would otherwise keep pointing at the deleted bar.
    SetTarget(nullptr);
}

float BScrollBar::Clamped(float value) const {
    return std::clamp(value, rangeMin, rangeMax);
}

void BScrollBar::SetValue(float value) {
    value = Clamped(value);
    if (value == barValue)
        return;
    // Stored before ValueChanged runs, so a target that reports back through TargetScrolledTo
    // finds the value unchanged and the exchange ends there.
    barValue = value;
    Invalidate();
    ValueChanged(value);
}

void BScrollBar::ValueChanged(float newValue) {
    if (targetView == nullptr)
        return;
    // Starts from the current position so that the other axis keeps its place.
    BPoint position = targetView->Bounds().LeftTop();
    if (barOrientation == B_HORIZONTAL)
        position.x = newValue;
    else
        position.y = newValue;
    targetView->ScrollTo(position);
}

void BScrollBar::TargetScrolledTo(float coordinate) {
    // The target is already where it wants to be: only the thumb moves, nothing scrolls back.
    float value = Clamped(coordinate);
    if (value == barValue)
        return;
    barValue = value;
    Invalidate();
}

void BScrollBar::SetProportion(float newProportion) {
    newProportion = std::clamp(newProportion, 0.0f, 1.0f);
    if (newProportion == proportion)
        return;
    proportion = newProportion;
    Invalidate();
}

void BScrollBar::SetRange(float min, float max) {
    max = std::max(min, max);
    if (min == rangeMin && max == rangeMax)
        return;
    rangeMin = min;
    rangeMax = max;
    Invalidate();
    // Fits the old value into the new range. With value 80 and a range cut to 0 to 50 it becomes
    // 50 and the target scrolls; a value that still fits scrolls nothing.
    SetValue(barValue);
}

void BScrollBar::GetRange(float* min, float* max) const {
    if (min != nullptr)
        *min = rangeMin;
    if (max != nullptr)
        *max = rangeMax;
}

void BScrollBar::SetSteps(float newSmallStep, float newBigStep) {
    smallStep = newSmallStep;
    bigStep = newBigStep;
    bigStepSet = true;
}

void BScrollBar::GetSteps(float* outSmallStep, float* outBigStep) const {
    if (outSmallStep != nullptr)
        *outSmallStep = smallStep;
    if (outBigStep != nullptr)
        *outBigStep = BigStep();
}

float BScrollBar::BigStep() const {
    if (bigStepSet)
        return bigStep;
    if (targetView == nullptr)
        return kDefaultBigStep;
    // Without a step from SetSteps, a page is what the target shows now, so it follows resizing.
    // Width and Height are one less than the pixels covered: a view from 0 to 99 gives 99 + 1 =
    // 100.
    BRect visible = targetView->Bounds();
    return (barOrientation == B_HORIZONTAL ? visible.Width() : visible.Height()) + 1;
}

void BScrollBar::SetTarget(BView* target) {
    if (targetView != nullptr)
        targetView->ScrollBarSlot(barOrientation) = nullptr;
    targetView = target;
    if (targetView == nullptr)
        return;
    BScrollBar*& slot = targetView->ScrollBarSlot(barOrientation);
    // A view has one bar for each orientation. The bar replaced here loses its target, so it can
    // neither scroll the view nor clear the slot later.
    if (slot != nullptr && slot != this)
        slot->targetView = nullptr;
    slot = this;
    BPoint scrolled = targetView->Bounds().LeftTop();
    TargetScrolledTo(barOrientation == B_HORIZONTAL ? scrolled.x : scrolled.y);
}

BPoint BScrollBar::AxisPoint(float along, float across) const {
    BPoint origin = Bounds().LeftTop();
    return barOrientation == B_HORIZONTAL ? origin + BPoint(along, across)
                                          : origin + BPoint(across, along);
}

BRect BScrollBar::AxisRect(float alongStart, float acrossStart, float alongEnd,
                           float acrossEnd) const {
    return BRect(AxisPoint(alongStart, acrossStart), AxisPoint(alongEnd, acrossEnd));
}

float BScrollBar::Along(BPoint point) const {
    BPoint local = point - Bounds().LeftTop();
    return barOrientation == B_HORIZONTAL ? local.x : local.y;
}

float BScrollBar::AcrossExtent() const {
    return barOrientation == B_HORIZONTAL ? Bounds().Height() : Bounds().Width();
}

// Positions are pixels from the bar's start. With last = 199 and AcrossExtent 14, each button is
// 15 long, the track starts at 14 and ends at 185, so it shares one pixel with each button.
BScrollBar::Layout BScrollBar::CurrentLayout() const {
    Layout layout;
    layout.last = barOrientation == B_HORIZONTAL ? Bounds().Width() : Bounds().Height();
    // On a short bar the buttons get at most half each: 21 pixels leave 10 for either.
    layout.buttonLength = std::min(AcrossExtent() + 1, std::floor((layout.last + 1) / 2));
    layout.trackStart = layout.buttonLength - 1;
    layout.trackEnd = layout.last - layout.buttonLength + 1;
    float track = layout.TrackPixels();
    float wanted = std::round(track * proportion);
    // The lower bound shrinks with the track, because std::clamp needs it no greater than the
    // upper one.
    layout.thumbLength = std::clamp(wanted, std::min(kMinThumbLength, track), track);
    float fraction = IsEnabled() ? (barValue - rangeMin) / (rangeMax - rangeMin) : 0;
    // With 100 free pixels, a range of 0 to 400 and value 100, the thumb starts 25 pixels into the
    // track.
    layout.thumbStart = layout.trackStart + std::round(layout.FreeTrack() * fraction);
    return layout;
}

// The arrows are tested first, which settles the pixels they share with the track. Only the
// position along the bar counts: a point beside the bar still hits a part, and one beyond an end
// hits that end's arrow, so Part::None is never returned.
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

void BScrollBar::SetValueFromInput(float value) {
    // The clamping in SetValue follows the rounding: with a maximum of 50.5, an input of 50.5
    // rounds to 51 and ends at 50.5 again.
    SetValue(std::round(value));
}

float BScrollBar::StepOf(Part part) const {
    switch (part) {
        case Part::DecrementArrow:
            return -smallStep;
        case Part::IncrementArrow:
            return smallStep;
        case Part::TrackBefore:
            return -BigStep();
        case Part::TrackAfter:
            return BigStep();
        case Part::Thumb:
        case Part::None:
            break;
    }
    return 0;
}

void BScrollBar::MouseDown(BPoint where) {
    if (!IsEnabled())
        return;
    pressed = PartAt(where);
    pointer = where;
    if (pressed == Part::Thumb) {
        // Where on the thumb it was grabbed, so that the thumb does not jump to the pointer when
        // the drag begins.
        grabOffset = Along(where) - CurrentLayout().thumbStart;
    } else {
        SetValueFromInput(barValue + StepOf(pressed));
        StartRepeating();
    }
    // Held until the release wherever the pointer goes, so a thumb drag may leave the bar.
    SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
    Invalidate();
}

void BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*) {
    // Noted for every part, since Repeat compares it with the pressed one.
    pointer = where;
    if (pressed == Part::Thumb)
        DragThumbTo(where);
}

void BScrollBar::MouseUp(BPoint) {
    if (pressed == Part::None)
        return;
    pressed = Part::None;
    StopRepeating();
    Invalidate();
}

void BScrollBar::DragThumbTo(BPoint where) {
    Layout layout = CurrentLayout();
    // A thumb that fills the track has nowhere to go, and the division below needs a free track
    // above 0.
    if (layout.FreeTrack() <= 0 || !IsEnabled())
        return;
    float offset =
        std::clamp(Along(where) - grabOffset - layout.trackStart, 0.0f, layout.FreeTrack());
    // The reverse of the thumb placement in CurrentLayout: 25 of 100 free pixels in a range of 0
    // to 400 give 100.
    SetValueFromInput(rangeMin + offset / layout.FreeTrack() * (rangeMax - rangeMin));
}

void BScrollBar::StartRepeating() {
    // Numbers the press, so that a tick still queued from an earlier one can be told apart. The
    // runner sends a single tick after the long delay; Repeat then replaces it with the steady
    // one.
    press++;
    repeatingSteadily = false;
    BMessage tick(kRepeatTick);
    tick.AddInt32(kPressField, press);
    repeater = std::make_unique<BMessageRunner>(BMessenger(this), &tick, kFirstRepeatDelay, 1);
}

void BScrollBar::StopRepeating() {
    repeater.reset();
    repeatingSteadily = false;
}

void BScrollBar::Repeat(const BMessage& tick) {
    // Drops ticks that arrive after the release, when there is no repeater, or that carry the
    // number of an earlier press.
    if (repeater == nullptr || tick.GetInt32(kPressField, -1) != press)
        return;
    if (!IsEnabled() || IsHidden()) {
        StopRepeating();
        return;
    }
    if (!repeatingSteadily) {
        repeatingSteadily = true;
        // The new runner sends the same message, press number included, so its ticks pass the
        // check above.
        repeater = std::make_unique<BMessageRunner>(BMessenger(this), &tick, kRepeatInterval);
    }
    // Paused while the pointer is off the part: off the arrow, or on the thumb once paging
    // has brought it there. Coming back resumes.
    if (PartAt(pointer) == pressed)
        SetValueFromInput(barValue + StepOf(pressed));
}

void BScrollBar::ScrollByWheel(const BMessage& wheel) {
    uint32 modifiers = uint32(wheel.GetInt32("modifiers", 0));
    if (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY))
        return;
    float deltaX = wheel.GetFloat("be:wheel_delta_x", 0);
    float deltaY = wheel.GetFloat("be:wheel_delta_y", 0);
    // Shift swaps the axes, so an ordinary vertical wheel moves the horizontal bar.
    if (modifiers & B_SHIFT_KEY)
        std::swap(deltaX, deltaY);
    float delta = barOrientation == B_HORIZONTAL ? deltaX : deltaY;
    if (delta == 0)
        return;
    // The wheel's own position stays within the range, to a fraction of a pixel; the value
    // follows it on whole pixels.
    float position = Clamped(barValue + wheelRemainder + delta * kWheelSteps * smallStep);
    // With value 10 and three moves of 0.3, the positions are 10.3, 10.6 and 10.9: the value stays
    // 10, then becomes 11 with remainder -0.4, then stays 11 with -0.1. Clamping the position
    // discards movement past an end, so turning back takes effect without first undoing it.
    float whole = Clamped(std::round(position));
    wheelRemainder = position - whole;
    SetValue(whole);
}

void BScrollBar::MessageReceived(BMessage* message) {
    switch (message->what) {
        case B_MOUSE_WHEEL_CHANGED:
            // Taken even when disabled or hidden: the wheel was meant for this bar's target.
            if (IsEnabled() && !IsHidden())
                ScrollByWheel(*message);
            break;
        case kRepeatTick:
            Repeat(*message);
            break;
        default:
            BView::MessageReceived(message);
            break;
    }
}
