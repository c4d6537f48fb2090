/*
 * Checks the view tree and its geometry: coordinate conversion, visibility, the order of hooks,
 * sibling links, resizing with the parent, and what the offscreen display learns about its window.
 * The fixture creates a window without showing it, so many tests simply hold the window lock and
 * read results straight after each call. Those that use harness.Show do so with the lock released.
 * HookViews write to one log, which is cleared before the step under test so that only that step's
 * hooks are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "Message.h"
#include "OffscreenBackend.h"
#include "View.h"
#include "Window.h"

using harness::WindowLock;

namespace {

// Records the hooks the kit calls, in order.
class HookView : public BView {
public:
    // Views of one test share the log, so it shows the order between views and not only within
    // one. The vector is not owned and has to outlive them.
    HookView(BRect frame, const char* name, uint32 flags, std::vector<std::string>* log)
        : BView(frame, name, B_FOLLOW_NONE, flags), log_(log) {}

    void AttachedToWindow() override { Note("attached"); }
    void AllAttached() override { Note("all-attached"); }
    void DetachedFromWindow() override { Note("detached"); }
    void AllDetached() override { Note("all-detached"); }
    void FrameMoved(BPoint where) override {
        // The casts keep the entries short: std::to_string on a float would give 3.000000 instead
        // of 3. Fractions are cut off, so the tests use whole coordinates.
        Note("moved " + std::to_string(int(where.x)) + "," + std::to_string(int(where.y)));
    }
    void FrameResized(float width, float height) override {
        Note("resized " + std::to_string(int(width)) + "x" + std::to_string(int(height)));
    }
    void WindowActivated(bool active) override { Note(active ? "active" : "inactive"); }

private:
    void Note(const std::string& what) { log_->push_back(std::string(Name()) + " " + what); }
    std::vector<std::string>* log_;
};

class ViewGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        window = new BWindow(BRect(100, 50, 499, 349), "geometry", B_TITLED_WINDOW, 0);
    }
    // Declared first so that it outlives the windows, whose views log their detachment.
    std::vector<std::string> log;
    harness::Harness harness;
    BWindow* window = nullptr;
};

}  // namespace

TEST_F(ViewGeometry, ConversionsFollowNestingAndScrolling) {
    WindowLock lock(window);
    BView* outer = new BView(BRect(10, 20, 209, 219), "outer", B_FOLLOW_NONE, 0);
    BView* inner = new BView(BRect(5, 5, 54, 54), "inner", B_FOLLOW_NONE, 0);
    window->AddChild(outer);
    outer->AddChild(inner);

    EXPECT_EQ(inner->ConvertToParent(BPoint(0, 0)), BPoint(5, 5));
    // Each level adds its corner: (1, 2) + (5, 5) + (10, 20) = (16, 27). The screen conversion
    // below adds the window's (100, 50) as well, giving (116, 77).
    EXPECT_EQ(inner->ConvertToWindow(BPoint(1, 2)), BPoint(16, 27));
    EXPECT_EQ(inner->ConvertToScreen(BPoint(1, 2)), BPoint(116, 77));
    EXPECT_EQ(inner->ConvertFromScreen(BPoint(116, 77)), BPoint(1, 2));
    EXPECT_EQ(inner->ConvertToScreen(inner->Bounds()), BRect(115, 75, 164, 124));

    // Scrolling moves the bounds' origin: the same screen point is now further inside.
    outer->ScrollTo(BPoint(3, 4));
    // The bounds shift by the scroll offset and keep their size, 3 + 199 = 202 and 4 + 199 = 203,
    // while the frame in the parent stays where it was.
    EXPECT_EQ(outer->Bounds(), BRect(3, 4, 202, 203));
    EXPECT_EQ(outer->Frame(), BRect(10, 20, 209, 219));
    // The parent's scroll offset is subtracted on the way out: 100 + 10 + 5 - 3 = 112 and 50 + 20
    // + 5 - 4 = 71.
    EXPECT_EQ(inner->ConvertToScreen(BPoint(0, 0)), BPoint(112, 71));
    // (110, 70) is the outer view's top left corner on the screen, so it converts to the new
    // origin of the bounds.
    EXPECT_EQ(outer->ConvertFromScreen(BPoint(110, 70)), BPoint(3, 4));
    // The parent's scrolling plays no part here, because the rectangle is already in the parent's
    // coordinates and only the inner view's corner (5, 5) comes off.
    EXPECT_EQ(inner->ConvertFromParent(BRect(5, 5, 6, 6)), BRect(0, 0, 1, 1));
    outer->ScrollBy(-3, -4);
    EXPECT_EQ(outer->Bounds().LeftTop(), BPoint(0, 0));

    // Screen conversions use the window's current position: at (0, 0) only the views' corners
    // remain, 10 + 5 = 15 and 20 + 5 = 25.
    window->MoveTo(BPoint(0, 0));
    EXPECT_EQ(inner->ConvertToScreen(BPoint(0, 0)), BPoint(15, 25));
}

TEST_F(ViewGeometry, HiddenByItselfAnAncestorOrTheWindow) {
    WindowLock lock(window);
    BView* parent = new BView(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
    BView* child = new BView(BRect(0, 0, 9, 9), "child", B_FOLLOW_NONE, 0);
    window->AddChild(parent);
    parent->AddChild(child);

    EXPECT_TRUE(child->IsHidden()) << "a window starts hidden";
    window->Show();
    EXPECT_FALSE(child->IsHidden());
    parent->Hide();
    EXPECT_TRUE(parent->IsHidden());
    EXPECT_TRUE(child->IsHidden());
    // With the child as the viewpoint only its own state counts, and the hidden parent above it is
    // left out.
    EXPECT_FALSE(child->IsHidden(child)) << "looking from the child itself";
    parent->Show();
    child->Hide();
    child->Hide();
    child->Show();
    EXPECT_FALSE(child->IsHidden()) << "Show undoes Hide however often it was called";
    window->Hide();
    EXPECT_TRUE(child->IsHidden());
}

TEST_F(ViewGeometry, FrameHooksOnlyWithFrameEvents) {
    WindowLock lock(window);
    BView* with = new HookView(BRect(0, 0, 9, 9), "with", B_FRAME_EVENTS, &log);
    BView* without = new HookView(BRect(0, 0, 9, 9), "without", 0, &log);
    window->AddChild(with);
    window->AddChild(without);
    // Drops the attach notes, which come whether or not a view asks for frame events.
    log.clear();

    // The second move and the resize by 0 change nothing and must not call a hook, so four calls
    // leave two entries, both from the view with B_FRAME_EVENTS.
    for (BView* view : {with, without}) {
        view->MoveTo(BPoint(3, 4));
        view->MoveTo(BPoint(3, 4));
        view->ResizeTo(20, 30);
        view->ResizeBy(0, 0);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"with moved 3,4", "with resized 20x30"}));
    // Width and height are distances between edges, so the right edge is 3 + 20 = 23 and the
    // bottom 4 + 30 = 34.
    EXPECT_EQ(with->Frame(), BRect(3, 4, 23, 34));
}

TEST_F(ViewGeometry, AttachAndDetachOrder) {
    WindowLock lock(window);
    BView* parent = new HookView(BRect(0, 0, 99, 99), "parent", 0, &log);
    parent->AddChild(new HookView(BRect(0, 0, 9, 9), "child", 0, &log));
    EXPECT_TRUE(log.empty()) << "nothing is attached outside a window";

    window->AddChild(parent);
    // The first hook runs from the parent down, the second from the children up, so when a view
    // gets all-attached its children have had theirs. Detaching below follows the same pattern.
    EXPECT_EQ(log, (std::vector<std::string>{"parent attached", "child attached",
                                             "child all-attached", "parent all-attached"}));
    EXPECT_EQ(parent->ChildAt(0)->Window(), window);
    log.clear();

    EXPECT_TRUE(parent->RemoveSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"parent detached", "child detached",
                                             "child all-detached", "parent all-detached"}));
    EXPECT_EQ(parent->Window(), nullptr);
    EXPECT_EQ(parent->ChildAt(0)->Window(), nullptr);
    // Without a parent there is nothing to leave, so the second call reports false. The view now
    // belongs to the test, which deletes it.
    EXPECT_FALSE(parent->RemoveSelf());
    delete parent;
}

TEST_F(ViewGeometry, WindowActivationReachesEveryView) {
    BView* parent = new HookView(BRect(0, 0, 99, 99), "parent", 0, &log);
    parent->AddChild(new HookView(BRect(0, 0, 9, 9), "child", 0, &log));
    {
        WindowLock lock(window);
        window->AddChild(parent);
    }
    log.clear();
    harness.Show(window);
    harness.Activate(window, false);
    // The active entries come from showing the window, as the test itself only asks for the
    // deactivation. Parents are told before their children both times.
    EXPECT_EQ(log, (std::vector<std::string>{"parent active", "child active", "parent inactive",
                                             "child inactive"}));
    EXPECT_FALSE(window->IsActive());
}

TEST_F(ViewGeometry, TreeOperations) {
    WindowLock lock(window);
    BView* parent = new BView(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
    BView* a = new BView(BRect(0, 0, 9, 9), "a", B_FOLLOW_NONE, 0);
    BView* b = new BView(BRect(0, 0, 9, 9), "b", B_FOLLOW_NONE, 0);
    BView* c = new BView(BRect(0, 0, 9, 9), "c", B_FOLLOW_NONE, 0);
    window->AddChild(parent);
    parent->AddChild(a);
    parent->AddChild(c);
    // The second argument is the sibling to insert in front of, so the order becomes a, b, c.
    parent->AddChild(b, c);
    EXPECT_EQ(parent->CountChildren(), 3);
    EXPECT_EQ(parent->ChildAt(1), b);
    // An index past the last child gives null, which lets a caller walk the children until it gets
    // one.
    EXPECT_EQ(parent->ChildAt(3), nullptr);
    EXPECT_EQ(b->NextSibling(), c);
    EXPECT_EQ(b->PreviousSibling(), a);
    EXPECT_EQ(parent->Parent(), nullptr) << "a top-level view has no parent view";
    EXPECT_EQ(a->Parent(), parent);
    EXPECT_EQ(window->FindView("c"), c);
    EXPECT_EQ(window->FindView("nothing"), nullptr);
    EXPECT_EQ(window->ChildAt(0), parent);

    parent->AddChild(a);
    EXPECT_EQ(parent->CountChildren(), 3) << "a view that has a parent is not added again";
    EXPECT_TRUE(parent->RemoveChild(b));
    // The view is no longer a child, so a second removal fails and changes nothing.
    EXPECT_FALSE(parent->RemoveChild(b));
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(a->NextSibling(), c) << "siblings close up after a removal";
    EXPECT_EQ(c->PreviousSibling(), a);
    EXPECT_EQ(c->NextSibling(), nullptr);
    EXPECT_EQ(a->PreviousSibling(), nullptr);
    EXPECT_EQ(b->NextSibling(), nullptr) << "a removed view has no siblings";
    // Once removed, a view may be added again, and here it goes in front of the first child: b, a,
    // c.
    parent->AddChild(b, a);
    EXPECT_EQ(parent->ChildAt(0), b);
    EXPECT_EQ(b->NextSibling(), a);
    EXPECT_EQ(c->PreviousSibling(), a);
    parent->RemoveChild(b);
    delete b;
    // Removing a view hands it back to the caller, so it is deleted separately once it is out of
    // the tree.
    window->RemoveChild(parent);
    delete parent;
    EXPECT_EQ(window->CountChildren(), 0);
}

namespace {

// A resizing mode and the frame expected of a child at (10, 10, 29, 29) after its parent has grown
// by 100 by 50.
struct FollowCase {
    uint32 mode;
    BRect after;
};

}  // namespace

TEST_F(ViewGeometry, ResizingModesFollowTheParent) {
    // Following right and bottom shifts the child by the full growth, 10 + 100 = 110 and 10 + 50 =
    // 60. Following all sides moves only the far edges, 29 + 100 = 129 and 29 + 50 = 79. Centring
    // shifts it by half the growth, 10 + 50 = 60 and 10 + 25 = 35.
    const FollowCase cases[] = {
        {B_FOLLOW_NONE, BRect(10, 10, 29, 29)},
        {B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 29, 29)},
        {B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(110, 60, 129, 79)},
        {B_FOLLOW_ALL_SIDES, BRect(10, 10, 129, 79)},
        {B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 10, 129, 29)},
        {B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(60, 35, 79, 54)},
    };
    WindowLock lock(window);
    BView* parent = new BView(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
    window->AddChild(parent);
    for (const FollowCase& c : cases) {
        BView* child = new BView(BRect(10, 10, 29, 29), "child", c.mode, 0);
        parent->AddChild(child);
        parent->ResizeBy(100, 50);
        EXPECT_EQ(child->Frame(), c.after) << "mode " << std::hex << c.mode;
        // Shrinking back must restore the exact frame, so no mode may lose anything on the way. It
        // also returns the parent to its starting size for the next case.
        parent->ResizeBy(-100, -50);
        EXPECT_EQ(child->Frame(), BRect(10, 10, 29, 29));
        parent->RemoveChild(child);
        delete child;
    }
}

TEST_F(ViewGeometry, WindowResizeResizesFollowingViewsAndTheBuffer) {
    BView* all = new BView(BRect(0, 0, 399, 299), "all", B_FOLLOW_ALL_SIDES, 0);
    {
        WindowLock lock(window);
        window->AddChild(all);
        // The window shrinks from 400 by 300 to 200 by 100 pixels before it is ever shown, and the
        // view has to follow even so.
        window->ResizeTo(199, 99);
    }
    EXPECT_EQ(all->Frame(), BRect(0, 0, 199, 99));
    EXPECT_EQ(window->Bounds(), BRect(0, 0, 199, 99));
    harness.Show(window);
    // (199, 99) is the last pixel of the resized window, and x = 200 below is the first column
    // beyond it.
    EXPECT_TRUE(harness::PixelIs(window, BPoint(199, 99), ui_color(B_PANEL_BACKGROUND_COLOR)));
    EXPECT_EQ(window->PixelAt(200, 99), 0u) << "outside the buffer reads as nothing";
}

TEST_F(ViewGeometry, PreferredSize) {
    class Sized : public BView {
    public:
        Sized() : BView(BRect(0, 0, 9, 9), "sized", B_FOLLOW_NONE, 0) {}
        void GetPreferredSize(float* width, float* height) override {
            *width = 40;
            *height = 17;
        }
    };
    WindowLock lock(window);
    BView* view = new Sized;
    window->AddChild(view);
    // The preferred size is taken as width and height between edges, so 40 by 17 gives bounds that
    // end at 40 and 17, not at 39 and 16.
    view->ResizeToPreferred();
    EXPECT_EQ(view->Bounds(), BRect(0, 0, 40, 17));
}

TEST_F(ViewGeometry, TheDisplayFollowsTheWindowsTitleVisibilityAndFrame) {
    backend::OffscreenBackend* display = backend::OffscreenBackend::Instance();
    // The display knows the title before the window is first shown.
    EXPECT_EQ(display->TitleOf(window), "geometry");
    EXPECT_FALSE(display->IsShown(window));
    harness.Show(window);
    EXPECT_TRUE(display->IsShown(window));
    {
        WindowLock lock(window);
        window->SetTitle("renamed");
        window->MoveTo(BPoint(10, 20));
        window->ResizeTo(99, 49);
        EXPECT_STREQ(window->Title(), "renamed");
        window->Hide();
    }
    EXPECT_EQ(display->TitleOf(window), "renamed");
    // The new corner (10, 20) plus the size 99 by 49 gives right 109 and bottom 69. Hiding the
    // window afterwards loses neither its frame nor its title.
    EXPECT_EQ(display->FrameOf(window), BRect(10, 20, 109, 69));
    EXPECT_FALSE(display->IsShown(window));
}
