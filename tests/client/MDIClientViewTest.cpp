// The client view's core: attaching, adding and removing frames, the single active frame,
// showing, hiding and reordering, iteration, the window title and the command messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppDefs.h"
#include "ClientFixture.h"
#include "Color.h"
#include "Font.h"
#include "MDIMessages.h"
#include "Message.h"
#include "Messenger.h"
#include "TitleView.h"

using harness::PixelIs;
using harness::WindowLock;
using namespace client_test;

namespace {

// The frames' titles front to back, hidden ones in brackets, e.g. "C [B] A".
std::string FrameOrder(const CMDIClientView* client) {
    std::string order;
    for (CMDIView* frame = client->GetNextMDIView(nullptr); frame != nullptr;
         frame = client->GetNextMDIView(frame)) {
        std::string title = frame->Title();
        order += (order.empty() ? "" : " ") + (frame->IsHidden() ? "[" + title + "]" : title);
    }
    return order;
}

// Every frame's title view lies directly above it in the z-order, visible exactly when the
// frame is, and only the active frame says it is active.
::testing::AssertionResult FramesAreConsistent(TestClient* client) {
    for (CMDIView* frame = client->GetNextMDIView(nullptr); frame != nullptr;
         frame = client->GetNextMDIView(frame)) {
        CTitleView* title = frame->TitleView();
        if (title != nullptr && (title->belowView != frame || frame->aboveView != title))
            return ::testing::AssertionFailure() << frame->Title() << ": title view not above it";
        if (title != nullptr && title->IsHidden() != frame->IsHidden())
            return ::testing::AssertionFailure() << frame->Title() << ": title visibility differs";
        if (frame->Active() != (frame == client->activeView))
            return ::testing::AssertionFailure() << frame->Title() << ": wrong active state";
    }
    return ::testing::AssertionSuccess();
}

class ClientCore : public ClientTest {
protected:
    // Frames A, B and C added in that order: C is in front and active.
    void AddThree() {
        a = Add(BRect(20, 40, 220, 240), kRed, "A");
        b = Add(BRect(60, 80, 260, 280), kGreen, "B");
        c = Add(BRect(100, 120, 300, 320), kBlue, "C");
    }

    // Removed frames and their title views are the caller's to delete.
    void TearDown() override {
        WindowLock lock(window);
        for (CMDIView* frame : {a, b, c}) {
            if (frame != nullptr && frame->Parent() == nullptr) {
                delete frame->TitleView();
                delete frame;
            }
        }
    }

    CMDIView* a = nullptr;
    CMDIView* b = nullptr;
    CMDIView* c = nullptr;
};

}  // namespace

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
    EXPECT_EQ(client->topView, title);
    EXPECT_EQ(c->Frame(), BRect(100, 120, 300, 320)) << "AddMDIView chooses no placement";

    // The bold font's height, higher than the close box, and 6 more.
    font_height font;
    be_bold_font->GetHeight(&font);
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
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(80, 75)), CColor::BeButtonGray));
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(80, 150)), kGreen));
}

TEST_F(ClientCore, FrameWithoutTitleGetsNoTitleViewButIsAddedActivatedAndCounted) {
    CMDIView* bare = Add(BRect(20, 20, 120, 120), kRed, "Bare", MDI_NO_TITLE);
    WindowLock lock(window);
    EXPECT_EQ(bare->TitleView(), nullptr);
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
    EXPECT_EQ(client->GetNextVisibleMDIView(c), a);
    EXPECT_EQ(client->GetNextMDIView(a), nullptr);
}

namespace {

struct ActivationCase {
    const char* name;
    // Runs on the client with A, B and C added, C in front and active.
    std::function<void(CMDIClientView*, CMDIView* a, CMDIView* b, CMDIView* c)> steps;
    const char* active;  // title of the frame active afterwards, "" for none
    const char* order;   // FrameOrder afterwards
};

void PrintTo(const ActivationCase& item, std::ostream* out) {
    *out << item.name;
}

class Activation : public ClientCore, public ::testing::WithParamInterface<ActivationCase> {};

}  // namespace

TEST_P(Activation, ActiveFrameOrderAndWindowTitleFollow) {
    AddThree();
    const ActivationCase& item = GetParam();
    WindowLock lock(window);
    item.steps(client, a, b, c);
    EXPECT_STREQ(client->activeView ? client->activeView->Title() : "", item.active);
    EXPECT_EQ(FrameOrder(client), item.order);
    EXPECT_TRUE(FramesAreConsistent(client));
    std::string title = kWindowTitle;
    if (*item.active)
        title += std::string(" - ") + item.active;
    EXPECT_EQ(window->Title(), title);
}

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
                           cl->HideView(b);
                           cl->HideView(c);
                       },
                       "A", "A [C] [B]"},
        ActivationCase{"HidingTheBackmostVisibleActiveOneLeavesNoneActive",
                       [](auto* cl, auto* a, auto* b, auto* c) {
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
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClientCore, RemovedFramesBelongToTheCallerAndStayHidden) {
    AddThree();
    WindowLock lock(window);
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
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(290, 300)), kBackground));
    {
        WindowLock lock(window);
        client->ShowView(c);
    }
    harness.WaitIdle(window);
    // B, active since C was hidden, stays in front of it.
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(250, 260)), kGreen));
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
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(280, 300)), kBlue));
}

TEST_F(ClientCore, WindowActivationReachesTheActiveFrameAndItsTitleBar) {
    AddThree();
    harness.Activate(window, false);
    {
        WindowLock lock(window);
        EXPECT_FALSE(c->Active());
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
    EXPECT_EQ(client.activeView, frame);

    BWindow* window = new BWindow(BRect(0, 0, 99, 99), "Base", B_TITLED_WINDOW, 0);
    WindowLock lock(window);
    window->AddChild(&client);
    EXPECT_STREQ(window->Title(), "Base - Lonely");
    window->RemoveChild(&client);
}

// ---- command messages ----

TEST(ClientMessageCodes, AreTheirFourCharactersFirstCharacterHighest) {
    struct {
        uint32 code;
        const char* characters;
    } codes[] = {{MDI_MSG_ACTIVATE, "mACT"},      {MDI_MSG_MAXIMIZE, "mMAX"},
                 {MDI_MSG_MINIMIZE, "mMIN"},      {MDI_MSG_RESTORE, "mRES"},
                 {MDI_MSG_TILE_VERTICAL, "mTVV"}, {MDI_MSG_TILE_HORIZONTAL, "mTVH"},
                 {MDI_MSG_STACK, "mSVS"}};
    for (const auto& item : codes) {
        uint32 expected = 0;
        for (int i = 0; i < 4; i++)
            expected = (expected << 8) | uint8(item.characters[i]);
        EXPECT_EQ(item.code, expected) << item.characters;
    }
    EXPECT_STREQ(MDI_MSG_DATA_VIEW, "MDI:View");
}

namespace {

class ClientMessages : public ClientCore {
protected:
    // Posts the message to the client view through the window's loop and waits for it.
    void Send(BMessage message) {
        ASSERT_EQ(BMessenger(client).SendMessage(&message), B_OK);
        harness.WaitIdle(window);
    }
    static BMessage Naming(uint32 code, const void* frame) {
        BMessage message(code);
        message.AddPointer(MDI_MSG_DATA_VIEW, frame);
        return message;
    }
};

}  // namespace

TEST_F(ClientMessages, FrameCommandsActOnTheFrameTheyName) {
    AddThree();
    Send(Naming(MDI_MSG_ACTIVATE, a));
    {
        WindowLock lock(window);
        EXPECT_EQ(client->activeView, a);
        EXPECT_EQ(FrameOrder(client), "A C B");
    }
    Send(Naming(MDI_MSG_MINIMIZE, a));
    WindowLock lock(window);
    EXPECT_EQ(FrameOrder(client), "C [A] B");
    EXPECT_EQ(client->activeView, c);
}

TEST_F(ClientMessages, ArrangementCommandsTileAndStack) {
    AddThree();
    struct {
        uint32 code;
        BRect front;  // where C, the front frame, lies afterwards
    } commands[] = {
        {MDI_MSG_TILE_VERTICAL, BRect(0, 0, 200, 0)},
        {MDI_MSG_TILE_HORIZONTAL, BRect(0, 0, kClientWidth, 0)},
        {MDI_MSG_STACK, BRect(0, 0, kClientWidth - 60, 0)},
    };
    for (const auto& command : commands) {
        Send(BMessage(command.code));
        WindowLock lock(window);
        BRect frame = c->Frame();
        EXPECT_EQ(frame.left, command.front.left) << command.code;
        EXPECT_EQ(frame.right, command.front.right) << command.code;
        EXPECT_FLOAT_EQ(frame.top, c->TitleView()->Bounds().Height()) << command.code;
    }
}

TEST_F(ClientMessages, FrameCommandsWithoutAFrameOfTheirOwnViewAreIgnored) {
    AddThree();
    // A frame of another client view, and one that was removed and deleted: the pointer must
    // be recognised as foreign without being followed.
    TestClient other(BRect(0, 0, 99, 99));
    CMDIView* foreign = MakeFrame(BRect(0, 30, 80, 110), kYellow, "Foreign");
    other.AddMDIView(foreign);
    CMDIView* gone = Add(BRect(300, 60, 400, 160), kYellow, "Gone");
    {
        WindowLock lock(window);
        client->RemoveMDIView(gone);
        delete gone->TitleView();
        delete gone;
        client->ActivateView(b);
    }
    const void* stale = gone;
    std::vector<std::pair<std::string, BMessage>> messages;
    for (uint32 code : {MDI_MSG_ACTIVATE, MDI_MSG_MINIMIZE, MDI_MSG_MAXIMIZE}) {
        std::string name = std::to_string(code);
        messages.emplace_back(name + " without the field", BMessage(code));
        messages.emplace_back(name + " with null", Naming(code, nullptr));
        messages.emplace_back(name + " with a foreign frame", Naming(code, foreign));
        messages.emplace_back(name + " with a deleted frame", Naming(code, stale));
        messages.emplace_back(name + " with a random address", Naming(code, &messages));
        BMessage wrongType(code);
        wrongType.AddInt32(MDI_MSG_DATA_VIEW, 7);
        messages.emplace_back(name + " with a number in the field", wrongType);
    }
    for (auto& [name, message] : messages) {
        Send(message);
        WindowLock lock(window);
        EXPECT_EQ(client->activeView, b) << name;
        EXPECT_EQ(FrameOrder(client), "B C A") << name;
    }
}

TEST_F(ClientMessages, OtherMessagesGoOnToTheView) {
    AddThree();
    WindowLock lock(window);
    client->MoveViewTo(c, BPoint(100, 600));
    client->EndViewMove(c);
    // BView hands a wheel message to the view's bars.
    BMessage wheel(B_MOUSE_WHEEL_CHANGED);
    wheel.AddFloat("be:wheel_delta_y", 2);
    client->MessageReceived(&wheel);
    EXPECT_GT(Bar(B_VERTICAL)->Value(), 0);
    EXPECT_EQ(client->Bounds().top, Bar(B_VERTICAL)->Value());
}
