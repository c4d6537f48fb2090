// The client view inside a z-order batch: the data rectangle and the scroll bars, which walk
// every frame, follow once when the batch ends, and the same as if each add had fitted them.
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "ScrollBar.h"

using harness::WindowLock;
using namespace client_test;

namespace {

// The state of both bars in one value, so that a single comparison covers visibility and ranges.
// The floats are compared exactly, which suits a fit repeated over unchanged frames.
struct Bars {
    bool horizontalHidden, verticalHidden;
    float horizontalMin, horizontalMax, verticalMin, verticalMax;
    bool operator==(const Bars&) const = default;
};

// The ranges are read from hidden bars too, so a range that changed out of sight still counts as a
// difference.
Bars BarsOf(BScrollBar* horizontal, BScrollBar* vertical) {
    Bars bars{horizontal->IsHidden(), vertical->IsHidden(), 0, 0, 0, 0};
    horizontal->GetRange(&bars.horizontalMin, &bars.horizontalMax);
    vertical->GetRange(&bars.verticalMin, &bars.verticalMax);
    return bars;
}

}  // namespace

TEST_F(ClientTest, FramesAddedInABatchFitTheDataRectangleAndTheBarsOnceAtItsEnd) {
    WindowLock lock(window);
    BRect before = client->dataRect;
    {
        // The inner braces matter: the batch ends when this object is destroyed, and the checks
        // after them rely on that.
        CZOrderBatch batch(client);
        client->AddMDIView(MakeFrame(BRect(500, 300, 699, 449), kRed, "Beyond"));
        client->AddMDIView(MakeFrame(BRect(20, 40, 119, 139), kBlue, "Inside"));
        EXPECT_EQ(client->dataRect, before) << "left alone until the batch ends";
        EXPECT_TRUE(Bar(B_HORIZONTAL)->IsHidden());
        EXPECT_TRUE(Bar(B_VERTICAL)->IsHidden());
    }
    EXPECT_FALSE(Bar(B_HORIZONTAL)->IsHidden());
    EXPECT_FALSE(Bar(B_VERTICAL)->IsHidden());
    // The frame "Beyond" alone sets the right and bottom edges, past the view's 600 x 400;
    // "Inside" adds nothing to them.
    EXPECT_EQ(client->dataRect.right, 699);
    EXPECT_EQ(client->dataRect.bottom, 449);

    // Fitted once more, nothing changes: the batch's end saw the final arrangement.
    BRect fitted = client->dataRect;
    Bars bars = BarsOf(Bar(B_HORIZONTAL), Bar(B_VERTICAL));
    // Fits outside any batch, as a single add would, to compare with what the batch's end left.
    client->UpdateDataRect(CMDIClientView::kUpdateScrollBars);
    EXPECT_EQ(client->dataRect, fitted);
    EXPECT_EQ(BarsOf(Bar(B_HORIZONTAL), Bar(B_VERTICAL)), bars);
}

TEST_F(ClientTest, TheWindowTitleNamesTheFrameActiveWhenTheBatchEnds) {
    WindowLock lock(window);
    {
        CZOrderBatch batch(client);
        client->AddMDIView(MakeFrame(BRect(20, 40, 119, 139), kRed, "First"));
        client->AddMDIView(MakeFrame(BRect(60, 80, 159, 179), kBlue, "Second"));
        // Both frames are in by now, yet the title is still the one the window started with, so
        // "First" never shows up in it.
        EXPECT_STREQ(window->Title(), kWindowTitle) << "told once, when the batch ends";
    }
    EXPECT_STREQ(window->Title(), "Pictavo - Second");
}

TEST_F(ClientTest, TilingAndStackingInsideABatchLeaveTheirLayoutAndBarsAtItsEnd) {
    CMDIView* back = Add(BRect(40, 60, 200, 200), kRed, "Back");
    // Ends at 900, 700, well outside the 600 x 400 bounds, so there are bars to get rid of before
    // the batch starts.
    CMDIView* front = Add(BRect(700, 500, 900, 700), kBlue, "Front");
    WindowLock lock(window);
    EXPECT_FALSE(Bar(B_HORIZONTAL)->IsHidden()) << "the front frame lies beyond the bounds";
    {
        CZOrderBatch batch(client);
        client->StackViews();
        client->TileViews(CMDIClientView::kSideBySide);
        // The tiles no longer need the bar, but it stays up because hiding it is part of the
        // fitting that waits.
        EXPECT_FALSE(Bar(B_HORIZONTAL)->IsHidden()) << "fitted at the outer batch's end only";
    }
    // Two tiles side by side fit the bounds, so the fitting at the batch's end hides both bars.
    EXPECT_TRUE(Bar(B_HORIZONTAL)->IsHidden());
    EXPECT_TRUE(Bar(B_VERTICAL)->IsHidden());
    EXPECT_EQ(front->Frame().left, 0);
    EXPECT_GT(back->Frame().left, front->Frame().left) << "tiled side by side";
}
