#include "Window.h"

#include "Application.h"
#include "BackBuffer.h"
#include "Backend.h"
#include "Message.h"
#include "View.h"
#include "WindowMenus.h"

namespace {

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
        return DeepestViewAt(child, frame.LeftTop() - child->Bounds().LeftTop(), where);
    }
    return parent;
}

}  // namespace

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 givenWorkspace)
    : BLooper(title),
      title_(title ? title : ""),
      type_(type),
      flags_(flags),
      workspace_(givenWorkspace),
      frame_(frame),
      root_(new BView(Bounds(), "_root_", B_FOLLOW_ALL_SIDES, 0)),
      buffer_(std::make_shared<backend::BackBuffer>(PixelCount(frame.Width()),
                                                    PixelCount(frame.Height()))),
      pointer_(std::make_shared<backend::PointerState>()) {
    root_->AttachTo(this);
    display_ = backend::Current().CreateWindow({BMessenger(this), buffer_, pointer_}, frame_,
                                               title_.c_str());
    if (be_app != nullptr)
        be_app->RegisterWindow(this);
}

BWindow::~BWindow() {
    if (be_app != nullptr)
        be_app->UnregisterWindow(this);
    // Open menus are views of this window that their popups do not own.
    menuTracker_.reset();
    root_->DetachFromWindow();
    root_->NotifyAllDetached();
    delete root_;
    display_.reset();
}

void BWindow::Show() {
    if (!hidden_)
        return;
    hidden_ = false;
    LayoutChanged();
    InvalidateInWindow(BRegion(Bounds()));
    display_->Show();
    if (!everShown_) {
        everShown_ = true;
        Run();
    }
}

void BWindow::Hide() {
    if (hidden_)
        return;
    hidden_ = true;
    LayoutChanged();
    display_->Hide();
}

void BWindow::Quit() {
    display_->Hide();
    BLooper::Quit();
}

bool BWindow::QuitRequested() {
    return true;
}

void BWindow::SetTitle(const char* title) {
    title_ = title ? title : "";
    display_->SetTitle(title_.c_str());
}

BRect BWindow::Bounds() const {
    return BRect(0, 0, frame_.Width(), frame_.Height());
}

void BWindow::MoveTo(BPoint where) {
    if (where == frame_.LeftTop())
        return;
    frame_.OffsetTo(where);
    display_->SetFrame(frame_);
    LayoutChanged();
    FrameMoved(where);
}

void BWindow::MoveBy(float dx, float dy) {
    MoveTo(frame_.LeftTop() + BPoint(dx, dy));
}

void BWindow::ResizeTo(float width, float height) {
    ResizeContent(width, height);
    display_->SetFrame(frame_);
}

void BWindow::ResizeBy(float dx, float dy) {
    ResizeTo(frame_.Width() + dx, frame_.Height() + dy);
}

void BWindow::SetFullScreen(bool on) {
    if (on == IsFullScreen())
        return;
    const BRect target = on ? backend::Current().ScreenFrame() : *restoreFrame_;
    if (on)
        restoreFrame_ = frame_;
    else
        restoreFrame_.reset();
    ResizeContent(target.Width(), target.Height());
    if (target.LeftTop() != frame_.LeftTop()) {
        frame_.OffsetTo(target.LeftTop());
        LayoutChanged();
        FrameMoved(frame_.LeftTop());
    }
    display_->SetFullScreen(on, frame_);
}

void BWindow::ResizeContent(float width, float height) {
    width = std::max(width, 0.0f);
    height = std::max(height, 0.0f);
    if (width == frame_.Width() && height == frame_.Height())
        return;
    {
        std::lock_guard lock(buffer_->Mutex());
        if (!buffer_->Resize(PixelCount(width), PixelCount(height)))
            return;
    }
    frame_.right = frame_.left + width;
    frame_.bottom = frame_.top + height;
    root_->ResizeTo(width, height);
    LayoutChanged();
    InvalidateInWindow(BRegion(Bounds()));
    FrameResized(width, height);
}

void BWindow::HandleBackendResize(int32 width, int32 height) {
    if (width > 0 && height > 0)
        ResizeContent(width - 1, height - 1);
}

void BWindow::SetFrameFromBackend(BRect frame) {
    if (frame.LeftTop() == frame_.LeftTop())
        return;
    frame_.OffsetTo(frame.LeftTop());
    LayoutChanged();
    FrameMoved(frame_.LeftTop());
}

BPoint BWindow::ConvertToScreen(BPoint point) const {
    return point + frame_.LeftTop();
}
void BWindow::ConvertToScreen(BPoint* point) const {
    *point = ConvertToScreen(*point);
}
BRect BWindow::ConvertToScreen(BRect rect) const {
    return rect.OffsetByCopy(frame_.LeftTop());
}
void BWindow::ConvertToScreen(BRect* rect) const {
    *rect = ConvertToScreen(*rect);
}
BPoint BWindow::ConvertFromScreen(BPoint point) const {
    return point - frame_.LeftTop();
}
void BWindow::ConvertFromScreen(BPoint* point) const {
    *point = ConvertFromScreen(*point);
}
BRect BWindow::ConvertFromScreen(BRect rect) const {
    return rect.OffsetByCopy(-frame_.LeftTop());
}
void BWindow::ConvertFromScreen(BRect* rect) const {
    *rect = ConvertFromScreen(*rect);
}

void BWindow::AddChild(BView* child, BView* sibling) {
    root_->AddChild(child, sibling);
}
bool BWindow::RemoveChild(BView* child) {
    return root_->RemoveChild(child);
}
BView* BWindow::ChildAt(int32 index) const {
    return root_->ChildAt(index);
}
int32 BWindow::CountChildren() const {
    return root_->CountChildren();
}

BView* BWindow::FindView(const char* name) const {
    for (int32 i = 0; i < root_->CountChildren(); i++) {
        if (BView* found = root_->ChildAt(i)->FindView(name))
            return found;
    }
    return nullptr;
}

BView* BWindow::FindView(BPoint where) const {
    BView* view = DeepestViewAt(root_, root_->OriginInWindow(), where);
    return view == root_ ? nullptr : view;
}

void BWindow::SetFocus(BView* view) {
    focus_ = view;
}

// A view leaving the window, or hidden, must not stay the target of input.
void BWindow::ViewDetached(BView* view) {
    if (focus_ == view)
        focus_ = nullptr;
    if (captureView_ == view)
        captureView_ = nullptr;
    if (mouseView_ == view)
        mouseView_ = nullptr;
}

void BWindow::Activate(bool givenActive) {
    if (givenActive)
        display_->Activate();
}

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
