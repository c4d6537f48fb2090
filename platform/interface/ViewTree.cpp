// A view's place in its tree: children, siblings, attaching to and detaching from a
// window, showing and hiding.
#include "View.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Window.h"

void BView::AddChild(BView* child, BView* sibling) {
    if (child == nullptr || child->parentView != nullptr || child == this)
        return;
    // Appending, the common case, needs no search: adding many views stays linear.
    auto position = sibling ? std::find(children.begin(), children.end(), sibling) : children.end();
    size_t index = position - children.begin();
    children.insert(children.begin() + index, child);
    childFrames.insert(childFrames.begin() + index, child->FrameAsSeenByParent());
    NumberChildrenFrom(index);
    child->parentView = this;
    CheckChildren(index, children.size());
    if (ownerWindow != nullptr) {
        child->AttachTo(ownerWindow);
        child->NotifyAllAttached();
        ownerWindow->LayoutChanged();
        if (!child->hiddenState)
            ownerWindow->InvalidateInWindow(child->VisibleAreaInWindow());
    }
}

bool BView::RemoveChild(BView* child) {
    auto position = std::find(children.begin(), children.end(), child);
    if (child == nullptr || position == children.end())
        return false;
    BWindow* window = ownerWindow;
    BRegion uncovered = window ? child->VisibleAreaInWindow() : BRegion();
    if (window != nullptr) {
        child->DetachFromWindow();
        child->NotifyAllDetached();
    }
    // Found again: the detach hooks may have changed the children.
    size_t index = std::find(children.begin(), children.end(), child) - children.begin();
    children.erase(children.begin() + index);
    childFrames.erase(childFrames.begin() + index);
    NumberChildrenFrom(index);
    child->parentView = nullptr;
    CheckChildren(index, children.size());
    if (window != nullptr) {
        window->LayoutChanged();
        window->InvalidateInWindow(uncovered);
    }
    return true;
}

bool BView::RemoveSelf() {
    if (parentView == nullptr)
        return false;
    return parentView->RemoveChild(this);
}

BView* BView::Parent() const {
    // Top-level views hang below the window's hidden root view.
    if (parentView == nullptr || (ownerWindow != nullptr && parentView == ownerWindow->root))
        return nullptr;
    return parentView;
}

BView* BView::ChildAt(int32 index) const {
    if (index < 0 || index >= CountChildren())
        return nullptr;
    return children[index];
}

// The entry of a hidden child, or of one whose frame is invalid, meets no rectangle: every
// comparison with it fails, so the walks over the entries need not test them.
BRect BView::FrameAsSeenByParent() const {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    return hiddenState || !frameRect.IsValid() ? BRect(kInfinity, kInfinity, -kInfinity, -kInfinity)
                                               : frameRect;
}

void BView::NumberChildrenFrom(size_t index) {
    for (size_t i = index; i < children.size(); i++)
        children[i]->indexInParent = i;
}

void BView::UpdateFrameInParent() {
    if (parentView == nullptr)
        return;
    parentView->childFrames[indexInParent] = FrameAsSeenByParent();
    parentView->CheckChildren(indexInParent, indexInParent + 1);
}

BView* BView::NextSibling() const {
    if (parentView == nullptr || indexInParent + 1 >= parentView->children.size())
        return nullptr;
    return parentView->children[indexInParent + 1];
}

BView* BView::PreviousSibling() const {
    if (parentView == nullptr || indexInParent == 0)
        return nullptr;
    return parentView->children[indexInParent - 1];
}

BView* BView::FindView(const char* name) const {
    if (name == nullptr)
        return nullptr;
    if (Name() != nullptr && std::strcmp(Name(), name) == 0)
        return const_cast<BView*>(this);
    for (BView* child : children) {
        if (BView* found = child->FindView(name))
            return found;
    }
    return nullptr;
}

void BView::AttachTo(BWindow* window) {
    ownerWindow = window;
    // Generations count per window: what was kept for another one means nothing here.
    cachedClipGeneration = 0;
    location.generation = 0;
    window->AddHandler(this);
    AttachedToWindow();
    for (size_t i = 0; i < children.size(); i++)
        children[i]->AttachTo(window);
}

void BView::NotifyAllAttached() {
    for (size_t i = 0; i < children.size(); i++)
        children[i]->NotifyAllAttached();
    AllAttached();
}

void BView::DetachFromWindow() {
    DetachedFromWindow();
    for (size_t i = 0; i < children.size(); i++)
        children[i]->DetachFromWindow();
}

void BView::NotifyAllDetached() {
    for (size_t i = 0; i < children.size(); i++)
        children[i]->NotifyAllDetached();
    AllDetached();
    ownerWindow->ViewDetached(this);
    ownerWindow->RemoveHandler(this);
    ownerWindow = nullptr;
}

void BView::Show() {
    if (!hiddenState)
        return;
    hiddenState = false;
    UpdateFrameInParent();
    if (ownerWindow != nullptr) {
        ownerWindow->LayoutChanged();
        ownerWindow->InvalidateInWindow(VisibleAreaInWindow());
    }
}

void BView::Hide() {
    if (hiddenState)
        return;
    BRegion uncovered = ownerWindow ? VisibleAreaInWindow() : BRegion();
    hiddenState = true;
    UpdateFrameInParent();
    if (ownerWindow != nullptr) {
        ownerWindow->LayoutChanged();
        ownerWindow->InvalidateInWindow(uncovered);
        if (ownerWindow->captureView == this || ownerWindow->mouseView == this)
            ownerWindow->ViewDetached(this);
    }
}

bool BView::IsHidden(const BView* lookingFrom) const {
    for (const BView* view = this; view != nullptr && view != lookingFrom;
         view = view->parentView) {
        if (view->hiddenState)
            return true;
    }
    return false;
}

bool BView::IsHidden() const {
    if (ownerWindow != nullptr && ownerWindow->IsHidden())
        return true;
    return IsHidden(nullptr);
}

// Hidden by itself or an ancestor; a hidden window does not count, since its views still
// draw into its buffer.
bool BView::IsVisibleInTree() const {
    return !IsHidden(nullptr);
}

void BView::SetFlags(uint32 flags) {
    flagBits = flags;
}

void BView::SetResizingMode(uint32 mode) {
    followMode = mode;
}
