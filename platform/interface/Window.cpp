#include "Window.h"

#include <cctype>
#include <cstring>

#include "AppDefs.h"
#include "Application.h"
#include "BackBuffer.h"
#include "Backend.h"
#include "Message.h"
#include "Painter.h"
#include "View.h"
#include "WindowMenus.h"

namespace {

// Posted to the window itself when something was invalidated outside its own dispatch.
constexpr uint32 kUpdateMessage = '_UPD';

int32 PixelCount(float extent) {
    return static_cast<int32>(extent) + 1;
}

void SetPoint(BMessage* message, const char* name, BPoint point) {
    if (message->ReplacePoint(name, point) != B_OK)
        message->AddPoint(name, point);
}

void SetInt32(BMessage* message, const char* name, int32 value) {
    if (message->ReplaceInt32(name, value) != B_OK)
        message->AddInt32(name, value);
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

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
    : BLooper(title),
      title_(title ? title : ""),
      type_(type),
      flags_(flags),
      workspace_(workspace),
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

// ---- showing and quitting ----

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

// ---- geometry ----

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

// ---- views ----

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

void BWindow::Activate(bool active) {
    if (active)
        display_->Activate();
}

void BWindow::NotifyActivated(BView* view, bool active) {
    view->WindowActivated(active);
    for (int32 i = 0; i < view->CountChildren(); i++)
        NotifyActivated(view->ChildAt(i), active);
}

// ---- hooks ----

void BWindow::WindowActivated(bool) {}
void BWindow::FrameMoved(BPoint) {}
void BWindow::FrameResized(float, float) {}
void BWindow::MenusBeginning() {}
void BWindow::MenusEnded() {}
void BWindow::MessageReceived(BMessage* message) {
    BLooper::MessageReceived(message);
}

// ---- drawing ----

void BWindow::InvalidateInWindow(const BRegion& region) {
    if (region.IsEmpty())
        return;
    dirty_.Include(region);
    RequestUpdate();
}

void BWindow::RequestUpdate() {
    if (processingMessage_ || updateRequested_)
        return;
    updateRequested_ = true;
    PostMessage(kUpdateMessage);
}

void BWindow::PaintInBuffer(const BRegion& clip, BRect extent,
                            FunctionRef<void(pixman_image_t*)> operation) {
    if (!buffer_->IsValid() || !extent.IsValid() || !clip.Intersects(extent))
        return;
    if (inUpdatePass_) {
        operation(buffer_->Image());
        return;
    }
    {
        std::lock_guard lock(buffer_->Mutex());
        operation(buffer_->Image());
    }
    BRegion touched(clip);
    touched.IntersectWith(extent);
    NoteDrawn(touched);
}

void BWindow::NoteDrawn(const BRegion& region) {
    drawnOutsidePass_.Include(region);
    RequestUpdate();
}

void BWindow::UpdatePass() {
    BRegion presented(std::move(drawnOutsidePass_));
    if (!dirty_.IsEmpty() && buffer_->IsValid()) {
        BRegion dirty(std::move(dirty_));
        if (!buffer_->Bounds().Contains(dirty.Frame()))
            dirty.IntersectWith(buffer_->Bounds());
        std::lock_guard lock(buffer_->Mutex());
        inUpdatePass_ = true;
        DrawTree(root_, BPoint(0, 0), buffer_->Bounds(), dirty.CountRects() > 1 ? &dirty : nullptr,
                 dirty.Frame());
        inUpdatePass_ = false;
        presented.Include(dirty);
    }
    if (!presented.IsEmpty())
        Present(presented);
    // Views that invalidated while drawing get a pass of their own.
    if (!dirty_.IsEmpty() && !updateRequested_) {
        updateRequested_ = true;
        PostMessage(kUpdateMessage);
    }
}

// `complexDirty` is the dirty region when it has more than one rectangle, else null: a
// dirty region of one rectangle is `dirtyFrame` itself and needs no region work.
void BWindow::DrawTree(BView* view, BPoint parentOrigin, BRect parentVisible,
                       const BRegion* complexDirty, BRect dirtyFrame) {
    BRect frame = view->frame_.OffsetByCopy(parentOrigin);
    BRect area = parentVisible & frame;
    // The rectangle test rejects most views of a small pass before any region work.
    if (view->hidden_ || !area.Intersects(dirtyFrame) ||
        (complexDirty != nullptr && !complexDirty->Intersects(area)))
        return;
    BPoint origin = frame.LeftTop() - view->scroll_;
    BRect childArea = area & dirtyFrame;
    // The children meeting the dirty part, tested where they lie in the window: found once,
    // both to cut them out of this view and to draw them. The list lives on a stack the
    // nested calls share.
    size_t first = drawCandidates_.size();
    view->CollectChildrenMeeting(childArea, origin, 0, drawCandidates_);
    uint64 layout = LayoutGeneration();
    // A view whose constraint leaves nothing of the dirty part, as a sibling covering it
    // makes, skips its own region work; its children are not bound by its constraint.
    if (!view->ConstraintExcludes(childArea, origin)) {
        BRegion base(childArea);
        if (complexDirty != nullptr)
            base.IntersectWith(*complexDirty);
        view->ExcludeChildren(base, origin, std::span(drawCandidates_).subspan(first));
        if (!base.IsEmpty())
            DrawView(view, std::move(base));
    }
    size_t next = 0;  // the first child not drawn yet
    for (size_t k = first; k < drawCandidates_.size(); k++) {
        // A Draw that changed the children leaves the rest of the list stale.
        if (LayoutGeneration() != layout) {
            drawCandidates_.resize(k);
            view->CollectChildrenMeeting(childArea, origin, next, drawCandidates_);
            layout = LayoutGeneration();
            if (k == drawCandidates_.size())
                break;
        }
        uint32 index = drawCandidates_[k];
        next = index + 1;
        DrawTree(view->children_[index], origin, childArea, complexDirty, dirtyFrame);
    }
    drawCandidates_.resize(first);
}

void BWindow::DrawView(BView* view, BRegion&& base) {
    view->BeginPass(std::move(base));
    const BRegion& clip = view->DrawingClip();
    if (!clip.IsEmpty()) {
        if (view->viewColor_ != B_TRANSPARENT_COLOR)
            Painter(buffer_->Image(), clip).FillClip(view->viewColor_, B_OP_COPY);
        if (view->flags_ & B_WILL_DRAW)
            view->Draw(view->ConvertFromWindow(clip.Frame()));
    }
    view->EndPass();
}

void BWindow::Present(const BRegion& region) {
    if (transactionDepth_ > 0) {
        heldPresent_.Include(region);
        return;
    }
    display_->Present(region);
}

void BWindow::BeginViewTransaction() {
    transactionDepth_++;
}

void BWindow::EndViewTransaction() {
    if (transactionDepth_ == 0 || --transactionDepth_ > 0)
        return;
    if (!heldPresent_.IsEmpty()) {
        display_->Present(heldPresent_);
        heldPresent_.MakeEmpty();
    }
}

void BWindow::UpdateIfNeeded() {
    UpdatePass();
}

void BWindow::Flush() {
    if (drawnOutsidePass_.IsEmpty())
        return;
    Present(drawnOutsidePass_);
    drawnOutsidePass_.MakeEmpty();
}

status_t BWindow::SaveAsPNG(const char* path) {
    std::lock_guard lock(buffer_->Mutex());
    return buffer_->WritePNG(path);
}

uint32 BWindow::PixelAt(int32 x, int32 y) const {
    std::lock_guard lock(buffer_->Mutex());
    return buffer_->PixelAt(x, y);
}

// ---- messages ----

void BWindow::ProcessMessage(BMessage* message, BHandler* target) {
    processingMessage_ = true;
    if (!PassToMenuTracker(message))
        RouteMessage(message, target);
    UpdatePass();
    processingMessage_ = false;
}

// While menus are open their tracker takes the input, before the common filters: those
// might retarget a press to a view under the menus.
bool BWindow::PassToMenuTracker(BMessage* message) {
    if (menuTracker_ == nullptr)
        return false;
    bool taken = menuTracker_->HandleMessage(message);
    if (taken && (message->what == B_MOUSE_DOWN || message->what == B_MOUSE_UP))
        buttonsHeld_ = uint32(message->GetInt32("buttons", 0));
    if (menuTracker_->IsFinished())
        menuTracker_.reset();
    return taken;
}

void BWindow::RouteMessage(BMessage* message, BHandler* target) {
    switch (message->what) {
        case kUpdateMessage:
            updateRequested_ = false;
            break;
        case kActivateRequest:
            Activate();
            break;
        case B_MOUSE_DOWN:
        case B_MOUSE_UP:
        case B_MOUSE_MOVED:
            DispatchMouse(message);
            break;
        case B_KEY_DOWN:
        case B_KEY_UP:
            DispatchKey(message);
            break;
        case B_MOUSE_WHEEL_CHANGED:
            FilterAndDispatch(message, WheelTarget());
            break;
        case B_WINDOW_RESIZED:
            HandleBackendResize(message->GetInt32("width", 0), message->GetInt32("height", 0));
            break;
        case B_WINDOW_MOVED:
            SetFrameFromBackend(frame_.OffsetToCopy(message->GetPoint("where", frame_.LeftTop())));
            break;
        default:
            FilterAndDispatch(message, target);
            break;
    }
}

void BWindow::DispatchMessage(BMessage* message, BHandler* handler) {
    BView* view = dynamic_cast<BView*>(handler);
    if (view != nullptr && view->Window() != this)
        return;
    switch (message->what) {
        case B_MOUSE_DOWN:
        case B_MOUSE_UP:
        case B_MOUSE_MOVED: {
            if (view == nullptr)
                return;
            BPoint where = message->GetPoint("be:view_where", message->GetPoint("where", BPoint()));
            if (message->what == B_MOUSE_DOWN)
                view->MouseDown(where);
            else if (message->what == B_MOUSE_UP)
                view->MouseUp(where);
            else
                view->MouseMoved(where, uint32(message->GetInt32("be:transit", B_INSIDE_VIEW)),
                                 nullptr);
            return;
        }
        case B_KEY_DOWN:
        case B_KEY_UP: {
            if (view == nullptr)
                return;
            const char* bytes = message->GetString("bytes", "");
            int32 length = int32(std::strlen(bytes));
            if (message->what == B_KEY_DOWN)
                view->KeyDown(bytes, length);
            else
                view->KeyUp(bytes, length);
            return;
        }
        case B_WINDOW_ACTIVATED:
            if (handler == this) {
                active_ = message->GetBool("active", true);
                WindowActivated(active_);
                NotifyActivated(root_, active_);
                return;
            }
            break;
        case B_QUIT_REQUESTED:
            if (handler == this) {
                if (QuitRequested()) {
                    if ((flags_ & B_QUIT_ON_WINDOW_CLOSE) && be_app != nullptr)
                        be_app->PostMessage(B_QUIT_REQUESTED);
                    Quit();
                }
                return;
            }
            break;
        default:
            break;
    }
    BLooper::DispatchMessage(message, handler);
}

void BWindow::DispatchMouse(BMessage* message) {
    BPoint where;
    if (message->FindPoint("where", &where) != B_OK) {
        FilterAndDispatch(message, this);
        return;
    }
    uint32 buttons = uint32(message->GetInt32("buttons", 0));
    if (message->what == B_MOUSE_MOVED) {
        DispatchMouseMoved(message, where);
        return;
    }
    if (message->what == B_MOUSE_DOWN)
        buttonsHeld_ = buttons;
    BView* view = captureView_ ? captureView_ : FindView(where);
    if (view != nullptr) {
        BPoint local = view->ConvertFromWindow(where);
        SetPoint(message, "where", local);
        SetPoint(message, "be:view_where", local);
    }
    FilterAndDispatch(message, view ? static_cast<BHandler*>(view) : this);
    if (message->what == B_MOUSE_UP) {
        buttonsHeld_ = buttons;
        if (buttons == 0 && captureView_ != nullptr) {
            captureView_->eventMask_ = 0;
            captureView_->eventOptions_ = 0;
            captureView_ = nullptr;
        }
    }
}

void BWindow::DispatchMouseMoved(BMessage* message, BPoint where) {
    BView* target = captureView_ ? captureView_ : FindView(where);
    // Only the newest position matters to a view that asked for no history.
    if (target != nullptr && (target->eventOptions_ & B_NO_POINTER_HISTORY) &&
        HasQueuedMessage(B_MOUSE_MOVED))
        return;
    if (captureView_ != nullptr) {
        bool inside = captureView_->FrameInWindow().Contains(where);
        uint32 transit = inside ? (captureInside_ ? B_INSIDE_VIEW : B_ENTERED_VIEW)
                                : (captureInside_ ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
        captureInside_ = inside;
        SendMouseMoved(message, captureView_, where, transit);
        return;
    }
    if (target == mouseView_) {
        if (target != nullptr)
            SendMouseMoved(message, target, where, B_INSIDE_VIEW);
        else
            FilterAndDispatch(message, this);
        return;
    }
    if (mouseView_ != nullptr) {
        BMessage exited(*message);
        SendMouseMoved(&exited, mouseView_, where, B_EXITED_VIEW);
    }
    // The exit may have changed the tree; ask again who is under the pointer.
    mouseView_ = FindView(where);
    if (mouseView_ != nullptr)
        SendMouseMoved(message, mouseView_, where, B_ENTERED_VIEW);
    else
        FilterAndDispatch(message, this);
}

void BWindow::SendMouseMoved(BMessage* message, BView* view, BPoint where, uint32 transit) {
    SetPoint(message, "be:view_where", view->ConvertFromWindow(where));
    SetInt32(message, "be:transit", int32(transit));
    FilterAndDispatch(message, view);
}

void BWindow::DispatchKey(BMessage* message) {
    if (message->what == B_KEY_DOWN && (HandleShortcut(message) || OpenKeyMenuBar(message)))
        return;
    FilterAndDispatch(message, focus_ ? static_cast<BHandler*>(focus_) : this);
}

// F10 opens the key menu bar's first menu, as in most desktop programs.
bool BWindow::OpenKeyMenuBar(BMessage* message) {
    const char* bytes = message->GetString("bytes", "");
    uint32 modifiers = uint32(message->GetInt32("modifiers", 0));
    if (keyMenu_ == nullptr || bytes[0] != B_FUNCTION_KEY ||
        message->GetInt32("key", 0) != B_F10_KEY || (modifiers & B_COMMAND_KEY))
        return false;
    keyMenu_->OpenFromKeyboard();
    return true;
}

// The wheel scrolls what the pointer is over (views pass it up to the nearest scroll bar),
// else the focus.
BHandler* BWindow::WheelTarget() {
    if (captureView_ != nullptr)
        return captureView_;
    if (BView* view = FindView(pointer_->Get().where))
        return view;
    if (focus_ != nullptr)
        return focus_;
    return this;
}

// ---- shortcuts ----

namespace {

// The modifiers that tell shortcuts apart besides the command key itself.
constexpr uint32 kShortcutModifiers = B_SHIFT_KEY | B_OPTION_KEY;

uint32 NormalizedKey(uint32 key) {
    return key < 128 ? uint32(std::tolower(static_cast<int>(key))) : key;
}

}  // namespace

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target) {
    if (message == nullptr)
        return;
    RemoveShortcut(key, modifiers);
    shortcuts_.push_back({NormalizedKey(key), modifiers & kShortcutModifiers,
                          std::unique_ptr<BMessage>(message), target});
}

void BWindow::RemoveShortcut(uint32 key, uint32 modifiers) {
    std::erase_if(shortcuts_, [&](const Shortcut& shortcut) {
        return shortcut.key == NormalizedKey(key) &&
               shortcut.modifiers == (modifiers & kShortcutModifiers);
    });
}

bool BWindow::HandleShortcut(BMessage* message) {
    uint32 modifiers = uint32(message->GetInt32("modifiers", 0));
    const char* bytes = message->GetString("bytes", "");
    if (!(modifiers & B_COMMAND_KEY) || bytes[0] == '\0' || bytes[1] != '\0')
        return false;
    uint32 key = NormalizedKey(static_cast<uint8>(bytes[0]));
    for (const Shortcut& shortcut : shortcuts_) {
        if (shortcut.key == key && shortcut.modifiers == (modifiers & kShortcutModifiers)) {
            PostMessage(shortcut.message.get(), shortcut.target ? shortcut.target : this);
            return true;
        }
    }
    return keyMenu_ != nullptr && keyMenu_->ChooseShortcut(key, modifiers);
}
