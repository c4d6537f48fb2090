// What the client-area tests share: frames around plain coloured content, a client view whose
// state the tests can read and whose title views can be given a fixed height, and a shown
// offscreen window holding the client view in a scroll view away from the window's and the
// screen's origins, so that a mix-up of coordinate spaces shows.
#pragma once

#include <optional>
#include <string>

#include "Harness.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "MDITitleView.h"
#include "ScrollView.h"
#include "Window.h"

namespace client_test {

constexpr rgb_color kBackground = {128, 128, 128, 255};
constexpr rgb_color kRed = {220, 40, 40, 255};
constexpr rgb_color kGreen = {40, 180, 60, 255};
constexpr rgb_color kBlue = {40, 70, 220, 255};
constexpr rgb_color kYellow = {230, 210, 40, 255};

// The window's content lies at this screen position and the scroll view at this window
// position; with both bars hidden the client view's bounds are 600 x 400.
constexpr BPoint kWindowOrigin(100, 80);
constexpr BPoint kScrollerOrigin(10, 20);
constexpr float kClientWidth = 600;
constexpr float kClientHeight = 400;
constexpr char kWindowTitle[] = "Pictavo";

// Content that is nothing but its view colour, following the frame's size.
class ColourView : public BView {
public:
    ColourView(BRect frame, rgb_color colour)
        : BView(frame, "content", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {
        SetViewColor(colour);
    }
};

// A frame covering `frame` (in the client view's coordinates) around a ColourView.
inline CMDIView* MakeFrame(BRect frame, rgb_color colour, const char* title, uint32 flags = 0) {
    BRect content(0, 0, frame.Width() - 10, frame.Height() - 10);
    return new CMDIView(frame, title, new ColourView(content, colour), flags,
                        CMDIView::kFitToClient);
}

// The default title view with a height of its own, for the layouts measured in whole pixels.
class FixedTitleView : public CMDITitleView {
public:
    FixedTitleView(BRect frame, CTitledView* givenTarget, float givenHeight)
        : CMDITitleView(frame, givenTarget), height(givenHeight) {}
    void GetPreferredSize(float* width, float* preferredHeight) override {
        CMDITitleView::GetPreferredSize(width, preferredHeight);
        *preferredHeight = height;
    }

private:
    float height;
};

// Where the client view keeps a frame's title bar: on the frame's top row at its left end, at
// the title bar's preferred size (which is never wider than the frame).
inline BRect TitleFrameOn(CTitleView* title, BRect frame) {
    float width = 0, height = 0;
    title->GetPreferredSize(&width, &height);
    return BRect(frame.left, frame.top - height, frame.left + width, frame.top);
}

class TestClient : public CMDIClientView {
public:
    explicit TestClient(BRect frame)
        : CMDIClientView(frame, "ClientView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}

    CTitleView* CreateTitleView(CTitledView* titled) const override {
        if (!titleHeight)
            return CMDIClientView::CreateTitleView(titled);
        return new FixedTitleView(BRect(0, 0, 30, 30), titled, *titleHeight);
    }

    using CMDIClientView::activeView;
    using CMDIClientView::bottomView;
    using CMDIClientView::dataRect;
    using CMDIClientView::firstActivation;
    using CMDIClientView::scrollView;
    using CMDIClientView::topView;

    // Title views made from now on get this height instead of their preferred one.
    std::optional<float> titleHeight;
};

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new BWindow(BRect(0, 0, 629, 439).OffsetByCopy(kWindowOrigin), kWindowTitle,
                             B_TITLED_WINDOW, 0);
        // Built the way the viewer builds it: the bars take their room from the client view,
        // which gets it back when they are hidden.
        client = MakeClient(
            BRect(0, 0, kClientWidth - B_V_SCROLL_BAR_WIDTH, kClientHeight - B_H_SCROLL_BAR_HEIGHT)
                .OffsetByCopy(kScrollerOrigin));
        scroller =
            new BScrollView("MDIScroller", client, B_FOLLOW_ALL_SIDES, 0, true, true, B_NO_BORDER);
        {
            harness::WindowLock lock(window);
            window->AddChild(scroller);
        }
        harness.Show(window);
    }

    // A fixture that needs a client view of another kind makes it here.
    virtual TestClient* MakeClient(BRect frame) { return new TestClient(frame); }

    CMDIView* Add(BRect frame, rgb_color colour, const char* title, uint32 flags = 0) {
        harness::WindowLock lock(window);
        CMDIView* view = MakeFrame(frame, colour, title, flags);
        client->AddMDIView(view);
        return view;
    }

    BScrollBar* Bar(orientation direction) const { return scroller->ScrollBar(direction); }

    // A point of the client view's coordinates in the window's.
    BPoint InWindow(BPoint point) const {
        harness::WindowLock lock(window);
        return client->ConvertToWindow(point);
    }

    harness::Harness harness;
    BWindow* window = nullptr;
    TestClient* client = nullptr;
    BScrollView* scroller = nullptr;
};

}  // namespace client_test
