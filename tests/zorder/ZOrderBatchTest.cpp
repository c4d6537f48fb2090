// Batched against one by one: seeded random sequences of z-order operations run on two twin
// managers, in two windows at the same place on screen, the one operation by operation, the
// other in batches of random length, some of them nested. Once each batch has ended the twins
// must agree: the list, every visible child's clip inside its own rectangle, what each child
// and the manager were asked to invalidate, the area the update pass presents, and every
// pixel. A failure names the seed and the batch, so that one case can be replayed alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ZOrderFixture.h"

using harness::WindowLock;
using namespace zorder_test;

namespace {

constexpr int kBatches = 150;
constexpr int kLongestBatch = 12;
// Removal is refused at two listed children, so `order` is not empty when Pick draws from it;
// adding is refused at twelve.
constexpr size_t kFewest = 2;
constexpr size_t kMost = 12;
// Content of 172x130 pixels around a manager of 160x120 leaves a strip of window on all four
// sides, so pixels outside the manager are compared too.
const BRect kWindowFrame(200, 150, 371, 279);
const BRect kManagerFrame(6, 4, 165, 123);

// One of the twins: a shown window, its manager and its children by number. Each operation
// is given the same numbers on both twins.
struct Twin {
    explicit Twin(harness::Harness& harness) {
        window = new BWindow(kWindowFrame, "twin", B_TITLED_WINDOW, 0);
        manager = new TestManager(kManagerFrame);
        {
            WindowLock lock(window);
            window->AddChild(manager);
        }
        harness.Show(window);
    }
    // Attached children are left to the manager they belong to. A child without a parent was taken
    // out by Z_RemoveView and is deleted here; a destroyed one has left a null slot.
    ~Twin() {
        for (PaintedChild* child : children) {
            if (child != nullptr && child->Parent() == nullptr)
                delete child;
        }
    }

    BWindow* window;
    TestManager* manager;
    std::vector<PaintedChild*> children;  // by number; removed ones are owned here
};

class Batched : public ::testing::TestWithParam<uint32> {
protected:
    void SetUp() override {
        random.seed(GetParam());
        plain = std::make_unique<Twin>(harness);
        batched = std::make_unique<Twin>(harness);
    }
    // Both ends are included. The standard fixes the output of mt19937 but not how the
    // distribution maps it, so a seed replays the same operations only with the same standard
    // library.
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }
    // Somewhere around the manager's visible part, partly outside of it at times.
    BRect RandomRect() {
        // The manager's bounds end at 159,119, so a child can also miss it entirely: left -20 with
        // width 4 ends at -16.
        float left = Uniform(-20, 150), top = Uniform(-20, 110);
        return BRect(left, top, left + Uniform(4, 90), top + Uniform(4, 70));
    }
    int Pick(const std::vector<int>& numbers) {
        return numbers[Uniform(0, int(numbers.size()) - 1)];
    }

    // Runs `operation` on both twins with the child of number `n` (or none when negative).
    template <typename Operation>
    void OnBoth(int n, Operation operation) {
        // `operation` runs twice, so random values have to be drawn before the call and captured;
        // drawn inside it, they would differ between the twins.
        for (Twin* twin : {plain.get(), batched.get()})
            operation(*twin, n >= 0 ? twin->children[n] : nullptr);
    }

    void AddNew() {
        // Numbers are slots in `children` and are not reused, since a destroyed child leaves its
        // slot null.
        int n = int(plain->children.size());
        BRect frame = RandomRect();
        // Spreads the colours so that a wrong child in front shows in the pixels: number 0 gets
        // (30, 40, 50), number 1 gets (67, 131, 51). The remainders keep the components at 249 or
        // below.
        rgb_color colour = make_color(30 + (n * 37) % 200, 40 + (n * 91) % 200, 50 + n % 200);
        bool redrawBelow = Chance(25);
        OnBoth(-1, [&](Twin& twin, PaintedChild*) {
            twin.children.push_back(new PaintedChild(frame, colour, redrawBelow));
            twin.manager->Z_AddChild(twin.children.back());
        });
        // `order` is the test's own model of the list, in which an added child goes to the front.
        order.insert(order.begin(), n);
    }

    // One random operation on both twins, described in `text`; false when the one drawn does
    // not apply.
    bool RandomOperation(std::ostringstream& text) {
        // Moving and show or hide have two of the ten values and so are drawn twice as often as
        // the others. A refused draw returns before it touches the twins or the text, so the
        // caller can simply draw again.
        switch (Uniform(0, 9)) {
            case 0: {
                if (order.size() >= kMost)
                    return false;
                std::vector<int> spare;
                for (int n = 0; n < int(plain->children.size()); n++) {
                    // Asking the plain twin is enough, as both twins have the same numbers
                    // attached.
                    if (plain->children[n] != nullptr && plain->children[n]->Parent() == nullptr)
                        spare.push_back(n);
                }
                if (spare.empty() || Chance(50)) {
                    AddNew();
                    text << "add " << order.front();
                    return true;
                }
                int n = Pick(spare);
                OnBoth(n, [](Twin& twin, PaintedChild* view) { twin.manager->Z_AddChild(view); });
                order.insert(order.begin(), n);
                text << "add again " << n;
                return true;
            }
            case 1: {
                if (order.size() <= kFewest)
                    return false;
                int n = Pick(order);
                bool destroy = Chance(50);
                // About half of the removals delete the view at once, on the batched twin while
                // its batch is still open, so the batch has to finish without a view it may have
                // dealt with earlier.
                OnBoth(n, [&](Twin& twin, PaintedChild* view) {
                    twin.manager->Z_RemoveView(view);
                    if (destroy) {
                        delete view;
                        twin.children[n] = nullptr;
                    }
                });
                order.erase(std::find(order.begin(), order.end(), n));
                text << (destroy ? "remove and destroy " : "remove ") << n;
                return true;
            }
            case 2: {
                int n = Pick(order);
                OnBoth(n, [](Twin& twin, PaintedChild* view) { twin.manager->Z_BringToFront(view); });
                order.erase(std::find(order.begin(), order.end(), n));
                order.insert(order.begin(), n);
                text << "bring to front " << n;
                return true;
            }
            case 3: {
                int n = Pick(order);
                OnBoth(n, [](Twin& twin, PaintedChild* view) { twin.manager->Z_SendToBack(view); });
                order.erase(std::find(order.begin(), order.end(), n));
                order.push_back(n);
                text << "send to back " << n;
                return true;
            }
            case 4:
            case 5: {
                int n = Pick(order);
                // Only the position of the rectangle is used. From here on the operations leave
                // the stacking as it is, so `order` is not edited.
                BPoint to = RandomRect().LeftTop();
                OnBoth(n, [&](Twin& twin, PaintedChild* view) { twin.manager->Z_MoveViewTo(view, to); });
                text << "move " << n << " to " << to.x << "," << to.y;
                return true;
            }
            case 6: {
                int n = Pick(order);
                BRect to = RandomRect();
                OnBoth(n, [&](Twin& twin, PaintedChild* view) {
                    // BRect sizes count one less than the pixels covered: a width of 4 to 90 means
                    // 5 to 91 pixels across.
                    twin.manager->Z_ResizeViewTo(view, to.Width(), to.Height());
                });
                text << "resize " << n << " to " << to.Width() << "x" << to.Height();
                return true;
            }
            case 7:
            case 8: {
                int n = Pick(order);
                // Decided once, before either twin changes. BView counts nested Hide calls, so
                // choosing by the current state keeps a child at most one Hide deep and a single
                // Show brings it back.
                bool show = plain->children[n]->IsHidden();
                OnBoth(n, [show](Twin& twin, PaintedChild* view) {
                    if (show)
                        view->Show();
                    else
                        view->Hide();
                    // Show and Hide go to the view and not through the manager, so the manager is
                    // told afterwards.
                    twin.manager->Z_UpdateClipping(view);
                });
                text << (show ? "show " : "hide ") << n;
                return true;
            }
            case 9: {
                int n = Pick(order);
                OnBoth(n, [](Twin& twin, PaintedChild* view) { twin.manager->Z_RecalcClipping(view); });
                text << "recalculate from " << n;
                return true;
            }
        }
        // Not reached while the range drawn above matches the case labels, all of which return.
        return false;
    }

    // A batch of random length on the batched twin, with a nested batch inside it at times.
    std::string RandomBatch() {
        std::ostringstream text;
        int length = Uniform(1, kLongestBatch);
        // A nestFrom of `length` means no nested batch, as the loop ends before it. With length 5,
        // nestFrom 1 and nestTo 3 the nested batch holds operations 1 and 2. If nestTo equals
        // nestFrom, the loop does not close the nested batch and it lasts until the function
        // returns.
        int nestFrom = Chance(30) ? Uniform(0, length - 1) : length;
        int nestTo = Uniform(nestFrom, length);
        // Declared before `nested`, so that on return a nested batch still open is destroyed
        // first. The returned text is built before either ends.
        CZOrderBatch batch(batched->manager);
        std::unique_ptr<CZOrderBatch> nested;
        for (int i = 0; i < length; i++) {
            if (i == nestFrom) {
                nested = std::make_unique<CZOrderBatch>(batched->manager);
                text << "[ ";
            }
            while (!RandomOperation(text)) {
            }
            text << "; ";
            if (i + 1 == nestTo && nested != nullptr) {
                nested.reset();
                text << "] ";
            }
        }
        // Even after a nested batch has come and gone, the outer one must still count as open.
        EXPECT_TRUE(batched->manager->Z_InBatch());
        return text.str();
    }

    ::testing::AssertionResult TwinsAgree() const {
        auto numbers = [](const Twin& twin) {
            std::vector<int> found;
            for (CZOrderedView* view : twin.manager->FrontToBack()) {
                // A view that is not among the twin's children gets children.size(), a number
                // `order` cannot hold, and so counts as a difference.
                auto at = std::find(twin.children.begin(), twin.children.end(), view);
                found.push_back(int(at - twin.children.begin()));
            }
            return found;
        };
        // Both lists are held against the model and not against each other, so a wrong order
        // common to both twins is found as well.
        if (numbers(*plain) != order || numbers(*batched) != order)
            return ::testing::AssertionFailure() << "the lists differ";
        if (plain->manager->invalidated != batched->manager->invalidated)
            return ::testing::AssertionFailure() << "the manager's invalidations differ";
        for (int n : order) {
            PaintedChild* one = plain->children[n];
            PaintedChild* other = batched->children[n];
            if (one->invalidated != other->invalidated) {
                return ::testing::AssertionFailure()
                       << "invalidated in " << n << ": " << ::testing::PrintToString(one->invalidated)
                       << " one by one, " << ::testing::PrintToString(other->invalidated)
                       << " batched";
            }
            // A hidden child has had its invalidations compared above; only its clip is left out.
            if (one->IsHidden())
                continue;
            BRegion clip, batchedClip;
            one->GetClippingRegion(&clip);
            other->GetClippingRegion(&batchedClip);
            if (clip != batchedClip) {
                return ::testing::AssertionFailure()
                       << "clip of " << n << ": " << ::testing::PrintToString(clip)
                       << " one by one, " << ::testing::PrintToString(batchedClip) << " batched";
            }
        }
        return ::testing::AssertionSuccess();
    }

    void Forget() {
        // Goes through `children` and not `order`, so that a removed child added again later
        // brings no records from earlier batches along.
        for (Twin* twin : {plain.get(), batched.get()}) {
            twin->manager->invalidated.MakeEmpty();
            for (PaintedChild* child : twin->children) {
                if (child != nullptr)
                    child->Forget();
            }
        }
    }

    ::testing::AssertionResult PresentedAndPixelsAgree() {
        BRegion presented = harness.TakePresented(plain->window);
        BRegion batchedPresented = harness.TakePresented(batched->window);
        if (presented != batchedPresented) {
            return ::testing::AssertionFailure()
                   << "presented " << ::testing::PrintToString(presented) << " one by one, "
                   << ::testing::PrintToString(batchedPresented) << " batched";
        }
        // The integer width is 171 for 172 columns, hence `<=`. The whole window is compared, and
        // the first differing pixel saves both pictures and ends the search.
        BRect bounds = plain->window->Bounds();
        for (int32 y = 0; y <= bounds.IntegerHeight(); y++) {
            for (int32 x = 0; x <= bounds.IntegerWidth(); x++) {
                if (plain->window->PixelAt(x, y) != batched->window->PixelAt(x, y)) {
                    harness::SaveWindow(plain->window, "one-by-one");
                    harness::SaveWindow(batched->window, "batched");
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Members are destroyed in reverse order, so the twins go before the harness that showed their
    // windows; ~Twin still reads its children's parents.
    harness::Harness harness;
    std::mt19937 random;
    std::unique_ptr<Twin> plain;
    std::unique_ptr<Twin> batched;
    std::vector<int> order;  // front to back, by number
};

}  // namespace

TEST_P(Batched, LeavesWhatTheSameOperationsLeaveOneByOne) {
    {
        WindowLock plainLock(plain->window), batchedLock(batched->window);
        // Brings the list up to the minimum RandomOperation relies on, outside any batch. What
        // these adds invalidate is still on record in the first round, for both twins alike.
        for (size_t i = 0; i < kFewest; i++)
            AddNew();
    }
    std::string trace = "seed " + std::to_string(GetParam()) + ", batch ";
    for (int round = 0; round < kBatches; round++) {
        std::string what;
        {
            // Both locks are held from the batch to Forget, so that no drawing comes between, and
            // end with this block to let the windows draw before the pixels are read.
            WindowLock plainLock(plain->window), batchedLock(batched->window);
            what = RandomBatch();
            // The batches of RandomBatch ended as it returned, so the deferred work must be
            // complete before the twins are compared.
            ASSERT_FALSE(batched->manager->Z_InBatch());
            ASSERT_TRUE(TwinsAgree()) << trace << round << ": " << what;
            Forget();
        }
        harness.WaitIdle(plain->window);
        harness.WaitIdle(batched->window);
        WindowLock plainLock(plain->window), batchedLock(batched->window);
        // A failed assertion ends the test for this seed, since later rounds would start from
        // twins that already differ.
        ASSERT_TRUE(PresentedAndPixelsAgree()) << trace << round << ": " << what;
    }
}

// Each seed runs as a test of its own with 150 batches, 600 in all.
INSTANTIATE_TEST_SUITE_P(FixedSeeds, Batched, ::testing::Values(3u, 11u, 58u, 2025u));
