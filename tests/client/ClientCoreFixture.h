// What the client view's core tests share: the client fixture with frames ready to add.
#pragma once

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
inline std::string FrameOrder(const CMDIClientView* client) {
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
inline ::testing::AssertionResult FramesAreConsistent(TestClient* client) {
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
