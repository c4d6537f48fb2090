// Maximizing, minimizing and restoring frames, and the restore button at the right end of the
// key menu bar: the content shown in place of the client area and put back, the menu bar
// shortened and lengthened back, the button's face, its press, its colours, and the bad input
// around all of it, with the client view's invariants checked after each step.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "ClientInvariants.h"
#include "Color.h"
#include "DecorationFactory.h"
#include "MDIMessages.h"
#include "MDITitleView.h"
#include "MaximizeButton.h"
#include "Menu.h"
#include "MenuBar.h"
#include "Message.h"
#include "Messenger.h"
#include "ScrollBar.h"

using harness::PixelIs;
using harness::RectIs;
using harness::WindowLock;
using namespace client_test;

namespace {

// The greys expected of the restore button's edge lines: light on the top and inner left, medium
// on the left and inner bottom, dark along the bottom.
constexpr rgb_color kLight = {239, 239, 239, 255};
constexpr rgb_color kMedium = {184, 184, 184, 255};
constexpr rgb_color kDark = {152, 152, 152, 255};

// Fixture for a client view inside a scroll view with a menu bar above it. The helpers that read
// geometry, such as ButtonFrame, MaximizedFrame, ShowsMaximized and ShowsNormal, leave locking the
// window to the caller. Send must be called without the lock.
class Maximizing : public ClientTest {
protected:
    // F behind, G in front and active; a menu bar across the window's top.
    void SetUp() override {
        // The base set-up comes first, because the window and client view used below are its work.
        ClientTest::SetUp();
        {
            WindowLock lock(window);
            bar = new BMenuBar(BRect(0, 0, 0, 0), "bar");
            bar->AddItem(new BMenu("File"));
            window->AddChild(bar);
        }
        client->titleHeight = 20;
        // The frames overlap: F spans 20 to 220 across and 40 to 240 down, G spans 100 to 300 and
        // 120 to 320. Points near F's top-left corner therefore stay visible with G in front.
        f = Add(BRect(20, 40, 220, 240), kRed, "F");
        g = Add(BRect(100, 120, 300, 320), kGreen, "G");
        WindowLock lock(window);
        // The contents are remembered now because maximizing takes a content view out of its
        // frame, and ChildAt(0) would then no longer find it.
        fContent = f->ChildAt(0);
        gContent = g->ChildAt(0);
    }

    void TearDown() override {
        WindowLock lock(window);
        for (CMDIView* frame : removed) {
            // The title view is reached through the frame, so it has to be deleted while the frame
            // still exists.
            delete frame->TitleView();
            delete frame;
        }
    }

    // Delivers a command the way the program does, through the window's message loop, and returns
    // once the window is idle. The loop needs the window's lock to dispatch, so a caller holding
    // it would keep the command from being handled. A failed ASSERT in here leaves only this
    // helper; the calling test goes on.
    void Send(BMessage message) {
        ASSERT_EQ(BMessenger(client).SendMessage(&message), B_OK);
        harness.WaitIdle(window);
    }
    // Only the address travels in the message, and ownership does not change. Taking a plain
    // pointer lets the tests send null or a frame the client view doesn't hold.
    static BMessage FrameCommand(uint32 what, const void* frame) {
        BMessage message(what);
        message.AddPointer(MDI_MSG_DATA_VIEW, frame);
        return message;
    }

    ::testing::AssertionResult Invariants() const {
        WindowLock lock(window);
        return ClientInvariantsHold(*client, kWindowTitle);
    }

    // Null while the client view has no restore button. GlyphCentre uses the result unchecked, so
    // a frame must have been maximized before that is called.
    CMaximizeButtonView* Button() const { return ClientState::Button(*client); }
    // Whatever is not F is taken to be G, so only these two frames may be passed.
    BView* Content(CMDIView* frame) const { return frame == f ? fContent : gContent; }
    // The bar's height: the restore button's side.
    float Side() const { return bar->Bounds().Height(); }
    // The expected place in window coordinates, worked out from the window and bar alone so that
    // it can be held against the button's own frame. With a side of 19 it runs from 20 pixels to 1
    // pixel short of the window's right edge, starting at the window's top.
    BRect ButtonFrame() const {
        float right = window->Bounds().right - Side() - 1;
        return BRect(right, 0, right + Side(), Side());
    }
    // The glyph's rectangle is in the button's coordinates and the result in the window's, as
    // mouse events need. Halves are cut to whole pixels: a glyph from (4, 2) to (17, 15) has its
    // middle at (10.5, 8.5) and gives (10, 8).
    BPoint GlyphCentre() const {
        BRect glyph = Button()->MaximizeButtonRect();
        return Button()->ConvertToWindow(
            BPoint(int32(glyph.left + glyph.Width() / 2), int32(glyph.top + glyph.Height() / 2)));
    }

    // Where the content of a maximized frame lies: at the client view's top-left corner, as
    // large as the scroll view less one pixel each way.
    BRect MaximizedFrame() const {
        BRect scroll = scroller->Frame();
        // The client view's frame is in the scroll view's coordinates, so it is the scroll view
        // that converts it.
        BPoint corner = scroller->ConvertToWindow(client->Frame().LeftTop());
        return BRect(corner, corner + BPoint(scroll.Width() - 1, scroll.Height() - 1));
    }

    ::testing::AssertionResult ShowsMaximized(CMDIView* frame) const {
        BView* content = Content(frame);
        if (!client->SomeViewMaximized() || ClientState::Maximized(*client) != frame)
            return ::testing::AssertionFailure() << frame->Title() << " is not maximized";
        // A null parent means that the content hangs directly in the window. Its frame is then in
        // window coordinates and can be compared with MaximizedFrame as it is.
        if (content->Parent() != nullptr || content->Frame() != MaximizedFrame())
            return ::testing::AssertionFailure()
                   << "content at " << ::testing::PrintToString(content->Frame());
        if (!HiddenItself(scroller))
            return ::testing::AssertionFailure() << "the scroll view is shown";
        return ::testing::AssertionSuccess();
    }
    // Every content view back in its frame's client rectangle, the scroll view shown.
    ::testing::AssertionResult ShowsNormal() const {
        if (client->SomeViewMaximized())
            return ::testing::AssertionFailure() << "still maximized";
        // A test that closes a frame sets its pointer to null, which leaves that frame out here.
        for (CMDIView* frame : {f, g}) {
            if (frame == nullptr)
                continue;
            BView* content = Content(frame);
            // The client rectangle is in the frame's coordinates, the same ones a child's frame
            // uses.
            BRect inside = frame->ClientRect();
            if (content->Parent() != frame ||
                content->Frame() !=
                    BRect(inside.LeftTop(),
                          inside.LeftTop() + BPoint(inside.Width(), inside.Height())))
                return ::testing::AssertionFailure() << frame->Title() << "'s content is out";
        }
        if (HiddenItself(scroller))
            return ::testing::AssertionFailure() << "the scroll view is hidden";
        return ::testing::AssertionSuccess();
    }

    BMenuBar* bar = nullptr;
    CMDIView* f = nullptr;
    CMDIView* g = nullptr;
    BView* fContent = nullptr;
    BView* gContent = nullptr;
    // RemoveMDIView leaves the frame with its caller, so a test that removes one puts it here for
    // TearDown.
    std::vector<CMDIView*> removed;  // taken out of the client view, deleted at the end
};

}  // namespace

TEST_F(Maximizing, TheMaximizeBoxShowsTheContentInPlaceOfTheClientAreaAndTheButtonRestoresIt) {
    BPoint box;
    {
        WindowLock lock(window);
        auto* title = dynamic_cast<CMDITitleView*>(g->TitleView());
        ASSERT_NE(title, nullptr);
        BRect rect = title->MaximizeButtonRect();
        // Six pixels in from the corner lands inside the maximize box and clear of its edge.
        box = title->ConvertToWindow(BPoint(rect.left + 6, rect.top + 6));
    }
    // A real click covers the way from the title view to the client view, which the tests that
    // send the command directly pass over.
    harness.Click(window, box);
    {
        WindowLock lock(window);
        EXPECT_TRUE(ShowsMaximized(g));
        // Solid green over the whole rectangle shows that nothing of F, the scroll bars or the
        // client area comes through.
        EXPECT_TRUE(RectIs(window, MaximizedFrame(), kGreen));
        ASSERT_NE(Button(), nullptr);
        EXPECT_STREQ(Button()->Name(), "RestoreButton");
        EXPECT_EQ(Button()->Frame(), ButtonFrame());
        // The bar gives up the button's side and one pixel more, 20 pixels for a side of 19.
        EXPECT_EQ(bar->Frame().right, window->Bounds().right - (Side() + 1));
        EXPECT_STREQ(window->Title(), "Pictavo - G");
        EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
    }
    harness.Click(window, GlyphCentre());
    WindowLock lock(window);
    EXPECT_TRUE(ShowsNormal());
    EXPECT_TRUE(HiddenItself(Button()));
    EXPECT_EQ(bar->Frame().right, window->Bounds().right);
    EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
    // Both points are near their content's top-left corner; F's is outside the part that G covers.
    EXPECT_TRUE(PixelIs(window, gContent->ConvertToWindow(BPoint(10, 10)), kGreen));
    EXPECT_TRUE(PixelIs(window, fContent->ConvertToWindow(BPoint(10, 10)), kRed));
    // This point is beyond G's bottom-right corner at (300, 320), so bare client area must show
    // there again.
    EXPECT_TRUE(PixelIs(window, InWindow(BPoint(500, 380)), kBackground));
}

TEST_F(Maximizing, RestoringBringsBackTheScrollBarsTheFramesNeed) {
    {
        WindowLock lock(window);
        // F is 200 wide, so its right edge now lies at 700, far enough out to bring up the
        // horizontal scroll bar. The ASSERT below makes sure it did; otherwise the comparison
        // would prove nothing.
        client->MoveViewTo(f, BPoint(500, 40));
        client->EndViewMove(f);
    }
    float min = 0, max = 0;
    Bar(B_HORIZONTAL)->GetRange(&min, &max);
    ASSERT_FALSE(Bar(B_HORIZONTAL)->IsHidden());
    // The range and the client view's frame are recorded before maximizing and compared
    // afterwards, so the test depends on no fixed scroll figures.
    const BRect before = client->Frame();
    Send(FrameCommand(MDI_MSG_MAXIMIZE, g));
    Send(BMessage(MDI_MSG_RESTORE));
    WindowLock lock(window);
    EXPECT_TRUE(ShowsNormal());
    EXPECT_FALSE(Bar(B_HORIZONTAL)->IsHidden());
    float minAfter = 0, maxAfter = 0;
    Bar(B_HORIZONTAL)->GetRange(&minAfter, &maxAfter);
    EXPECT_EQ(minAfter, min);
    EXPECT_EQ(maxAfter, max);
    EXPECT_EQ(client->Frame(), before);
    EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
}

// The default face, drawn by a view of its own on the same background, for comparison.
class ReferenceFace : public BView {
public:
    // A rectangle 13 wide covers 14 pixels each way, since both edges count. The face comes from
    // the factory installed at this moment, and this view owns it.
    explicit ReferenceFace(BPoint leftTop)
        : BView(BRect(leftTop, leftTop + BPoint(13, 13)), "reference", B_FOLLOW_NONE, B_WILL_DRAW),
          face(DecorationFactory()->CreateMaximizeButton(this)) {}
    // The view and the face get the same background, so that pixels the face leaves alone match
    // too. Invalidate only asks for a redraw, so the pixels may be read only after the window has
    // become idle.
    void Set(CColor background, bool pressed) {
        SetViewColor(background);
        face->SetBackgroundColor(background);
        face->SetPressed(pressed);
        Invalidate();
    }
    void Draw(BRect) override {
        face->SetPosition(BPoint(0, 0));
        face->Draw();
    }

private:
    std::unique_ptr<IButtonDecoration> face;
};

// Compares 14 by 14 pixels, 0 to 13 inclusive, starting at two window positions. The caller holds
// the window lock. On a mismatch the coordinates print in decimal and the pixel values in
// hexadecimal, because std::hex comes after the coordinates in the stream.
static ::testing::AssertionResult SameFace(BWindow* window, BPoint glyph, BPoint reference) {
    for (int32 y = 0; y <= 13; y++) {
        for (int32 x = 0; x <= 13; x++) {
            uint32 want = window->PixelAt(int32(reference.x) + x, int32(reference.y) + y);
            uint32 got = window->PixelAt(int32(glyph.x) + x, int32(glyph.y) + y);
            if (got != want)
                return ::testing::AssertionFailure()
                       << "glyph pixel (" << x << ", " << y << ") " << std::hex << got
                       << " where the face has " << want << "; window written to "
                       << harness::SaveWindow(window);
        }
    }
    return ::testing::AssertionSuccess();
}

// Starts each test with G maximized and a reference face in the window, so the button's glyph can
// be compared pixel by pixel with the same face drawn alone.
class RestoreButton : public Maximizing {
protected:
    void SetUp() override {
        Maximizing::SetUp();
        // Sent before the lock is taken, since the button is there to inspect only once the
        // command has been handled.
        Send(FrameCommand(MDI_MSG_MAXIMIZE, g));
        WindowLock lock(window);
        ASSERT_NE(Button(), nullptr);
        // Below the maximized content, in the window's bottom strip.
        reference = new ReferenceFace(BPoint(2, window->Bounds().bottom - 15));
        // The window owns the reference view from here on. It ends two pixels above the window's
        // bottom: it starts 15 up and is 13 high.
        window->AddChild(reference);
        // The side of 19 centres the 13-pixel glyph on whole pixels.
        ASSERT_EQ(Side(), 19);
        // The offset follows from the side: (19 - 13) / 2 + 1 = 4 across and (19 - 13) / 2 - 1 = 2
        // down. The check after it compares this with the button's own answer.
        glyph = ButtonFrame().LeftTop() + BPoint(4, 2);
        EXPECT_EQ(Button()->ConvertToWindow(Button()->MaximizeButtonRect().LeftTop()), glyph);
    }

    ::testing::AssertionResult GlyphLooks(bool pressed) {
        {
            WindowLock lock(window);
            // The background is taken from the button, so the comparison holds for an active and
            // an inactive window alike. The lock is then given up so that the window can redraw
            // the reference before its pixels are read.
            reference->Set(Button()->BackgroundColor(), pressed);
        }
        harness.WaitIdle(window);
        WindowLock lock(window);
        return SameFace(window, glyph, reference->Frame().LeftTop());
    }

    ReferenceFace* reference = nullptr;
    // The glyph's top-left corner in window coordinates.
    BPoint glyph;
};

TEST_F(RestoreButton, DrawsItsFiveLinesAndTheCentredGlyphInTheWindowsState) {
    struct State {
        bool active;
        rgb_color face;
    };
    for (const State& state :
         {State{true, CColor::BeTitleBarYellow}, State{false, CColor::BeBackgroundGray}}) {
        SCOPED_TRACE(state.active ? "active" : "inactive");
        harness.Activate(window, state.active);
        WindowLock lock(window);
        const BRect b = ButtonFrame();
        const float w = b.Width(), h = b.Height();
        struct Stroke {
            const char* what;
            BRect rect;
            rgb_color colour;
        };
        // The rectangles include both edges. With w and h at 19 the left edge is column 0, rows 0
        // to 18, and the bottom edge is row 19 over all 20 columns, which gives the bottom-left
        // pixel to the dark line. The glyph takes columns 4 to 17 from row 2 down, leaving columns
        // 2 and 3, columns 18 and 19, and row 1 to show the plain face.
        for (const Stroke& stroke : {
                 Stroke{"left edge", BRect(b.left, 0, b.left, h - 1), kMedium},
                 Stroke{"inner left edge", BRect(b.left + 1, 0, b.left + 1, h - 1), kLight},
                 Stroke{"top edge", BRect(b.left + 1, 0, b.left + w, 0), kLight},
                 Stroke{"inner bottom edge", BRect(b.left + 2, h - 1, b.left + w, h - 1), kMedium},
                 Stroke{"bottom edge", BRect(b.left, h, b.left + w, h), kDark},
                 Stroke{"face left of the glyph", BRect(b.left + 2, 1, b.left + 3, h - 2),
                        state.face},
                 Stroke{"face right of the glyph", BRect(b.left + 18, 1, b.right, h - 2),
                        state.face},
                 Stroke{"face above the glyph", BRect(b.left + 4, 1, b.left + 17, 1), state.face},
             }) {
            SCOPED_TRACE(stroke.what);
            EXPECT_TRUE(RectIs(window, stroke.rect, stroke.colour));
        }
        EXPECT_EQ(Button()->BackgroundColor(), state.face);
    }
    // This comes after the loop, so it sees the window in its last state, inactive. GlyphLooks
    // waits for the window and needs the loop's lock to be gone.
    EXPECT_TRUE(GlyphLooks(false));
}

TEST_F(RestoreButton, RepaintsOnlyWhenTheWindowsStateChanges) {
    harness.Activate(window, false);
    // The result is dropped on purpose: it clears away what the first deactivation painted, so the
    // next call reports only what the repeated one did.
    harness.TakePresented(window);
    harness.Activate(window, false);
    BRegion presented = harness.TakePresented(window);
    WindowLock lock(window);
    EXPECT_FALSE(presented.Intersects(ButtonFrame())) << ::testing::PrintToString(presented);
}

TEST_F(RestoreButton, HoldsThePressWhileThePointerMovesOffTheGlyphAndBack) {
    BPoint onGlyph, offGlyph, onBar;
    {
        WindowLock lock(window);
        onGlyph = GlyphCentre();
        // Inside the button but outside its glyph, which starts at (4, 2).
        offGlyph = ButtonFrame().LeftTop() + BPoint(2, 1);
        // Outside the button altogether, 30 pixels to its left on the menu bar. The press has to
        // survive even there.
        onBar = BPoint(ButtonFrame().left - 30, 5);
    }
    harness.MouseMove(window, onGlyph);
    harness.MouseDown(window, onGlyph);
    // The face looks pressed only while the pointer is on the glyph, yet the press itself lasts
    // until the mouse button is released. That is why moving back on shows it pressed again
    // without a new press.
    EXPECT_TRUE(GlyphLooks(true));
    harness.MouseMove(window, onBar);
    EXPECT_TRUE(GlyphLooks(false));
    harness.MouseMove(window, onGlyph);
    EXPECT_TRUE(GlyphLooks(true));
    harness.MouseMove(window, offGlyph);
    harness.MouseUp(window, offGlyph);
    EXPECT_TRUE(GlyphLooks(false));
    {
        WindowLock lock(window);
        EXPECT_TRUE(ShowsMaximized(g)) << "a release off the glyph sends nothing";
    }
    // A release on the glyph restores wherever the press was.
    harness.MouseDown(window, offGlyph);
    harness.MouseMove(window, onGlyph);
    harness.MouseUp(window, onGlyph);
    WindowLock lock(window);
    EXPECT_TRUE(ShowsNormal());
    EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
}

// A maximize face that records how the restore button drives it and paints its rectangle.
class RecordedFace : public IButtonDecoration {
public:
    struct Log {
        std::vector<BPoint> positions;
        std::vector<CColor> backgrounds;
    };
    RecordedFace(BView* givenView, Log& givenLog) : view(givenView), log(givenLog) {}
    // Records the position and background in force at the moment of drawing, so a setter called
    // too late shows up as a wrong entry.
    void Draw() override {
        log.positions.push_back(position);
        log.backgrounds.push_back(background);
        view->SetHighColor(kBlue);
        view->FillRect(Bounds());
    }
    void SetBackgroundColor(CColor color) override { background = color; }
    CColor BackgroundColor() override { return background; }
    bool Pressed() const override { return false; }
    void SetPressed(bool) override {}
    void SetPosition(BPoint leftTop) override { position = leftTop; }
    BRect Bounds() const override { return BRect(position, position + BPoint(Width(), Height())); }
    // Width and height differ so that mixing them up is noticed: swapped, the centring would give
    // (8, 4) instead of (6, 6).
    float Width() const override { return 9; }
    float Height() const override { return 5; }

private:
    BView* view;
    Log& log;
    BPoint position;
    CColor background;
};

// Hands out a recorded face for either kind of button, all writing to one log. The caller owns
// each face it gets.
class RecordingFactory : public IDecorationFactory {
public:
    explicit RecordingFactory(RecordedFace::Log& givenLog) : log(givenLog) {}
    IButtonDecoration* CreateCloseButton(BView* view) override {
        return new RecordedFace(view, log);
    }
    IButtonDecoration* CreateMaximizeButton(BView* view) override {
        return new RecordedFace(view, log);
    }

private:
    RecordedFace::Log& log;
};

TEST_F(Maximizing, TheButtonDrawsTheInstalledFactorysFaceCentredOnItsBackground) {
    RecordedFace::Log log;
    // Installed before the command, so that the restore button takes its face from this factory.
    SetDecorationFactory(new RecordingFactory(log));
    Send(FrameCommand(MDI_MSG_MAXIMIZE, g));
    // The factory refers to the local log, so it must not stay installed beyond this test.
    SetDecorationFactory(nullptr);
    WindowLock lock(window);
    ASSERT_FALSE(log.positions.empty());
    // (19 - 9) / 2 + 1 across, (19 - 5) / 2 - 1 down.
    EXPECT_EQ(log.positions.back(), BPoint(6, 6));
    EXPECT_EQ(log.backgrounds.back(), CColor::BeTitleBarYellow);
    // The face is 9 by 5 at (6, 6), so it ends at (15, 11). The next check takes column 16, the
    // first one to its right, which must be background.
    EXPECT_TRUE(RectIs(window, BRect(6, 6, 15, 11).OffsetByCopy(ButtonFrame().LeftTop()), kBlue));
    EXPECT_TRUE(PixelIs(window, ButtonFrame().LeftTop() + BPoint(16, 6), CColor::BeTitleBarYellow));
}

TEST_F(Maximizing, MaximizingAnotherFramePutsTheFirstBackAndLeavesButtonAndBarAlone) {
    Send(FrameCommand(MDI_MSG_MAXIMIZE, f));
    CMaximizeButtonView* button = nullptr;
    {
        WindowLock lock(window);
        EXPECT_TRUE(ShowsMaximized(f));
        // Kept to show that the second maximize uses the same button object and doesn't create
        // another.
        button = Button();
    }
    Send(FrameCommand(MDI_MSG_MAXIMIZE, g));
    WindowLock lock(window);
    EXPECT_TRUE(ShowsMaximized(g));
    EXPECT_EQ(fContent->Parent(), f);
    EXPECT_EQ(fContent->Frame().LeftTop(), f->ClientRect().LeftTop());
    EXPECT_EQ(Button(), button);
    EXPECT_EQ(Button()->Frame(), ButtonFrame());
    // Still shortened by one button only: for a side of 19 the bar ends 20 pixels short, not 40.
    EXPECT_EQ(bar->Frame().right, window->Bounds().right - (Side() + 1));
    EXPECT_TRUE(RectIs(window, MaximizedFrame(), kGreen));
}

TEST_F(Maximizing, ActivatingAnotherFrameWhileMaximizedMaximizesThatOne) {
    Send(FrameCommand(MDI_MSG_MAXIMIZE, g));
    // Only an activation is sent. The client view has to put G's content back and maximize F by
    // itself.
    Send(FrameCommand(MDI_MSG_ACTIVATE, f));
    WindowLock lock(window);
    EXPECT_EQ(client->activeView, f);
    EXPECT_TRUE(ShowsMaximized(f));
    EXPECT_EQ(gContent->Parent(), g);
    EXPECT_STREQ(window->Title(), "Pictavo - F");
    EXPECT_TRUE(RectIs(window, MaximizedFrame(), kRed));
    EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
}

TEST_F(Maximizing, AFrameThatCannotBeMaximizedAfterAnotherLeavesTheNormalState) {
    CMDIView* empty = nullptr;
    {
        WindowLock lock(window);
        // This frame gets no child view, so it has no content that could be shown maximized.
        empty = new CMDIView(BRect(320, 60, 500, 200), "Empty", 0, B_FOLLOW_NONE, B_WILL_DRAW);
        client->AddMDIView(empty);
        client->ActivateView(g);
    }
    Send(FrameCommand(MDI_MSG_MAXIMIZE, g));
    // G's content goes back even though the new frame can't take its place. The result is the
    // normal state, not G maximized again.
    Send(FrameCommand(MDI_MSG_MAXIMIZE, empty));
    WindowLock lock(window);
    EXPECT_TRUE(ShowsNormal());
    EXPECT_TRUE(HiddenItself(Button()));
    EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
    EXPECT_TRUE(PixelIs(window, gContent->ConvertToWindow(BPoint(10, 10)), kGreen));
}

TEST_F(Maximizing, TheButtonKeepsToTheBarsEndWhenTheWindowIsResized) {
    Send(FrameCommand(MDI_MSG_MAXIMIZE, g));
    {
        WindowLock lock(window);
        // ButtonFrame and MaximizedFrame are worked out afresh from the window and scroll view, so
        // the expected places move with the new size.
        window->ResizeBy(40, 30);
    }
    harness.WaitIdle(window);
    {
        WindowLock lock(window);
        EXPECT_EQ(Button()->Frame(), ButtonFrame());
        EXPECT_TRUE(ShowsMaximized(g));
        EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
    }
    Send(BMessage(MDI_MSG_RESTORE));
    WindowLock lock(window);
    EXPECT_TRUE(ShowsNormal());
    EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
}

TEST_F(Maximizing, BadInputChangesNothingAndKeepsTheInvariants) {
    CMDIView* gone = nullptr;
    {
        WindowLock lock(window);
        // Never added to the client view, so no command may act on it, and the test deletes it
        // itself at the end.
        gone = MakeFrame(BRect(0, 0, 50, 50), kBlue, "gone");
    }
    // One input and the state expected after it. The steps share one window, and each starts from
    // the state the one before it left.
    struct Step {
        const char* what;
        std::function<void()> run;
        bool maximized;  // whether G is maximized afterwards
        bool fShown;     // whether F is not minimized afterwards
    };
    auto command = [&](uint32 what, const void* frame) {
        // The inner lambda copies its values, because it runs long after the call that made it has
        // returned.
        return [this, what, frame] { Send(FrameCommand(what, frame)); };
    };
    auto bare = [&](uint32 what) { return [this, what] { Send(BMessage(what)); }; };
    auto locked = [&](std::function<void()> call) {
        // For direct calls, which need the window lock. It is released before waiting so that the
        // window can finish its work.
        return [this, call] {
            {
                WindowLock lock(window);
                call();
            }
            harness.WaitIdle(window);
        };
    };
    // The order matters. The first steps run with nothing maximized, then F is minimized and shown
    // again, then G is maximized and must stay so through the minimize, tile and stray commands,
    // until the restore.
    const std::vector<Step> steps = {
        {"maximize without a frame", bare(MDI_MSG_MAXIMIZE), false, true},
        {"maximize null", command(MDI_MSG_MAXIMIZE, nullptr), false, true},
        {"maximize a frame of no client view", command(MDI_MSG_MAXIMIZE, gone), false, true},
        {"minimize without a frame", bare(MDI_MSG_MINIMIZE), false, true},
        {"minimize null", command(MDI_MSG_MINIMIZE, nullptr), false, true},
        {"minimize a frame of no client view", command(MDI_MSG_MINIMIZE, gone), false, true},
        {"restore with nothing maximized", bare(MDI_MSG_RESTORE), false, true},
        {"restore with a stray field", command(MDI_MSG_RESTORE, gone), false, true},
        {"restore directly", locked([&] { client->RestoreView(); }), false, true},
        {"hide the hidden button", locked([&] { client->HideRestoreButton(); }), false, true},
        {"minimize null directly", locked([&] { client->MinimizeView(nullptr); }), false, true},
        {"minimize F", command(MDI_MSG_MINIMIZE, f), false, false},
        {"minimize the minimized F", command(MDI_MSG_MINIMIZE, f), false, false},
        {"show F again", command(MDI_MSG_ACTIVATE, f), false, true},
        {"maximize G", command(MDI_MSG_MAXIMIZE, g), true, true},
        {"maximize G again", command(MDI_MSG_MAXIMIZE, g), true, true},
        {"show the shown button", locked([&] { client->ShowRestoreButton(); }), true, true},
        {"minimize G while maximized", command(MDI_MSG_MINIMIZE, g), true, true},
        {"minimize F while maximized", command(MDI_MSG_MINIMIZE, f), true, true},
        {"maximize a frame of no client view while maximized", command(MDI_MSG_MAXIMIZE, gone),
         true, true},
        {"tile while maximized", bare(MDI_MSG_TILE_VERTICAL), true, true},
        {"restore", bare(MDI_MSG_RESTORE), false, true},
        {"restore again", bare(MDI_MSG_RESTORE), false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        WindowLock lock(window);
        // An ASSERT, since the later steps would say nothing useful once the client view's state
        // is broken.
        ASSERT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
        if (step.maximized) {
            EXPECT_TRUE(ShowsMaximized(g));
        } else {
            EXPECT_TRUE(ShowsNormal());
        }
        EXPECT_EQ(HiddenItself(f), !step.fShown);
        // F and G still count whether minimized or maximized, and the stray frame never does.
        EXPECT_EQ(client->CountMDIViews(), 2);
    }
    WindowLock lock(window);
    delete gone;
}

TEST_F(Maximizing, AFrameClosedOrRemovedWhileMaximizedIsRestoredFirst) {
    Send(FrameCommand(MDI_MSG_MAXIMIZE, g));
    {
        WindowLock lock(window);
        ASSERT_TRUE(client->CloseView(g));
        // The closed frame must not be used again; null also makes ShowsNormal skip it.
        g = nullptr;
        EXPECT_TRUE(ShowsNormal());
        EXPECT_TRUE(HiddenItself(Button()));
        EXPECT_EQ(client->activeView, f);
        EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
    }
    // Maximizing and restoring again must not reach the closed frame or its content.
    Send(FrameCommand(MDI_MSG_MAXIMIZE, f));
    Send(BMessage(MDI_MSG_RESTORE));
    Send(FrameCommand(MDI_MSG_MAXIMIZE, f));
    WindowLock lock(window);
    EXPECT_TRUE(ShowsMaximized(f));
    // Removed while still maximized: its content must be back inside it before the caller gets it.
    client->RemoveMDIView(f);
    removed.push_back(f);
    EXPECT_EQ(fContent->Parent(), f) << "handed back whole";
    EXPECT_FALSE(client->SomeViewMaximized());
    EXPECT_FALSE(HiddenItself(scroller));
    EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
}

// Built on the plain client fixture because Maximizing always adds a menu bar. Without one there
// is no button, so the restore command is the way back.
TEST_F(ClientTest, WithoutAKeyMenuBarMaximizingWorksAndRestoringIsByCommand) {
    CMDIView* frame = Add(BRect(20, 40, 220, 240), kRed, "F");
    BView* content = nullptr;
    {
        WindowLock lock(window);
        // Fetched before maximizing, while the content is still the frame's first child.
        content = frame->ChildAt(0);
    }
    BMessage maximize(MDI_MSG_MAXIMIZE);
    maximize.AddPointer(MDI_MSG_DATA_VIEW, frame);
    ASSERT_EQ(BMessenger(client).SendMessage(&maximize), B_OK);
    harness.WaitIdle(window);
    {
        WindowLock lock(window);
        EXPECT_TRUE(client->SomeViewMaximized());
        EXPECT_EQ(content->Parent(), nullptr);
        EXPECT_EQ(ClientState::Button(*client), nullptr);
        EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
    }
    BMessage restore(MDI_MSG_RESTORE);
    ASSERT_EQ(BMessenger(client).SendMessage(&restore), B_OK);
    harness.WaitIdle(window);
    WindowLock lock(window);
    EXPECT_FALSE(client->SomeViewMaximized());
    EXPECT_EQ(content->Parent(), frame);
    EXPECT_TRUE(ClientInvariantsHold(*client, kWindowTitle));
}

// Uses a window of its own, with the client view in no scroll view, and runs the same steps with
// it in a plain view and directly in the window.
TEST(MaximizeWithoutScrollView, TheContentTakesTheClientViewsPlaceInItsParentOrStaysPut) {
    struct Layout {
        const char* what;
        bool inParent;  // inside a plain view, or a top-level view of the window
    };
    for (const Layout& layout :
         {Layout{"inside a plain view", true}, Layout{"a top-level view", false}}) {
        SCOPED_TRACE(layout.what);
        // Each layout gets a fresh harness and window, so nothing carries over from the first pass
        // to the second.
        harness::Harness harness;
        auto* window = new BWindow(BRect(100, 80, 599, 479), "Plain", B_TITLED_WINDOW, 0);
        auto* client = new TestClient(BRect(5, 25, 305, 275));
        BView* holder = nullptr;
        CMDIView* frame = nullptr;
        {
            WindowLock lock(window);
            auto* bar = new BMenuBar(BRect(0, 0, 0, 0), "bar");
            bar->AddItem(new BMenu("File"));
            window->AddChild(bar);
            if (layout.inParent) {
                holder = new BView(BRect(10, 30, 410, 330), "holder", B_FOLLOW_NONE, 0);
                holder->AddChild(client);
                window->AddChild(holder);
            } else {
                window->AddChild(client);
            }
            frame = MakeFrame(BRect(20, 40, 220, 240), kRed, "F");
            client->AddMDIView(frame);
        }
        harness.Show(window);
        WindowLock lock(window);
        BView* content = frame->ChildAt(0);
        client->MaximizeView(frame);
        EXPECT_TRUE(ClientInvariantsHold(*client, "Plain"));
        if (layout.inParent) {
            EXPECT_EQ(content->Parent(), holder);
            // In the holder's coordinates: the client view's corner (5, 25), and one pixel less
            // each way than its 300 by 250, so 304 and 274 instead of 305 and 275.
            EXPECT_EQ(content->Frame(), BRect(5, 25, 304, 274));
            EXPECT_TRUE(HiddenItself(client));
        } else {
            // With no parent view the request is turned down: no state changes, no button appears
            // and the content stays in its frame.
            EXPECT_FALSE(client->SomeViewMaximized());
            EXPECT_EQ(content->Parent(), frame);
            EXPECT_EQ(ClientState::Button(*client), nullptr);
        }
        // For the top-level layout nothing is maximized here, so this also checks that a needless
        // restore does no harm.
        client->RestoreView();
        EXPECT_EQ(content->Parent(), frame);
        EXPECT_FALSE(HiddenItself(client));
        EXPECT_TRUE(ClientInvariantsHold(*client, "Plain"));
    }
}
