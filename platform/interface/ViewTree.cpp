// A view's place in its tree: children, siblings, attaching to and detaching from a
// window, showing and hiding.
#include "View.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Window.h"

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
    CheckChildren(index, children_.size());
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
    CheckChildren(index, children_.size());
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
    if (parent_ == nullptr)
        return;
    parent_->childFrames_[indexInParent_] = FrameAsSeenByParent();
    parent_->CheckChildren(indexInParent_, indexInParent_ + 1);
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
