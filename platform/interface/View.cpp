#include "View.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "AppDefs.h"
#include "BackBuffer.h"
#include "Backend.h"
#include "Bitmap.h"
#include "Message.h"
#include "Painter.h"
#include "PixelBox.h"
#include "RectProbe.h"
#include "ScrollBar.h"
#include "TextRenderer.h"
#include "Window.h"

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name),
      frame_(frame),
      resizingMode_(resizingMode),
      flags_(flags),
      viewColor_(ui_color(B_PANEL_BACKGROUND_COLOR)),
      highColor_(make_color(0, 0, 0)),
      lowColor_(ui_color(B_PANEL_BACKGROUND_COLOR)),
      font_(*be_plain_font) {}

BView::~BView() {
    for (BScrollBar* bar : {horizontalScrollBar_, verticalScrollBar_}) {
        if (bar != nullptr)
            bar->SetTarget(nullptr);
    }
    RemoveSelf();
    // Children are detached with us, so they only need destroying; each is unlinked first
    // so that its own destructor finds no parent.
    for (BView* child : children_) {
        child->parent_ = nullptr;
        delete child;
    }
}

void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::AllDetached() {}
void BView::Draw(BRect) {}
void BView::FrameMoved(BPoint) {}
void BView::FrameResized(float, float) {}
void BView::WindowActivated(bool) {}
void BView::MouseDown(BPoint) {}
void BView::MouseUp(BPoint) {}
void BView::MouseMoved(BPoint, uint32, const BMessage*) {}
// A key the focus view leaves alone goes up the tree, where an enclosing view (a scroll
// view paging, say) may take it.
void BView::KeyDown(const char* bytes, int32 numBytes) {
    if (BView* parent = Parent())
        parent->KeyDown(bytes, numBytes);
}
void BView::KeyUp(const char* bytes, int32 numBytes) {
    if (BView* parent = Parent())
        parent->KeyUp(bytes, numBytes);
}
void BView::TargetedByScrollView(BScrollView*) {}
void BView::MessageReceived(BMessage* message) {
    // A wheel turned over a view goes to the nearest view up the tree that has scroll bars.
    if (message->what == B_MOUSE_WHEEL_CHANGED) {
        if (horizontalScrollBar_ != nullptr || verticalScrollBar_ != nullptr) {
            for (BScrollBar* bar : {horizontalScrollBar_, verticalScrollBar_}) {
                if (bar != nullptr)
                    bar->MessageReceived(message);
            }
            return;
        }
        if (BView* parent = Parent()) {
            parent->MessageReceived(message);
            return;
        }
    }
    BHandler::MessageReceived(message);
}

void BView::MakeFocus(bool focus) {
    if (window_ == nullptr)
        return;
    if (focus)
        window_->SetFocus(this);
    else if (window_->CurrentFocus() == this)
        window_->SetFocus(nullptr);
}

bool BView::IsFocus() const {
    return window_ != nullptr && window_->CurrentFocus() == this;
}

void BView::AddChild(BView* child, BView* sibling) {
    if (child == nullptr || child->parent_ != nullptr || child == this)
        return;
    // Appending, the common case, needs no search: adding many views stays linear.
    auto position =
        sibling ? std::find(children_.begin(), children_.end(), sibling) : children_.end();
    size_t index = position - children_.begin();
    children_.insert(children_.begin() + index, child);
    childFrames_.insert(childFrames_.begin() + index, child->FrameAsSeenByParent());
    NumberChildrenFrom(index);
    child->parent_ = this;
    if (window_ != nullptr) {
        child->AttachTo(window_);
        child->NotifyAllAttached();
        window_->LayoutChanged();
        if (!child->hidden_)
            window_->InvalidateInWindow(child->VisibleAreaInWindow());
    }
}

bool BView::RemoveChild(BView* child) {
    auto position = std::find(children_.begin(), children_.end(), child);
    if (child == nullptr || position == children_.end())
        return false;
    BWindow* window = window_;
    BRegion uncovered = window ? child->VisibleAreaInWindow() : BRegion();
    if (window != nullptr) {
        child->DetachFromWindow();
        child->NotifyAllDetached();
    }
    // Found again: the detach hooks may have changed the children.
    size_t index = std::find(children_.begin(), children_.end(), child) - children_.begin();
    children_.erase(children_.begin() + index);
    childFrames_.erase(childFrames_.begin() + index);
    NumberChildrenFrom(index);
    child->parent_ = nullptr;
    if (window != nullptr) {
        window->LayoutChanged();
        window->InvalidateInWindow(uncovered);
    }
    return true;
}

bool BView::RemoveSelf() {
    if (parent_ == nullptr)
        return false;
    return parent_->RemoveChild(this);
}

BView* BView::Parent() const {
    // Top-level views hang below the window's hidden root view.
    if (parent_ == nullptr || (window_ != nullptr && parent_ == window_->root_))
        return nullptr;
    return parent_;
}

BView* BView::ChildAt(int32 index) const {
    if (index < 0 || index >= CountChildren())
        return nullptr;
    return children_[index];
}

// The entry of a hidden child, or of one whose frame is invalid, meets no rectangle: every
// comparison with it fails, so the walks over the entries need not test them.
BRect BView::FrameAsSeenByParent() const {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    return hidden_ || !frame_.IsValid() ? BRect(kInfinity, kInfinity, -kInfinity, -kInfinity)
                                        : frame_;
}

void BView::NumberChildrenFrom(size_t index) {
    for (size_t i = index; i < children_.size(); i++)
        children_[i]->indexInParent_ = i;
}

void BView::UpdateFrameInParent() {
    if (parent_ != nullptr)
        parent_->childFrames_[indexInParent_] = FrameAsSeenByParent();
}

BView* BView::NextSibling() const {
    if (parent_ == nullptr || indexInParent_ + 1 >= parent_->children_.size())
        return nullptr;
    return parent_->children_[indexInParent_ + 1];
}

BView* BView::PreviousSibling() const {
    if (parent_ == nullptr || indexInParent_ == 0)
        return nullptr;
    return parent_->children_[indexInParent_ - 1];
}

BView* BView::FindView(const char* name) const {
    if (name == nullptr)
        return nullptr;
    if (Name() != nullptr && std::strcmp(Name(), name) == 0)
        return const_cast<BView*>(this);
    for (BView* child : children_) {
        if (BView* found = child->FindView(name))
            return found;
    }
    return nullptr;
}

void BView::AttachTo(BWindow* window) {
    window_ = window;
    // Generations count per window: what was kept for another one means nothing here.
    cachedClipGeneration_ = 0;
    location_.generation = 0;
    window->AddHandler(this);
    AttachedToWindow();
    for (size_t i = 0; i < children_.size(); i++)
        children_[i]->AttachTo(window);
}

void BView::NotifyAllAttached() {
    for (size_t i = 0; i < children_.size(); i++)
        children_[i]->NotifyAllAttached();
    AllAttached();
}

void BView::DetachFromWindow() {
    DetachedFromWindow();
    for (size_t i = 0; i < children_.size(); i++)
        children_[i]->DetachFromWindow();
}

void BView::NotifyAllDetached() {
    for (size_t i = 0; i < children_.size(); i++)
        children_[i]->NotifyAllDetached();
    AllDetached();
    window_->ViewDetached(this);
    window_->RemoveHandler(this);
    window_ = nullptr;
}

BRect BView::Bounds() const {
    return BRect(scroll_.x, scroll_.y, scroll_.x + frame_.Width(), scroll_.y + frame_.Height());
}

void BView::SetFrame(BRect frame, Repaint repaint) {
    // A view's visible area is one rectangle, so the repaint is worked out on rectangles.
    bool shown = window_ != nullptr && IsVisibleInTree();
    BRect before = shown ? VisibleRectInWindow() : BRect();
    frame_ = frame;
    UpdateFrameInParent();
    if (window_ == nullptr)
        return;
    window_->LayoutChanged();
    if (!shown)
        return;
    // The area left and the area covered; a view that keeps its content on a resize only
    // needs the part that changed hands.
    BRect after = VisibleRectInWindow();
    BRegion changed(before);
    changed.Include(after);
    if (repaint == Repaint::ChangedPartOnly)
        changed.Exclude(before & after);
    window_->InvalidateInWindow(changed);
}

void BView::MoveTo(BPoint where) {
    if (where == frame_.LeftTop())
        return;
    SetFrame(frame_.OffsetToCopy(where), Repaint::Everything);
    if (flags_ & B_FRAME_EVENTS)
        FrameMoved(where);
}

void BView::MoveBy(float dx, float dy) {
    MoveTo(frame_.LeftTop() + BPoint(dx, dy));
}

void BView::ResizeTo(float width, float height) {
    width = std::max(width, 0.0f);
    height = std::max(height, 0.0f);
    float dx = width - frame_.Width();
    float dy = height - frame_.Height();
    if (dx == 0 && dy == 0)
        return;
    SetFrame(BRect(frame_.left, frame_.top, frame_.left + width, frame_.top + height),
             (flags_ & B_FULL_UPDATE_ON_RESIZE) ? Repaint::Everything : Repaint::ChangedPartOnly);
    ApplyResizingModeOfChildren(dx, dy);
    if (flags_ & B_FRAME_EVENTS)
        FrameResized(width, height);
}

void BView::ResizeBy(float dx, float dy) {
    ResizeTo(frame_.Width() + dx, frame_.Height() + dy);
}

namespace {

bool Meets(const pixman_box32_t& a, const pixman_box32_t& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

bool Covers(const pixman_box32_t& outer, const pixman_box32_t& inner) {
    return outer.x1 <= inner.x1 && outer.x2 >= inner.x2 && outer.y1 <= inner.y1 &&
           outer.y2 >= inner.y2;
}

// Whether `box` spans all the rows or all the columns of `extent`.
bool Crosses(const pixman_box32_t& box, const pixman_box32_t& extent) {
    return (box.y1 <= extent.y1 && box.y2 >= extent.y2) ||
           (box.x1 <= extent.x1 && box.x2 >= extent.x2);
}

// A child's frame where it lies in the window, with the pixels it covers there.
struct ChildInWindow {
    BRect frame;
    pixman_box32_t box;
};

// Cuts a child out of `region` and updates the region's `extent`; false once nothing is left.
bool ExcludeChild(BRegion& region, const ChildInWindow& child, pixman_box32_t& extent) {
    // A child covering all that is left empties the region without region work.
    if (Covers(child.box, extent)) {
        region.MakeEmpty();
        return false;
    }
    region.Exclude(child.frame);
    if (region.IsEmpty())
        return false;
    extent = *pixman_region32_extents(region.PixmanRegion());
    return true;
}

// The new left and right (or top and bottom) of a child edge pair when its parent grows by
// `delta` along that axis.
void Follow(uint32 mode, float delta, float& low, float& high) {
    switch (mode) {
        case 0x2:  // right
            low += delta;
            high += delta;
            break;
        case 0x3:  // both edges
            high += delta;
            break;
        case 0x4:  // centre
            low += delta / 2;
            high += delta / 2;
            break;
        default:  // left, or none
            break;
    }
}

}  // namespace

void BView::ApplyResizingModeOfChildren(float dx, float dy) {
    for (size_t i = 0; i < children_.size(); i++) {
        BView* child = children_[i];
        BRect frame = child->frame_;
        Follow(child->resizingMode_ & 0x0f, dx, frame.left, frame.right);
        Follow((child->resizingMode_ >> 4) & 0x0f, dy, frame.top, frame.bottom);
        if (frame.LeftTop() != child->frame_.LeftTop())
            child->MoveTo(frame.LeftTop());
        child->ResizeTo(frame.Width(), frame.Height());
    }
}

void BView::GetPreferredSize(float* width, float* height) {
    if (width != nullptr)
        *width = frame_.Width();
    if (height != nullptr)
        *height = frame_.Height();
}

void BView::ResizeToPreferred() {
    float width = 0, height = 0;
    GetPreferredSize(&width, &height);
    ResizeTo(width, height);
}

void BView::ScrollTo(BPoint where) {
    if (where == scroll_)
        return;
    scroll_ = where;
    if (window_ != nullptr) {
        window_->LayoutChanged();
        Invalidate();
    }
    if (horizontalScrollBar_ != nullptr)
        horizontalScrollBar_->TargetScrolledTo(where.x);
    if (verticalScrollBar_ != nullptr)
        verticalScrollBar_->TargetScrolledTo(where.y);
}

void BView::ScrollBy(float dx, float dy) {
    ScrollTo(scroll_ + BPoint(dx, dy));
}

BScrollBar* BView::ScrollBar(orientation direction) const {
    return direction == B_HORIZONTAL ? horizontalScrollBar_ : verticalScrollBar_;
}

BScrollBar*& BView::ScrollBarSlot(orientation direction) {
    return direction == B_HORIZONTAL ? horizontalScrollBar_ : verticalScrollBar_;
}

BPoint BView::ConvertToParent(BPoint point) const {
    return point - scroll_ + frame_.LeftTop();
}

BRect BView::ConvertToParent(BRect rect) const {
    return rect.OffsetByCopy(frame_.LeftTop() - scroll_);
}

BPoint BView::ConvertFromParent(BPoint point) const {
    return point - frame_.LeftTop() + scroll_;
}

BRect BView::ConvertFromParent(BRect rect) const {
    return rect.OffsetByCopy(scroll_ - frame_.LeftTop());
}

// Kept for one layout generation: every drawing call and region conversion asks, and the
// z-order engine converts every clip it applies there and back.
inline const BView::Location& BView::CurrentLocation() const {
    if (window_ != nullptr && location_.generation == window_->LayoutGeneration())
        return location_;
    return UpdateLocation();
}

const BView::Location& BView::UpdateLocation() const {
    // From the root down, as the update pass adds them up: both get the same floats.
    BPoint parentOrigin = parent_ != nullptr ? parent_->CurrentLocation().inWindow : BPoint(0, 0);
    BPoint inWindow = frame_.OffsetByCopy(parentOrigin).LeftTop() - scroll_;
    BPoint corner = window_ != nullptr ? window_->Frame().LeftTop() : BPoint(0, 0);
    int32 pixels[4];
    pixel::OfEach({inWindow.x, inWindow.y, corner.x, corner.y}, pixels);
    location_ = {window_ != nullptr ? window_->LayoutGeneration() : 0,
                 inWindow,
                 {pixels[0], pixels[1]},
                 {pixels[0] + pixels[2], pixels[1] + pixels[3]}};
    return location_;
}

BPoint BView::OriginInWindow() const {
    return CurrentLocation().inWindow;
}

BView::Placement BView::PlacementInWindow() const {
    if (parent_ == nullptr)
        return {frame_.LeftTop() - scroll_, frame_};
    Placement parent = parent_->PlacementInWindow();
    BRect frame = frame_.OffsetByCopy(parent.origin);
    return {frame.LeftTop() - scroll_, parent.visible & frame};
}

BRect BView::FrameInWindow() const {
    BPoint parentOrigin = parent_ != nullptr ? parent_->OriginInWindow() : BPoint(0, 0);
    return frame_.OffsetByCopy(parentOrigin);
}

BPoint BView::ConvertToWindow(BPoint point) const {
    return point + OriginInWindow();
}

BRect BView::ConvertToWindow(BRect rect) const {
    return rect.OffsetByCopy(OriginInWindow());
}

BPoint BView::ConvertFromWindow(BPoint point) const {
    return point - OriginInWindow();
}

BRect BView::ConvertFromWindow(BRect rect) const {
    return rect.OffsetByCopy(-OriginInWindow());
}

void BView::MoveRegion(BRegion* region, const Pixel& by, int32 direction) {
    if (region != nullptr)
        region->OffsetBy(direction * by.x, direction * by.y);
}

void BView::ConvertToWindow(BRegion* region) const {
    MoveRegion(region, CurrentLocation().pixelInWindow, 1);
}

void BView::ConvertFromWindow(BRegion* region) const {
    MoveRegion(region, CurrentLocation().pixelInWindow, -1);
}

BPoint BView::ConvertToScreen(BPoint point) const {
    point = ConvertToWindow(point);
    return window_ ? window_->ConvertToScreen(point) : point;
}

void BView::ConvertToScreen(BPoint* point) const {
    *point = ConvertToScreen(*point);
}

BRect BView::ConvertToScreen(BRect rect) const {
    return rect.OffsetByCopy(ConvertToScreen(BPoint(0, 0)));
}

void BView::ConvertToScreen(BRect* rect) const {
    *rect = ConvertToScreen(*rect);
}

BPoint BView::ConvertFromScreen(BPoint point) const {
    return point - ConvertToScreen(BPoint(0, 0));
}

void BView::ConvertFromScreen(BPoint* point) const {
    *point = ConvertFromScreen(*point);
}

BRect BView::ConvertFromScreen(BRect rect) const {
    return rect.OffsetByCopy(-ConvertToScreen(BPoint(0, 0)));
}

void BView::ConvertFromScreen(BRect* rect) const {
    *rect = ConvertFromScreen(*rect);
}

void BView::ConvertToScreen(BRegion* region) const {
    MoveRegion(region, CurrentLocation().pixelOnScreen, 1);
}

void BView::ConvertFromScreen(BRegion* region) const {
    MoveRegion(region, CurrentLocation().pixelOnScreen, -1);
}

void BView::Show() {
    if (!hidden_)
        return;
    hidden_ = false;
    UpdateFrameInParent();
    if (window_ != nullptr) {
        window_->LayoutChanged();
        window_->InvalidateInWindow(VisibleAreaInWindow());
    }
}

void BView::Hide() {
    if (hidden_)
        return;
    BRegion uncovered = window_ ? VisibleAreaInWindow() : BRegion();
    hidden_ = true;
    UpdateFrameInParent();
    if (window_ != nullptr) {
        window_->LayoutChanged();
        window_->InvalidateInWindow(uncovered);
        if (window_->captureView_ == this || window_->mouseView_ == this)
            window_->ViewDetached(this);
    }
}

bool BView::IsHidden(const BView* lookingFrom) const {
    for (const BView* view = this; view != nullptr && view != lookingFrom; view = view->parent_) {
        if (view->hidden_)
            return true;
    }
    return false;
}

bool BView::IsHidden() const {
    if (window_ != nullptr && window_->IsHidden())
        return true;
    return IsHidden(nullptr);
}

// Hidden by itself or an ancestor; a hidden window does not count, since its views still
// draw into its buffer.
bool BView::IsVisibleInTree() const {
    return !IsHidden(nullptr);
}

void BView::SetFlags(uint32 flags) {
    flags_ = flags;
}

void BView::SetResizingMode(uint32 mode) {
    resizingMode_ = mode;
}

BRect BView::VisibleRectInWindow() const {
    return PlacementInWindow().visible;
}

BRegion BView::VisibleAreaInWindow() const {
    if (window_ == nullptr || !IsVisibleInTree())
        return BRegion();
    return BRegion(VisibleRectInWindow());
}

void BView::CollectChildrenMeeting(BRect area, BPoint origin, size_t from,
                                   std::vector<uint32>& indices) const {
    RectProbe probe(area, origin);
    const BRect* frames = childFrames_.data();
    const BRect* end = frames + childFrames_.size();
    // The search for the next child met is a loop of its own: the list's bookkeeping would
    // otherwise weigh on every child of a crowded view, though few are met.
    for (const BRect* frame = frames + from;; frame++) {
        while (frame != end && !probe.MeetsEdgesOf(*frame))
            frame++;
        if (frame == end)
            return;
        indices.push_back(uint32(frame - frames));
    }
}

void BView::ExcludeChildren(BRegion& region, BPoint origin) const {
    if (childFrames_.empty() || region.IsEmpty())
        return;
    std::vector<uint32> candidates;
    CollectChildrenMeeting(region.Frame(), origin, 0, candidates);
    ExcludeChildren(region, origin, candidates);
}

void BView::ExcludeChildren(BRegion& region, BPoint origin,
                            std::span<const uint32> candidates) const {
    if (candidates.empty() || region.IsEmpty())
        return;
    pixman_box32_t extent = *pixman_region32_extents(region.PixmanRegion());
    // A child lying across the whole region cuts a rectangle down to a rectangle, without
    // region work, so those go first; up to a few others wait until they are done.
    constexpr size_t kMaxDeferred = 16;
    ChildInWindow deferred[kMaxDeferred];
    size_t deferredCount = 0;
    for (uint32 index : candidates) {
        ChildInWindow child{childFrames_[index].OffsetByCopy(origin), {}};
        if (!pixel::BoxOf(child.frame, child.box) || !Meets(child.box, extent))
            continue;
        if (!Crosses(child.box, extent) && deferredCount < kMaxDeferred) {
            deferred[deferredCount++] = child;
            continue;
        }
        if (!ExcludeChild(region, child, extent))
            return;
    }
    for (size_t i = 0; i < deferredCount; i++) {
        if (Meets(deferred[i].box, extent) && !ExcludeChild(region, deferred[i], extent))
            return;
    }
}

void BView::ApplyConstraint(BRegion& region) const {
    if (!constraint_)
        return;
    // The region, mostly one rectangle, goes to the constraint's coordinates and back: a
    // constraint cut by many siblings is costly to copy.
    const Pixel& origin = CurrentLocation().pixelInWindow;
    region.OffsetBy(-origin.x, -origin.y);
    region.IntersectWith(*constraint_);
    region.OffsetBy(origin.x, origin.y);
}

bool BView::ConstraintExcludes(BRect rect, BPoint origin) const {
    if (!constraint_)
        return false;
    pixman_box32_t box;
    if (!pixel::BoxOf(rect, box))
        return true;
    int32 dx = pixel::Of(origin.x), dy = pixel::Of(origin.y);
    return !constraint_->Intersects(
        BRect(box.x1 - dx, box.y1 - dy, box.x2 - 1 - dx, box.y2 - 1 - dy));
}

BRegion BView::ComputeClip() const {
    BRegion clip = VisibleAreaInWindow();
    ExcludeChildren(clip, OriginInWindow());
    ApplyConstraint(clip);
    return clip;
}

void BView::BeginPass(BRegion&& base) {
    passBase_ = std::move(base);
    if (constraint_) {
        passClip_ = passBase_;
        ApplyConstraint(passClip_);
    }
    inPass_ = true;
}

void BView::EndPass() {
    // The pass regions keep their rectangles' storage: a view is mostly drawn again with a
    // clip of about as many, and would otherwise allocate it anew on every pass.
    inPass_ = false;
}

const BRegion& BView::DrawingClip() const {
    if (inPass_)
        return constraint_ ? passClip_ : passBase_;
    uint64 generation = window_ ? window_->LayoutGeneration() : 0;
    if (cachedClipGeneration_ != generation) {
        cachedClip_ = ComputeClip();
        cachedClipGeneration_ = generation;
    }
    return cachedClip_;
}

void BView::ConstrainClippingRegion(BRegion* region) {
    // The z-order engine sets a constraint on every drag step: the region is copied into the
    // storage the view already has.
    if (region == nullptr)
        constraint_.reset();
    else if (constraint_)
        *constraint_ = *region;
    else
        constraint_ = std::make_unique<BRegion>(*region);
    cachedClipGeneration_ = 0;
    if (inPass_) {
        passClip_ = passBase_;
        ApplyConstraint(passClip_);
    }
}

void BView::GetClippingRegion(BRegion* region) const {
    if (region == nullptr)
        return;
    *region = window_ ? DrawingClip() : BRegion();
    ConvertFromWindow(region);
}

void BView::SetViewColor(rgb_color color) {
    viewColor_ = color;
}
void BView::SetHighColor(rgb_color color) {
    highColor_ = color;
}
void BView::SetLowColor(rgb_color color) {
    lowColor_ = color;
}
void BView::SetDrawingMode(drawing_mode mode) {
    drawingMode_ = mode;
}
void BView::SetOrigin(BPoint origin) {
    origin_ = origin;
}

void BView::SetFont(const BFont* font, uint32 mask) {
    if (font == nullptr)
        return;
    if ((mask & B_FONT_ALL) == B_FONT_ALL) {
        font_ = *font;
        return;
    }
    if (mask & B_FONT_FAMILY_AND_STYLE) {
        float size = font_.Size();
        font_ = *font;
        font_.SetSize(size);
    }
    if (mask & B_FONT_SIZE)
        font_.SetSize(font->Size());
    if (mask & B_FONT_FACE)
        font_.SetFace(font->Face());
}

void BView::GetFont(BFont* font) const {
    if (font != nullptr)
        *font = font_;
}

void BView::SetFontSize(float size) {
    font_.SetSize(size);
}

float BView::StringWidth(const char* string) const {
    return font_.StringWidth(string);
}

float BView::StringWidth(const char* string, int32 length) const {
    return font_.StringWidth(string, length);
}

void BView::GetFontHeight(font_height* height) const {
    font_.GetHeight(height);
}

BPoint BView::DrawingToWindow(BPoint point) const {
    return ConvertToWindow(point + origin_);
}

rgb_color BView::PatternColor(const pattern& p) const {
    return p == B_SOLID_LOW ? lowColor_ : highColor_;
}

void BView::StrokeLine(BPoint start, BPoint end, pattern p) {
    pen_ = end;
    if (window_ == nullptr)
        return;
    const BRegion& clip = DrawingClip();
    BPoint a = DrawingToWindow(start), b = DrawingToWindow(end);
    window_->PaintInBuffer(clip, BRect(a, b) | BRect(b, a), [&](pixman_image_t* image) {
        Painter(image, clip).StrokeLine(a, b, PatternColor(p), drawingMode_);
    });
}

void BView::StrokeLine(BPoint end, pattern p) {
    StrokeLine(pen_, end, p);
}

void BView::StrokeRect(BRect rect, pattern p) {
    if (!rect.IsValid())
        return;
    BPoint pen = pen_;
    StrokeLine(rect.LeftTop(), rect.RightTop(), p);
    StrokeLine(rect.LeftBottom(), rect.RightBottom(), p);
    StrokeLine(rect.LeftTop(), rect.LeftBottom(), p);
    StrokeLine(rect.RightTop(), rect.RightBottom(), p);
    pen_ = pen;
}

void BView::FillRect(BRect rect, pattern p) {
    if (window_ == nullptr)
        return;
    // Moved to the window in floats before its pixels are taken, as every drawing is.
    BPoint offset = DrawingToWindow(BPoint(0, 0));
    FillArea(BRegion(rect.OffsetByCopy(offset)), offset, p);
}

void BView::FillRegion(BRegion* region, pattern p) {
    if (window_ == nullptr || region == nullptr)
        return;
    BPoint offset = DrawingToWindow(BPoint(0, 0));
    BRegion area(*region);
    area.OffsetBy(pixel::Of(offset.x), pixel::Of(offset.y));
    FillArea(area, offset, p);
}

void BView::FillArea(const BRegion& area, BPoint offset, pattern p) {
    const BRegion& clip = DrawingClip();
    window_->PaintInBuffer(clip, area.Frame(), [&](pixman_image_t* image) {
        Painter painter(image, clip);
        if (p == B_SOLID_HIGH || p == B_SOLID_LOW) {
            painter.FillRegion(area, PatternColor(p), drawingMode_);
        } else {
            painter.FillPattern(area, p, offset, highColor_, lowColor_, drawingMode_);
        }
    });
}

void BView::BeginLineArray(int32 count) {
    lineArray_.clear();
    lineArray_.reserve(std::max<int32>(count, 0));
    inLineArray_ = true;
}

void BView::AddLine(BPoint start, BPoint end, rgb_color color) {
    if (!inLineArray_)
        return;
    lineArray_.push_back({start, end, color});
}

void BView::EndLineArray() {
    inLineArray_ = false;
    if (window_ == nullptr || lineArray_.empty()) {
        lineArray_.clear();
        return;
    }
    const BRegion& clip = DrawingClip();
    BRect touched;
    for (LineArrayEntry& line : lineArray_) {
        line.start = DrawingToWindow(line.start);
        line.end = DrawingToWindow(line.end);
        BRect extent = BRect(line.start, line.end) | BRect(line.end, line.start);
        touched = touched.IsValid() ? touched | extent : extent;
    }
    window_->PaintInBuffer(clip, touched, [&](pixman_image_t* image) {
        Painter painter(image, clip);
        for (const LineArrayEntry& line : lineArray_)
            painter.StrokeLine(line.start, line.end, line.color, drawingMode_);
    });
    lineArray_.clear();
}

float BView::DrawStringAt(const char* string, int32 length, BPoint where) {
    if (string == nullptr || length <= 0)
        return 0;
    float advance = 0;
    if (window_ != nullptr) {
        const BRegion& clip = DrawingClip();
        BPoint baseline = DrawingToWindow(where);
        font_height height;
        font_.GetHeight(&height);
        BRect extent(baseline.x - 2, baseline.y - height.ascent - 2,
                     baseline.x + font_.StringWidth(string, length) + 2,
                     baseline.y + height.descent + 2);
        window_->PaintInBuffer(clip, extent, [&](pixman_image_t* image) {
            advance =
                DrawText(font_, image, clip.PixmanRegion(), baseline, string, length, highColor_);
        });
    } else {
        advance = font_.StringWidth(string, length);
    }
    pen_ = where + BPoint(advance, 0);
    return advance;
}

void BView::DrawString(const char* string, BPoint where) {
    DrawStringAt(string, string ? int32(std::strlen(string)) : 0, where);
}

void BView::DrawString(const char* string) {
    DrawString(string, pen_);
}

void BView::DrawString(const char* string, int32 length, BPoint where) {
    if (string != nullptr)
        length = int32(strnlen(string, std::max<int32>(length, 0)));
    DrawStringAt(string, length, where);
}

void BView::DrawString(const char* string, int32 length) {
    DrawString(string, length, pen_);
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination) {
    if (window_ == nullptr || bitmap == nullptr || bitmap->InitCheck() != B_OK)
        return;
    source = source & bitmap->Bounds();
    if (!source.IsValid() || !destination.IsValid())
        return;
    BRect target = destination.OffsetByCopy(DrawingToWindow(BPoint(0, 0)));
    const BRegion& clip = DrawingClip();
    window_->PaintInBuffer(clip, target, [&](pixman_image_t* image) {
        Painter(image, clip).DrawBitmap(*bitmap, source, target, drawingMode_);
    });
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect destination) {
    if (bitmap != nullptr)
        DrawBitmap(bitmap, bitmap->Bounds(), destination);
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where) {
    if (bitmap != nullptr)
        DrawBitmap(bitmap, bitmap->Bounds(), bitmap->Bounds().OffsetToCopy(where));
}

void BView::DrawBitmap(const BBitmap* bitmap) {
    DrawBitmap(bitmap, pen_);
}

void BView::Invalidate() {
    Invalidate(Bounds());
}

void BView::Invalidate(BRect rect) {
    if (window_ == nullptr || !IsVisibleInTree())
        return;
    Placement placement = PlacementInWindow();
    window_->InvalidateInWindow(BRegion(rect.OffsetByCopy(placement.origin) & placement.visible));
}

void BView::Invalidate(const BRegion* region) {
    if (region == nullptr)
        return;
    for (int32 i = 0; i < region->CountRects(); i++)
        Invalidate(region->RectAt(i));
}

void BView::Flush() const {
    if (window_ != nullptr)
        window_->Flush();
}

status_t BView::SetMouseEventMask(uint32 mask, uint32 options) {
    if (window_ == nullptr)
        return B_NO_INIT;
    eventMask_ = mask;
    eventOptions_ = options;
    // A pointer mask set while a button is down captures the pointer until the release;
    // one without pointer events lets a capture this view holds go at once.
    if ((mask & B_POINTER_EVENTS) && window_->buttonsHeld_ != 0) {
        window_->captureView_ = this;
        window_->captureInside_ = true;
    } else if (!(mask & B_POINTER_EVENTS) && window_->captureView_ == this) {
        window_->captureView_ = nullptr;
    }
    return B_OK;
}

void BView::GetMouse(BPoint* location, uint32* buttons, bool) {
    if (window_ == nullptr) {
        if (location != nullptr)
            *location = BPoint();
        if (buttons != nullptr)
            *buttons = 0;
        return;
    }
    backend::PointerState::Snapshot state = window_->pointer_->Get();
    if (location != nullptr)
        *location = ConvertFromWindow(state.where);
    if (buttons != nullptr)
        *buttons = state.buttons;
}
