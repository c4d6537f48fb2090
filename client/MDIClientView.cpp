/*
 * Manages the frames of a multiple-document window as siblings in one front-to-back list, each
 * frame optionally paired with a title view that is a sibling too. Adding, showing, hiding,
 * closing and menu-style messages all lead to ActivateView, which moves the single active mark,
 * the stacking order and the window title together. Operations that change which frames are
 * present or visible finish by updating the data rectangle, from which the scroll bars follow. Two
 * message filters tie the view to its window and must leave it before the view dies.
 */
#include "MDIClientView.h"

#include <algorithm>
#include <vector>

#include "MDIKeyFilter.h"
#include "MDITitleView.h"
#include "MDIView.h"
#include "MDIViewsByTitle.h"
#include "MDIWindowFilter.h"
#include "Message.h"
#include "TitleView.h"
#include "Window.h"

bool CMDIClientView::mouseRedirect = true;

namespace {

constexpr rgb_color kBackground = {128, 128, 128, 255};

// A filter that is null or belongs to no looper is passed over, so removal can run when nothing is
// installed.
void UninstallFilter(BMessageFilter* filter) {
    if (filter != nullptr && filter->Looper() != nullptr)
        filter->Looper()->RemoveCommonFilter(filter);
}

}  // namespace

// Asking relative to the parent leaves out hidden ancestors: a frame counts as shown here even
// while the whole client view is hidden.
bool CMDIClientView::HiddenItself(const BView* view) {
    return view->IsHidden(view->Parent());
}

uint32 CMDIClientView::MDIFlagsOf(const CMDIView* frame) {
    return frame->MDIFlags();
}

// B_FRAME_EVENTS is added whatever the caller passes, so that the view hears of its own resizing.
// The data rectangle starts with right and bottom below left and top, which makes it an invalid,
// empty one.
CMDIClientView::CMDIClientView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : CZOrderedViewManager(frame, name, resizingMode, flags | B_FRAME_EVENTS),
      maximizedView(nullptr),
      maximizedContent(nullptr),
      hiddenView(nullptr),
      activeView(nullptr),
      scrollView(nullptr),
      restoreButton(nullptr),
      dataRect(0, 0, -1, -1) {}

CMDIClientView::~CMDIClientView() {
    // Deleted while still in a window, this view is detached only after its own part is gone,
    // so the filters, which the window would go on calling, are taken out here.
    RemoveWindowFilters();
}

void CMDIClientView::AttachedToWindow() {
    CZOrderedViewManager::AttachedToWindow();
    SetViewColor(kBackground);
    InstallWindowFilters();
    UpdateDataRect(kUpdateScrollBars);
    UpdateWindowTitle();
}

void CMDIClientView::DetachedFromWindow() {
    // The filters go first, while Window() still leads to the window they are installed in.
    RemoveWindowFilters();
    CZOrderedViewManager::DetachedFromWindow();
}

void CMDIClientView::InstallWindowFilters() {
    windowFilter = std::make_unique<CMDIWindowFilter>(this);
    Window()->AddCommonFilter(windowFilter.get());
    keyFilter = std::make_unique<CMDIKeyFilter>(this);
    Window()->AddCommonFilter(keyFilter.get());
}

// Runs on detaching and again on destruction; the second run finds null pointers and does nothing.
// Each filter leaves the window before its unique_ptr deletes it, or the window would keep a
// dangling pointer.
void CMDIClientView::RemoveWindowFilters() {
    UninstallFilter(windowFilter.get());
    windowFilter.reset();
    UninstallFilter(keyFilter.get());
    keyFilter.reset();
}

void CMDIClientView::WindowActivated(bool active) {
    if (firstActivation)
        UpdateDataRect(kUpdateScrollBars);
    CZOrderedViewManager::WindowActivated(active);
    if (activeView != nullptr)
        activeView->Activate(active);
}

// A message that names no present frame is dropped here and not handed on to the base class.
void CMDIClientView::MessageReceived(BMessage* message) {
    switch (message->what) {
        case MDI_MSG_ACTIVATE:
            if (CMDIView* frame = FrameFromMessage(message))
                ActivateView(frame);
            break;
        case MDI_MSG_MAXIMIZE:
            if (CMDIView* frame = FrameFromMessage(message))
                MaximizeView(frame);
            break;
        case MDI_MSG_MINIMIZE:
            if (CMDIView* frame = FrameFromMessage(message))
                MinimizeView(frame);
            break;
        case MDI_MSG_RESTORE:
            RestoreView();
            break;
        case MDI_MSG_TILE_VERTICAL:
            TileViews(kSideBySide);
            break;
        case MDI_MSG_TILE_HORIZONTAL:
            TileViews(kOneBelowAnother);
            break;
        case MDI_MSG_STACK:
            StackViews();
            break;
        case MDI_MSG_CLOSE_ACTIVE:
            CloseActiveView();
            break;
        case MDI_MSG_ACTIVATE_NEXT:
            StepActiveView(Step::next);
            break;
        case MDI_MSG_ACTIVATE_PREVIOUS:
            StepActiveView(Step::previous);
            break;
        default:
            CZOrderedViewManager::MessageReceived(message);
            break;
    }
}

// Returns null when the field is absent, holds null or names something that is not among the
// current frames.
CMDIView* CMDIClientView::FrameFromMessage(const BMessage* message) const {
    void* named = nullptr;
    if (message->FindPointer(MDI_MSG_DATA_VIEW, &named) != B_OK || named == nullptr)
        return nullptr;
    // The pointer may outlive its frame: it is only compared, never followed.
    for (CMDIView* frame = GetNextMDIView(nullptr); frame != nullptr;
         frame = GetNextMDIView(frame)) {
        if (static_cast<void*>(frame) == named)
            return frame;
    }
    return nullptr;
}

void CMDIClientView::AddMDIView(CMDIView* view) {
    // Adding, activating and the data rectangle each walk the frames below; once is enough.
    CZOrderBatch batch(this);
    if (!(MDIFlagsOf(view) & MDI_NO_TITLE)) {
        if (CTitleView* title = CreateTitleView(view)) {
            title->ResizeToPreferred();
            BRect frame = view->Frame();
            // A BRect's height is one less than its rows, so the title's last row falls on the
            // frame's first: with the frame's top at 100 and a title height of 20, the title
            // covers rows 80 to 100.
            title->MoveTo(frame.left, frame.top - title->Bounds().Height());
            Z_AddChild(title);
        }
    }
    // The frame must be in the sibling list before ActivateView reorders it.
    Z_AddChild(view);
    ActivateView(view);
    UpdateDataRect(kUpdateScrollBars);
}

// The size is provisional; AddMDIView resizes the title to its preferred size. A null result is
// accepted there and leaves the frame without a title.
CTitleView* CMDIClientView::CreateTitleView(CTitledView* titled) const {
    return new CMDITitleView(BRect(0, 0, 30, 30), titled);
}

// Only takes the frame and its title out of the list; deleting them is left to the caller, as
// CloseView does.
void CMDIClientView::RemoveMDIView(CMDIView* view) {
    // The content shown in the frame's place must be back in it before it leaves.
    if (view == maximizedView)
        RestoreView();
    CTitleView* title = view->TitleView();
    bool wasActive = view == activeView;
    // Looked up before the removal, because the search follows the frame's own link to the sibling
    // below. With no visible frame below, null is activated and no frame is active.
    CMDIView* next = wasActive ? GetNextVisibleMDIView(view) : nullptr;
    RefreshBeforeHiding();
    Z_RemoveView(view);
    Z_RemoveView(title);
    if (wasActive)
        ActivateView(next);
    UpdateDataRect(kUpdateScrollBars);
}

// False means that nothing was changed: there was no frame, or the frame refused to close.
bool CMDIClientView::CloseView(CMDIView* view) {
    if (view == nullptr || !view->CanClose())
        return false;
    // Fetched ahead of the removal, since both objects are deleted afterwards.
    CTitleView* title = view->TitleView();
    RemoveMDIView(view);
    delete title;
    delete view;
    return true;
}

// Null is allowed and leaves no frame active. The old frame is deactivated before the new one is
// activated, so activating the same frame again ends with it active.
void CMDIClientView::ActivateView(CMDIView* view) {
    if (activeView != nullptr)
        activeView->Activate(false);
    activeView = view;
    if (view != nullptr) {
        view->Activate(true);
        BringToFront(view);
        if (view->IsHidden())
            ShowView(view);
        // A maximized state passes on to whichever frame becomes active.
        if (SomeViewMaximized())
            MaximizeView(view);
    }
    UpdateWindowTitle();
}

// The title is raised last and so ends directly above its frame.
void CMDIClientView::BringToFront(CMDIView* view) {
    Z_BringToFront(view);
    if (CTitleView* title = view->TitleView())
        Z_BringToFront(title);
}

// The order is the reverse of BringToFront: the title sinks first and the frame then goes beneath
// it. The successor is chosen before the move, because afterwards nothing lies below the frame.
void CMDIClientView::SendToBack(CMDIView* view) {
    CMDIView* next = GetNextVisibleMDIView(view);
    if (CTitleView* title = view->TitleView())
        Z_SendToBack(title);
    Z_SendToBack(view);
    if (next != nullptr && view == activeView)
        ActivateView(next);
}

void CMDIClientView::RefreshBeforeHiding() {
    // A hidden view keeps its cached screen rectangle, and the re-clipping after a hide starts
    // from it; if this view has been scrolled since the last refresh, that rectangle is where
    // the view was, not where it is, and the views it uncovers would stay clipped. Refreshed
    // while the views are still shown, the rectangles are right.
    Z_UpdateCachedRects();
}

// Clipping is recomputed after each Show, since it depends on the view's new visibility.
void CMDIClientView::ShowView(CMDIView* view) {
    view->Show();
    Z_UpdateClipping(view);
    if (CTitleView* title = view->TitleView()) {
        title->Show();
        Z_UpdateClipping(title);
    }
    UpdateDataRect(kUpdateScrollBars);
}

void CMDIClientView::HideView(CMDIView* view) {
    RefreshBeforeHiding();
    if (CTitleView* title = view->TitleView()) {
        title->Hide();
        Z_UpdateClipping(title);
    }
    view->Hide();
    Z_UpdateClipping(view);
    // The search starts below the hidden frame; if it finds none, no frame stays active.
    if (view == activeView)
        ActivateView(GetNextVisibleMDIView(view));
    UpdateDataRect(kUpdateScrollBars);
}

// Returns the deepest view under the point, while hitChild receives the direct child that contains
// it. Siblings are tried from the front, so the first match is the one the user sees. A miss gives
// null for both.
BView* CMDIClientView::ViewFromPoint(BPoint& screenPoint, CZOrderedView** hitChild) {
    Z_UpdateCachedRects();
    if (hitChild != nullptr)
        *hitChild = nullptr;
    // While this view is hidden (a frame maximized) so is every child.
    if (IsHidden() || !ConvertToScreen(Bounds()).Contains(screenPoint))
        return nullptr;
    for (CZOrderedView* child = topView; child != nullptr; child = child->belowView) {
        // The cached rectangle first: it rejects almost every sibling without the walk up
        // the ancestors that visibility takes.
        if (!child->screenRect.Contains(screenPoint) || child->IsHidden(this))
            continue;
        if (hitChild != nullptr)
            *hitChild = child;
        return Internal_ViewFromPoint(child, screenPoint);
    }
    return nullptr;
}

// The point stays in screen coordinates at every level. The first matching child is followed, and
// a view with no such child is itself the answer.
BView* CMDIClientView::Internal_ViewFromPoint(BView* view, BPoint& screenPoint) {
    for (int32 i = 0; i < view->CountChildren(); i++) {
        BView* child = view->ChildAt(i);
        // A hidden view cannot be what the user pressed.
        if (!HiddenItself(child) && child->ConvertToScreen(child->Bounds()).Contains(screenPoint))
            return Internal_ViewFromPoint(child, screenPoint);
    }
    return view;
}

// Steps in title order, not stacking order, which each activation changes.
void CMDIClientView::StepActiveView(Step step) {
    std::vector<CMDIView*> frames = MDIViewsByTitle(*this);
    std::erase_if(frames, [](const CMDIView* frame) { return HiddenItself(frame); });
    if (frames.empty())
        return;
    const size_t count = frames.size();
    auto active = std::find(frames.begin(), frames.end(), activeView);
    // Used when the active frame is not in the list: next starts at the first title, previous at
    // the last.
    size_t index = step == Step::next ? 0 : count - 1;
    if (active != frames.end()) {
        size_t at = size_t(active - frames.begin());
        // Wraps at both ends: of three frames, next from 2 gives 3 % 3 = 0, previous from 0 gives
        // 2 % 3 = 2. The count is added before subtracting because size_t cannot go below zero.
        index = step == Step::next ? (at + 1) % count : (at + count - 1) % count;
    }
    if (frames[index] != activeView)
        ActivateView(frames[index]);
}

void CMDIClientView::CloseActiveView() {
    if (activeView != nullptr && !(MDIFlagsOf(activeView) & MDI_NOT_CLOSABLE))
        CloseView(activeView);
}

// Walks from front to back, starting below `after`, or at the top for null. The cast skips titles
// and other siblings that are not frames.
CMDIView* CMDIClientView::GetNextMDIView(CZOrderedView* after) const {
    for (CZOrderedView* child = after != nullptr ? after->belowView : topView; child != nullptr;
         child = child->belowView) {
        if (auto* frame = dynamic_cast<CMDIView*>(child))
            return frame;
    }
    return nullptr;
}

// IsHidden without an argument also counts hidden ancestors, so no frame qualifies while this view
// is hidden.
CMDIView* CMDIClientView::GetNextVisibleMDIView(CZOrderedView* after) const {
    CMDIView* frame = GetNextMDIView(after);
    while (frame != nullptr && frame->IsHidden())
        frame = GetNextMDIView(frame);
    return frame;
}

int32 CMDIClientView::CountMDIViews() const {
    int32 count = 0;
    for (CMDIView* frame = GetNextMDIView(nullptr); frame != nullptr; frame = GetNextMDIView(frame))
        count++;
    return count;
}

int32 CMDIClientView::CountVisibleMDIViews() const {
    int32 count = 0;
    for (CMDIView* frame = GetNextVisibleMDIView(nullptr); frame != nullptr;
         frame = GetNextVisibleMDIView(frame)) {
        count++;
    }
    return count;
}

void CMDIClientView::UpdateWindowTitle() {
    // Each add of a batch activates its frame; the window, whose title may travel to the
    // display server, is told once when the batch ends.
    if (Z_InBatch()) {
        windowTitleDeferred = true;
        return;
    }
    BWindow* window = Window();
    if (window == nullptr)
        return;
    // Remembered once, before a frame's name is first appended; otherwise names would pile up, as
    // in "App - One - Two" in place of "App - Two".
    if (!baseTitle)
        baseTitle = window->Title();
    std::string title = *baseTitle;
    if (activeView != nullptr)
        title += std::string(" - ") + activeView->Title();
    window->SetTitle(title.c_str());
}
