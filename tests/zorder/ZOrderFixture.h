// What the z-order tests share: a child that paints itself whole in its own colour and
// records what the framework asks of it, a manager whose list the tests can read, and a shown
// offscreen window that holds the manager away from the window's and the screen's origins, so
// that a mix-up of coordinate spaces shows.
#pragma once

#include <vector>

#include "Harness.h"
#include "Window.h"
#include "ZOrderedViewManager.h"

namespace zorder_test {

constexpr rgb_color kDesk = {90, 90, 90, 255};
constexpr rgb_color kRed = {220, 40, 40, 255};
constexpr rgb_color kGreen = {40, 180, 60, 255};
constexpr rgb_color kBlue = {40, 70, 220, 255};
constexpr rgb_color kYellow = {230, 210, 40, 255};

// The window's content lies at this screen position and the manager at this window position.
constexpr BPoint kWindowOrigin(100, 80);
constexpr BPoint kManagerOrigin(10, 20);

class PaintedChild : public CZOrderedView {
public:
    PaintedChild(BRect frame, rgb_color givenColor, bool givenRedrawBelow = false, uint32 flags = 0)
        : CZOrderedView(frame, "painted", B_FOLLOW_NONE, B_WILL_DRAW | flags),
          color(givenColor),
          redrawBelow(givenRedrawBelow) {}

    void Draw(BRect) override {
        SetHighColor(color);
        FillRect(Bounds());
    }
    using CZOrderedView::Invalidate;
    // What the framework invalidated in this view, limited to the view as the kit limits it,
    // in local coordinates.
    void Invalidate(BRect rect) override {
        invalidated.Include(rect & Bounds());
        CZOrderedView::Invalidate(rect);
    }
    void ApplyClippingRegion(BView* view, BRegion& region) override {
        if (view == nullptr)
            clippings++;
        CZOrderedView::ApplyClippingRegion(view, region);
    }
    bool RedrawBelow() override { return redrawBelow; }

    void Forget() {
        invalidated.MakeEmpty();
        clippings = 0;
    }

    rgb_color color;
    bool redrawBelow;
    BRegion invalidated;
    int clippings = 0;
};

class TestManager : public CZOrderedViewManager {
public:
    explicit TestManager(BRect frame)
        : CZOrderedViewManager(frame, "manager", B_FOLLOW_NONE, B_WILL_DRAW) {
        SetViewColor(kDesk);
    }
    using CZOrderedViewManager::bottomView;
    using CZOrderedViewManager::firstActivation;
    using CZOrderedViewManager::lastScreenOrigin;
    using CZOrderedViewManager::topView;

    using CZOrderedViewManager::Invalidate;
    void Invalidate(BRect rect) override {
        invalidated.Include(rect & Bounds());
        CZOrderedViewManager::Invalidate(rect);
    }

    // The list front to back; fails the test when the links and the ends disagree.
    std::vector<CZOrderedView*> FrontToBack() const {
        std::vector<CZOrderedView*> order;
        EXPECT_EQ(topView == nullptr, bottomView == nullptr);
        if (topView != nullptr) {
            EXPECT_EQ(topView->aboveView, nullptr);
        }
        for (CZOrderedView* view = topView; view != nullptr; view = view->belowView) {
            if (view->belowView != nullptr) {
                EXPECT_EQ(view->belowView->aboveView, view);
            } else {
                EXPECT_EQ(view, bottomView);
            }
            order.push_back(view);
            if (order.size() > 1000) {
                ADD_FAILURE() << "the list has a cycle";
                break;
            }
        }
        return order;
    }

    BRegion invalidated;
};

class ZOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        BRect content(kWindowOrigin.x, kWindowOrigin.y, kWindowOrigin.x + 319,
                      kWindowOrigin.y + 239);
        window = new BWindow(content, "zorder", B_TITLED_WINDOW, 0);
        manager = new TestManager(BRect(0, 0, 299, 199).OffsetByCopy(kManagerOrigin));
        {
            harness::WindowLock lock(window);
            window->AddChild(manager);
        }
        harness.Show(window);
        Settle();
    }

    PaintedChild* Add(BRect frame, rgb_color color, bool redrawBelow = false) {
        harness::WindowLock lock(window);
        PaintedChild* child = new PaintedChild(frame, color, redrawBelow);
        manager->Z_AddChild(child);
        children.push_back(child);
        return child;
    }

    // Lets the window draw, then forgets what was presented and recorded so far.
    void Settle() {
        harness.WaitIdle(window);
        harness::WindowLock lock(window);
        harness.TakePresented(window);
        manager->invalidated.MakeEmpty();
        for (PaintedChild* child : children)
            child->Forget();
    }

    // A rectangle in the manager's coordinates, in the window's and in the screen's.
    static BRect InWindow(BRect rect) { return rect.OffsetByCopy(kManagerOrigin); }
    static BRect OnScreen(BRect rect) { return InWindow(rect).OffsetByCopy(kWindowOrigin); }

    harness::Harness harness;
    BWindow* window = nullptr;
    TestManager* manager = nullptr;
    std::vector<PaintedChild*> children;
};

}  // namespace zorder_test
