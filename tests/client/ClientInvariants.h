// What must hold of a client view after any operation, read from the view itself rather than
// from a model of what the operations should have done: the z-order list is whole and holds
// the children, every title view lies directly above its frame on its top edge and is shown
// with it, one frame at most is active and named in the window title, the state is either
// normal or maximized as a whole (content, hidden client area, restore button, menu bar), and
// in the normal state every visible child is clipped by exactly the visible children above it.
// Tests of bad input run it after every step. Apart from these, the scroll bars reach the whole
// area the visible children cover, from each fitting until the next scroll.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Harness.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "MaximizeButtonView.h"
#include "MenuBar.h"
#include "Pixel.h"
#include "ScrollBar.h"
#include "ScrollView.h"
#include "TitleView.h"
#include "Window.h"

namespace client_test {

// The client view's own fields, read through member pointers that a derived class may form.
struct ClientState : CMDIClientView {
    static CZOrderedView* Top(const CMDIClientView& c) { return c.*(&ClientState::topView); }
    static CZOrderedView* Bottom(const CMDIClientView& c) { return c.*(&ClientState::bottomView); }
    static CMDIView* Maximized(const CMDIClientView& c) { return c.*(&ClientState::maximizedView); }
    static BView* Content(const CMDIClientView& c) { return c.*(&ClientState::maximizedContent); }
    static BView* Hidden(const CMDIClientView& c) { return c.*(&ClientState::hiddenView); }
    static CMaximizeButtonView* Button(const CMDIClientView& c) {
        return c.*(&ClientState::restoreButton);
    }
};

inline bool HiddenItself(const BView* view) {
    return view->IsHidden(view->Parent());
}

// Front to back; empty with a failure message when the links disagree.
inline ::testing::AssertionResult ReadZOrder(const CMDIClientView& client,
                                             std::vector<CZOrderedView*>& order) {
    order.clear();
    CZOrderedView* top = ClientState::Top(client);
    if ((top == nullptr) != (ClientState::Bottom(client) == nullptr))
        return ::testing::AssertionFailure() << "one end of the list is missing";
    for (CZOrderedView* view = top; view != nullptr; view = view->belowView) {
        bool last = view->belowView == nullptr;
        if (last ? view != ClientState::Bottom(client) : view->belowView->aboveView != view)
            return ::testing::AssertionFailure() << "broken link at " << view->Name();
        if (view->Parent() != &client)
            return ::testing::AssertionFailure() << view->Name() << " is not a child";
        order.push_back(view);
        if (int32(order.size()) > client.CountChildren())
            return ::testing::AssertionFailure() << "the list has a cycle";
    }
    if (int32(order.size()) != client.CountChildren())
        return ::testing::AssertionFailure() << "a child is missing from the list";
    return ::testing::AssertionSuccess();
}

// Whether two coordinates stand for the same edge: sums of floats that reach one edge by
// different ways lie less than the kit's snap apart.
inline bool WithinSnap(float a, float b) {
    return std::fabs(a - b) < pixel::kSnap;
}

inline ::testing::AssertionResult FramesHoldTogether(const CMDIClientView& client,
                                                     const std::vector<CZOrderedView*>& order) {
    CMDIView* active = client.ActiveView();
    bool activeListed = active == nullptr;
    for (size_t i = 0; i < order.size(); i++) {
        auto* frame = dynamic_cast<CMDIView*>(order[i]);
        if (frame == nullptr)
            continue;
        activeListed = activeListed || frame == active;
        if (frame != active && frame->Active())
            return ::testing::AssertionFailure() << frame->Title() << " is active too";
        CTitleView* title = frame->TitleView();
        if (title == nullptr)
            continue;
        if (i == 0 || order[i - 1] != title)
            return ::testing::AssertionFailure() << frame->Title() << ": title not above it";
        if (HiddenItself(title) != HiddenItself(frame))
            return ::testing::AssertionFailure() << frame->Title() << ": title visibility";
        // Placed by float arithmetic, the title's bottom is the frame's top give or take the
        // last digit.
        if (!WithinSnap(title->Frame().bottom, frame->Frame().top) ||
            !WithinSnap(title->Frame().left, frame->Frame().left))
            return ::testing::AssertionFailure() << frame->Title() << ": title off its top edge";
    }
    if (!activeListed)
        return ::testing::AssertionFailure() << "the active frame is not a frame of the view";
    if (active != nullptr && HiddenItself(active))
        return ::testing::AssertionFailure() << "the active frame is minimized";
    return ::testing::AssertionSuccess();
}

// `baseTitle` is the window's title before any frame was named in it.
inline ::testing::AssertionResult TitleNamesTheActiveFrame(const CMDIClientView& client,
                                                           const std::string& baseTitle) {
    std::string expected = baseTitle;
    if (client.ActiveView() != nullptr)
        expected += std::string(" - ") + client.ActiveView()->Title();
    if (client.Window()->Title() != expected)
        return ::testing::AssertionFailure() << "window title " << client.Window()->Title();
    return ::testing::AssertionSuccess();
}

// The restore button shown beside the bar shortened by the button's side plus one, or the
// button absent or hidden and the bar as wide as the window.
inline ::testing::AssertionResult ButtonAndBarAgree(const CMDIClientView& client, bool maximized) {
    CMaximizeButtonView* button = ClientState::Button(client);
    BMenuBar* bar = client.Window()->KeyMenuBar();
    bool shown = button != nullptr && !HiddenItself(button);
    if (bar == nullptr)
        return shown ? ::testing::AssertionFailure() << "a button without a menu bar"
                     : ::testing::AssertionSuccess();
    if (shown != maximized)
        return ::testing::AssertionFailure() << "restore button " << (shown ? "shown" : "hidden");
    float side = bar->Bounds().Height();
    float right = client.Window()->Bounds().right - (maximized ? side + 1 : 0);
    if (bar->Frame().right != right)
        return ::testing::AssertionFailure() << "menu bar ends at " << bar->Frame().right;
    if (shown && button->Frame() != BRect(right, 0, right + side, side))
        return ::testing::AssertionFailure()
               << "restore button at " << ::testing::PrintToString(button->Frame());
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult StateIsWhole(const CMDIClientView& client) {
    CMDIView* frame = ClientState::Maximized(client);
    BView* content = ClientState::Content(client);
    BView* hidden = ClientState::Hidden(client);
    if ((frame == nullptr) != (content == nullptr) || client.SomeViewMaximized() != bool(content))
        return ::testing::AssertionFailure() << "half maximized";
    if (content != nullptr) {
        if (content->Parent() == frame || content->Window() != client.Window())
            return ::testing::AssertionFailure() << "the maximized content is not out";
        if (hidden == nullptr || !HiddenItself(hidden))
            return ::testing::AssertionFailure() << "the client area is not hidden";
    } else if (hidden != nullptr && HiddenItself(hidden)) {
        return ::testing::AssertionFailure() << "the client area stayed hidden";
    }
    return ButtonAndBarAgree(client, content != nullptr);
}

// The region's pixels moved back by the pixel the view's origin lies in on screen, as the
// z-order engine moves a clip into a view's coordinates; left of and above the screen's
// origin that pixel is not the truncated position.
inline BRegion ScreenToLocal(BRegion region, const BView* view) {
    BPoint origin = view->ConvertToScreen(BPoint(0, 0));
    region.OffsetBy(-pixel::Of(origin.x), -pixel::Of(origin.y));
    return region;
}

// Each visible child's clip, and its content's, is the part of it the client view shows, less
// the visible children above it; the content is cut out of its frame's clip.
inline ::testing::AssertionResult ClipsFollowTheList(const CMDIClientView& client,
                                                     const std::vector<CZOrderedView*>& order) {
    BRegion above;
    const BRect shown = client.ConvertToScreen(client.Bounds());
    for (CZOrderedView* view : order) {
        if (view->IsHidden())
            continue;
        const BRect screen = view->ConvertToScreen(view->Bounds());
        BRegion mine(screen & shown);
        mine.Exclude(above);
        above.Include(screen);
        std::vector<std::pair<const BView*, BRegion>> expected;
        if (BView* content = view->ChildAt(0)) {
            BRegion inside = mine;
            inside.IntersectWith(content->ConvertToScreen(content->Bounds()));
            mine.Exclude(content->ConvertToScreen(content->Bounds()));
            expected.emplace_back(content, inside);
        }
        expected.emplace_back(view, mine);
        for (const auto& [owner, region] : expected) {
            BRegion actual;
            owner->GetClippingRegion(&actual);
            if (actual != ScreenToLocal(region, owner))
                return ::testing::AssertionFailure()
                       << "clip of " << owner->Name() << " in " << view->Name() << ": "
                       << ::testing::PrintToString(actual) << ", expected "
                       << ::testing::PrintToString(ScreenToLocal(region, owner));
        }
    }
    return ::testing::AssertionSuccess();
}

// Everything above, for a client view whose window had `baseTitle` before any frame.
inline ::testing::AssertionResult ClientInvariantsHold(const CMDIClientView& client,
                                                       const std::string& baseTitle) {
    std::vector<CZOrderedView*> order;
    ::testing::AssertionResult result = ReadZOrder(client, order);
    if (result)
        result = FramesHoldTogether(client, order);
    if (result)
        result = TitleNamesTheActiveFrame(client, baseTitle);
    if (result)
        result = StateIsWhole(client);
    if (result && !client.SomeViewMaximized())
        result = ClipsFollowTheList(client, order);
    return result;
}

// Whether `whole` covers pixels beyond those of `bounds` along the axis: frames placed by float
// arithmetic may end a hair past the last visible pixel, in that same pixel.
inline bool CoversPixelsBeyond(BRect whole, BRect bounds, bool horizontal) {
    if (horizontal)
        return pixel::Of(whole.left) < pixel::Of(bounds.left) ||
               pixel::Of(whole.right) > pixel::Of(bounds.right);
    return pixel::Of(whole.top) < pixel::Of(bounds.top) ||
           pixel::Of(whole.bottom) > pixel::Of(bounds.bottom);
}

// Hidden exactly when the visible children of `order`, the origin's view-sized area and the
// area scrolled cover no pixel beyond the bounds along the bar's axis; shown with the range
// and the proportion that reach all of it otherwise. Scrolling leaves the bars as they were
// fitted, so this holds from the last fitting until the next scroll.
inline ::testing::AssertionResult BarsReachEverything(const CMDIClientView& client,
                                                      const std::vector<CZOrderedView*>& order,
                                                      const BScrollView& scroller) {
    BRect bounds = client.Bounds();
    BRect whole = bounds | BRect(0, 0, bounds.Width(), bounds.Height());
    for (CZOrderedView* view : order) {
        if (!view->IsHidden())
            whole = whole | view->Frame();
    }
    for (orientation direction : {B_HORIZONTAL, B_VERTICAL}) {
        BScrollBar* bar = scroller.ScrollBar(direction);
        bool horizontal = direction == B_HORIZONTAL;
        float visible = horizontal ? bounds.Width() : bounds.Height();
        float extent = horizontal ? whole.Width() : whole.Height();
        float start = horizontal ? whole.left : whole.top;
        float min = 0, max = 0;
        bar->GetRange(&min, &max);
        bool needed = CoversPixelsBeyond(whole, bounds, horizontal);
        if (bar->IsHidden() == needed)
            return ::testing::AssertionFailure()
                   << (horizontal ? "horizontal" : "vertical") << " bar "
                   << (needed ? "hidden though needed" : "shown though not needed");
        // The ends are sums of floats in an order of the view's own, and the proportion was
        // measured on bounds that a scroll to a clamped value may since have moved by a last
        // digit: the length it stands for agrees to within the snap.
        if (needed && (!WithinSnap(min, start) || !WithinSnap(max, start + extent - visible) ||
                       !WithinSnap(bar->Proportion() * extent, visible)))
            return ::testing::AssertionFailure()
                   << (horizontal ? "horizontal" : "vertical") << " range " << min << " to " << max
                   << ", proportion " << bar->Proportion() << ", expected " << start << " to "
                   << start + extent - visible << ", proportion " << visible / extent;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace client_test
