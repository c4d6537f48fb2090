/*
 * Runs the client view with one or both scroll bars missing, and with its bars while the window or
 * the view itself is hidden. Build leaves the window unshown, so a test can add frames before or
 * after harness.Show and see what the showing changes. The last test takes the shared client
 * fixture instead, since it needs both bars.
 */
#include "ScrollingFixture.h"

namespace {

class BareClient : public ::testing::Test {
protected:
    // The client view straight in the window, or in a scroll view with a vertical bar only.
    void Build(bool withVerticalBar) {
        window = new BWindow(BRect(0, 0, 399, 299), "bare", B_TITLED_WINDOW, 0);
        client = new TestClient(BRect(0, 0, 300, 200));
        WindowLock lock(window);
        if (withVerticalBar) {
            window->AddChild(new BScrollView("scroller", client, B_FOLLOW_ALL_SIDES, 0, false, true,
                                             B_NO_BORDER));
        } else {
            window->AddChild(client);
        }
    }

    harness::Harness harness;
    BWindow* window = nullptr;
    TestClient* client = nullptr;
};

}  // namespace

TEST_F(BareClient, WithoutScrollBarsEverythingElseRuns) {
    Build(false);
    harness.Show(window);
    WindowLock lock(window);
    client->titleHeight = 20;
    CMDIView* frame = MakeFrame(BRect(250, 150, 450, 350), kBlue, "frame");
    client->AddMDIView(frame);
    // The rectangle spans the view's own 300 x 200 and the frame, which reaches to 450, 350.
    EXPECT_EQ(client->dataRect, BRect(0, 0, 450, 350));
    client->TileViews(CMDIClientView::kSideBySide);
    client->StackViews();
    client->ResizeViewTo(frame, 500, 500);
    client->EndViewResize(frame);
    // Stacking left the frame below its title bar at 0, 20, so at 500 x 500 it ends at 500, 520.
    EXPECT_EQ(client->dataRect, BRect(0, 0, 500, 520));
    EXPECT_EQ(client->Bounds(), BRect(0, 0, 300, 200));
}

TEST_F(BareClient, OneBarIsFittedAndTheMissingOneSkipped) {
    Build(true);
    harness.Show(window);
    WindowLock lock(window);
    CMDIView* frame = MakeFrame(BRect(250, 150, 450, 350), kBlue, "frame", MDI_NO_TITLE);
    client->AddMDIView(frame);
    BScrollBar* bar = client->ScrollBar(B_VERTICAL);
    ASSERT_NE(bar, nullptr);
    // The frame ends at 350 and 200 are in view, which leaves 350 - 200 = 150 to scroll.
    EXPECT_TRUE(BarIs(bar, {true, 0, 150, 200.0f / 350}));
    EXPECT_EQ(client->Bounds().Width(), 300);
}

TEST_F(BareClient, BarsKeepTheirStateWhileTheWindowIsHiddenAndComeInLineAtItsActivation) {
    Build(true);
    BScrollBar* bar = client->ScrollBar(B_VERTICAL);
    {
        WindowLock lock(window);
        client->AddMDIView(MakeFrame(BRect(20, 20, 120, 120), kBlue, "inside", MDI_NO_TITLE));
        // Asked from the parent's point of view, the answer leaves out the hidden window and tells
        // only whether the bar itself was hidden.
        EXPECT_FALSE(bar->IsHidden(client->Parent())) << "not needed, but the window is hidden";
        EXPECT_EQ(client->Bounds().Width(), 300);
    }
    harness.Show(window);
    WindowLock lock(window);
    EXPECT_TRUE(bar->IsHidden());
    // The hidden bar's room goes to the client view.
    EXPECT_EQ(client->Bounds().Width(), 300 + B_V_SCROLL_BAR_WIDTH);
}

TEST_F(ClientTest, AHiddenClientViewShowsNoBarButStillHidesOne) {
    Add(BRect(100, 200, 300, 450), kBlue, "low");
    WindowLock lock(window);
    ASSERT_FALSE(Bar(B_VERTICAL)->IsHidden());
    client->Hide();
    // True picks the horizontal bar and false the vertical one, which is up because the frame ends
    // at 450, below the 400 in view.
    client->ShowScrollBar(true);
    EXPECT_TRUE(Bar(B_HORIZONTAL)->IsHidden());
    EXPECT_EQ(client->Bounds().Height(), 400);
    client->HideScrollBar(false);
    EXPECT_TRUE(Bar(B_VERTICAL)->IsHidden());
    EXPECT_EQ(client->Bounds().Width(), 600);
    client->Show();
}
