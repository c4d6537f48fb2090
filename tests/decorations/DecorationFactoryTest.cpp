// The one process-wide factory: made on first use, replaced by an installed one, never
// destroyed while it is still the one installed. Every test that installs a factory puts a
// default one back.
#include <gtest/gtest.h>

#include <memory>

#include "CloseButton.h"
#include "DecorationFactory.h"
#include "DefaultDecorationFactory.h"
#include "MaximizeButton.h"
#include "View.h"

namespace {

struct Counts {
    int closeButtons = 0;
    int maximizeButtons = 0;
    int destroyed = 0;
};

// The default look, counting what it makes and its own end.
class CountingFactory : public CDefaultDecorationFactory {
public:
    explicit CountingFactory(Counts& givenCounts) : counts(givenCounts) {}
    // Lets a test see that the factory was deleted by reading a number, without touching the
    // deleted object.
    ~CountingFactory() override { counts.destroyed++; }
    // Counts the request, then leaves the making to the default factory, so the buttons are the
    // ordinary ones.
    IButtonDecoration* CreateCloseButton(BView* view) override {
        counts.closeButtons++;
        return CDefaultDecorationFactory::CreateCloseButton(view);
    }
    IButtonDecoration* CreateMaximizeButton(BView* view) override {
        counts.maximizeButtons++;
        return CDefaultDecorationFactory::CreateMaximizeButton(view);
    }

private:
    Counts& counts;
};

class DecorationFactoryTest : public ::testing::Test {
protected:
    void TearDown() override { SetDecorationFactory(new CDefaultDecorationFactory()); }

    // Never added to a window, so buttons made for it work on a detached view. As a fixture member
    // it outlives the buttons a test holds in local variables.
    BView host{BRect(0, 0, 40, 20), "host", B_FOLLOW_NONE, B_WILL_DRAW};
};

// The first call creates the factory only if none is installed yet; after another test of this
// fixture it finds the one TearDown() left. Either way the second call must return the same
// pointer.
TEST_F(DecorationFactoryTest, IsMadeOnceAndThenTheSameObject) {
    IDecorationFactory* first = DecorationFactory();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DecorationFactory(), first);
}

TEST_F(DecorationFactoryTest, UninstallingDestroysTheFactoryAndTheNextCallMakesADefaultOne) {
    Counts counts;
    SetDecorationFactory(new CountingFactory(counts));
    SetDecorationFactory(nullptr);
    EXPECT_EQ(counts.destroyed, 1);

    IDecorationFactory* fresh = DecorationFactory();
    ASSERT_NE(fresh, nullptr);
    // typeid compares the exact dynamic type, so a CountingFactory would fail here although it
    // derives from the default one. Comparing addresses with the old factory would prove little,
    // since freed memory can be handed out again.
    EXPECT_EQ(typeid(*fresh), typeid(CDefaultDecorationFactory));
    EXPECT_EQ(DecorationFactory(), fresh);
}

TEST_F(DecorationFactoryTest, ButtonsMadeAfterAnInstallComeFromTheInstalledFactory) {
    Counts counts;
    auto* installed = new CountingFactory(counts);
    SetDecorationFactory(installed);
    EXPECT_EQ(DecorationFactory(), installed);

    // The buttons are requested through DecorationFactory() and not through the local pointer, so
    // the counts show which factory callers really reach. The caller owns each button it is given.
    std::unique_ptr<IButtonDecoration> close(DecorationFactory()->CreateCloseButton(&host));
    std::unique_ptr<IButtonDecoration> maximize(DecorationFactory()->CreateMaximizeButton(&host));
    EXPECT_EQ(counts.closeButtons, 1);
    EXPECT_EQ(counts.maximizeButtons, 1);
}

TEST_F(DecorationFactoryTest, InstallingTheInstalledFactoryAgainKeepsItAlive) {
    Counts counts;
    auto* installed = new CountingFactory(counts);
    SetDecorationFactory(installed);
    // Installing normally destroys the factory it replaces. Here old and new are the same object,
    // which has to survive with a count of 0.
    SetDecorationFactory(installed);
    EXPECT_EQ(counts.destroyed, 0);
    EXPECT_EQ(DecorationFactory(), installed);
    // A call into a destroyed factory is a use after free that AddressSanitizer reports.
    std::unique_ptr<IButtonDecoration> button(DecorationFactory()->CreateCloseButton(&host));
    EXPECT_EQ(counts.closeButtons, 1);

    // The repeated install must not have upset ownership: one uninstall still destroys the
    // factory, exactly once.
    SetDecorationFactory(nullptr);
    EXPECT_EQ(counts.destroyed, 1);
}

TEST_F(DecorationFactoryTest, ButtonsOutliveTheFactoryThatMadeThem) {
    Counts counts;
    SetDecorationFactory(new CountingFactory(counts));
    std::unique_ptr<IButtonDecoration> button(DecorationFactory()->CreateMaximizeButton(&host));
    SetDecorationFactory(nullptr);
    // Fatal, because the calls below only prove something once the factory is really gone.
    ASSERT_EQ(counts.destroyed, 1);

    button->SetPosition(BPoint(10, 3));
    button->SetPressed(true);
    button->Draw();
    EXPECT_TRUE(button->Pressed());
    // The face is 14 pixels on a side and a BRect includes its right and bottom edges, so from
    // (10, 3) it reaches 10 + 13 = 23 and 3 + 13 = 16.
    EXPECT_EQ(button->Bounds(), BRect(10, 3, 23, 16));
}

TEST_F(DecorationFactoryTest, TheDefaultFactoryMakesANewButtonOfItsKindOnEveryCall) {
    IDecorationFactory* factory = DecorationFactory();
    std::unique_ptr<IButtonDecoration> close1(factory->CreateCloseButton(&host));
    std::unique_ptr<IButtonDecoration> close2(factory->CreateCloseButton(&host));
    std::unique_ptr<IButtonDecoration> maximize1(factory->CreateMaximizeButton(&host));
    std::unique_ptr<IButtonDecoration> maximize2(factory->CreateMaximizeButton(&host));
    // Both buttons of a pair are alive at this point, so different addresses mean separate objects
    // and not one shared button.
    EXPECT_NE(close1, close2);
    EXPECT_NE(maximize1, maximize2);
    EXPECT_EQ(typeid(*close1), typeid(CCloseButton));
    EXPECT_EQ(typeid(*maximize1), typeid(CMaximizeButton));
}

}  // namespace
