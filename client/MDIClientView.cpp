#include "MDIClientView.h"

#include "MDITitleView.h"
#include "MDIView.h"
#include "MDIWindowFilter.h"
#include "Message.h"
#include "TitleView.h"
#include "Window.h"

bool CMDIClientView::mouseRedirect = true;

namespace {

constexpr rgb_color kBackground = {128, 128, 128, 255};

}  // namespace

uint32 CMDIClientView::MDIFlagsOf(const CMDIView* frame) {
    return frame->MDIFlags();
}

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
    // so the filter, which the window would go on calling, is taken out here.
    RemoveWindowFilter();
}

// ---- attaching, window activation, messages ----

void CMDIClientView::AttachedToWindow() {
    CZOrderedViewManager::AttachedToWindow();
    SetViewColor(kBackground);
    windowFilter = std::make_unique<CMDIWindowFilter>(this);
    Window()->AddCommonFilter(windowFilter.get());
    UpdateDataRect(true);
    UpdateWindowTitle();
}

void CMDIClientView::DetachedFromWindow() {
    RemoveWindowFilter();
    CZOrderedViewManager::DetachedFromWindow();
}

void CMDIClientView::RemoveWindowFilter() {
    if (windowFilter == nullptr)
        return;
    if (windowFilter->Looper() != nullptr)
        windowFilter->Looper()->RemoveCommonFilter(windowFilter.get());
    windowFilter.reset();
}

void CMDIClientView::WindowActivated(bool active) {
    if (firstActivation)
        UpdateDataRect(true);
    CZOrderedViewManager::WindowActivated(active);
    if (activeView != nullptr)
        activeView->Activate(active);
}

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
            TileViews(false);
            break;
        case MDI_MSG_TILE_HORIZONTAL:
            TileViews(true);
            break;
        case MDI_MSG_STACK:
            StackViews();
            break;
        default:
            CZOrderedViewManager::MessageReceived(message);
            break;
    }
}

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

// ---- adding, removing, activating ----

void CMDIClientView::AddMDIView(CMDIView* view) {
    // Adding, activating and the data rectangle each walk the frames below; once is enough.
    CZOrderBatch batch(this);
    if (!(MDIFlagsOf(view) & MDI_NO_TITLE)) {
        if (CTitleView* title = CreateTitleView(view)) {
            title->ResizeToPreferred();
            BRect frame = view->Frame();
            title->MoveTo(frame.left, frame.top - title->Bounds().Height());
            Z_AddChild(title);
        }
    }
    Z_AddChild(view);
    ActivateView(view);
    UpdateDataRect(true);
}

CTitleView* CMDIClientView::CreateTitleView(CTitledView* titled) const {
    return new CMDITitleView(BRect(0, 0, 30, 30), titled);
}

void CMDIClientView::RemoveMDIView(CMDIView* view) {
    CTitleView* title = view->TitleView();
    bool wasActive = view == activeView;
    CMDIView* next = wasActive ? GetNextVisibleMDIView(view) : nullptr;
    RefreshBeforeHiding();
    Z_RemoveView(view);
    Z_RemoveView(title);
    if (wasActive)
        ActivateView(next);
    UpdateDataRect(true);
}

bool CMDIClientView::CloseView(CMDIView* view) {
    if (view == nullptr || !view->CanClose())
        return false;
    CTitleView* title = view->TitleView();
    RemoveMDIView(view);
    delete title;
    delete view;
    return true;
}

void CMDIClientView::ActivateView(CMDIView* view) {
    if (activeView != nullptr)
        activeView->Activate(false);
    activeView = view;
    if (view != nullptr) {
        view->Activate(true);
        BringToFront(view);
        if (view->IsHidden())
            ShowView(view);
        if (SomeViewMaximized())
            MaximizeView(view);
    }
    UpdateWindowTitle();
}

// ---- stacking and visibility ----

void CMDIClientView::BringToFront(CMDIView* view) {
    Z_BringToFront(view);
    if (CTitleView* title = view->TitleView())
        Z_BringToFront(title);
}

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

void CMDIClientView::ShowView(CMDIView* view) {
    view->Show();
    Z_UpdateClipping(view);
    if (CTitleView* title = view->TitleView()) {
        title->Show();
        Z_UpdateClipping(title);
    }
    UpdateDataRect(true);
}

void CMDIClientView::HideView(CMDIView* view) {
    RefreshBeforeHiding();
    if (CTitleView* title = view->TitleView()) {
        title->Hide();
        Z_UpdateClipping(title);
    }
    view->Hide();
    Z_UpdateClipping(view);
    if (view == activeView)
        ActivateView(GetNextVisibleMDIView(view));
    UpdateDataRect(true);
}

// ---- maximizing, which the normal state alone stands for so far ----

void CMDIClientView::MaximizeView(CMDIView*) {}

void CMDIClientView::MinimizeView(CMDIView* view) {
    if (view != nullptr && !view->IsHidden())
        HideView(view);
}

void CMDIClientView::RestoreView() {}

void CMDIClientView::ShowRestoreButton() {}

void CMDIClientView::HideRestoreButton() {}

bool CMDIClientView::SomeViewMaximized() const {
    return maximizedContent != nullptr;
}

BView* CMDIClientView::ViewFromPoint(BPoint&, CZOrderedView** hitChild) {
    if (hitChild != nullptr)
        *hitChild = nullptr;
    return nullptr;
}

// ---- iteration ----

CMDIView* CMDIClientView::GetNextMDIView(CZOrderedView* after) const {
    for (CZOrderedView* child = after != nullptr ? after->belowView : topView; child != nullptr;
         child = child->belowView) {
        if (auto* frame = dynamic_cast<CMDIView*>(child))
            return frame;
    }
    return nullptr;
}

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

// ---- the window title ----

void CMDIClientView::UpdateWindowTitle() {
    BWindow* window = Window();
    if (window == nullptr)
        return;
    if (!baseTitle)
        baseTitle = window->Title();
    std::string title = *baseTitle;
    if (activeView != nullptr)
        title += std::string(" - ") + activeView->Title();
    window->SetTitle(title.c_str());
}
