// Random sequences of client-view operations checked against a model that keeps the z-order,
// the hidden frames and the active frame on its own. After every operation: the children's
// order is the model's, each frame's title view lies directly above it on its top edge, the
// active frame and the window title are the model's, each visible child's applied clip (and
// that of each frame's content) is the full area less the visible siblings above it, and the
// scroll bars reach the whole area the visible children cover. After the update pass the
// window shows the painter's algorithm: every visible child filled whole, back to front. The
// runs in whole pixels are repeated with fractional places, sizes, scroll positions and title
// heights, in a window whose frames reach negative screen coordinates. A failure names the
// run, the seed and the step, so that one case can be replayed alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "ClientInvariants.h"
#include "TitleView.h"

using harness::WindowLock;
using namespace client_test;

namespace {

constexpr int kSteps = 400;
// Removal is refused at this count, so once the first frame is in, there is one to pick for the
// operations that draw from all frames.
constexpr size_t kFewest = 1;
// Adding is refused at this count. With a title view for each frame the z-order list then holds at
// most 16 views, which is the limit the cycle check relies on.
constexpr size_t kMost = 8;
// With both bars hidden the client view's bounds are 200 x 150.
const BRect kScrollerFrame(6, 4, 206, 154);

// A frame that is nothing but its colour around content that is nothing but another, so that
// the painter's algorithm says exactly what each pixel must show.
class OracleFrame : public CMDIView {
public:
    // The content is 10 smaller than the frame in both directions, so with the smallest random
    // size of 20 it still measures 10 and part of the frame's own face stays visible.
    OracleFrame(BRect frame, const std::string& name, rgb_color givenFace, rgb_color givenContent,
                uint32 givenFlags)
        : CMDIView(
              frame, name.c_str(),
              new ColourView(BRect(0, 0, frame.Width() - 10, frame.Height() - 10), givenContent),
              givenFlags, true),
          face(givenFace),
          content(givenContent) {}
    // The base class runs first, so that the colour set here is the one that remains. It is set
    // again whenever a removed frame is added back.
    void AttachedToWindow() override {
        CMDIView::AttachedToWindow();
        SetViewColor(face);
    }
    // Draws nothing, so the view colour is all that reaches the screen; any decoration from the
    // base class would be a pixel the painter's model cannot predict.
    void Draw(BRect) override {}

    rgb_color face;
    rgb_color content;
};

// The default title view, sized and following its frame as it does, painted in one colour. In
// whole pixels its height is rounded up; with fractions it is the one given.
class OracleTitle : public CMDITitleView {
public:
    OracleTitle(CTitledView* givenTarget, rgb_color givenColour, std::optional<float> givenHeight)
        : CMDITitleView(BRect(0, 0, 30, 30), givenTarget),
          colour(givenColour),
          height(givenHeight) {}
    void AttachedToWindow() override {
        CMDITitleView::AttachedToWindow();
        SetViewColor(colour);
    }
    void Draw(BRect) override {}
    // The width stays the base class's. A base height of 17.2 would become 18 in whole pixels,
    // while a given height of 17.3 is passed on as it is, which puts the title's top edge between
    // pixels.
    void GetPreferredSize(float* width, float* preferredHeight) override {
        CMDITitleView::GetPreferredSize(width, preferredHeight);
        if (preferredHeight != nullptr)
            *preferredHeight = height ? *height : std::ceil(*preferredHeight);
    }

    rgb_color colour;
    std::optional<float> height;
};

// Gives each title view a colour of its own by asking the fixture through a callback. The callback
// must be set before the first frame is added, because calling an empty std::function throws.
class OracleClient : public TestClient {
public:
    explicit OracleClient(BRect frame) : TestClient(frame) {}
    CTitleView* CreateTitleView(CTitledView* titled) const override {
        return new OracleTitle(titled, titleColours(), titleHeight);
    }
    std::function<rgb_color()> titleColours;
};

enum class Geometry { WholePixels, Fractions };

// One test case: the seed decides the operations, and the geometry decides whether coordinates get
// fractional parts.
struct Run {
    uint32 seed;
    Geometry geometry;
};

// Also serves as the parameter part of the test's name, where only letters, digits and underscores
// are suitable, as in "fractions_42".
std::string NameOf(const Run& run) {
    return (run.geometry == Geometry::Fractions ? "fractions_" : "whole_") +
           std::to_string(run.seed);
}

// GoogleTest finds this by argument-dependent lookup and prints the readable name instead of the
// struct's bytes.
void PrintTo(const Run& run, std::ostream* out) {
    *out << NameOf(run);
}

// Whatever is not an OracleTitle is cast to OracleFrame unchecked, so this may be called only for
// views of these two classes, the only ones this fixture puts in the client view.
rgb_color ColourOf(const CZOrderedView* view) {
    if (auto* title = dynamic_cast<const OracleTitle*>(view))
        return title->colour;
    return static_cast<const OracleFrame*>(view)->face;
}

class ClientOracle : public ::testing::TestWithParam<Run> {
protected:
    void SetUp() override {
        // Seeding comes before anything is drawn, since colours, flags, places and the choice of
        // operation all take their numbers from this one generator.
        random.seed(GetParam().seed);
        fractions = GetParam().geometry == Geometry::Fractions;
        // With fractions, frames reach left of and above the screen's origin, where truncating
        // and flooring a coordinate part ways, below title bars 17.3 high.
        BRect content = fractions ? BRect(-70, -50, 149, 119) : BRect(200, 150, 419, 319);
        window = new BWindow(content, "Oracle", B_TITLED_WINDOW, 0);
        client = new OracleClient(BRect(0, 0, kScrollerFrame.Width() - B_V_SCROLL_BAR_WIDTH,
                                        kScrollerFrame.Height() - B_H_SCROLL_BAR_HEIGHT)
                                      .OffsetByCopy(kScrollerFrame.LeftTop()));
        // Set before any frame exists. Title colours come from the same pool as the frames'
        // colours, so no title can share a colour with a frame or a content.
        client->titleColours = [this] { return NewColour(); };
        if (fractions)
            client->titleHeight = 17.3f;
        scroller =
            new BScrollView("MDIScroller", client, B_FOLLOW_ALL_SIDES, 0, true, true, B_NO_BORDER);
        {
            WindowLock lock(window);
            window->AddChild(scroller);
        }
        harness.Show(window);
    }

    // Deletes only the frames that were removed and kept. A frame's title view is its sibling and
    // not its child, so it needs a delete of its own, and it goes first because the frame is asked
    // for it.
    void TearDown() override {
        WindowLock lock(window);
        for (OracleFrame* frame : spare) {
            delete frame->TitleView();
            delete frame;
        }
    }

    // Both ends are included. The distribution is made anew for each call, so the generator is the
    // only state carried from one draw to the next.
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }
    template <typename T>
    T Pick(const std::vector<T>& items) {
        // The list must not be empty: its upper bound would be -1, below the lower one. Callers
        // check the filtered lists first, and the list of all frames keeps at least one entry.
        return items[Uniform(0, int(items.size()) - 1)];
    }

    // Draws until the colour is neither the background's nor one handed out before. Every face,
    // content and title therefore differs, and a wrong pixel tells which view it came from.
    // Colours of deleted frames are not reused, which costs little among 16 million.
    rgb_color NewColour() {
        for (;;) {
            rgb_color colour = make_color(Uniform(0, 255), Uniform(0, 255), Uniform(0, 255));
            uint32 rgb = harness::Rgb(colour);
            if (rgb != harness::Rgb(kBackground) && coloursUsed.insert(rgb).second)
                return colour;
        }
    }

    // A whole number, and with fractions one of a few fractional parts: quarters, tenths, and
    // a hair below the next whole number.
    float Coordinate(int low, int high) {
        // With fractions, 12 may become 12.25 or 12.9999, so a value can exceed `high` by almost
        // one. In whole pixels no second number is drawn, so the two runs of one seed soon take
        // different courses.
        static constexpr float kParts[] = {0, 0.25f, 0.5f, 0.75f, 0.1f, 0.3f, 0.7f, 0.9999f};
        float whole = Uniform(low, high);
        return fractions ? whole + kParts[Uniform(0, int(std::size(kParts)) - 1)] : whole;
    }

    // Around the client view's bounds, partly or wholly outside them at times.
    BPoint RandomPlace() { return BPoint(Coordinate(-40, 220), Coordinate(-20, 170)); }
    // Even the largest size, just under 141 by 111, lies within the limits of 300 and 250 that
    // some frames get, and the smallest meets their minimum of 20.
    BPoint RandomSize() { return BPoint(Coordinate(20, 140), Coordinate(20, 110)); }

    OracleFrame* NewFrame() {
        uint32 flags = 0;
        if (Chance(15))
            flags |= MDI_NO_TITLE;
        if (Chance(15))
            flags |= MDI_NOT_RESIZABLE;
        if (Chance(20))
            flags |= MDI_REDRAW_BELOW;
        // Place and size are used only to make the frame. The model does not track positions; the
        // checks read them back from the views.
        BPoint place = RandomPlace(), size = RandomSize();
        auto* frame =
            new OracleFrame(BRect(place.x, place.y, place.x + size.x, place.y + size.y),
                            "frame " + std::to_string(++created), NewColour(), NewColour(), flags);
        if (Chance(50))
            frame->SetSizeLimits(20, 300, 20, 250);
        return frame;
    }

    // The views a frame occupies in the z-order, front to back: its title view directly above it,
    // or the frame alone when it has no title.
    std::vector<CZOrderedView*> Pair(OracleFrame* frame) const {
        if (CTitleView* title = frame->TitleView())
            return {title, frame};
        return {frame};
    }
    // Every view of the pair must be in the list, because erasing at the end iterator is
    // undefined. A frame that is being added therefore has to be inserted before it can be moved.
    void Unlink(OracleFrame* frame) {
        for (CZOrderedView* view : Pair(frame))
            order.erase(std::find(order.begin(), order.end(), view));
    }
    // Moves title and frame together and leaves the rest in order: with A, B, C from the front,
    // bringing C forward gives C, A, B.
    void ToFront(OracleFrame* frame) {
        Unlink(frame);
        std::vector<CZOrderedView*> pair = Pair(frame);
        order.insert(order.begin(), pair.begin(), pair.end());
    }
    void ToBack(OracleFrame* frame) {
        Unlink(frame);
        std::vector<CZOrderedView*> pair = Pair(frame);
        order.insert(order.end(), pair.begin(), pair.end());
    }
    // The frame that should take over when this one stops being active. Title views fail the cast
    // and are passed over, as are hidden frames; null means none is left. The frame must still be
    // in the list, at its old place, when this is called.
    OracleFrame* NextVisibleBelow(OracleFrame* frame) const {
        auto at = std::find(order.begin(), order.end(), frame);
        for (++at; at != order.end(); ++at) {
            auto* below = dynamic_cast<OracleFrame*>(*at);
            if (below != nullptr && !hidden.count(below))
                return below;
        }
        return nullptr;
    }
    // The model's rule for activation: the frame comes to the front and is shown if it was hidden.
    // Null only clears the active frame and leaves the order alone.
    void Activated(OracleFrame* frame) {
        active = frame;
        if (frame != nullptr) {
            ToFront(frame);
            hidden.erase(frame);
        }
    }
    // Frames whose presence in the hidden set matches the request: a count of 0 for visible ones,
    // 1 for hidden ones.
    std::vector<OracleFrame*> Frames(bool visible) const {
        std::vector<OracleFrame*> found;
        for (OracleFrame* frame : frames) {
            if (hidden.count(frame) != size_t(visible ? 0 : 1))
                continue;
            found.push_back(frame);
        }
        return found;
    }

    void Add(std::ostringstream& text) {
        OracleFrame* frame = nullptr;
        CTitleView* oldTitle = nullptr;
        // About half of the additions reuse the frame removed last, when there is one, so that a
        // frame that has already been through a client view is tested too.
        if (!spare.empty() && Chance(50)) {
            frame = spare.back();
            spare.pop_back();
            oldTitle = frame->TitleView();
            text << "add again " << frame->Name();
        } else {
            frame = NewFrame();
            text << "add " << frame->Name();
        }
        client->AddMDIView(frame);
        // A frame added again gets a new title view; the one it had is the caller's.
        if (oldTitle != frame->TitleView())
            delete oldTitle;
        frames.push_back(frame);
        std::vector<CZOrderedView*> pair = Pair(frame);
        // Inserted first, because Activated moves the frame to the front by unlinking it, and it
        // has to be in the list for that.
        order.insert(order.begin(), pair.begin(), pair.end());
        Activated(frame);
    }

    void Remove(OracleFrame* frame, std::ostringstream& text) {
        text << "remove " << frame->Name();
        // Looked up while the frame still has its place in the order; once it is unlinked there is
        // nowhere to start the search from.
        OracleFrame* next = frame == active ? NextVisibleBelow(frame) : nullptr;
        bool wasActive = frame == active;
        client->RemoveMDIView(frame);
        Unlink(frame);
        frames.erase(std::find(frames.begin(), frames.end(), frame));
        hidden.erase(frame);
        if (wasActive)
            Activated(next);
        // Either way the client view has let go of both views. They are deleted here, or kept in
        // `spare` until the frame is added again or the test ends.
        if (Chance(50)) {
            delete frame->TitleView();
            delete frame;
        } else {
            spare.push_back(frame);
        }
    }

    // A hidden frame keeps its place in the z-order. If it was active, the next visible frame
    // below takes over, or none does, and then no frame is active.
    void Hide(OracleFrame* frame, std::ostringstream& text) {
        text << "hide " << frame->Name();
        client->HideView(frame);
        hidden.insert(frame);
        if (frame == active)
            Activated(NextVisibleBelow(frame));
    }

    // The successor is found before the move, since nothing lies below the frame afterwards. With
    // A active in A, C, B the result is C, B, A with C active. With no visible frame below, an
    // active frame stays active even at the back.
    void SendBack(OracleFrame* frame, std::ostringstream& text) {
        text << "send to back " << frame->Name();
        OracleFrame* next = NextVisibleBelow(frame);
        client->SendToBack(frame);
        ToBack(frame);
        if (next != nullptr && frame == active)
            Activated(next);
    }

    // Moves one of the shown bars and returns false when both are hidden. The order and the active
    // frame stay as they are in the model.
    bool Scroll(std::ostringstream& text) {
        std::vector<BScrollBar*> bars;
        for (orientation direction : {B_HORIZONTAL, B_VERTICAL}) {
            if (!scroller->ScrollBar(direction)->IsHidden())
                bars.push_back(scroller->ScrollBar(direction));
        }
        if (bars.empty())
            return false;
        BScrollBar* bar = Pick(bars);
        float min = 0, max = 0;
        bar->GetRange(&min, &max);
        // Whole values, as the bars take them from the mouse and the keys.
        int low = int(std::ceil(min)), high = int(std::floor(max));
        // A fractional range may hold no whole number: from 0.25 to 0.75, rounding inwards gives 1
        // and 0, and the minimum is used instead.
        float value = low <= high ? Uniform(low, high) : min;
        text << "scroll " << (bar->Orientation() == B_HORIZONTAL ? "across" : "down") << " to "
             << value;
        bar->SetValue(value);
        return true;
    }

    // One random operation, described in `what`; false when the one drawn does not apply.
    // `fitted` tells whether it ends by fitting the scroll bars to the frames.
    bool RandomOperation(std::string& what, bool& fitted) {
        std::ostringstream text;
        fitted = true;
        std::vector<OracleFrame*> shown = Frames(true), gone = Frames(false);
        // Eleven kinds with equal chances. Each test for whether an operation applies comes before
        // any change, so returning false leaves the client view and the model untouched, and the
        // caller can simply draw again.
        switch (Uniform(0, 10)) {
            case 0:
                if (frames.size() >= kMost)
                    return false;
                Add(text);
                break;
            case 1:
                if (frames.size() <= kFewest)
                    return false;
                Remove(Pick(frames), text);
                break;
            case 2: {
                OracleFrame* frame = Chance(5) ? nullptr : Pick(frames);
                text << "activate " << (frame ? frame->Name() : "nothing");
                // Must be read before Activated removes the frame from the hidden set. Activation
                // fits the bars only when it brings a hidden frame back, as that changes the area
                // covered.
                fitted = frame != nullptr && hidden.count(frame);
                client->ActivateView(frame);
                Activated(frame);
                break;
            }
            case 3:
                if (shown.empty())
                    return false;
                Hide(Pick(shown), text);
                break;
            case 4: {
                if (gone.empty())
                    return false;
                OracleFrame* frame = Pick(gone);
                text << "show " << frame->Name();
                // Showing neither raises nor activates the frame, so only the hidden set changes
                // in the model, even when no frame is active.
                client->ShowView(frame);
                hidden.erase(frame);
                break;
            }
            case 5:
                SendBack(Pick(frames), text);
                fitted = false;
                break;
            case 6: {
                OracleFrame* frame = Pick(frames);
                text << "bring to front " << frame->Name();
                client->BringToFront(frame);
                ToFront(frame);
                fitted = false;
                break;
            }
            case 7: {
                // Hidden frames are moved and resized as well. Neither operation changes the order
                // or the active frame in the model, so a client view that raised a frame on the
                // way would fail the list check.
                OracleFrame* frame = Pick(frames);
                BPoint to = RandomPlace();
                text << "move " << frame->Name() << " to " << to.x << "," << to.y;
                client->BeginViewMove(frame);
                client->MoveViewTo(frame, to);
                client->EndViewMove(frame);
                break;
            }
            case 8: {
                OracleFrame* frame = Pick(frames);
                BPoint size = RandomSize();
                text << "resize " << frame->Name() << " to " << size.x << "x" << size.y;
                client->BeginViewResize(frame);
                client->ResizeViewTo(frame, size.x, size.y);
                client->EndViewResize(frame);
                break;
            }
            case 9:
                // Arranging may change where frames lie and how large they are, but the model
                // expects the same order, visibility and active frame as before.
                if (Chance(50)) {
                    bool horizontal = Chance(50);
                    text << "tile " << (horizontal ? "horizontally" : "vertically");
                    client->TileViews(horizontal);
                } else {
                    text << "stack";
                    client->StackViews();
                }
                break;
            case 10:
                if (!Scroll(text))
                    return false;
                fitted = false;
                break;
        }
        what = text.str();
        return true;
    }

    // The children front to back with their frames, for a failure's message.
    std::string Describe() const {
        std::ostringstream text;
        text << "client bounds " << ::testing::PrintToString(client->Bounds());
        for (CZOrderedView* view : order) {
            text << "\n  " << view->Name() << (view->IsHidden() ? " hidden " : " ")
                 << ::testing::PrintToString(view->Frame()) << std::hex << " #"
                 << harness::Rgb(ColourOf(view)) << std::dec;
        }
        return text.str();
    }

    ::testing::AssertionResult ListAgreesWithTheModel() const {
        std::vector<CZOrderedView*> list;
        if ((client->topView == nullptr) != (client->bottomView == nullptr))
            return ::testing::AssertionFailure() << "one end of the list is missing";
        // Follows the links downwards and checks each one from the other side too, so a list that
        // reads correctly forwards but has a stale upward link still fails.
        for (CZOrderedView* view = client->topView; view != nullptr; view = view->belowView) {
            if (view->belowView != nullptr ? view->belowView->aboveView != view
                                           : view != client->bottomView)
                return ::testing::AssertionFailure() << "broken link at " << view->Name();
            if (view->Parent() != client)
                return ::testing::AssertionFailure() << view->Name() << " is not a child";
            list.push_back(view);
            // Without this limit a loop in the links would hang the test instead of failing it.
            if (list.size() > 2 * kMost)
                return ::testing::AssertionFailure() << "the list has a cycle";
        }
        if (list != order)
            return ::testing::AssertionFailure() << "the list differs from the model";
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult FramesAgreeWithTheModel() const {
        if (client->activeView != active)
            return ::testing::AssertionFailure() << "another frame is active";
        // Starts from the title given to the window in SetUp; the two strings must stay the same.
        std::string title = "Oracle";
        if (active != nullptr)
            title += std::string(" - ") + active->Title();
        if (window->Title() != title)
            return ::testing::AssertionFailure() << "window title " << window->Title();
        if (client->CountMDIViews() != int32(frames.size()) ||
            client->CountVisibleMDIViews() != int32(Frames(true).size()))
            return ::testing::AssertionFailure() << "the counts differ";
        for (OracleFrame* frame : frames) {
            if (frame->Active() != (frame == active))
                return ::testing::AssertionFailure() << frame->Name() << ": wrong active state";
            if (frame->IsHidden() != bool(hidden.count(frame)))
                return ::testing::AssertionFailure() << frame->Name() << ": wrong visibility";
            CTitleView* titleView = frame->TitleView();
            if (titleView == nullptr)
                continue;
            if (titleView->IsHidden() != frame->IsHidden())
                return ::testing::AssertionFailure() << frame->Name() << ": title visibility";
            BRect f = frame->Frame(), t = titleView->Frame();
            float width = 0, height = 0;
            titleView->GetPreferredSize(&width, &height);
            // The title's edges are sums and differences of floats, so with fractions an exact
            // comparison could fail in the last digit.
            auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
            if (!near(t.left, f.left) || !near(t.Width(), width) || !near(t.bottom, f.top) ||
                !near(t.Height(), height))
                return ::testing::AssertionFailure() << frame->Name() << ": title bar not on top";
        }
        return ::testing::AssertionSuccess();
    }

    // Every pixel the client view shows, outside the bars, against the visible children
    // filled back to front.
    ::testing::AssertionResult PixelsAgreeWithThePainter() const {
        BRegion area(client->ConvertToWindow(client->Bounds()));
        for (orientation direction : {B_HORIZONTAL, B_VERTICAL}) {
            BScrollBar* bar = scroller->ScrollBar(direction);
            if (!bar->IsHidden())
                area.Exclude(bar->ConvertToWindow(bar->Bounds()));
        }
        BRect extent = window->Bounds();
        int32 width = extent.IntegerWidth() + 1;
        // One entry per window pixel, row by row, with -1 for pixels that are not compared. 64
        // bits hold that mark beside every 32-bit colour. The window is 220 pixels wide, so the
        // point (10, 5) is entry 5 * 220 + 10 = 1110.
        std::vector<int64> expected(width * (extent.IntegerHeight() + 1), -1);
        // Later calls overwrite earlier ones, which is the whole of the painter's algorithm.
        // Clipping to the client area keeps the indices inside the array for views that reach past
        // the window. Both ends of a rectangle are included, as they are in a BRect.
        auto paint = [&](BRegion region, rgb_color colour) {
            region.IntersectWith(area);
            for (int32 i = 0; i < region.CountRects(); i++) {
                BRect rect = region.RectAt(i);
                for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
                    for (int32 x = int32(rect.left); x <= int32(rect.right); x++)
                        expected[y * width + x] = harness::Rgb(colour);
                }
            }
        };
        paint(area, kBackground);
        // The list runs front to back, so it is walked in reverse to let the views in front paint
        // last.
        for (auto view = order.rbegin(); view != order.rend(); ++view) {
            if ((*view)->IsHidden())
                continue;
            paint(BRegion((*view)->ConvertToWindow((*view)->Bounds())), ColourOf(*view));
            if (auto* frame = dynamic_cast<OracleFrame*>(*view)) {
                BView* content = frame->ChildAt(0);
                BRegion inside(content->ConvertToWindow(content->Bounds()));
                // A content view shows only inside its frame, so whatever reaches past the frame's
                // edge is not expected on screen.
                inside.IntersectWith(frame->ConvertToWindow(frame->Bounds()));
                paint(inside, frame->content);
            }
        }
        for (size_t i = 0; i < expected.size(); i++) {
            if (expected[i] < 0)
                continue;
            // Turns the index back into a point: entry 1110 gives column 1110 % 220 = 10 and row
            // 1110 / 220 = 5.
            BPoint where(int32(i) % width, int32(i) / width);
            if (window->PixelAt(int32(where.x), int32(where.y)) != uint32(expected[i])) {
                // Takes the packed colour apart again: 0xDC2828 becomes 220, 40, 40. The helper
                // then words the failure for the first pixel that differs, counted from the top
                // left.
                rgb_color colour = make_color(uint8(expected[i] >> 16), uint8(expected[i] >> 8),
                                              uint8(expected[i]));
                return harness::PixelIs(window, where, colour);
            }
        }
        return ::testing::AssertionSuccess();
    }

    harness::Harness harness;
    std::mt19937 random;
    BWindow* window = nullptr;
    OracleClient* client = nullptr;
    BScrollView* scroller = nullptr;

    std::vector<CZOrderedView*> order;  // front to back, as the client view should have it
    std::vector<OracleFrame*> frames;   // in the client view
    // Holds only frames that are in the client view; removing a frame takes it out of here too.
    std::set<OracleFrame*> hidden;
    // Null or a visible frame of the client view, but not necessarily the front one, as another
    // frame can be brought to the front without being activated.
    OracleFrame* active = nullptr;
    std::vector<OracleFrame*> spare;  // removed, owned here until added again
    std::set<uint32> coloursUsed;
    int created = 0;
    bool fractions = false;
};

}  // namespace

TEST_P(ClientOracle, InvariantsAndPixelsHoldThroughRandomSequences) {
    // Whether the bars still match the frames. Moving a frame, scrolling, raising a frame and
    // hiding one give true, false, false, true: after a scroll the bar check waits for the next
    // operation that fits them.
    bool barsFitted = true;
    for (int step = 0; step < kSteps; step++) {
        std::string what;
        {
            WindowLock lock(window);
            bool fitted = true;
            // Happens only in the first step, since removal leaves at least one frame.
            if (frames.empty()) {
                std::ostringstream text;
                Add(text);
                what = text.str();
            } else {
                // Repeats until an operation applies. This ends because some, such as bringing a
                // frame to the front, apply whenever there is a frame.
                while (!RandomOperation(what, fitted)) {
                }
            }
            // Recognised by its description, so no other operation's text may begin with "scroll".
            bool scrolled = what.rfind("scroll", 0) == 0;
            barsFitted = fitted || (barsFitted && !scrolled);
            std::string where = NameOf(GetParam()) + ", step " + std::to_string(step) + ": " + what;
            // The structure is checked under the same lock as the operation, before any drawing,
            // so a wrong list or clip is reported as such and not as a wrong pixel.
            ASSERT_TRUE(ListAgreesWithTheModel()) << where;
            ASSERT_TRUE(FramesAgreeWithTheModel()) << where;
            ASSERT_TRUE(ClipsFollowTheList(*client, order)) << where;
            if (barsFitted) {
                ASSERT_TRUE(BarsReachEverything(*client, order, *scroller)) << where;
            }
        }
        // The lock is released by now, so that the window's loop can run the update pass; the
        // pixels are read under a new one.
        harness.WaitIdle(window);
        WindowLock lock(window);
        ASSERT_TRUE(PixelsAgreeWithThePainter())
            << NameOf(GetParam()) << ", step " << step << ": " << what << "\n"
            << Describe();
    }
}

// Four seeds, each in both geometries, make eight cases, named so that a single one can be chosen
// with a test filter.
INSTANTIATE_TEST_SUITE_P(
    FixedSeeds, ClientOracle,
    ::testing::Values(Run{1, Geometry::WholePixels}, Run{7, Geometry::WholePixels},
                      Run{42, Geometry::WholePixels}, Run{2024, Geometry::WholePixels},
                      Run{1, Geometry::Fractions}, Run{7, Geometry::Fractions},
                      Run{42, Geometry::Fractions}, Run{2024, Geometry::Fractions}),
    [](const auto& paramInfo) { return NameOf(paramInfo.param); });
