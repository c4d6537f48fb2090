// The z-order list check must end the program at a broken link, naming it, and let every
// list the manager's own operations leave pass.
#include <gtest/gtest.h>

#include <functional>

#include "ZOrderCheck.h"
#include "ZOrderFixture.h"

using namespace zorder_test;

namespace {

// A manager outside any window with three children, 2 in front of 1 in front of 0.
// Public: the cases below break its parts from outside.
class ZOrderCheck : public ::testing::Test {
public:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        for (int i = 0; i < 3; i++) {
            views[i] = new PaintedChild(BRect(i * 20, 0, i * 20 + 59, 59), kRed);
            manager.Z_AddChild(views[i]);
        }
    }
    void Check() const {
        kit_checks::CheckZOrderLinksNow(manager, manager.topView, manager.bottomView);
    }

    TestManager manager{BRect(0, 0, 299, 199)};
    PaintedChild* views[3] = {};
};

}  // namespace

TEST_F(ZOrderCheck, ListsLeftByTheOperationsPass) {
    Check();
    // A child not yet linked into the z-order is outside the list.
    manager.AddChild(new PaintedChild(BRect(0, 0, 9, 9), kBlue));
    Check();
    manager.Z_SendToBack(views[2]);
    manager.Z_BringToFront(views[0]);
    manager.Z_RemoveView(views[1]);
    Check();
    delete views[1];
}

TEST_F(ZOrderCheck, BrokenLinksAbortNamingThem) {
    struct Case {
        const char* what;
        std::function<void(ZOrderCheck&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"a below link that skips a view",
         [](ZOrderCheck& t) { t.views[2]->belowView = t.views[0]; },
         "z-order links: the walk from the front meets 2 views, the walk from the back 3"},
        {"a circle", [](ZOrderCheck& t) { t.views[0]->belowView = t.views[2]; },
         "z-order links: the walk from the front meets more views than the manager has"},
        {"a view of another parent in the list",
         [](ZOrderCheck& t) {
             t.manager.AddChild(new BView(BRect(0, 0, 9, 9), "plain", B_FOLLOW_NONE, 0));
             auto* stranger = new PaintedChild(BRect(0, 0, 9, 9), kBlue);
             t.views[0]->belowView = stranger;
             stranger->aboveView = t.views[0];
             t.manager.bottomView = stranger;
         },
         "z-order links: view 3 from the front is no child of the manager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DEATH(
            {
                c.breakIt(*this);
                Check();
            },
            c.message);
    }
}

// In a batch the list is checked once, at the batch's end: a link broken inside it is
// caught there.
TEST_F(ZOrderCheck, TheManagersOperationsRunTheCheck) {
    if (!kit_checks::kEnabled)
        GTEST_SKIP() << "built without KIT_CHECKS";
    EXPECT_DEATH(
        {
            views[1]->aboveView = nullptr;
            manager.Z_BringToFront(views[0]);
        },
        "broken invariant: z-order links");
    EXPECT_DEATH(
        {
            CZOrderBatch batch(&manager);
            views[1]->aboveView = nullptr;
            manager.Z_BringToFront(views[0]);
        },
        "broken invariant: z-order links");
}
