// Four frames tiled side by side and the same four stacked, each set in a client view of its
// own: the picture in docs/client-arrangements.png is the one this test writes to its output
// folder. Side by side the frames keep their minimum width and reach beyond the client area,
// so its scroll bars show; stacked they fit, and the bars are hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientFixture.h"
#include "Color.h"
#include "TitleView.h"

using harness::PixelIs;
using harness::WindowLock;
using namespace client_test;

namespace {

// Bands of two colours, so that the content reads as a picture.
class BandedView : public BView {
public:
    BandedView(BRect frame, rgb_color topColour, rgb_color bottomColour)
        : BView(frame, "content", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
          top(topColour),
          bottom(bottomColour) {}
    void Draw(BRect) override {
        BRect bounds = Bounds();
        for (float y = bounds.top; y <= bounds.bottom; y += 8) {
            float t = (y - bounds.top) / (bounds.Height() + 1);
            SetHighColor(Mix(top.red, bottom.red, t), Mix(top.green, bottom.green, t),
                         Mix(top.blue, bottom.blue, t));
            FillRect(BRect(bounds.left, y, bounds.right, y + 7));
        }
    }

private:
    static uint8 Mix(uint8 a, uint8 b, float t) { return uint8(a + (b - a) * t); }
    rgb_color top, bottom;
};

struct Picture {
    const char* title;
    rgb_color top, bottom;
};

const Picture kPictures[] = {
    {"Harbour", {60, 100, 170, 255}, {190, 215, 240, 255}},
    {"Meadow", {70, 140, 60, 255}, {210, 230, 140, 255}},
    {"Dunes", {200, 140, 70, 255}, {250, 225, 170, 255}},
    {"Glacier", {120, 170, 190, 255}, {235, 245, 250, 255}},
};

}  // namespace

TEST(ClientPicture, FourFramesTiledSideBySideAndStacked) {
    harness::Harness harness;
    BWindow* window = new BWindow(BRect(0, 0, 549, 219), "Pictavo", B_TITLED_WINDOW, 0);
    std::vector<TestClient*> clients;
    std::vector<BScrollView*> scrollers;
    {
        WindowLock lock(window);
        window->AddChild(new BView(window->Bounds(), "desk", B_FOLLOW_ALL_SIDES, 0));
        window->ChildAt(0)->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
        for (float left : {10.0f, 280.0f}) {
            auto* client = new TestClient(
                BRect(left, 10, left + 260 - B_V_SCROLL_BAR_WIDTH, 210 - B_H_SCROLL_BAR_HEIGHT));
            auto* scroller =
                new BScrollView("MDIScroller", client, B_FOLLOW_NONE, 0, true, true, B_NO_BORDER);
            window->ChildAt(0)->AddChild(scroller);
            clients.push_back(client);
            scrollers.push_back(scroller);
        }
    }
    harness.Show(window);
    {
        WindowLock lock(window);
        for (TestClient* client : clients) {
            float offset = 0;
            for (const Picture& picture : kPictures) {
                auto* content = new BandedView(BRect(0, 0, 119, 79), picture.top, picture.bottom);
                BRect frame(20 + offset, 30 + offset, 40 + offset, 50 + offset);
                client->AddMDIView(
                    new CMDIView(frame, picture.title, content, 0, CMDIView::kFitToClient));
                offset += 15;
            }
        }
        clients[0]->TileViews(CMDIClientView::kSideBySide);
        clients[1]->StackViews();
    }
    harness.WaitIdle(window);
    std::string picture = harness::SaveWindow(window);
    SCOPED_TRACE("picture written to " + picture);

    WindowLock lock(window);
    // 260 / 4 is below the frames' minimum width of 70, so side by side they reach beyond.
    EXPECT_FALSE(scrollers[0]->ScrollBar(B_HORIZONTAL)->IsHidden());
    EXPECT_FALSE(scrollers[0]->ScrollBar(B_VERTICAL)->IsHidden());
    EXPECT_TRUE(scrollers[1]->ScrollBar(B_HORIZONTAL)->IsHidden());
    EXPECT_TRUE(scrollers[1]->ScrollBar(B_VERTICAL)->IsHidden());
    // The front frame, the last added, is active: its title bar at the top left of each,
    // seen between its two boxes.
    EXPECT_TRUE(PixelIs(window, BPoint(10 + 30, 10 + 10), CColor::BeTitleBarYellow));
    EXPECT_TRUE(PixelIs(window, BPoint(280 + 30, 10 + 10), CColor::BeTitleBarYellow));
    // Stacked, the back frame's border shows at the bottom right.
    EXPECT_TRUE(PixelIs(window, BPoint(280 + 260, 10 + 200), CColor::BeDarkShadow));
}
