// A person's mouse on a title bar's close and maximize boxes, through the harness: a box is
// held while pressed, drawn pressed while the pointer is over it, and acts only when released
// over it. Closing deletes the title bar from inside its own action's release; the sanitizer
// builds watch that nothing touches it afterwards and that nothing leaks.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ButtonDecoration.h"
#include "MouseFixture.h"

using harness::WindowLock;
using namespace mouse_test;

namespace {

const BRect kFrame(100, 100, 300, 300);

// Where the pointer goes on the title bar, in its own coordinates.
const BPoint kOnClose(10, 10);
const BPoint kOnTitle(60, 10);
const BPoint kOffTheBar(60, 80);  // over the frame's content

// A frame that refuses to be closed.
class StubbornFrame : public CMDIView {
public:
    StubbornFrame(BRect frame, const char* title)
        : CMDIView(frame, title, new ColourView(BRect(0, 0, 190, 190), kRed), 0, true) {}
    bool CanClose() override { return false; }
};

class TitleMouse : public MouseTest {
protected:
    void SetUp() override {
        MouseTest::SetUp();
        frame = Add(kFrame, kBlue, "Frame");
        title = TitleOf(frame);
        onMaximize = BPoint(FrameOf(title).Width() - 10, 10);
    }

    // Whether the frame is still one of the client view's, found without touching it.
    bool StillOpen(CMDIView* view) const {
        WindowLock lock(window);
        for (CMDIView* each = client->GetNextMDIView(nullptr); each != nullptr;
             each = client->GetNextMDIView(each)) {
            if (each == view)
                return true;
        }
        return false;
    }
    bool Pressed(IButtonDecoration* box) const {
        WindowLock lock(window);
        return box->Pressed();
    }

    CMDIView* frame = nullptr;
    CMDITitleView* title = nullptr;
    BPoint onMaximize;
};

enum class Box { Close, Maximize };
enum class Place { OnTheBox, OnTheTitle, OffTheBar };

struct BoxStep {
    Place pointer;
    bool pressed;  // how the box looks afterwards
};

struct BoxCase {
    const char* name;
    std::vector<BoxStep> moves;  // between the press on the box and the release
    bool acts;                   // whether the release, at the last place, closes or maximizes
};

class Boxes : public TitleMouse,
              public ::testing::WithParamInterface<std::tuple<Box, BoxCase>> {
protected:
    BPoint OnTheBox(Box box) const { return box == Box::Close ? kOnClose : onMaximize; }
    BPoint PointerAt(Place place, Box box) const {
        switch (place) {
            case Place::OnTheBox:
                return At(title, OnTheBox(box));
            case Place::OnTheTitle:
                return At(title, kOnTitle);
            case Place::OffTheBar:
                return At(title, kOffTheBar);
        }
        return BPoint();
    }
};

}  // namespace

TEST_P(Boxes, ActOnlyWhenReleasedOverTheBox) {
    const auto& [kind, item] = GetParam();
    IButtonDecoration* box = kind == Box::Close ? title->CloseButton() : title->MaximizeButton();
    BPoint last = PointerAt(Place::OnTheBox, kind);
    harness.MouseMove(window, last);
    harness.MouseDown(window, last);
    EXPECT_TRUE(Pressed(box));
    EXPECT_FALSE(CMDIClientView::mouseRedirect) << "the box holds the pointer";
    for (const BoxStep& step : item.moves) {
        last = PointerAt(step.pointer, kind);
        SCOPED_TRACE(::testing::PrintToString(last));
        harness.MouseMove(window, last);
        EXPECT_EQ(Pressed(box), step.pressed);
    }
    harness.MouseUp(window, last);
    EXPECT_TRUE(CMDIClientView::mouseRedirect);
    bool closed = kind == Box::Close && item.acts;
    EXPECT_EQ(StillOpen(frame), !closed);
    WindowLock lock(window);
    if (closed) {
        EXPECT_EQ(client->CountMDIViews(), 0);
        EXPECT_EQ(client->topView, nullptr) << "the title bar went with its frame";
        return;
    }
    bool maximized = kind == Box::Maximize && item.acts;
    EXPECT_EQ(recorder->maximized, maximized ? std::vector<CMDIView*>{frame}
                                             : std::vector<CMDIView*>{});
    EXPECT_FALSE(box->Pressed()) << "released in every case";
    EXPECT_EQ(frame->Frame(), kFrame) << "holding a box moves nothing";
    EXPECT_EQ(client->topView, title);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Boxes,
    ::testing::Combine(
        ::testing::Values(Box::Close, Box::Maximize),
        ::testing::Values(BoxCase{"ReleasedOnTheBox", {}, true},
                          BoxCase{"DraggedOffOntoTheTitle", {{Place::OnTheTitle, false}}, false},
                          BoxCase{"DraggedOffTheBar", {{Place::OffTheBar, false}}, false},
                          BoxCase{"DraggedOffAndBack",
                                  {{Place::OffTheBar, false}, {Place::OnTheBox, true}},
                                  true})),
    [](const auto& paramInfo) {
        return std::string(std::get<0>(paramInfo.param) == Box::Close ? "Close" : "Maximize") +
               std::get<1>(paramInfo.param).name;
    });

TEST_F(TitleMouse, AFrameThatRefusesToCloseStaysAndItsBoxIsReleased) {
    CMDIView* stubborn;
    {
        WindowLock lock(window);
        stubborn = new StubbornFrame(BRect(350, 100, 550, 300), "Stubborn");
        client->AddMDIView(stubborn);
    }
    CMDITitleView* bar = TitleOf(stubborn);
    harness.Click(window, At(bar, kOnClose));
    EXPECT_TRUE(StillOpen(stubborn));
    EXPECT_FALSE(Pressed(bar->CloseButton()));
    EXPECT_TRUE(CMDIClientView::mouseRedirect);
    // And it still answers the mouse.
    harness.Drag(window, At(bar, kOnTitle), At(bar, kOnTitle) + BPoint(-20, 30));
    EXPECT_EQ(FrameOf(stubborn), BRect(330, 130, 530, 330));
}

TEST_F(TitleMouse, BoxesAreHeldWhateverTheButtons) {
    BPoint press = At(title, onMaximize);
    harness.MouseMove(window, press);
    harness.MouseDown(window, press, B_SECONDARY_MOUSE_BUTTON);
    EXPECT_TRUE(Pressed(title->MaximizeButton()));
    harness.MouseUp(window, press, B_SECONDARY_MOUSE_BUTTON);
    WindowLock lock(window);
    EXPECT_EQ(recorder->maximized, std::vector<CMDIView*>{frame});
    EXPECT_EQ(client->topView, title) << "not sent back";
}

// The click that closes the front frame is followed at once by a second press at the same
// place, which the platform counts as a double click. It lands on the title bar of the frame
// that lay behind: the first press that frame has seen, so it only activates it and starts a
// move, and it neither minimizes it nor reaches the deleted title bar.
TEST_F(TitleMouse, APressAfterTheClickThatClosedAFrameReachesTheFrameBehind) {
    CMDIView* behind;
    {
        WindowLock lock(window);
        behind = MakeFrame(BRect(40, 100, 240, 300), kGreen, "The frame behind");
        client->AddMDIView(behind);
        client->ActivateView(frame);
    }
    BPoint where = At(title, kOnClose);
    {
        WindowLock lock(window);
        ASSERT_EQ(TitleOf(behind)->HitTest(TitleOf(behind)->ConvertFromWindow(where)), HIT_TITLE)
            << "the close box lies over the title of the frame behind";
    }
    harness.Click(window, where);
    ASSERT_FALSE(StillOpen(frame));
    harness.MouseDown(window, where);
    EXPECT_FALSE(HiddenNow(behind));
    EXPECT_EQ(Active(), behind);
    harness.MouseMove(window, where + BPoint(0, 30));
    harness.MouseUp(window, where + BPoint(0, 30));
    EXPECT_EQ(FrameOf(behind), BRect(40, 130, 240, 330));
    EXPECT_TRUE(StillOpen(behind));
}
