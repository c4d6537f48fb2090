/*
 * Checks how a titled view passes its events to the title view attached to it. A title view
 * attaches itself in its constructor; from then on activation, title changes, moves and resizes of
 * the target reach it as calls. The recording class reads the target's state inside those calls,
 * which is how the tests see that the target updates itself first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Harness.h"
#include "TitleView.h"
#include "TitledView.h"
#include "Window.h"

using harness::WindowLock;

namespace {

// Logs each protocol call together with the state of its target at that moment, so that a
// call made before the target updated itself shows.
class RecordingTitleView : public CTitleView {
public:
    explicit RecordingTitleView(CTitledView* givenTarget)
        : CTitleView(BRect(0, 0, 59, 19), givenTarget, B_FOLLOW_NONE, 0) {}

    void Activate(bool active) override { log.push_back(active ? "active" : "inactive"); }
    void TargetTitleChanged() override { log.push_back(std::string("title ") + target->Title()); }
    void TargetResized(float width, float height) override {
        log.push_back("resized " + Size(width, height) + " cached " +
                      Size(Cached().Width(), Cached().Height()));
    }
    void TargetMoved(BPoint where) override {
        log.push_back("moved " + Size(where.x, where.y) + " cached " +
                      Size(Cached().left, Cached().top));
    }

    std::vector<std::string> log;

private:
    BRect Cached() const { return target->screenRect; }
    // Cuts the coordinates to whole numbers, which keeps the logged text short; the positions used
    // here have no fractions.
    static std::string Size(float a, float b) {
        return std::to_string(int(a)) + "," + std::to_string(int(b));
    }
};

class TitledViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new BWindow(BRect(100, 50, 399, 249), "titled", B_TITLED_WINDOW, 0);
        titled = new CTitledView(BRect(10, 10, 109, 79), "Report", B_FOLLOW_NONE, B_FRAME_EVENTS);
        {
            // The lock ends with this block because Show waits for the window's thread, which
            // needs the lock to handle its messages.
            WindowLock lock(window);
            window->AddChild(titled);
        }
        harness.Show(window);
    }

    harness::Harness harness;
    BWindow* window = nullptr;
    CTitledView* titled = nullptr;
};

}  // namespace

TEST_F(TitledViewTest, EveryEventReachesTheTitleViewAfterTheTitledViewUpdatedItself) {
    WindowLock lock(window);
    RecordingTitleView titleView(titled);
    ASSERT_EQ(titled->TitleView(), &titleView);
    struct Case {
        const char* event;
        std::function<void()> cause;
        std::string logged;
    };
    // Run in this order on one view, each starting from the state the last one left. The window's
    // origin is (100, 50), so a move to (30, 40) must already be cached as (130, 90) when the
    // title view hears of it.
    const Case cases[] = {
        {"activate", [&] { titled->Activate(true); }, "active"},
        {"deactivate", [&] { titled->Activate(false); }, "inactive"},
        {"new title", [&] { titled->SetTitle("Summary"); }, "title Summary"},
        {"move", [&] { titled->MoveTo(BPoint(30, 40)); }, "moved 30,40 cached 130,90"},
        {"resize", [&] { titled->ResizeTo(49, 29); }, "resized 49,29 cached 49,29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        titleView.log.clear();
        c.cause();
        // Compares the whole log, so a repeated or additional notification fails as well as a
        // missing one.
        EXPECT_EQ(titleView.log, std::vector<std::string>{c.logged});
    }
    EXPECT_STREQ(titled->Title(), "Summary");
    EXPECT_STREQ(titled->Name(), "Summary") << "the title is the view's name";
}

TEST_F(TitledViewTest, WithoutATitleViewEventsChangeOnlyTheTitledView) {
    WindowLock lock(window);
    EXPECT_EQ(titled->TitleView(), nullptr);
    titled->Activate(true);
    titled->SetTitle("Alone");
    titled->MoveTo(BPoint(0, 0));
    titled->ResizeTo(20, 20);
    EXPECT_STREQ(titled->Title(), "Alone");
    // The cached rectangle is kept up to date without a title view too: origin (100, 50) plus a
    // size of 20 by 20.
    EXPECT_EQ(titled->screenRect, BRect(100, 50, 120, 70));
}

TEST(TitledView, WithoutANameItsTitleIsEmptyUntilOneIsSet) {
    CTitledView titled(BRect(0, 0, 9, 9), nullptr, B_FOLLOW_NONE, 0);
    // A null name has to read as an empty string, not as a null pointer; EXPECT_STREQ tells the
    // two apart.
    EXPECT_STREQ(titled.Title(), "");
    titled.SetTitle("Later");
    EXPECT_STREQ(titled.Title(), "Later");
}

TEST(TitleView, IsNamedAfterItsTargetOnceAndAttachesItself) {
    CTitledView titled(BRect(0, 0, 9, 9), "Report", B_FOLLOW_NONE, 0);
    RecordingTitleView titleView(&titled);
    EXPECT_STREQ(titleView.Name(), "TitleView:Report");
    titled.SetTitle("Final");
    EXPECT_STREQ(titleView.Name(), "TitleView:Report") << "later titles do not rename it";
}

// Attaching the second detaches the first, which stays alive but hears nothing more. Both are
// declared after their target and so are destroyed before it.
TEST(TitleView, ASecondTitleViewReplacesTheFirst) {
    CTitledView titled(BRect(0, 0, 9, 9), "Report", B_FOLLOW_NONE, 0);
    RecordingTitleView first(&titled);
    RecordingTitleView second(&titled);
    EXPECT_EQ(titled.TitleView(), &second);
    titled.Activate(true);
    EXPECT_TRUE(first.log.empty());
    EXPECT_EQ(second.log, std::vector<std::string>{"active"});
}

// A null target is allowed: the name then has no colon and no title after it.
TEST(TitleView, WithoutATargetItAttachesToNothing) {
    CTitleView titleView(BRect(0, 0, 9, 9), nullptr, B_FOLLOW_NONE, 0);
    EXPECT_STREQ(titleView.Name(), "TitleView");
}
