// The client view's core: attaching, adding and removing frames, the single active frame,
// showing, hiding and reordering, iteration, the window title and the command messages.
#include "ClientCoreFixture.h"

// Most tests start from AddThree, which leaves frames A, B and C with C in front and active, then
// call the client view directly and compare the stacking, the active frame and the window title.
// FrameOrder gives the stacking as text from front to back, with hidden frames in brackets. Tests
// that look at pixels release the window lock and wait until the window is idle, since it can't
// draw while they hold the lock. The activation rules are in a table of cases that share one test
// body.
TEST_F(ClientCore, AttachedViewIsGreyWithItsMouseAndKeyFiltersThatLeaveWithIt) {
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(300, 200)), kBackground));
    WindowLock lock(window);
    EXPECT_TRUE(client->Flags() & B_FRAME_EVENTS);
    EXPECT_EQ(window->CountCommonFilters(), 2);
    window->RemoveChild(scroller);
    EXPECT_EQ(window->CountCommonFilters(), 0);
    window->AddChild(scroller);
    EXPECT_EQ(window->CountCommonFilters(), 2);
}

TEST_F(ClientCore, ClientDeletedInsideItsWindowTakesItsFilterAlong) {
    {
        WindowLock lock(window);
        // Deletes the view while it is still attached, without RemoveChild, and the client view
        // inside goes with it. Neither pointer may be used after this.
        delete scroller;
        EXPECT_EQ(window->CountCommonFilters(), 0);
    }
    // The window goes on handling mouse messages without a filter that names a dead view.
    harness.Click(window, BPoint(200, 200));
}

TEST_F(ClientCore, NewFrameLiesInFrontWithItsTitleBarOnItsTopEdge) {
    AddThree();
    WindowLock lock(window);
    EXPECT_EQ(FrameOrder(client), "C B A");
    EXPECT_EQ(client->activeView, c);
    EXPECT_TRUE(FramesAreConsistent(client));
    CTitleView* title = c->TitleView();
    ASSERT_NE(title, nullptr);
    // The title view is a sibling of its frame and lies directly in front of it, so it is the
    // topmost view here.
    EXPECT_EQ(client->topView, title);
    EXPECT_EQ(c->Frame(), BRect(100, 120, 300, 320)) << "AddMDIView chooses no placement";

    // The bold font's height, higher than the close box, and 6 more.
    font_height font;
    be_bold_font->GetHeight(&font);
    // A BRect's height is bottom minus top, one less than the rows of pixels it covers.
    EXPECT_EQ(title->Bounds().Height(), font.ascent + font.descent + 6);
    EXPECT_EQ(title->Frame(), TitleFrameOn(title, c->Frame()));
}

TEST_F(ClientCore, NewFrameAndItsTitleBarAreDrawnInFrontAndActive) {
    AddThree();
    harness.WaitIdle(window);
    // Where C covers B: C's title bar in the active colour, its content, and B's inactive
    // title bar beside C's.
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(150, 115)), CColor::BeTitleBarYellow));
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(150, 200)), kBlue));
    // C begins at x = 100, so at x = 80 nothing of C hides B's title bar or content.
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(80, 75)), CColor::BeButtonGray));
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(80, 150)), kGreen));
}

TEST_F(ClientCore, FrameWithoutTitleGetsNoTitleViewButIsAddedActivatedAndCounted) {
    CMDIView* bare = Add(BRect(20, 20, 120, 120), kRed, "Bare", MDI_NO_TITLE);
    WindowLock lock(window);
    EXPECT_EQ(bare->TitleView(), nullptr);
    // With no title view in front of it, the single frame is both the topmost and the bottommost
    // view.
    EXPECT_EQ(client->topView, bare);
    EXPECT_EQ(client->bottomView, bare);
    EXPECT_EQ(client->activeView, bare);
    EXPECT_EQ(client->CountMDIViews(), 1);
}

TEST_F(ClientCore, CountsTakeFramesOnlyAndTheVisibleCountSkipsHiddenOnes) {
    AddThree();
    WindowLock lock(window);
    client->HideView(b);
    EXPECT_EQ(client->CountMDIViews(), 3);
    EXPECT_EQ(client->CountVisibleMDIViews(), 2);
    // Iteration may start from a title view: the frame below it comes next.
    EXPECT_EQ(client->GetNextMDIView(a->TitleView()), a);
    // From C the next frame down is B, which is hidden, so the search goes on to A.
    EXPECT_EQ(client->GetNextVisibleMDIView(c), a);
    // A is the backmost frame; null ends the iteration.
    EXPECT_EQ(client->GetNextMDIView(a), nullptr);
}

namespace {

// One row of the table: the calls to make and the state expected after them.
struct ActivationCase {
    const char* name;
    // Runs on the client with A, B and C added, C in front and active.
    std::function<void(CMDIClientView*, CMDIView* a, CMDIView* b, CMDIView* c)> steps;
    const char* active;  // title of the frame active afterwards, "" for none
    const char* order;   // FrameOrder afterwards
};

// Lets gtest print a case by its name instead of its raw bytes. It is found through the
// parameter's type, so it has to stay in the same namespace as ActivationCase.
void PrintTo(const ActivationCase& item, std::ostream* out) {
    *out << item.name;
}

// ClientCore is already a gtest fixture, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Activation : public ClientCore, public ::testing::WithParamInterface<ActivationCase> {};

}  // namespace

TEST_P(Activation, ActiveFrameOrderAndWindowTitleFollow) {
    AddThree();
    const ActivationCase& item = GetParam();
    WindowLock lock(window);
    // Runs under the lock, so the window handles no message between the steps or before the
    // checks.
    item.steps(client, a, b, c);
    EXPECT_STREQ(client->activeView ? client->activeView->Title() : "", item.active);
    EXPECT_EQ(FrameOrder(client), item.order);
    EXPECT_TRUE(FramesAreConsistent(client));
    // Builds the expected title: "Pictavo - B" when B is active, and the plain captured title when
    // none is.
    std::string title = kWindowTitle;
    if (*item.active)
        title += std::string(" - ") + item.active;
    EXPECT_EQ(window->Title(), title);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, Activation,
    ::testing::Values(
        ActivationCase{"ActivatingBringsToFront",
                       [](auto* cl, auto* a, auto*, auto*) { cl->ActivateView(a); }, "A", "A C B"},
        ActivationCase{"ActivatingAHiddenFrameShowsIt",
                       [](auto* cl, auto* a, auto*, auto*) {
                           cl->HideView(a);
                           cl->ActivateView(a);
                       },
                       "A", "A C B"},
        ActivationCase{"ActivatingNullLeavesNoneActive",
                       [](auto* cl, auto*, auto*, auto*) { cl->ActivateView(nullptr); }, "",
                       "C B A"},
        ActivationCase{"ActivatingTheActiveOneAgainKeepsIt",
                       [](auto* cl, auto*, auto*, auto* c) { cl->ActivateView(c); }, "C", "C B A"},
        ActivationCase{"HidingTheActiveOnePassesToTheNearestVisibleBelow",
                       [](auto* cl, auto*, auto*, auto* c) { cl->HideView(c); }, "B", "B [C] A"},
        ActivationCase{"HidingSkipsHiddenFramesBelow",
                       [](auto* cl, auto*, auto* b, auto* c) {
                           // B isn't active, so hiding it changes only its visibility. Hiding C
                           // then looks below, passes over B and activates A, which also moves A
                           // to the front: "C B A" becomes "A [C] [B]".
                           cl->HideView(b);
                           cl->HideView(c);
                       },
                       "A", "A [C] [B]"},
        ActivationCase{"HidingTheBackmostVisibleActiveOneLeavesNoneActive",
                       [](auto* cl, auto* a, auto* b, auto* c) {
                           // Activating A gives "A C B", raising C gives "C A B" and raising B
                           // gives "B C A", with A still active at the back. Hiding A then finds
                           // nothing below it; the visible frames above it are not considered.
                           cl->ActivateView(a);
                           cl->BringToFront(c);
                           cl->BringToFront(b);
                           cl->HideView(a);
                       },
                       "", "B C [A]"},
        ActivationCase{"HidingAnotherFrameKeepsTheActiveOne",
                       [](auto* cl, auto* a, auto*, auto*) { cl->HideView(a); }, "C", "C B [A]"},
        ActivationCase{"ShowingDoesNotActivate",
                       [](auto* cl, auto* a, auto*, auto*) {
                           cl->HideView(a);
                           // A returns to its old place at the back; showing changes neither the
                           // order nor the active frame.
                           cl->ShowView(a);
                       },
                       "C", "C B A"},
        ActivationCase{"BringingToFrontDoesNotActivate",
                       [](auto* cl, auto* a, auto*, auto*) { cl->BringToFront(a); }, "C", "A C B"},
        ActivationCase{"SendingTheActiveOneBackActivatesTheOneBelowIt",
                       [](auto* cl, auto*, auto*, auto* c) { cl->SendToBack(c); }, "B", "B A C"},
        ActivationCase{"SendingBackTheOnlyVisibleFrameKeepsItActive",
                       [](auto* cl, auto* a, auto* b, auto* c) {
                           cl->HideView(a);
                           cl->HideView(b);
                           // With A and B hidden there is no visible frame to pass activation to,
                           // so C keeps it even at the very back.
                           cl->SendToBack(c);
                       },
                       "C", "[B] [A] C"},
        ActivationCase{"SendingAnotherFrameBackKeepsTheActiveOne",
                       [](auto* cl, auto*, auto* b, auto*) { cl->SendToBack(b); }, "C", "C A B"},
        ActivationCase{"RemovingTheActiveOnePassesToTheNearestVisibleBelow",
                       [](auto* cl, auto*, auto*, auto* c) { cl->RemoveMDIView(c); }, "B", "B A"},
        ActivationCase{"RemovingAnotherFrameKeepsTheActiveOne",
                       [](auto* cl, auto* a, auto*, auto*) { cl->RemoveMDIView(a); }, "C", "C B"},
        ActivationCase{"RemovingEveryFrameRestoresTheCapturedTitle",
                       [](auto* cl, auto* a, auto* b, auto* c) {
                           cl->RemoveMDIView(c);
                           // C went first and passed activation to B, so A is removed as an
                           // inactive frame and B last, as the active one.
                           cl->RemoveMDIView(a);
                           cl->RemoveMDIView(b);
                       },
                       "", ""},
        ActivationCase{"MinimizingHidesAndPassesActivationOn",
                       [](auto* cl, auto*, auto*, auto* c) { cl->MinimizeView(c); }, "B",
                       "B [C] A"},
        ActivationCase{"MinimizingNullOrAHiddenFrameChangesNothing",
                       [](auto* cl, auto* a, auto*, auto*) {
                           cl->HideView(a);
                           cl->MinimizeView(a);
                           cl->MinimizeView(nullptr);
                       },
                       "C", "C B [A]"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(ClientCore, RemovedFramesBelongToTheCallerAndStayHidden) {
    AddThree();
    WindowLock lock(window);
    // Kept because removal detaches the title view too and leaves it to the caller.
    CTitleView* title = c->TitleView();
    client->RemoveMDIView(c);
    EXPECT_EQ(c->Parent(), nullptr);
    EXPECT_EQ(title->Parent(), nullptr);
    EXPECT_TRUE(c->IsHidden());
    EXPECT_FALSE(c->Active());
    EXPECT_EQ(client->CountMDIViews(), 2);
    // Added again it is shown, with a new title view, and active.
    client->AddMDIView(c);
    EXPECT_FALSE(c->IsHidden());
    // Comparing addresses means something only while the old title view is alive, since freed
    // memory could be used again for the new one. That is why it is deleted at the end; C itself
    // is back in the client view by then.
    EXPECT_NE(c->TitleView(), title);
    EXPECT_EQ(FrameOrder(client), "C B A");
    EXPECT_TRUE(FramesAreConsistent(client));
    delete title;
}

TEST_F(ClientCore, HidingRepaintsWhatTheFrameCoveredAndShowingCoversItAgain) {
    AddThree();
    {
        WindowLock lock(window);
        client->HideView(c);
    }
    harness.WaitIdle(window);
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(250, 260)), kGreen));
    // C alone reached this point, so with C hidden the background shows; the point above lies in B
    // as well.
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(290, 300)), kBackground));
    {
        WindowLock lock(window);
        client->ShowView(c);
    }
    harness.WaitIdle(window);
    // B, active since C was hidden, stays in front of it.
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(250, 260)), kGreen));
    // C is visible again, but only where B doesn't cover it.
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(290, 300)), kBlue));
}

TEST_F(ClientCore, SendingToBackUncoversWhatLayBelow) {
    AddThree();
    {
        WindowLock lock(window);
        client->SendToBack(c);
    }
    harness.WaitIdle(window);
    // B, now active and in front, covers C where they overlap; A lies over C too.
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(150, 200)), kGreen));
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(200, 230)), kGreen));
    // Being at the back doesn't hide C: it still shows where neither of the others reaches.
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(280, 300)), kBlue));
}

TEST_F(ClientCore, WindowActivationReachesTheActiveFrameAndItsTitleBar) {
    AddThree();
    harness.Activate(window, false);
    {
        WindowLock lock(window);
        EXPECT_FALSE(c->Active());
        // The client view remembers its active frame while the window is inactive; only the
        // frame's own active state is switched off. That is how C becomes active again when the
        // window does.
        EXPECT_EQ(client->activeView, c);
    }
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(150, 115)), CColor::BeButtonGray));
    harness.Activate(window, true);
    WindowLock lock(window);
    EXPECT_TRUE(c->Active());
    EXPECT_TRUE(FramesAreConsistent(client));
}

TEST_F(ClientCore, WindowTitleIsCapturedOnceAndTheFramePartReplaced) {
    AddThree();
    WindowLock lock(window);
    EXPECT_STREQ(window->Title(), "Pictavo - C");
    client->ActivateView(a);
    EXPECT_STREQ(window->Title(), "Pictavo - A");
    // A title set by someone else later is not taken in: the captured one stays the base.
    window->SetTitle("Something else");
    client->ActivateView(b);
    EXPECT_STREQ(window->Title(), "Pictavo - B");
    b->SetTitle("Renamed");
    // The frame's title is read when the window title is built, so the new name shows after this
    // call, with the captured base kept.
    client->UpdateWindowTitle();
    EXPECT_STREQ(window->Title(), "Pictavo - Renamed");
    client->ActivateView(nullptr);
    EXPECT_STREQ(window->Title(), "Pictavo");
}

TEST(ClientWindowTitle, IsCapturedAtAttachingAndNotTouchedWithoutAWindow) {
    harness::Harness harness;
    TestClient client(BRect(0, 0, 99, 99));
    CMDIView* frame = MakeFrame(BRect(10, 30, 60, 80), kRed, "Lonely");
    client.AddMDIView(frame);
    // Activation works without a window; there is just no title to change yet.
    EXPECT_EQ(client.activeView, frame);

    BWindow* window = new BWindow(BRect(0, 0, 99, 99), "Base", B_TITLED_WINDOW, 0);
    WindowLock lock(window);
    window->AddChild(&client);
    // Attaching captures "Base" and at once adds the title of the frame that is already active.
    EXPECT_STREQ(window->Title(), "Base - Lonely");
    // The client view is a local object, while a window deletes the views it still holds. Taking
    // it out first leaves its destruction to this scope.
    window->RemoveChild(&client);
}
