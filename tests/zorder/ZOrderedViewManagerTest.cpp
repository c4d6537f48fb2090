/*
 * Checks single behaviours of the z-order manager against rectangles worked out by hand: the order
 * of its list, which children are clipped again, which areas are asked to repaint, and the pixels
 * that result. A test usually locks the window, changes the manager through its Z_ calls and reads
 * what the children recorded, then drops the lock, waits for the window to go idle and compares
 * pixels. Records add up until Settle() or Forget() clears them, so one of these comes before a
 * change whose effects are counted. Both edges of a rectangle belong to it: (50, 0, 99, 99) is 50
 * pixels wide.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZOrderFixture.h"

using harness::PixelIs;
using harness::RectIs;
using harness::WindowLock;
using namespace zorder_test;

namespace {

using ManagerTest = ZOrderTest;

// Two children overlapping in the square (50, 0, 99, 99): `low` was added first and lies below.
class OverlapTest : public ZOrderTest {
protected:
    // Add puts each new child in front, so the order of the two calls decides which one is
    // covered. Settle comes last, so that the clipping and drawing caused by the setup are not
    // counted against the change a test makes.
    void SetUp() override {
        ZOrderTest::SetUp();
        low = Add(BRect(0, 0, 99, 99), kBlue);
        high = Add(BRect(50, 0, 149, 99), kRed);
        Settle();
    }
    // The manager owns both views while they are its children. A test that removes one has to
    // delete it and also take it out of the fixture's `children`.
    PaintedChild* low = nullptr;
    PaintedChild* high = nullptr;
};

}  // namespace

// The state the constructor alone must leave, without any window. firstActivation has to start
// true, since it is what lets the first activation call do its one full pass.
TEST(ZOrderManager, StartsWithAnEmptyListAndItsFirstActivationAhead) {
    TestManager manager(BRect(0, 0, 99, 99));
    EXPECT_EQ(manager.topView, nullptr);
    EXPECT_EQ(manager.bottomView, nullptr);
    EXPECT_TRUE(manager.firstActivation);
    EXPECT_EQ(manager.lastScreenOrigin, BPoint(-1042, -1024));
}

// The list after each step of a sequence, in a window and outside of one (where only the
// relinking happens).
class ListOrder : public ZOrderTest, public ::testing::WithParamInterface<bool> {};

// Runs one chain of operations in which each step starts from the list the step before left.
// Together they relink or remove a view at the front, in the middle and at the back, and finally
// the only one.
TEST_P(ListOrder, FollowsEveryOperation) {
    bool inWindow = GetParam();
    WindowLock lock(window);
    TestManager loose(BRect(0, 0, 299, 199));
    // Both managers exist in both runs; the parameter only picks which one receives the
    // operations.
    TestManager* target = inWindow ? manager : &loose;
    PaintedChild* views[4];
    // Frames 60 pixels wide placed 20 apart, so neighbours overlap and, in the window, reordering
    // them really changes what is covered.
    for (int i = 0; i < 4; i++)
        views[i] = new PaintedChild(BRect(i * 20, 0, i * 20 + 59, 59), kRed);
    struct Step {
        const char* what;
        std::function<void()> run;
        // Indices into `views`, not pointers, so {2, 0, 3, 1} means views[2] is frontmost and
        // views[1] is at the back.
        std::vector<int> order;  // front to back
    };
    const Step steps[] = {
        {"add 0", [&] { target->Z_AddChild(views[0]); }, {0}},
        {"add 1", [&] { target->Z_AddChild(views[1]); }, {1, 0}},
        {"add 2", [&] { target->Z_AddChild(views[2]); }, {2, 1, 0}},
        {"add 3", [&] { target->Z_AddChild(views[3]); }, {3, 2, 1, 0}},
        {"front the back", [&] { target->Z_BringToFront(views[0]); }, {0, 3, 2, 1}},
        {"front a middle", [&] { target->Z_BringToFront(views[2]); }, {2, 0, 3, 1}},
        {"back the front", [&] { target->Z_SendToBack(views[2]); }, {0, 3, 1, 2}},
        {"back a middle", [&] { target->Z_SendToBack(views[3]); }, {0, 1, 2, 3}},
        {"remove a middle", [&] { target->Z_RemoveView(views[1]); }, {0, 2, 3}},
        {"remove the back", [&] { target->Z_RemoveView(views[3]); }, {0, 2}},
        {"remove the front", [&] { target->Z_RemoveView(views[0]); }, {2}},
        {"remove the last", [&] { target->Z_RemoveView(views[2]); }, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        std::vector<CZOrderedView*> expected;
        for (int index : step.order)
            expected.push_back(views[index]);
        EXPECT_EQ(target->FrontToBack(), expected);
    }
    // The last step removed the only view left, so both ends of the list must be null again, not
    // just one of them.
    EXPECT_EQ(target->topView, nullptr);
    EXPECT_EQ(target->bottomView, nullptr);
    // Removal hands the views back to the caller without deleting them, so the test frees them
    // itself.
    for (PaintedChild* view : views) {
        EXPECT_EQ(view->Parent(), nullptr);
        if (!inWindow) {
            EXPECT_EQ(view->clippings, 0) << "outside a window nothing is clipped";
        }
        delete view;
    }
}

// Bool() runs the test with false and true; the name function turns these into readable suffixes.
INSTANTIATE_TEST_SUITE_P(InAndOutOfAWindow, ListOrder, ::testing::Bool(),
                         [](const auto& paramInfo) {
                             return paramInfo.param ? "InWindow" : "Loose";
                         });

// Each view is already where it is asked to go. The test looks for side effects at three levels:
// clipping, invalidation, and what finally reaches the screen.
TEST_F(OverlapTest, FrontmostToFrontAndBackmostToBackChangeNothing) {
    {
        WindowLock lock(window);
        manager->Z_BringToFront(high);
        manager->Z_SendToBack(low);
        EXPECT_EQ(low->clippings + high->clippings, 0);
        EXPECT_TRUE(low->invalidated.IsEmpty());
        EXPECT_TRUE(high->invalidated.IsEmpty());
    }
    // The lock had to be released first: the window's own thread needs it to carry out an update.
    // Only once the window is idle does an empty presented region prove that no repaint was
    // pending.
    harness.WaitIdle(window);
    WindowLock lock(window);
    EXPECT_TRUE(harness.TakePresented(window).IsEmpty());
}

// The overlap is the only part of `low` that was hidden, so it is the only part that may be
// repainted, both in the view's own records and in what the window presents.
TEST_F(OverlapTest, BringingAHalfCoveredViewToTheFrontRepaintsOnlyTheCoveredHalf) {
    PaintedChild* inner = nullptr;
    {
        WindowLock lock(window);
        // A descendant reaching into the covered half: it too repaints only that part.
        inner = new PaintedChild(BRect(40, 20, 79, 59), kGreen);
        low->AddChild(inner);
    }
    Settle();
    {
        WindowLock lock(window);
        // `inner` came in through AddChild and not through Add, so its record is cleared by hand.
        inner->Forget();
        manager->Z_BringToFront(low);
        EXPECT_EQ(low->invalidated, BRegion(BRect(50, 0, 99, 99)));
        // In the coordinates of `inner`: the covered half of `low` starts at x 50 and `inner` at x
        // 40, so its columns from 10 on were hidden, over its full height of 40 rows.
        EXPECT_EQ(inner->invalidated, BRegion(BRect(10, 0, 39, 39)));
        // `high` only loses area here, and the manager's own surface shows exactly as much as
        // before, so neither has anything new to draw.
        EXPECT_TRUE(high->invalidated.IsEmpty());
        EXPECT_TRUE(manager->invalidated.IsEmpty());
    }
    harness.WaitIdle(window);
    WindowLock lock(window);
    EXPECT_EQ(harness.TakePresented(window), BRegion(InWindow(BRect(50, 0, 99, 99))));
    // The repainted half in pieces: blue above `inner`, blue to its right, then the part of
    // `inner` that reaches into it. The last check is the half of `high` that stays uncovered and
    // red.
    EXPECT_TRUE(RectIs(window, InWindow(BRect(50, 0, 99, 19)), kBlue));
    EXPECT_TRUE(RectIs(window, InWindow(BRect(80, 20, 99, 59)), kBlue));
    EXPECT_TRUE(RectIs(window, InWindow(BRect(50, 20, 79, 59)), kGreen));
    EXPECT_TRUE(RectIs(window, InWindow(BRect(100, 0, 149, 99)), kRed));
}

TEST_F(OverlapTest, SendingTheFrontViewBackRepaintsItsAreaInBothAndTheOtherDrawsOverIt) {
    {
        WindowLock lock(window);
        manager->Z_SendToBack(high);
        // Each region is in its own view's coordinates. `high` is asked to repaint its whole area,
        // `low` only the overlap, which begins at its column 50.
        EXPECT_EQ(high->invalidated, BRegion(BRect(0, 0, 99, 99)));
        EXPECT_EQ(low->invalidated, BRegion(BRect(50, 0, 99, 99)));
        EXPECT_EQ(manager->FrontToBack(), (std::vector<CZOrderedView*>{low, high}));
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(RectIs(window, InWindow(BRect(0, 0, 99, 99)), kBlue));
    EXPECT_TRUE(RectIs(window, InWindow(BRect(100, 0, 149, 99)), kRed));
}

// Sizes are right minus left, so 99 by 99 is the size both views already have; none of the four
// calls changes anything.
TEST_F(OverlapTest, SameGeometryAgainReclipsNothing) {
    WindowLock lock(window);
    manager->Z_MoveViewTo(low, BPoint(0, 0));
    manager->Z_ResizeViewTo(low, 99, 99);
    manager->Z_MoveViewTo(high, BPoint(50, 0));
    manager->Z_ResizeViewTo(high, 99, 99);
    EXPECT_EQ(low->clippings + high->clippings, 0);
}

TEST_F(OverlapTest, MovingOrResizingAHiddenViewReclipsNothingAndKeepsItsRectangle) {
    WindowLock lock(window);
    high->Hide();
    manager->Z_UpdateClipping(high);
    // Hiding `high` has itself clipped views again, so the records are cleared before the moves
    // that must not.
    low->Forget();
    high->Forget();
    manager->Z_MoveViewTo(high, BPoint(0, 120));
    manager->Z_ResizeViewTo(high, 30, 30);
    EXPECT_EQ(low->clippings + high->clippings, 0);
    // The cached rectangle still tells where the view last showed, although its frame has moved
    // on. It is brought up to date when the view is shown again, as the next test checks.
    EXPECT_EQ(high->screenRect, OnScreen(BRect(50, 0, 149, 99)));
}

// `far` lies at the back, wholly under the place `high` moves to while hidden. Showing `high` must
// therefore cut `far` at the new rectangle, not the remembered one.
TEST_F(OverlapTest, ViewShownAfterMovingWhileHiddenIsClippedWhereItIsNow) {
    PaintedChild* far = Add(BRect(200, 100, 279, 179), kGreen);
    {
        WindowLock lock(window);
        manager->Z_SendToBack(far);
        high->Hide();
        manager->Z_UpdateClipping(high);
        manager->Z_MoveViewTo(high, BPoint(180, 80));
        high->Show();
        // The cached rectangle follows the frame only in this call. With its size of 99 by 99
        // kept, the move to (180, 80) gives (180, 80, 279, 179).
        manager->Z_UpdateClipping(high);
        EXPECT_EQ(high->screenRect, OnScreen(BRect(180, 80, 279, 179)));
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(RectIs(window, InWindow(BRect(180, 80, 279, 179)), kRed))
        << "the view below must not draw over it at its new place";
    EXPECT_TRUE(RectIs(window, InWindow(BRect(0, 0, 99, 99)), kBlue));
}

TEST_F(OverlapTest, ChangeReclipsOnlyTheViewsFromTheChangedOneDownThatMeetIt) {
    PaintedChild* far = Add(BRect(200, 120, 239, 159), kGreen);
    PaintedChild* top = Add(BRect(0, 0, 19, 19), kYellow);
    {
        WindowLock lock(window);
        manager->Z_SendToBack(far);
        manager->Z_BringToFront(high);
    }
    Settle();
    WindowLock lock(window);
    manager->Z_MoveViewTo(high, BPoint(40, 10));
    EXPECT_EQ(high->clippings, 1);
    EXPECT_EQ(low->clippings, 1);
    // `high` covered (50, 0, 149, 99) and now covers (40, 10, 139, 109); neither reaches `far`,
    // which starts at x 200.
    EXPECT_EQ(far->clippings, 0) << "below, but away from the change";
    EXPECT_EQ(top->clippings, 0) << "a change cannot alter what covers the views above";
}

// With RedrawBelow() false the framework invalidates nothing below a changed view and the
// kit's repaint of what the view left keeps the screen right; with it true the views below
// are also asked to repaint the old and the new rectangle.
TEST_F(OverlapTest, RedrawBelowDecidesWhetherTheFrameworkRepaintsTheViewsBelow) {
    struct Case {
        const char* name;
        std::function<void(CZOrderedViewManager*, CZOrderedView*)> change;
        // In the manager's coordinates: where `low` shows now, where `high` shows, and a
        // point that `high` left bare.
        BRect lowShows;
        // Left invalid when the change hides `high`, which skips the check for red.
        BRect highShows;
        // Lies inside the old rectangle of `high`, outside its new one and to the right of `low`,
        // so the desk colour has to come back there.
        BPoint bare;
    };
    const Case cases[] = {
        {"move", [](auto* m, auto* v) { m->Z_MoveViewTo(v, BPoint(70, 20)); }, BRect(50, 0, 69, 19),
         BRect(70, 20, 169, 119), BPoint(149, 19)},
        {"resize", [](auto* m, auto* v) { m->Z_ResizeViewTo(v, 59, 49); }, BRect(50, 50, 99, 99),
         BRect(50, 0, 109, 49), BPoint(149, 99)},
        {"hide",
         [](auto* m, auto* v) {
             v->Hide();
             m->Z_UpdateClipping(v);
         },
         BRect(50, 0, 99, 99), BRect(), BPoint(149, 99)},
    };
    for (bool redrawBelow : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (redrawBelow ? ", redraws below" : ""));
            {
                WindowLock lock(window);
                high->redrawBelow = redrawBelow;
                // Has to be read before the change, which overwrites the cached rectangle when the
                // view stays visible.
                BRect before = high->screenRect;
                c.change(manager, high);
                BRegion expected;
                // The union of the old and new rectangles, cut to `low` and shifted into its
                // coordinates. For the move, (50, 0, 149, 99) and (70, 20, 169, 119) cut to `low`
                // give (50, 0, 99, 99). Hiding keeps the cached rectangle, so there both are the
                // same.
                if (redrawBelow) {
                    BRegion both(before);
                    both.Include(high->screenRect);
                    both.IntersectWith(low->screenRect);
                    both.OffsetBy(-int32(low->screenRect.left), -int32(low->screenRect.top));
                    expected = both;
                }
                EXPECT_EQ(low->invalidated, expected);
            }
            harness.WaitIdle(window);
            EXPECT_TRUE(RectIs(window, InWindow(c.lowShows), kBlue));
            if (c.highShows.IsValid()) {
                EXPECT_TRUE(RectIs(window, InWindow(c.highShows), kRed));
            }
            EXPECT_TRUE(PixelIs(window, c.bare + kManagerOrigin, kDesk));
            WindowLock lock(window);
            high->Show();
            // Brings back the starting overlap, so that the rectangles of the next case hold.
            // Forget then drops what this restoring made `low` record.
            manager->Z_MoveViewTo(high, BPoint(50, 0));
            manager->Z_ResizeViewTo(high, 99, 99);
            manager->Z_UpdateClipping(high);
            low->Forget();
        }
    }
}

TEST_F(OverlapTest, RemovedViewsLeaveTheListAndStayHidden) {
    WindowLock lock(window);
    manager->Z_RemoveView(low);
    // A removed view can only uncover views below it, so taking out the backmost one costs the
    // others no clipping.
    EXPECT_EQ(high->clippings, 0) << "nothing lay below the removed backmost view";
    EXPECT_EQ(manager->bottomView, high);
    EXPECT_TRUE(low->IsHidden());
    EXPECT_EQ(low->Parent(), nullptr);
    EXPECT_EQ(low->aboveView, nullptr);

    manager->Z_AddChild(low);
    // Adding puts `low` in front; sending it back restores the starting order, with `low` under
    // the view removed next.
    manager->Z_SendToBack(low);
    low->Forget();
    manager->Z_RemoveView(high);
    EXPECT_TRUE(high->IsHidden());
    EXPECT_EQ(low->clippings, 1) << "the view below is clipped as if the removed one were hidden";
    EXPECT_EQ(manager->topView, low);
    EXPECT_EQ(manager->bottomView, low);
    manager->Z_RemoveView(low);
    EXPECT_EQ(manager->topView, nullptr);
    EXPECT_EQ(manager->bottomView, nullptr);
    // Both views are deleted below, so the fixture must not keep pointers to them.
    children.clear();
    delete low;
    delete high;
}

// `high` is taken from between `top` and `low` and destroyed. Moving `top` to the back and to the
// front again then relinks both neighbours, which would run into any link still pointing at
// `high`.
TEST_F(OverlapTest, ViewDestroyedAfterRemovalLeavesNoDanglingLink) {
    PaintedChild* top = Add(BRect(20, 20, 59, 59), kGreen);
    WindowLock lock(window);
    manager->Z_RemoveView(high);
    delete high;
    // Index 1 is `high`, the second view the fixture added.
    children.erase(children.begin() + 1);
    EXPECT_EQ(manager->FrontToBack(), (std::vector<CZOrderedView*>{top, low}));
    manager->Z_SendToBack(top);
    manager->Z_BringToFront(top);
    EXPECT_EQ(manager->FrontToBack(), (std::vector<CZOrderedView*>{top, low}));
}

// The manager never joins a window here, so the count shows that destroying it is enough to
// destroy the children still in it.
TEST(ZOrderManager, DestroyedWithChildrenFreesThemAll) {
    struct Counted : PaintedChild {
        Counted(int& givenCount) : PaintedChild(BRect(0, 0, 9, 9), kRed), count(givenCount) {}
        ~Counted() override { count++; }
        int& count;
    };
    int destroyed = 0;
    auto* manager = new TestManager(BRect(0, 0, 99, 99));
    for (int i = 0; i < 3; i++)
        manager->Z_AddChild(new Counted(destroyed));
    delete manager;
    EXPECT_EQ(destroyed, 3);
}

// A view is present, so the final comparison also shows that a null argument leaves a list with
// something in it alone.
TEST_F(ManagerTest, NullViewsAreIgnored) {
    PaintedChild* only = Add(BRect(0, 0, 9, 9), kRed);
    WindowLock lock(window);
    manager->Z_RemoveView(nullptr);
    manager->Z_BringToFront(nullptr);
    manager->Z_SendToBack(nullptr);
    manager->Z_RecalcClipping(nullptr);
    manager->Z_UpdateClipping(nullptr);
    EXPECT_EQ(manager->FrontToBack(), (std::vector<CZOrderedView*>{only}));
}

TEST_F(ManagerTest, FirstActivationRecomputesAndRepaintsOnceEvenWithNoChildren) {
    TestManager* fresh = nullptr;
    {
        WindowLock lock(window);
        fresh = new TestManager(BRect(0, 0, 49, 49));
        window->AddChild(fresh);
        // The manager joined after its window had become active, so it has not yet had an
        // activation call of its own.
        EXPECT_TRUE(fresh->firstActivation) << "the window was activated before it came";
    }
    harness.Activate(window, false);
    {
        WindowLock lock(window);
        EXPECT_FALSE(fresh->firstActivation) << "a deactivation counts as the first call";
        // Its whole bounds, although there are no children to clip.
        EXPECT_EQ(fresh->invalidated, BRegion(BRect(0, 0, 49, 49)));
        // Emptied so that the check after the second call sees only what that call adds.
        fresh->invalidated.MakeEmpty();
    }
    harness.Activate(window, true);
    WindowLock lock(window);
    EXPECT_TRUE(fresh->invalidated.IsEmpty());
}

TEST(ZOrderManager, ChildrenAddedBeforeTheWindowIsShownAreClippedAtItsFirstActivation) {
    harness::Harness harness;
    BWindow* window = new BWindow(BRect(50, 50, 249, 149), "early", B_TITLED_WINDOW, 0);
    {
        WindowLock lock(window);
        TestManager* manager = new TestManager(window->Bounds());
        window->AddChild(manager);
        // The later child lies first in the kit's drawing order, so without clipping the
        // earlier one would paint over it.
        PaintedChild* high = new PaintedChild(BRect(40, 0, 119, 79), kRed);
        PaintedChild* low = new PaintedChild(BRect(0, 0, 79, 79), kBlue);
        manager->AddChild(high);
        manager->AddChild(low);
        manager->Z_BringToFront(low);
        // Called last, so `high` ends up in front of `low`.
        manager->Z_BringToFront(high);
    }
    harness.Show(window);
    // The manager fills the window from its origin, so child coordinates serve as window
    // coordinates here. Red covers its full rectangle and blue is left with columns 0 to 39.
    EXPECT_TRUE(RectIs(window, BRect(40, 0, 119, 79), kRed));
    EXPECT_TRUE(RectIs(window, BRect(0, 0, 39, 79), kBlue));
}

// The full area a child's clip starts from is bounded, and a child may reach past it. What lies
// beyond draws nothing, and the desk colour stays visible there.
TEST_F(ManagerTest, ChildrenBeyondTheFullAreaDrawNothing) {
    struct Case {
        const char* name;
        BPoint scroll;  // where the manager's visible part begins
        BRect child;    // in the manager's coordinates
        BRect drawn;    // the part of the child that may draw, invalid for none
    };
    const Case cases[] = {
        {"straddling the right and bottom edges", BPoint(16300, 16300),
         BRect(16340, 16340, 16419, 16419), BRect(16340, 16340, 16384, 16384)},
        {"wholly beyond them", BPoint(16300, 16300), BRect(16400, 16400, 16459, 16459), BRect()},
        {"wholly beyond the left and top edges", BPoint(-16500, -16500),
         BRect(-16480, -16480, -16400, -16400), BRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedChild* child = nullptr;
        {
            WindowLock lock(window);
            // Scrolling brings the far coordinates into view: with the origin at 16300, a child at
            // 16340 shows 40 pixels from the manager's left edge.
            manager->ScrollTo(c.scroll);
            child = new PaintedChild(c.child, kRed);
            manager->Z_AddChild(child);
        }
        harness.WaitIdle(window);
        auto inWindow = [&](BRect rect) { return rect.OffsetByCopy(kManagerOrigin - c.scroll); };
        if (c.drawn.IsValid()) {
            EXPECT_TRUE(RectIs(window, inWindow(c.drawn), kRed));
        }
        // What must stay bare: the strip to the right of the drawn part, here from 16385 to 16419,
        // or the whole child when nothing of it may draw.
        BRect right = c.child;
        right.left = c.drawn.IsValid() ? c.drawn.right + 1 : c.child.left;
        EXPECT_TRUE(RectIs(window, inWindow(right), kDesk));
        WindowLock lock(window);
        manager->Z_RemoveView(child);
        delete child;
    }
}

TEST_F(ManagerTest, CachedRectanglesFollowTheManagerAcrossTheScreen) {
    PaintedChild* shown = Add(BRect(0, 0, 9, 9), kRed);
    PaintedChild* hidden = Add(BRect(20, 0, 29, 9), kBlue);
    WindowLock lock(window);
    hidden->Hide();
    manager->Z_UpdateClipping(hidden);
    window->MoveTo(BPoint(300, 200));
    // The move has not been looked at yet: the caches are stale until a Z_ operation.
    EXPECT_EQ(shown->screenRect, OnScreen(BRect(0, 0, 9, 9)));
    // Refreshes the visible child only. The hidden one keeps its old rectangle, since that records
    // where it last showed.
    manager->Z_UpdateCachedRects();
    // The window's new corner plus the manager's place inside the window.
    BPoint origin = BPoint(300, 200) + kManagerOrigin;
    EXPECT_EQ(shown->screenRect, BRect(0, 0, 9, 9).OffsetByCopy(origin));
    EXPECT_EQ(hidden->screenRect, OnScreen(BRect(20, 0, 29, 9))) << "hidden: kept";
    EXPECT_EQ(manager->lastScreenOrigin, origin);
}

// A child added with plain AddChild is not in the list yet. Sending it to the back has to link it
// in as the last view and clip it by the ones above, not merely move it.
TEST_F(ManagerTest, ChildAddedBesideTheListIsClippedWhenSentToTheBack) {
    PaintedChild* high = Add(BRect(0, 0, 59, 59), kRed);
    PaintedChild* stray = nullptr;
    {
        WindowLock lock(window);
        stray = new PaintedChild(BRect(30, 30, 89, 89), kBlue);
        manager->AddChild(stray);
        manager->Z_SendToBack(stray);
        EXPECT_EQ(manager->FrontToBack(), (std::vector<CZOrderedView*>{high, stray}));
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(RectIs(window, InWindow(BRect(30, 30, 59, 59)), kRed));
    EXPECT_TRUE(RectIs(window, InWindow(BRect(60, 60, 89, 89)), kBlue));
}

// Counts the hook a batch's end calls.
class BatchCountingManager : public TestManager {
public:
    using TestManager::TestManager;
    void Z_BatchEnded() override { ended++; }
    int ended = 0;
};

// Puts the counting manager inside the fixture's, at its origin, so that InWindow also fits the
// children of the inner one.
class BatchTest : public ZOrderTest {
protected:
    void SetUp() override {
        ZOrderTest::SetUp();
        WindowLock lock(window);
        counting = new BatchCountingManager(BRect(0, 0, 299, 199));
        manager->AddChild(counting);
    }
    PaintedChild* AddTo(CZOrderedViewManager* parent, BRect frame, rgb_color color) {
        auto* child = new PaintedChild(frame, color);
        parent->Z_AddChild(child);
        return child;
    }
    BatchCountingManager* counting = nullptr;
};

TEST_F(BatchTest, ReclipsNothingUntilTheOutermostEndThenEachChildItMetOnce) {
    WindowLock lock(window);
    counting->Z_BeginBatch();
    PaintedChild* low = AddTo(counting, BRect(0, 0, 99, 99), kBlue);
    PaintedChild* high = AddTo(counting, BRect(50, 0, 149, 99), kRed);
    PaintedChild* far = AddTo(counting, BRect(200, 150, 219, 169), kGreen);
    counting->Z_SendToBack(far);
    {
        // Ends the inner level when its scope closes. The outer batch stays open, so neither
        // clipping nor the hook may run yet.
        CZOrderBatch nested(counting);
        counting->Z_MoveViewTo(high, BPoint(60, 10));
        counting->Z_ResizeViewTo(high, 79, 79);
        counting->Z_BringToFront(low);
    }
    EXPECT_TRUE(counting->Z_InBatch());
    EXPECT_EQ(counting->ended, 0);
    EXPECT_EQ(low->clippings + high->clippings + far->clippings, 0);
    // The three moves above are still waiting to be applied; only the counters are reset, so that
    // the ones below count the outermost end alone.
    low->Forget();
    high->Forget();
    far->Forget();
    counting->Z_MoveViewTo(far, BPoint(210, 150));
    counting->Z_EndBatch();
    EXPECT_FALSE(counting->Z_InBatch());
    EXPECT_EQ(counting->ended, 1);
    EXPECT_EQ(low->clippings, 1);
    EXPECT_EQ(high->clippings, 1);
    EXPECT_EQ(far->clippings, 1);
    BRegion clip;
    // `high` now covers (60, 10, 139, 89) and `low`, in front, reaches x 99. That takes the first
    // 40 columns of `high` and leaves (40, 0, 79, 79) in its own coordinates.
    high->GetClippingRegion(&clip);
    EXPECT_EQ(clip, BRegion(BRect(40, 0, 79, 79))) << "the part low, now in front, leaves it";

    counting->Z_EndBatch();
    EXPECT_EQ(counting->ended, 1) << "an unmatched end does nothing";
}

TEST_F(BatchTest, ChildrenAwayFromEveryChangeAreNotReclipped) {
    WindowLock lock(window);
    PaintedChild* moved = AddTo(counting, BRect(0, 0, 49, 49), kBlue);
    PaintedChild* away = AddTo(counting, BRect(200, 100, 249, 149), kRed);
    // Below `moved`, `away` could be affected by its changes; only the distance between them
    // spares it.
    counting->Z_SendToBack(away);
    moved->Forget();
    away->Forget();
    {
        CZOrderBatch batch(counting);
        // The change spans (0, 0, 49, 49) and (20, 20, 69, 69), far from `away` at (200, 100).
        counting->Z_MoveViewTo(moved, BPoint(20, 20));
    }
    EXPECT_EQ(moved->clippings, 1);
    EXPECT_EQ(away->clippings, 0);
}

TEST_F(BatchTest, ChangesBeforeTheManagerMovedOnScreenAreReclippedWhereTheyLieNow) {
    {
        WindowLock lock(window);
        AddTo(counting, BRect(0, 0, 99, 99), kBlue);
        PaintedChild* high = AddTo(counting, BRect(50, 0, 149, 99), kRed);
        // Declared after the lock, so it is destroyed first and the batch ends while the window is
        // still locked.
        CZOrderBatch batch(counting);
        counting->Z_MoveViewTo(high, BPoint(150, 100));
        // The window moves while the change to `high` is still pending. The area `high` left must
        // be matched with `low` at its new place on the screen, or `low` would keep its right half
        // clipped away.
        window->MoveTo(BPoint(600, 500));
        counting->Z_UpdateCachedRects();
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(RectIs(window, InWindow(BRect(0, 0, 99, 99)), kBlue));
    EXPECT_TRUE(RectIs(window, InWindow(BRect(150, 100, 249, 199)), kRed));
}
