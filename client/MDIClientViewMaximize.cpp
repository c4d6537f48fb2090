// Maximizing, minimizing and restoring frames of CMDIClientView, and the restore button.
#include "MDIClientView.h"

#include "MDIView.h"
#include "MaximizeButtonView.h"
#include "MenuBar.h"
#include "Message.h"
#include "ScrollView.h"
#include "Window.h"

namespace {

// The z-order engine clips a frame's content and every descendant of it.
void LiftClipping(BView* view) {
    view->ConstrainClippingRegion(nullptr);
    for (int32 i = 0; i < view->CountChildren(); i++)
        LiftClipping(view->ChildAt(i));
}

BMenuBar* KeyMenuBarOf(const BWindow* window) {
    return window != nullptr ? window->KeyMenuBar() : nullptr;
}

}  // namespace

void CMDIClientView::MaximizeView(CMDIView* view) {
    const bool putBack = PutBackMaximizedContent();
    // Nothing stays maximized when the new frame cannot be: the client area, hidden for the
    // previous one, comes back as a restore would bring it.
    if (view != nullptr && !TakeOutContent(view) && putBack)
        ShowClientArea();
    if (SomeViewMaximized())
        ShowRestoreButton();
    else
        HideRestoreButton();
}

bool CMDIClientView::PutBackMaximizedContent() {
    if (maximizedContent == nullptr)
        return false;
    const BRect client = maximizedView->ClientRect();
    maximizedContent->RemoveSelf();
    maximizedView->AddChild(maximizedContent);
    maximizedContent->MoveTo(client.LeftTop());
    maximizedContent->ResizeTo(client.Width(), client.Height());
    maximizedContent = nullptr;
    maximizedView = nullptr;
    return true;
}

// The content covers this view's frame, or its scroll view's with the bars, one pixel short
// on the right and at the bottom, in the parent of the view it replaces, or in the window
// when that view is a top-level one.
bool CMDIClientView::TakeOutContent(CMDIView* view) {
    BView* content = view->ChildAt(0);
    BView* parent = Parent();
    BView* toHide = this;
    bool intoWindow = false;
    BRect area = Frame();
    BPoint where = area.LeftTop();
    if (scrollView != nullptr && parent == scrollView) {
        toHide = scrollView;
        parent = scrollView->Parent();
        if (parent != nullptr) {
            where = scrollView->Frame().LeftTop();
        } else if (Window() != nullptr) {
            intoWindow = true;
            where = Window()->ConvertFromScreen(scrollView->ConvertToScreen(area.LeftTop()));
        }
        area = scrollView->Frame();
    }
    if ((parent == nullptr && !intoWindow) || content == nullptr)
        return false;
    content->RemoveSelf();
    toHide->Hide();
    hiddenView = toHide;
    if (intoWindow)
        Window()->AddChild(content);
    else
        parent->AddChild(content);
    content->MoveTo(where);
    content->ResizeTo(area.Width() - 1, area.Height() - 1);
    LiftClipping(content);
    maximizedView = view;
    maximizedContent = content;
    return true;
}

void CMDIClientView::MinimizeView(CMDIView* view) {
    if (view != nullptr && !view->IsHidden())
        HideView(view);
}

void CMDIClientView::RestoreView() {
    if (!SomeViewMaximized())
        return;
    MaximizeView(nullptr);
    ShowClientArea();
}

void CMDIClientView::ShowClientArea() {
    if (hiddenView != nullptr)
        hiddenView->Show();
    Z_RecalcClipping(topView);
    UpdateScrollBars();
}

bool CMDIClientView::SomeViewMaximized() const {
    return maximizedContent != nullptr;
}

// The button's frame is in the window's coordinates, beside the shortened bar wherever the
// bar lies.
void CMDIClientView::ShowRestoreButton() {
    if (restoreButton != nullptr && !HiddenItself(restoreButton))
        return;
    BMenuBar* bar = KeyMenuBarOf(Window());
    if (bar == nullptr)
        return;
    bar->ResizeBy(-(bar->Bounds().Height() + 1), 0);
    const BRect shortened = bar->ConvertToWindow(bar->Bounds());
    const float side = shortened.Height();
    const BPoint leftTop(shortened.right, shortened.top);
    if (restoreButton != nullptr) {
        restoreButton->MoveTo(leftTop);
        restoreButton->ResizeTo(side, side);
        restoreButton->Show();
        return;
    }
    restoreButton = new CMaximizeButtonView(BRect(leftTop, leftTop + BPoint(side, side)),
                                            "RestoreButton", new BMessage(MDI_MSG_RESTORE),
                                            B_FOLLOW_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW);
    Window()->AddChild(restoreButton);
    restoreButton->SetTarget(this);
}

void CMDIClientView::HideRestoreButton() {
    if (restoreButton == nullptr || HiddenItself(restoreButton))
        return;
    if (BMenuBar* bar = KeyMenuBarOf(Window()))
        bar->ResizeBy(bar->Bounds().Height() + 1, 0);
    restoreButton->Hide();
}
