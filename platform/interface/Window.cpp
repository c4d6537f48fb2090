/*
 * Keeps the window's frame, its back buffer and view tree, and the backend's display in step.
 * Moves and resizes asked for by the program update the frame and then go on to the display, while
 * those reported by the backend stop at the window's own state. Both kinds of resize pass through
 * ResizeContent. Changes of frame or visibility raise the layout generation, by which a drawing
 * pass can tell that its list of children is stale. The views hang from a private root view, which
 * the lookups do not return.
 */
#include "Window.h"

#include "Application.h"
#include "BackBuffer.h"
#include "Backend.h"
#include "Message.h"
#include "View.h"
#include "WindowMenus.h"

namespace {

// Edges belong to the frame, so an extent of 99 covers pixels 0 to 99, which makes 100. An extent
// of 0 still gives one pixel.
int32 PixelCount(float extent) {
    return static_cast<int32>(extent) + 1;
}

// Children are tested where they lie in the window, where the pixel rule holds, so that a
// view takes the pointer on every pixel it draws; `parentOrigin` is the parent's (0, 0) there.
BView* DeepestViewAt(BView* parent, BPoint parentOrigin, BPoint where) {
    for (int32 i = 0; i < parent->CountChildren(); i++) {
        BView* child = parent->ChildAt(i);
        BRect frame = child->Frame().OffsetByCopy(parentOrigin);
        if (child->IsHidden(parent) || !frame.Contains(where))
            continue;
        // Descends into the first match and never returns to its siblings. The origin allows for
        // scrolling: a child at window x 10 whose bounds start at 30 gets origin -20, so its
        // coordinate 30 lies at 10 again.
        return DeepestViewAt(child, frame.LeftTop() - child->Bounds().LeftTop(), where);
    }
    return parent;
}

}  // namespace

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags,
                 uint32 givenWorkspace)
    : BLooper(title),
      titleText(title ? title : ""),
      windowType(type),
      flagBits(flags),
      workspace(givenWorkspace),
      frameRect(frame),
      root(new BView(Bounds(), "_root_", B_FOLLOW_ALL_SIDES, 0)),
      buffer(std::make_shared<backend::BackBuffer>(PixelCount(frame.Width()),
                                                   PixelCount(frame.Height()))),
      pointer(std::make_shared<backend::PointerState>()) {
    root->AttachTo(this);
    // The display shares the buffer and pointer state with the window and gets a messenger to it,
    // so all of these must exist first.
    display = backend::Current().CreateWindow({BMessenger(this), buffer, pointer}, frameRect,
                                              titleText.c_str());
    if (be_app != nullptr)
        be_app->RegisterWindow(this);
}

BWindow::~BWindow() {
    if (be_app != nullptr)
        be_app->UnregisterWindow(this);
    // Open menus are views of this window that their popups do not own.
    menuTracker.reset();
    // The views are told of the detachment while the whole tree still exists, then deleted; the
    // display outlives them.
    root->DetachFromWindow();
    root->NotifyAllDetached();
    delete root;
    display.reset();
}

void BWindow::Show() {
    if (!hiddenState)
        return;
    hiddenState = false;
    LayoutChanged();
    InvalidateInWindow(BRegion(Bounds()));
    display->Show();
    // The looper is started once only. A window shown again after Hide still has its thread.
    if (!everShown) {
        everShown = true;
        Run();
    }
}

void BWindow::Hide() {
    if (hiddenState)
        return;
    hiddenState = true;
    LayoutChanged();
    display->Hide();
}

void BWindow::Quit() {
    // Must come before BLooper::Quit, after which this window may no longer exist.
    display->Hide();
    BLooper::Quit();
}

bool BWindow::QuitRequested() {
    return true;
}

void BWindow::SetTitle(const char* title) {
    titleText = title ? title : "";
    display->SetTitle(titleText.c_str());
}

BRect BWindow::Bounds() const {
    return BRect(0, 0, frameRect.Width(), frameRect.Height());
}

void BWindow::MoveTo(BPoint where) {
    if (where == frameRect.LeftTop())
        return;
    frameRect.OffsetTo(where);
    display->SetFrame(frameRect);
    LayoutChanged();
    FrameMoved(where);
}

void BWindow::MoveBy(float dx, float dy) {
    MoveTo(frameRect.LeftTop() + BPoint(dx, dy));
}

void BWindow::ResizeTo(float width, float height) {
    ResizeContent(width, height);
    display->SetFrame(frameRect);
}

void BWindow::ResizeBy(float dx, float dy) {
    ResizeTo(frameRect.Width() + dx, frameRect.Height() + dy);
}

void BWindow::SetFullScreen(bool on) {
    if (on == IsFullScreen())
        return;
    // A copy, because restoreFrame may be emptied before the target is used. restoreFrame changes
    // ahead of the resize, so FrameResized and FrameMoved already see the new IsFullScreen().
    const BRect target = on ? backend::Current().ScreenFrame() : *restoreFrame;
    if (on)
        restoreFrame = frameRect;
    else
        restoreFrame.reset();
    ResizeContent(target.Width(), target.Height());
    if (target.LeftTop() != frameRect.LeftTop()) {
        frameRect.OffsetTo(target.LeftTop());
        LayoutChanged();
        FrameMoved(frameRect.LeftTop());
    }
    display->SetFullScreen(on, frameRect);
}

void BWindow::ResizeContent(float width, float height) {
    // A negative extent becomes 0, which keeps the buffer at one pixel or more.
    width = std::max(width, 0.0f);
    height = std::max(height, 0.0f);
    // Also ends the echo when the backend reports back a size the window already has.
    if (width == frameRect.Width() && height == frameRect.Height())
        return;
    {
        // The backend holds the same buffer, hence the lock. It is released before the hook below,
        // whose drawing may take it again in PaintInBuffer.
        std::lock_guard lock(buffer->Mutex());
        // When the buffer cannot be resized, the frame and the views keep their old size and still
        // match it.
        if (!buffer->Resize(PixelCount(width), PixelCount(height)))
            return;
    }
    frameRect.right = frameRect.left + width;
    frameRect.bottom = frameRect.top + height;
    root->ResizeTo(width, height);
    LayoutChanged();
    InvalidateInWindow(BRegion(Bounds()));
    FrameResized(width, height);
}

// The reverse of PixelCount: 800 by 600 pixels become extents 799 and 599. A size of zero, also
// the default for a missing field, is ignored.
void BWindow::HandleBackendResize(int32 width, int32 height) {
    if (width > 0 && height > 0)
        ResizeContent(width - 1, height - 1);
}

// Takes only the position; size changes arrive through HandleBackendResize. The display is not
// told, since the move came from there.
void BWindow::SetFrameFromBackend(BRect frame) {
    if (frame.LeftTop() == frameRect.LeftTop())
        return;
    frameRect.OffsetTo(frame.LeftTop());
    LayoutChanged();
    FrameMoved(frameRect.LeftTop());
}

// Window coordinates start at the content's top left corner. With the frame at (100, 50), the
// point (10, 5) is (110, 55) on screen.
BPoint BWindow::ConvertToScreen(BPoint point) const {
    return point + frameRect.LeftTop();
}
void BWindow::ConvertToScreen(BPoint* point) const {
    *point = ConvertToScreen(*point);
}
BRect BWindow::ConvertToScreen(BRect rect) const {
    return rect.OffsetByCopy(frameRect.LeftTop());
}
void BWindow::ConvertToScreen(BRect* rect) const {
    *rect = ConvertToScreen(*rect);
}
BPoint BWindow::ConvertFromScreen(BPoint point) const {
    return point - frameRect.LeftTop();
}
void BWindow::ConvertFromScreen(BPoint* point) const {
    *point = ConvertFromScreen(*point);
}
BRect BWindow::ConvertFromScreen(BRect rect) const {
    return rect.OffsetByCopy(-frameRect.LeftTop());
}
void BWindow::ConvertFromScreen(BRect* rect) const {
    *rect = ConvertFromScreen(*rect);
}

void BWindow::AddChild(BView* child, BView* sibling) {
    root->AddChild(child, sibling);
}
bool BWindow::RemoveChild(BView* child) {
    return root->RemoveChild(child);
}
BView* BWindow::ChildAt(int32 index) const {
    return root->ChildAt(index);
}
int32 BWindow::CountChildren() const {
    return root->CountChildren();
}

BView* BWindow::FindView(const char* name) const {
    for (int32 i = 0; i < root->CountChildren(); i++) {
        if (BView* found = root->ChildAt(i)->FindView(name))
            return found;
    }
    return nullptr;
}

BView* BWindow::FindView(BPoint where) const {
    BView* view = DeepestViewAt(root, root->OriginInWindow(), where);
    // Getting the root back means that no child contains the point.
    return view == root ? nullptr : view;
}

void BWindow::SetFocus(BView* view) {
    focus = view;
}

// A view leaving the window, or hidden, must not stay the target of input.
void BWindow::ViewDetached(BView* view) {
    if (focus == view)
        focus = nullptr;
    if (captureView == view)
        captureView = nullptr;
    if (mouseView == view)
        mouseView = nullptr;
}

void BWindow::Activate(bool givenActive) {
    // Only asks the backend. windowActive changes when B_WINDOW_ACTIVATED is dispatched, and a
    // false argument does nothing.
    if (givenActive)
        display->Activate();
}

// Tells a parent before its children. The child count is read again on each round, as a hook may
// change it.
void BWindow::NotifyActivated(BView* view, bool givenActive) {
    view->WindowActivated(givenActive);
    for (int32 i = 0; i < view->CountChildren(); i++)
        NotifyActivated(view->ChildAt(i), givenActive);
}

void BWindow::WindowActivated(bool) {}
void BWindow::FrameMoved(BPoint) {}
void BWindow::FrameResized(float, float) {}
void BWindow::MenusBeginning() {}
void BWindow::MenusEnded() {}
void BWindow::MessageReceived(BMessage* message) {
    BLooper::MessageReceived(message);
}
