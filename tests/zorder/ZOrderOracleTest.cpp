// Random sequences of z-order operations checked against a model that keeps the order on its
// own: after every operation each visible child's applied clip, inside its own rectangle, is
// the full area less the visible siblings above it, and after the update pass the window
// shows the painter's algorithm: every visible child filled whole, back to front. Both are
// pixels as regions take them (Pixel.h). The runs in whole pixels are repeated with fractional
// places and sizes, in a window whose children reach negative screen coordinates. A failure
// names the run, the seed and the step, so that one case can be replayed alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ZOrderFixture.h"

using harness::WindowLock;
using namespace zorder_test;

namespace {

constexpr int kSteps = 1000;
constexpr size_t kFewest = 2;
constexpr size_t kMost = 12;
const BRect kManagerFrame(6, 4, 165, 123);

enum class Geometry { WholePixels, Fractions };

struct Run {
    uint32 seed;
    Geometry geometry;
};

std::string NameOf(const Run& run) {
    return (run.geometry == Geometry::Fractions ? "fractions_" : "whole_") +
           std::to_string(run.seed);
}

void PrintTo(const Run& run, std::ostream* out) {
    *out << NameOf(run);
}

class Oracle : public ::testing::TestWithParam<Run> {
protected:
    void SetUp() override {
        random.seed(GetParam().seed);
        fractions = GetParam().geometry == Geometry::Fractions;
        // With fractions, the children reach left of and above the screen's origin, where
        // truncating and flooring a coordinate part ways.
        BRect content = fractions ? BRect(-60, -45, 111, 84) : BRect(200, 150, 371, 279);
        window = new BWindow(content, "oracle", B_TITLED_WINDOW, 0);
        manager = new TestManager(kManagerFrame);
        {
            WindowLock lock(window);
            window->AddChild(manager);
        }
        harness.Show(window);
    }

    void TearDown() override {
        for (PaintedChild* view : spare)
            delete view;
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }
    // A whole number, and with fractions one of a few fractional parts: quarters, tenths, and
    // a hair below the next whole number.
    float Coordinate(int low, int high) {
        static constexpr float kParts[] = {0, 0.25f, 0.5f, 0.75f, 0.1f, 0.3f, 0.7f, 0.9999f};
        float whole = Uniform(low, high);
        return fractions ? whole + kParts[Uniform(0, int(std::size(kParts)) - 1)] : whole;
    }
    PaintedChild* Pick(const std::vector<PaintedChild*>& views) {
        return views[Uniform(0, int(views.size()) - 1)];
    }

    // Somewhere around the manager's visible part, partly outside of it at times.
    BRect RandomRect() {
        float left = Coordinate(-20, 150), top = Coordinate(-20, 110);
        return BRect(left, top, left + Coordinate(4, 90), top + Coordinate(4, 70));
    }

    rgb_color NewColour() {
        for (;;) {
            rgb_color colour = make_color(Uniform(0, 255), Uniform(0, 255), Uniform(0, 255));
            uint32 rgb = harness::Rgb(colour);
            if (rgb != harness::Rgb(kDesk) && coloursUsed.insert(rgb).second)
                return colour;
        }
    }

    PaintedChild* NewChild(bool redrawBelow) {
        PaintedChild* view = new PaintedChild(RandomRect(), NewColour(), redrawBelow);
        view->SetName(("child " + std::to_string(++created)).c_str());
        return view;
    }

    std::vector<PaintedChild*> Where(bool visible) const {
        std::vector<PaintedChild*> found;
        for (PaintedChild* view : order) {
            if (view->IsHidden() != visible)
                found.push_back(view);
        }
        return found;
    }

    void MoveInModel(PaintedChild* view, bool toFront) {
        order.erase(std::find(order.begin(), order.end(), view));
        order.insert(toFront ? order.begin() : order.end(), view);
    }

    // One random operation, described in `what`; false when the one drawn does not apply.
    bool RandomOperation(std::string& what) {
        std::ostringstream text;
        switch (Uniform(0, 7)) {
            case 0: {
                if (order.size() >= kMost)
                    return false;
                PaintedChild* view = nullptr;
                if (!spare.empty() && Chance(50)) {
                    view = spare.back();
                    spare.pop_back();
                    text << "add again " << view->Name();
                } else {
                    view = NewChild(Chance(25));
                    text << "add " << view->Name();
                }
                manager->Z_AddChild(view);
                order.insert(order.begin(), view);
                break;
            }
            case 1: {
                if (order.size() <= kFewest)
                    return false;
                PaintedChild* view = Pick(order);
                manager->Z_RemoveView(view);
                order.erase(std::find(order.begin(), order.end(), view));
                text << "remove " << view->Name();
                if (!view->IsHidden()) {
                    ADD_FAILURE() << "a view removed while visible must stay hidden";
                }
                if (Chance(50)) {
                    delete view;
                } else {
                    spare.push_back(view);
                }
                break;
            }
            case 2: {
                PaintedChild* view = Pick(order);
                manager->Z_BringToFront(view);
                MoveInModel(view, true);
                text << "bring to front " << view->Name();
                break;
            }
            case 3: {
                PaintedChild* view = Pick(order);
                manager->Z_SendToBack(view);
                MoveInModel(view, false);
                text << "send to back " << view->Name();
                break;
            }
            case 4: {
                PaintedChild* view = Pick(order);
                BRect to = RandomRect();
                manager->Z_MoveViewTo(view, to.LeftTop());
                text << "move " << view->Name() << " to " << to.left << "," << to.top;
                break;
            }
            case 5: {
                PaintedChild* view = Pick(order);
                BRect to = RandomRect();
                manager->Z_ResizeViewTo(view, to.Width(), to.Height());
                text << "resize " << view->Name() << " to " << to.Width() << "x" << to.Height();
                break;
            }
            case 6: {
                std::vector<PaintedChild*> hidden = Where(false);
                if (hidden.empty())
                    return false;
                PaintedChild* view = Pick(hidden);
                view->Show();
                manager->Z_UpdateClipping(view);
                text << "show " << view->Name();
                break;
            }
            case 7: {
                std::vector<PaintedChild*> shown = Where(true);
                if (shown.empty())
                    return false;
                PaintedChild* view = Pick(shown);
                view->Hide();
                manager->Z_UpdateClipping(view);
                text << "hide " << view->Name();
                break;
            }
        }
        what = text.str();
        return true;
    }

    // Each visible child's clip against the full area less the visible views above it, both
    // inside the child's rectangle as far as the manager shows it, on the screen.
    ::testing::AssertionResult ClippingAgreesWithTheModel() const {
        std::vector<CZOrderedView*> expectedOrder(order.begin(), order.end());
        if (manager->FrontToBack() != expectedOrder)
            return ::testing::AssertionFailure() << "the list differs from the model";
        BRegion above;
        for (PaintedChild* view : order) {
            if (view->IsHidden())
                continue;
            BRect screen = view->ConvertToScreen(view->Bounds());
            BRegion expected(screen);
            expected.IntersectWith(BRegion(manager->ConvertToScreen(manager->Bounds())));
            expected.Exclude(above);
            BRegion actual;
            view->GetClippingRegion(&actual);
            view->ConvertToScreen(&actual);
            if (actual != expected) {
                return ::testing::AssertionFailure()
                       << "clip of " << view->Name() << ": " << ::testing::PrintToString(actual)
                       << ", expected " << ::testing::PrintToString(expected);
            }
            above.Include(screen);
        }
        return ::testing::AssertionSuccess();
    }

    // Every pixel of the manager against the visible children painted back to front, each
    // covering the pixels its rectangle in the window covers.
    ::testing::AssertionResult PixelsAgreeWithThePainter() const {
        std::vector<BRegion> covered;
        for (PaintedChild* view : order) {
            BRect inWindow = view->Frame().OffsetByCopy(kManagerFrame.LeftTop());
            covered.emplace_back(view->IsHidden() ? BRect() : inWindow);
        }
        for (int32 y = 0; y <= kManagerFrame.IntegerHeight(); y++) {
            for (int32 x = 0; x <= kManagerFrame.IntegerWidth(); x++) {
                BPoint where = BPoint(x, y) + kManagerFrame.LeftTop();
                rgb_color expected = kDesk;
                for (size_t i = 0; i < order.size(); i++) {
                    if (covered[i].Contains(where)) {
                        expected = order[i]->color;
                        break;
                    }
                }
                if (window->PixelAt(int32(where.x), int32(where.y)) != harness::Rgb(expected))
                    return harness::PixelIs(window, where, expected);
            }
        }
        return ::testing::AssertionSuccess();
    }

    harness::Harness harness;
    std::mt19937 random;
    BWindow* window = nullptr;
    TestManager* manager = nullptr;
    std::vector<PaintedChild*> order;  // front to back, as the manager should have it
    std::vector<PaintedChild*> spare;  // removed, owned here until added again
    std::set<uint32> coloursUsed;
    int created = 0;
    bool fractions = false;
};

}  // namespace

TEST_P(Oracle, ClippingAndPixelsFollowThePaintersAlgorithm) {
    {
        WindowLock lock(window);
        for (size_t i = 0; i < kFewest; i++) {
            PaintedChild* view = NewChild(false);
            manager->Z_AddChild(view);
            order.insert(order.begin(), view);
        }
    }
    for (int step = 0; step < kSteps; step++) {
        std::string what;
        {
            WindowLock lock(window);
            while (!RandomOperation(what)) {
            }
            ASSERT_TRUE(ClippingAgreesWithTheModel())
                << NameOf(GetParam()) << ", step " << step << ": " << what;
        }
        harness.WaitIdle(window);
        WindowLock lock(window);
        ASSERT_TRUE(PixelsAgreeWithThePainter())
            << NameOf(GetParam()) << ", step " << step << ": " << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FixedSeeds, Oracle,
    ::testing::Values(Run{1, Geometry::WholePixels}, Run{7, Geometry::WholePixels},
                      Run{42, Geometry::WholePixels}, Run{2024, Geometry::WholePixels},
                      Run{1, Geometry::Fractions}, Run{7, Geometry::Fractions},
                      Run{42, Geometry::Fractions}, Run{2024, Geometry::Fractions}),
    [](const auto& paramInfo) { return NameOf(paramInfo.param); });
