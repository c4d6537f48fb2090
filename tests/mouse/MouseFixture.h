// What the mouse tests share: the client-view fixture with a client view that records the
// drag hooks and the maximize requests, and the window pixel under a point of a frame or a
// title bar, where the harness puts the pointer.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "../client/ClientFixture.h"
#include "MDITitleView.h"

namespace mouse_test {

using namespace client_test;

class RecordingClient : public TestClient {
public:
    using TestClient::TestClient;

    void BeginViewMove(CMDIView* view) override {
        hooks.push_back("BeginViewMove");
        TestClient::BeginViewMove(view);
    }
    void EndViewMove(CMDIView* view) override {
        hooks.push_back("EndViewMove");
        TestClient::EndViewMove(view);
    }
    void BeginViewResize(CMDIView* view) override {
        hooks.push_back("BeginViewResize");
        TestClient::BeginViewResize(view);
    }
    void EndViewResize(CMDIView* view) override {
        hooks.push_back("EndViewResize");
        TestClient::EndViewResize(view);
    }
    // Recorded only, so that these tests do not depend on what maximizing does.
    void MaximizeView(CMDIView* view) override { maximized.push_back(view); }

    std::vector<std::string> hooks;
    std::vector<CMDIView*> maximized;
};

class MouseTest : public ClientTest {
protected:
    TestClient* MakeClient(BRect frame) override { return recorder = new RecordingClient(frame); }

    // Every gesture a test makes is finished, so the window's mouse routing must be on again.
    void TearDown() override {
        EXPECT_TRUE(CMDIClientView::mouseRedirect);
        CMDIClientView::mouseRedirect = true;
    }

    // The window pixel under a point of `view`'s coordinates: the pointer's position when a
    // person points there.
    BPoint At(BView* view, BPoint local) const {
        harness::WindowLock lock(window);
        BPoint inWindow = view->ConvertToWindow(local);
        return BPoint(std::floor(inWindow.x), std::floor(inWindow.y));
    }
    static CMDITitleView* TitleOf(CMDIView* frame) {
        return static_cast<CMDITitleView*>(frame->TitleView());
    }
    BRect FrameOf(BView* view) const {
        harness::WindowLock lock(window);
        return view->Frame();
    }
    bool HiddenNow(BView* view) const {
        harness::WindowLock lock(window);
        return view->IsHidden();
    }
    CMDIView* Active() const {
        harness::WindowLock lock(window);
        return client->activeView;
    }
    std::vector<std::string> Hooks() const {
        harness::WindowLock lock(window);
        return recorder->hooks;
    }
    // The title bar lies on the frame's top row, at its left end.
    ::testing::AssertionResult TitleOnTop(CMDIView* frame) const {
        harness::WindowLock lock(window);
        BRect f = frame->Frame(), t = frame->TitleView()->Frame();
        if (t.left == f.left && t.bottom == f.top)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "title bar at " << ::testing::PrintToString(t)
                                             << ", frame at " << ::testing::PrintToString(f);
    }

    RecordingClient* recorder = nullptr;
};

}  // namespace mouse_test
