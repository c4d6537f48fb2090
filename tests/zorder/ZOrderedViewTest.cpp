/*
 * Checks one link of the z-order in isolation: the cached screen rectangle, the region covered by
 * the views above, the clipping applied to a subtree, and unlinking. Most tests start from three
 * overlapping siblings that the fixture class adds with AddChild and links by hand, so the
 * manager's own z-order operations play no part in the results. Expected regions are worked out
 * from the overlaps of those three frames, which are given in the parent's coordinates and
 * converted where a screen rectangle is compared. The clipping test also reads pixels back, and
 * for that it leaves the lock's scope before waiting for the window to go idle.
 */
#include <gtest/gtest.h>

#include "ZOrderFixture.h"

using harness::PixelIs;
using harness::RectIs;
using harness::WindowLock;
using namespace zorder_test;

namespace {

// Three views linked by hand inside a plain parent, front to back: front, middle, back.
// They overlap along a diagonal so that each meets the next.
class ZOrderedViewTest : public ZOrderTest {
protected:
    void SetUp() override {
        ZOrderTest::SetUp();
        WindowLock lock(window);
        front = new PaintedChild(BRect(60, 60, 139, 139), kRed);
        middle = new PaintedChild(BRect(30, 30, 109, 109), kGreen);
        back = new PaintedChild(BRect(0, 0, 79, 79), kBlue);
        for (PaintedChild* view : {back, middle, front})
            manager->AddChild(view);
        Link({front, middle, back});
    }

    // Sets only the links between neighbours: for {front, middle, back} it joins front with
    // middle, then middle with back. The first view's aboveView and the last view's belowView keep
    // whatever they held.
    static void Link(std::vector<CZOrderedView*> order) {
        for (size_t i = 0; i + 1 < order.size(); i++) {
            order[i]->SetBelowView(order[i + 1]);
            order[i + 1]->SetAboveView(order[i]);
        }
    }

    PaintedChild* front = nullptr;
    PaintedChild* middle = nullptr;
    PaintedChild* back = nullptr;
};

}  // namespace

TEST(ZOrderedView, StartsUnlinkedWithARectangleThatMeetsNothing) {
    PaintedChild above(BRect(0, 0, 99, 99), kRed);
    PaintedChild below(BRect(0, 0, 99, 99), kBlue);
    EXPECT_EQ(above.screenRect, BRect(0, 0, -1, -1));
    EXPECT_EQ(above.aboveView, nullptr);
    EXPECT_EQ(above.belowView, nullptr);
    EXPECT_FALSE(above.RedrawBelow());

    // The two frames coincide, yet nothing is covered: ObscuredRegion compares the bounds with the
    // cached screenRect of the view above, which is still (0, 0, -1, -1), not with its frame.
    below.SetAboveView(&above);
    BRegion covered;
    below.ObscuredRegion(nullptr, CZOrderedView::kLocalCoordinates, covered);
    EXPECT_TRUE(covered.IsEmpty()) << "a view never refreshed in a window covers nothing";
    below.SetAboveView(nullptr);
}

TEST_F(ZOrderedViewTest, AttachingMakesItTransparentAndCachesItsScreenRectangle) {
    WindowLock lock(window);
    EXPECT_EQ(front->ViewColor(), B_TRANSPARENT_COLOR);
    EXPECT_EQ(front->screenRect, OnScreen(BRect(60, 60, 139, 139)));
}

TEST_F(ZOrderedViewTest, ScreenRectangleIsRefreshedOnlyWhileVisibleInAWindow) {
    WindowLock lock(window);
    // Without B_FRAME_EVENTS the kit does not call FrameMoved and FrameResized, and the moves
    // below would leave the cached rectangle as it was.
    PaintedChild* tracking = new PaintedChild(BRect(0, 0, 9, 9), kRed, false, B_FRAME_EVENTS);
    manager->AddChild(tracking);

    tracking->MoveTo(BPoint(40, 50));
    EXPECT_EQ(tracking->screenRect, OnScreen(BRect(40, 50, 49, 59))) << "FrameMoved refreshes";
    tracking->ResizeTo(19, 29);
    EXPECT_EQ(tracking->screenRect, OnScreen(BRect(40, 50, 59, 79))) << "FrameResized refreshes";

    tracking->Hide();
    tracking->MoveTo(BPoint(0, 0));
    tracking->UpdateScreenRect();
    EXPECT_EQ(tracking->screenRect, OnScreen(BRect(40, 50, 59, 79))) << "hidden: kept";

    // Shown again before it is removed, so that the missing window alone keeps the next refresh
    // from happening.
    tracking->Show();
    tracking->RemoveSelf();
    tracking->MoveTo(BPoint(5, 5));
    tracking->UpdateScreenRect();
    EXPECT_EQ(tracking->screenRect, OnScreen(BRect(40, 50, 59, 79))) << "outside a window: kept";
    // RemoveSelf took the view out of its parent, so the test has to delete it.
    delete tracking;
}

TEST_F(ZOrderedViewTest, ObscuredRegionHoldsWhatVisibleViewsAboveCover) {
    WindowLock lock(window);
    BRegion frontCovered, middleLocal, backScreen, backLocal, inChild;
    front->ObscuredRegion(nullptr, CZOrderedView::kScreenCoordinates, frontCovered);
    EXPECT_TRUE(frontCovered.IsEmpty()) << "nothing lies above the frontmost view";

    middle->ObscuredRegion(nullptr, CZOrderedView::kLocalCoordinates, middleLocal);
    // Front and middle share 60 to 109 in the parent on both axes; less middle's origin of 30,
    // that is 30 to 79.
    EXPECT_EQ(middleLocal, BRegion(BRect(30, 30, 79, 79)));

    back->ObscuredRegion(nullptr, CZOrderedView::kScreenCoordinates, backScreen);
    EXPECT_EQ(backScreen, BRegion(OnScreen(BRect(30, 30, 79, 79))))
        << "the middle view covers all the front view could";

    middle->Hide();
    back->ObscuredRegion(nullptr, CZOrderedView::kLocalCoordinates, backLocal);
    // The walk skips the hidden middle view but goes on to front, whose 60 to 139 is cut to back's
    // bounds, which end at 79.
    EXPECT_EQ(backLocal, BRegion(BRect(60, 60, 79, 79))) << "a hidden view covers nothing";
    middle->Show();

    // Another view supplies the rectangle and the coordinates; the views consulted are still
    // those above the one asked.
    BView* inside = new BView(BRect(40, 40, 69, 69), "inside", B_FOLLOW_NONE, 0);
    back->AddChild(inside);
    middle->ObscuredRegion(inside, CZOrderedView::kLocalCoordinates, inChild);
    // Only front lies above middle, so it alone counts: it meets inside's 40 to 69 at 60 to 69,
    // which is 20 to 29 from inside's origin. Asking back instead would also count middle and
    // cover more.
    EXPECT_EQ(inChild, BRegion(BRect(20, 20, 29, 29)));
}

TEST_F(ZOrderedViewTest, ClippingRegionIsTheBoundsLessWhatIsCovered) {
    WindowLock lock(window);
    BRegion clip;
    // ClippingRegion adds the bounds to the region it is given, so clip has to start empty.
    back->ClippingRegion(nullptr, clip);
    BRegion expected(BRect(0, 0, 79, 79));
    expected.Exclude(BRect(30, 30, 79, 79));
    EXPECT_EQ(clip, expected);
}

TEST_F(ZOrderedViewTest, AppliedClippingBindsTheViewAndEveryDescendantInItsOwnCoordinates) {
    BView* child = new BView(BRect(10, 10, 69, 69), "child", B_FOLLOW_NONE, 0);
    BView* grandchild = new BView(BRect(5, 5, 44, 44), "grandchild", B_FOLLOW_NONE, 0);
    child->SetViewColor(kGreen);
    grandchild->SetViewColor(kRed);
    {
        WindowLock lock(window);
        back->AddChild(child);
        child->AddChild(grandchild);
        BRegion screen(OnScreen(BRect(0, 0, 29, 29)));
        back->ApplyClippingRegion(nullptr, screen);
        EXPECT_EQ(screen, BRegion(OnScreen(BRect(0, 0, 29, 29)))) << "the region is not changed";

        BRegion backClip, childClip, grandchildClip;
        back->GetClippingRegion(&backClip);
        child->GetClippingRegion(&childClip);
        grandchild->GetClippingRegion(&grandchildClip);
        // GetClippingRegion leaves out the area of child views, so each expected region is the
        // constraint cut to the view's bounds, less its child's frame.
        BRegion expectedBack(BRect(0, 0, 29, 29));
        expectedBack.Exclude(BRect(10, 10, 29, 29));  // its child's frame
        EXPECT_EQ(backClip, expectedBack);
        BRegion expectedChild(BRect(0, 0, 19, 19));
        expectedChild.Exclude(BRect(5, 5, 19, 19));
        EXPECT_EQ(childClip, expectedChild);
        // The grandchild's origin is 10 + 5 = 15 from back's, so the screen limit of 29 becomes 14
        // here.
        EXPECT_EQ(grandchildClip, BRegion(BRect(0, 0, 14, 14)));

        // Constraining a given view leaves the view that was asked alone.
        BRegion wide(OnScreen(BRect(0, 0, 200, 200)));
        back->ApplyClippingRegion(grandchild, wide);
        grandchild->GetClippingRegion(&grandchildClip);
        back->GetClippingRegion(&backClip);
        EXPECT_EQ(grandchildClip, BRegion(BRect(0, 0, 39, 39)));
        EXPECT_EQ(backClip, expectedBack);
    }
    harness.WaitIdle(window);
    {
        WindowLock lock(window);
        BRegion nothing;
        // Everything turns yellow and is invalidated under an empty constraint, so any drawing
        // that got through would replace the old colours.
        back->ApplyClippingRegion(nullptr, nothing);
        back->color = kYellow;
        child->SetViewColor(kYellow);
        grandchild->SetViewColor(kYellow);
        back->Invalidate();
        child->Invalidate();
        grandchild->Invalidate();
    }
    harness.WaitIdle(window);
    // The three points fall in back alone, in child outside grandchild, and in grandchild. All lie
    // within the first constraint of 0 to 29, and clear of middle, which starts at 30.
    EXPECT_TRUE(PixelIs(window, InWindow(BRect(0, 0, 0, 0)).LeftTop(), kBlue));
    EXPECT_TRUE(PixelIs(window, InWindow(BRect(12, 12, 12, 12)).LeftTop(), kGreen));
    EXPECT_TRUE(PixelIs(window, InWindow(BRect(20, 20, 20, 20)).LeftTop(), kRed))
        << "an empty region leaves the view and its descendants nothing to draw in";
}

TEST_F(ZOrderedViewTest, RemovingFromTheOrderJoinsTheNeighbours) {
    struct Case {
        const char* name;
        int removed;  // 0 front, 1 middle, 2 back
        // Indices of the two views left, front to back.
        std::vector<int> remaining;
    };
    const Case cases[] = {
        {"middle", 1, {0, 2}},
        {"front", 0, {1, 2}},
        {"back", 2, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowLock lock(window);
        std::vector<CZOrderedView*> views = {front, middle, back};
        Link(views);
        // Link does not touch the outer ends, so they are cleared here to give each case the same
        // complete list.
        front->SetAboveView(nullptr);
        back->SetBelowView(nullptr);
        views[c.removed]->RemoveFromZOrder();
        EXPECT_EQ(views[c.removed]->aboveView, nullptr);
        EXPECT_EQ(views[c.removed]->belowView, nullptr);
        CZOrderedView* first = views[c.remaining[0]];
        CZOrderedView* second = views[c.remaining[1]];
        EXPECT_EQ(first->aboveView, nullptr);
        EXPECT_EQ(first->belowView, second);
        EXPECT_EQ(second->aboveView, first);
        EXPECT_EQ(second->belowView, nullptr);
    }
    WindowLock lock(window);
    PaintedChild loose(BRect(0, 0, 9, 9), kRed);
    // With both links null there is no neighbour to update, and neither may be followed.
    loose.RemoveFromZOrder();
    EXPECT_EQ(loose.aboveView, nullptr);
    EXPECT_EQ(loose.belowView, nullptr);
}

TEST_F(ZOrderedViewTest, DestroyedViewLeavesNoLinkToItself) {
    WindowLock lock(window);
    // The destructor calls RemoveFromZOrder, so front and back are joined as in an explicit
    // removal; only they can be examined afterwards.
    delete middle;
    EXPECT_EQ(front->belowView, back);
    EXPECT_EQ(back->aboveView, front);
}
