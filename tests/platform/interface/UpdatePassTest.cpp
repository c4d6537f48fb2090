/*
 * Checks what an update pass repaints: which pixels change, which views are asked to draw and
 * which region is presented. A test hangs views under the fixture's white background, lets the
 * first pass finish, then makes one change under the window lock and closes that scope before it
 * waits for the window to go idle. What it compares afterwards comes from three places: the
 * window's pixels, the counts and regions the PaintViews recorded in Draw, and the presented
 * region, which is emptied as it is taken.
 */
#include "UpdatePassFixture.h"

// BRect edges are inclusive, so the child covers x 20 to 69 and y 20 to 59; (19, 20) and (70, 59)
// are the nearest pixels outside it on either side.
TEST_F(UpdatePass, ParentDoesNotDrawWhereItsChildrenAre) {
    PaintView* child = new PaintView(BRect(20, 20, 69, 59), "child", kBlue);
    {
        WindowLock lock(window);
        background->AddChild(child);
    }
    ShowAndSettle();
    EXPECT_TRUE(RectIs(window, BRect(20, 20, 69, 59), kBlue));
    EXPECT_TRUE(PixelIs(window, BPoint(19, 20), kWhite));
    EXPECT_TRUE(PixelIs(window, BPoint(70, 59), kWhite));
    WindowLock lock(window);
    // Reset leaves clip alone, so this is still the region from the background's last Draw. The
    // background starts at (0, 0), so its coordinates equal the window's.
    EXPECT_FALSE(background->clip.Contains(BPoint(20, 20)));
    EXPECT_FALSE(background->clip.Contains(BPoint(69, 59)));
    EXPECT_TRUE(background->clip.Contains(BPoint(70, 60)));
}

TEST_F(UpdatePass, TransparentViewColourLeavesThePixelsAlone) {
    // The background has to be painted before the two views exist: the white found under the clear
    // view is then what that earlier pass left there.
    ShowAndSettle();
    PaintView* clear = new PaintView(BRect(10, 10, 49, 49), "clear", B_TRANSPARENT_COLOR, 0);
    // Flags of 0 keep Draw from being called, yet the view colour is still filled in, so erasing
    // does not depend on B_WILL_DRAW.
    PaintView* erased = new PaintView(BRect(60, 10, 99, 49), "erased", kGreen, 0);
    {
        WindowLock lock(window);
        background->AddChild(clear);
        background->AddChild(erased);
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(RectIs(window, BRect(10, 10, 49, 49), kWhite)) << "nothing erased it";
    EXPECT_TRUE(RectIs(window, BRect(60, 10, 99, 49), kGreen));
    WindowLock lock(window);
    EXPECT_EQ(clear->draws, 0) << "no B_WILL_DRAW, no Draw";
}

TEST_F(UpdatePass, ClippingConstraintBindsOneViewOnly) {
    PaintView* parent = new PaintView(BRect(0, 0, 99, 99), "parent", kRed);
    PaintView* child = new PaintView(BRect(50, 50, 89, 89), "child", kBlue);
    {
        WindowLock lock(window);
        background->AddChild(parent);
        parent->AddChild(child);
        BRegion constraint(BRect(0, 0, 19, 19));
        parent->ConstrainClippingRegion(&constraint);
        BRegion none;
        child->ConstrainClippingRegion(nullptr);
        (void)none;
    }
    ShowAndSettle();
    EXPECT_TRUE(RectIs(window, BRect(0, 0, 19, 19), kRed));
    EXPECT_TRUE(PixelIs(window, BPoint(20, 20), kBlack))
        << "outside the constraint nothing is drawn, and the background leaves its child's area";
    EXPECT_TRUE(RectIs(window, BRect(50, 50, 89, 89), kBlue)) << "the child is not constrained";

    {
        WindowLock lock(window);
        // The parent is invalidated explicitly, so the test does not rely on a changed constraint
        // causing a repaint. (40, 40) lies outside the old constraint, which ended at 19, and
        // outside the child, which begins at 50.
        parent->ConstrainClippingRegion(nullptr);
        parent->Invalidate();
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(PixelIs(window, BPoint(40, 40), kRed)) << "null lifts the constraint";

    {
        WindowLock lock(window);
        BRegion empty;
        // An empty region is not the same as null: null lifts the constraint, empty lets nothing
        // through. The colour changes to green so that a fill that did get through would show
        // against the red left from the step before.
        parent->ConstrainClippingRegion(&empty);
        parent->SetViewColor(kGreen);
        parent->Invalidate();
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(PixelIs(window, BPoint(40, 40), kRed)) << "an empty constraint draws nothing";
}

TEST_F(UpdatePass, SiblingsAreNotClippedAgainstEachOther) {
    PaintView* first = new PaintView(BRect(10, 10, 59, 59), "first", kRed);
    PaintView* second = new PaintView(BRect(40, 40, 89, 89), "second", kBlue);
    {
        WindowLock lock(window);
        background->AddChild(first);
        background->AddChild(second);
    }
    ShowAndSettle();
    EXPECT_TRUE(PixelIs(window, BPoint(45, 45), kBlue)) << "the later sibling is drawn last";
    {
        WindowLock lock(window);
        // The clip is in the first view's own coordinates: its (45, 45) is window (55, 55), which
        // also lies in the overlap from 40 to 59.
        EXPECT_TRUE(first->clip.Contains(BPoint(45, 45))) << "the first one may draw there too";
        first->onDraw = [](BView* view) {
            view->SetHighColor(kGreen);
            view->FillRect(view->Bounds());
        };
        // Drawing outside the pass, the first sibling paints over the second.
        first->SetHighColor(kGreen);
        first->FillRect(first->Bounds());
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(PixelIs(window, BPoint(45, 45), kGreen));
}

namespace {

// One change to a view that starts at (20, 20, 49, 59). The union of the two areas is the region
// expected to be presented; an invalid BRect() stands for no area.
struct ChangeCase {
    const char* name;
    std::function<void(BView*)> change;
    BRect left;     // the area the view leaves
    BRect covered;  // the area it covers afterwards
};

}  // namespace

TEST_F(UpdatePass, ChangedViewRepaintsTheAreaItLeftAndCoversAndNothingElse) {
    // Moving to (60, 30) keeps the 30 by 40 pixels, giving (60, 30, 89, 69). Resizing to 59 by 29
    // keeps the corner, giving right 20 + 59 = 79 and bottom 20 + 29 = 49.
    const ChangeCase cases[] = {
        {"move", [](BView* v) { v->MoveTo(BPoint(60, 30)); }, BRect(20, 20, 49, 59),
         BRect(60, 30, 89, 69)},
        {"resize", [](BView* v) { v->ResizeTo(59, 29); }, BRect(20, 20, 49, 59),
         BRect(20, 20, 79, 49)},
        {"hide", [](BView* v) { v->Hide(); }, BRect(20, 20, 49, 59), BRect()},
        {"show", [](BView* v) { v->Hide(), v->Show(); }, BRect(), BRect(20, 20, 49, 59)},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // B_FULL_UPDATE_ON_RESIZE makes a resize repaint the whole new frame, which is why the
        // resize case expects all of it and not just the added strip.
        PaintView* view = new PaintView(BRect(20, 20, 49, 59), "moving", kBlue,
                                        B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE);
        {
            WindowLock lock(window);
            background->AddChild(view);
        }
        // Settling in each round clears the presented region and the background's records, so a
        // case measures its own change only.
        ShowAndSettle();
        {
            WindowLock lock(window);
            c.change(view);
        }
        harness.WaitIdle(window);
        WindowLock lock(window);
        BRegion expected(c.left);
        expected.Include(c.covered);
        EXPECT_EQ(harness.TakePresented(window), expected);
        BRegion outside(background->updates);
        outside.Exclude(expected);
        EXPECT_TRUE(outside.IsEmpty()) << "the background redrew outside the change";
        // Only the show case has no left area: the view is hidden and shown under one lock, so it
        // covers the same pixels again before a pass runs and the background has nothing to draw.
        EXPECT_EQ(background->draws, c.left.IsValid() ? 1 : 0);
        background->RemoveChild(view);
        delete view;
    }
}

TEST_F(UpdatePass, ResizeWithoutFullUpdateRepaintsOnlyWhatChanged) {
    PaintView* view = new PaintView(BRect(20, 20, 49, 59), "view", kBlue);
    {
        WindowLock lock(window);
        background->AddChild(view);
    }
    ShowAndSettle();
    {
        WindowLock lock(window);
        view->ResizeTo(39, 39);
    }
    harness.WaitIdle(window);
    WindowLock lock(window);
    // The width grows from 30 to 40 pixels at the same height, so what remains is the strip from x
    // 50 to 59, y 20 to 59.
    BRegion expected(BRect(20, 20, 59, 59));
    expected.Exclude(BRect(20, 20, 49, 59));
    EXPECT_EQ(harness.TakePresented(window), expected);
}

TEST_F(UpdatePass, SmallInvalidationDrawsOnlyTheViewsThatMeetIt) {
    PaintView* left = new PaintView(BRect(0, 0, 49, 49), "left", kRed);
    PaintView* right = new PaintView(BRect(100, 0, 149, 49), "right", kGreen);
    {
        WindowLock lock(window);
        background->AddChild(left);
        background->AddChild(right);
    }
    ShowAndSettle();
    {
        WindowLock lock(window);
        // ShowAndSettle resets the background only, so the children's records of the first pass
        // must be cleared here.
        Reset(left);
        Reset(right);
        left->Invalidate(BRect(5, 5, 9, 9));
    }
    harness.WaitIdle(window);
    WindowLock lock(window);
    EXPECT_EQ(left->draws, 1);
    EXPECT_EQ(left->updates.Frame(), BRect(5, 5, 9, 9));
    EXPECT_EQ(right->draws, 0);
    EXPECT_EQ(background->draws, 0) << "the background's own part was not invalidated";
    EXPECT_EQ(harness.TakePresented(window), BRegion(BRect(5, 5, 9, 9)));
}

// A Draw may change its parent's children: the pass goes on with the children as they are
// then, neither drawing one removed nor missing one after it.
TEST_F(UpdatePass, ChildrenChangedWhileDrawingAreDrawnAsTheyAreThen) {
    PaintView* first = new PaintView(BRect(0, 0, 49, 49), "first", kRed);
    PaintView* removed = new PaintView(BRect(50, 0, 99, 49), "removed", kGreen);
    PaintView* kept = new PaintView(BRect(100, 0, 149, 49), "kept", kBlue);
    {
        WindowLock lock(window);
        background->AddChild(first);
        background->AddChild(removed);
        background->AddChild(kept);
    }
    ShowAndSettle();
    {
        WindowLock lock(window);
        Reset(kept);
        // The hook runs on each Draw of the first view, but the pointer it captured dangles once
        // the view is deleted; the flag kept in the lambda stops a second run from touching it.
        first->onDraw = [&, changed = false](BView*) mutable {
            if (changed)
                return;
            changed = true;
            removed->RemoveSelf();
            delete removed;
        };
        background->Invalidate();
    }
    harness.WaitIdle(window);
    WindowLock lock(window);
    EXPECT_EQ(kept->draws, 1);
    EXPECT_TRUE(PixelIs(window, BPoint(75, 25), kWhite)) << "where the removed child was";
    EXPECT_TRUE(PixelIs(window, BPoint(125, 25), kBlue));
}

TEST_F(UpdatePass, TransactionHoldsPresentingUntilItEnds) {
    ShowAndSettle();
    {
        WindowLock lock(window);
        window->BeginViewTransaction();
        background->SetHighColor(kRed);
        background->FillRect(BRect(0, 0, 9, 9));
    }
    harness.WaitIdle(window);
    {
        WindowLock lock(window);
        EXPECT_TRUE(harness.TakePresented(window).IsEmpty());
        window->EndViewTransaction();
        // The region is taken under the same lock, so ending the transaction has to present at
        // once, not at some later turn of the window.
        EXPECT_EQ(harness.TakePresented(window), BRegion(BRect(0, 0, 9, 9)));
    }
    EXPECT_TRUE(PixelIs(window, BPoint(9, 9), kRed));
}
