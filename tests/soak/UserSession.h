// One user of the viewer, driven by a seeded stream of chance: clicks, drags, double and
// secondary clicks on the parts of the frames and their title bars, the menus and their items,
// the Open panel, every frame key, the View menu's keys, the scroll bars, the wheel, the
// restore button, window resizes, files dropped on the program and the odd stray click. Most
// input aims at something that shows, so that the stream runs the frames' state machines
// rather than the background.
//
// After every `checkEvery`-th event it checks, with nothing else in flight, that the client
// view's invariants hold and that the client area shows the painter's algorithm; at the end
// of that action, unless the user scrolled since the bars were last fitted, that the scroll
// bars reach every visible frame. After every action it checks that the mouse routing is on
// again. The first failure stops the stream; Run returns it with the seed, the event and the
// events before it.
#pragma once

#include <algorithm>
#include <cmath>
#include <mutex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "../app/ViewerFixture.h"
#include "../client/ClientInvariants.h"
#include "AppDefs.h"
#include "Application.h"
#include "Entry.h"
#include "FileListView.h"
#include "FilePanel.h"
#include "Harness.h"
#include "MDIClientView.h"
#include "Messenger.h"
#include "PaintersPicture.h"
#include "PictavoWindow.h"
#include "SampleFolder.h"
#include "SoakInput.h"
#include "SoakRandom.h"
#include "ViewerTargets.h"

namespace soak {

// Fewer frames than this keep the picture of each large enough to aim at.
constexpr int32 kMostFrames = 12;
constexpr char kViewerTitle[] = "MDI Pictavo";
constexpr bigtime_t kIdleTimeout = 20 * 1000 * 1000;

struct SoakSettings {
    uint32 seed = 0;
    int64_t events = 0;
    int64_t checkEvery = 100;
};

// Everything posted to the application handled, then everything posted to `window`, and
// every picture the window received shown as made for its size.
inline void WaitUntilSettled(harness::Harness& harness, CPictavoWindow* window) {
    EXPECT_EQ(BMessenger(be_app).WaitForIdle(kIdleTimeout), B_OK);
    app_test::WaitUntilSettled(harness, window);
}

class UserSession {
public:
    // `quiet`, when given, is held by whatever else feeds the program while it works; the
    // checks take it so that they see the program at rest.
    UserSession(harness::Harness& harness, CPictavoWindow* window, CMDIClientView* client,
                SampleFolder& samples, const SoakSettings& settings, std::mutex* quiet = nullptr)
        : harness_(harness),
          window_(window),
          client_(client),
          samples_(samples),
          settings_(settings),
          quiet_(quiet),
          random_(settings.seed),
          input_(harness),
          targets_(window, client, random_),
          painter_(harness, window, client, targets_) {}

    // The stream, up to the settings' number of events; the first failure, or empty.
    std::string Run() {
        input_.SetAfterEvent([this](int64_t event) { AfterEvent(event); });
        input_.BeginAction("start");
        Checkpoint(0);
        while (!Failed() && input_.Count() < settings_.events) {
            // Pictures arrive from the workers in their own time; waiting for them keeps the
            // stream of one seed the same from run to run.
            WaitUntilQuiet();
            const Layout before = ReadLayout();
            scrolled_ = false;
            RandomAction();
            AfterAction(before);
        }
        return failure_;
    }

    int64_t Events() const { return input_.Count(); }

private:
    using Action = void (UserSession::*)();

    // What changes when the frames are arranged, added, removed, shown, hidden or the client
    // area resized: each of these fits the scroll bars anew. Stacking alone fits nothing, so
    // the frames' rectangles are kept sorted, not in their order.
    struct Layout {
        ViewerState state;
        BRect bounds;
        std::vector<BRect> frameRects;
        bool routing = true;
        bool operator==(const Layout& other) const {
            return state.frames == other.state.frames &&
                   state.visibleFrames == other.state.visibleFrames &&
                   state.maximized == other.state.maximized &&
                   bounds.Width() == other.bounds.Width() &&
                   bounds.Height() == other.bounds.Height() && frameRects == other.frameRects;
        }
    };

    bool Failed() const { return !failure_.empty(); }

    void Fail(const std::string& what) {
        if (Failed())
            return;
        failure_ = "seed " + std::to_string(settings_.seed) + ", event " +
                   std::to_string(input_.Count()) + ": " + what + "\n" + DescribeClient() +
                   "The last events:\n" + input_.RecentEvents() +
                   "Run again with PICTAVO_SOAK_SEED=" + std::to_string(settings_.seed) +
                   " PICTAVO_SOAK_EVENTS=" + std::to_string(std::max<int64_t>(input_.Count(), 1));
        input_.Stop();
    }

    // The client view's children front to back and its bars, for a failure's message; to
    // nine digits, since one pixel's rounding can hang on the last of them.
    std::string DescribeClient() const {
        harness::WindowLock lock(window_);
        std::ostringstream text;
        text.precision(9);
        auto rect = [&](BRect r) -> std::ostream& {
            return text << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
                        << ")";
        };
        text << "Client bounds ";
        rect(client_->Bounds()) << (client_->SomeViewMaximized() ? ", maximized" : "")
                                << "; front to back:\n";
        std::vector<CZOrderedView*> order;
        client_test::ReadZOrder(*client_, order);
        for (CZOrderedView* view : order) {
            text << "  " << view->Name() << " ";
            rect(view->Frame()) << (client_test::HiddenItself(view) ? " hidden" : "") << "\n";
        }
        for (const BarState& bar : targets_.ShownBars()) {
            text << "  " << (bar.direction == B_HORIZONTAL ? "horizontal" : "vertical")
                 << " bar: value " << bar.value << ", range " << bar.min << " to " << bar.max
                 << ", proportion " << bar.proportion << "\n";
        }
        return text.str();
    }

    void AfterEvent(int64_t event) {
        if (::testing::Test::HasFailure())
            Fail("the harness reported the failure above");
        else if (event % settings_.checkEvery == 0)
            Checkpoint(event);
    }

    // Everything posted so far handled, by the panel as well, and every picture shown.
    void WaitUntilQuiet() {
        if (BWindow* panel = PanelWindow())
            harness_.WaitIdle(panel);
        WaitUntilSettled(harness_, window_);
    }

    void Checkpoint(int64_t event) {
        std::unique_lock<std::mutex> others;
        if (quiet_ != nullptr)
            others = std::unique_lock(*quiet_);
        WaitUntilQuiet();
        {
            harness::WindowLock lock(window_);
            ::testing::AssertionResult whole =
                client_test::ClientInvariantsHold(*client_, kViewerTitle);
            if (!whole)
                return Fail(std::string("the client view's invariants: ") + whole.message());
        }
        barsCheckDue_ = true;
        ::testing::AssertionResult painted = painter_.ScreenAgrees(
            "seed-" + std::to_string(settings_.seed) + "-event-" + std::to_string(event));
        if (!painted)
            Fail(painted.message());
    }

    Layout ReadLayout() const {
        harness::WindowLock lock(window_);
        Layout layout{targets_.State(), client_->Bounds(), {}, CMDIClientView::mouseRedirect};
        for (CMDIView* frame = client_->GetNextVisibleMDIView(nullptr); frame != nullptr;
             frame = client_->GetNextVisibleMDIView(frame))
            layout.frameRects.push_back(frame->Frame());
        std::sort(layout.frameRects.begin(), layout.frameRects.end(), [](BRect a, BRect b) {
            return std::tie(a.left, a.top, a.right, a.bottom) <
                   std::tie(b.left, b.top, b.right, b.bottom);
        });
        return layout;
    }

    void AfterAction(const Layout& before) {
        if (Failed())
            return;
        const Layout after = ReadLayout();
        if (!after.routing)
            return Fail("the window's mouse routing stayed off once every button was released");
        if (scrolled_)
            barsFitted_ = false;
        else if (!(after == before))
            barsFitted_ = true;
        if (!barsCheckDue_)
            return;
        barsCheckDue_ = false;
        if (!barsFitted_ || after.state.maximized)
            return;
        harness::WindowLock lock(window_);
        std::vector<CZOrderedView*> order;
        client_test::ReadZOrder(*client_, order);
        ::testing::AssertionResult bars =
            client_test::BarsReachEverything(*client_, order, *targets_.Scroller());
        if (!bars)
            Fail(std::string("the scroll bars: ") + bars.message());
    }

    void RandomAction() {
        const ViewerState state = targets_.State();
        const bool normal = !state.maximized;
        const std::vector<std::pair<int, Action>> actions = {
            {normal ? 16 : 3, &UserSession::ClickFrame},
            {normal ? 18 : 2, &UserSession::DragFrame},
            {normal ? 5 : 1, &UserSession::DoubleClickFrame},
            {normal ? 5 : 1, &UserSession::SecondaryClickFrame},
            {1, &UserSession::PressBothButtons},
            {14, &UserSession::PressShortcut},
            {10, &UserSession::UseMenu},
            // A user who has lost the frames from view brings them back.
            {state.frames > 0 && !state.titleShowing ? 12 : 1, &UserSession::ArrangeFrames},
            {state.frames < 2              ? 12
             : state.frames >= kMostFrames ? 1
                                           : 4,
             &UserSession::UseOpenPanel},
            {state.barShown ? 7 : 0, &UserSession::UseScrollBar},
            {2, &UserSession::TurnWheel},
            {3, &UserSession::PressScrollKey},
            {state.maximized ? 12 : 0, &UserSession::ClickRestoreButton},
            {3, &UserSession::ResizeWindow},
            {3, &UserSession::StrayInput},
            {state.frames >= kMostFrames ? 0
             : state.frames < 2          ? 8
                                         : 2,
             &UserSession::DropFiles},
            {state.windowActive ? 0 : 8, &UserSession::ActivateWindow},
        };
        std::vector<int> weights;
        for (const auto& action : actions)
            weights.push_back(action.first);
        (this->*actions[size_t(random_.Weighted(weights))].second)();
    }

    // A visible part of a frame, chosen by `weights` in the order of FramePart; another
    // part when no frame shows that one, the client area when none shows any.
    Target Aim(const std::vector<int>& weights) {
        if (auto target = targets_.OnFrame(FramePart(random_.Weighted(weights))))
            return *target;
        for (FramePart part : {FramePart::title, FramePart::border, FramePart::picture,
                               FramePart::corner, FramePart::closeBox, FramePart::maximizeBox}) {
            if (auto target = targets_.OnFrame(part))
                return *target;
        }
        return targets_.InClientArea();
    }

    // Presses and releases land beside the File menu's "Quit": the soak ends the program
    // itself, at the end.
    BPoint AwayFromQuit(BWindow* window, BPoint where) const {
        if (window != window_)
            return where;
        return targets_.OffQuit(where).value_or(where);
    }
    void Press(BWindow* window, BPoint where, uint32 button = B_PRIMARY_MOUSE_BUTTON) {
        input_.Down(window, AwayFromQuit(window, where), button);
    }
    void Release(BWindow* window, BPoint where, uint32 button = B_PRIMARY_MOUSE_BUTTON) {
        input_.Up(window, AwayFromQuit(window, where), button);
    }
    void Click(BWindow* window, BPoint where, uint32 button = B_PRIMARY_MOUSE_BUTTON) {
        input_.Move(window, where);
        Press(window, where, button);
        Release(window, where, button);
    }
    void Click(BPoint where, uint32 button = B_PRIMARY_MOUSE_BUTTON) {
        Click(window_, where, button);
    }

    static BPoint Between(BPoint from, BPoint to, float share) {
        return BPoint(std::floor(from.x + (to.x - from.x) * share),
                      std::floor(from.y + (to.y - from.y) * share));
    }

    // Mostly into the client area, sometimes a short way, sometimes out of the window.
    BPoint DragDestination(BPoint from) {
        switch (random_.Weighted({70, 15, 15})) {
            case 0:
                return targets_.InClientArea().where;
            case 1:
                return from + BPoint(random_.Uniform(-30, 30), random_.Uniform(-30, 30));
            default:
                return targets_.Anywhere(150);
        }
    }

    // Pressed at `from`, moved in a few steps to `to`, released there; Escape now and then
    // on the way.
    void Drag(BPoint from, BPoint to) {
        input_.Move(window_, from);
        Press(window_, from);
        const int steps = random_.Uniform(1, 6);
        const int escapeAt = random_.Chance(12) ? random_.Uniform(1, steps) : 0;
        BPoint at = from;
        for (int step = 1; step <= steps; step++) {
            at = Between(from, to, float(step) / float(steps));
            input_.Move(window_, at);
            if (step == escapeAt)
                input_.Key(window_, std::string(1, char(B_ESCAPE)));
        }
        Release(window_, at);
    }

    void ClickFrame() {
        const Target target = Aim({25, 6, 10, 15, 10, 34});
        input_.BeginAction("click on the " + target.what);
        Click(target.where);
    }

    void DragFrame() {
        const Target target = Aim({35, 5, 5, 20, 30, 5});
        input_.BeginAction("drag by the " + target.what);
        const bool onBox = target.what.find("box") != std::string::npos;
        Drag(target.where,
             onBox && random_.Chance(50) ? target.where : DragDestination(target.where));
    }

    // Up to two pixels apart: within one the second press counts as a double click.
    void DoubleClickFrame() {
        const Target target = Aim({45, 0, 0, 35, 10, 10});
        const int apart = random_.Weighted({60, 25, 15});
        input_.BeginAction("double click on the " + target.what + ", " + std::to_string(apart) +
                           " apart");
        Click(target.where);
        Click(target.where + BPoint(apart, random_.Chance(50) ? apart : 0));
    }

    void SecondaryClickFrame() {
        const Target target = Aim({40, 0, 0, 40, 5, 15});
        input_.BeginAction("secondary click on the " + target.what);
        Click(target.where, B_SECONDARY_MOUSE_BUTTON);
    }

    void PressBothButtons() {
        const Target target = Aim({30, 0, 0, 40, 10, 20});
        input_.BeginAction("both buttons on the " + target.what);
        input_.Move(window_, target.where);
        Press(window_, target.where);
        Press(window_, target.where, B_SECONDARY_MOUSE_BUTTON);
        const bool primaryFirst = random_.Chance(50);
        Release(window_, target.where,
                primaryFirst ? B_PRIMARY_MOUSE_BUTTON : B_SECONDARY_MOUSE_BUTTON);
        Release(window_, target.where,
                primaryFirst ? B_SECONDARY_MOUSE_BUTTON : B_PRIMARY_MOUSE_BUTTON);
    }

    void PressShortcut() {
        const std::string tab(1, char(B_TAB));
        input_.BeginAction("shortcut");
        switch (random_.Weighted({15, 10, 8, 5, 10, 10, 14, 6, 5, 10, 4})) {
            case 0:
                return input_.Key(window_, tab, kCtrl);
            case 1:
                return input_.Key(window_, tab, kCtrl | B_SHIFT_KEY);
            case 2:
                return input_.FunctionKey(window_, B_F6_KEY, kCtrl);
            case 3:
                return input_.FunctionKey(window_, B_F6_KEY, kCtrl | B_SHIFT_KEY);
            case 4:
                return input_.Key(window_, "w", kCtrl);
            case 5:
                return input_.Key(window_, "m", kCtrl);
            case 6:
                return input_.Key(window_, "M", kCtrl | B_SHIFT_KEY);
            case 7:
                return input_.Key(window_, std::string(1, char(B_ESCAPE)));
            case 8:
                return input_.Key(window_, "o", kCtrl);
            case 9:
                // The View menu's keys: actual size, fit, zoom in and out, turning.
                return input_.Key(window_, random_.Pick(std::vector<std::string>{
                                               "1", "0", "=", "-", "r", "l"}),
                                  kCtrl);
            default:
                // The key menu bar's first menu, opened from the keyboard.
                return input_.FunctionKey(window_, B_F10_KEY, 0);
        }
    }

    void UseMenu() {
        const int32 index =
            random_.Chance(40) ? ViewerTargets::kFileMenu : ViewerTargets::kWindowMenu;
        const BPoint barItem = targets_.BarItem(index);
        if (random_.Chance(20))
            return PressDragAndRelease(barItem);
        input_.BeginAction(index == ViewerTargets::kFileMenu ? "File menu" : "Window menu");
        Click(barItem);
        const std::vector<MenuEntry> entries = targets_.OpenMenuEntries();
        if (entries.empty())
            return;
        switch (random_.Weighted({75, 8, 7, 5, 5})) {
            case 0:
                return ChooseMenuEntry(random_.Pick(entries));
            case 1:
                return input_.Key(window_, std::string(1, char(B_ESCAPE)));
            case 2:
                return Click(barItem);
            case 3:
                return Click(targets_.InClientArea().where);
            default:
                return;  // left open for the actions that follow
        }
    }

    void ArrangeFrames() {
        input_.BeginAction("Window menu");
        Click(targets_.BarItem(ViewerTargets::kWindowMenu));
        const char* arrangement =
            random_.Pick(std::vector<const char*>{"Tile vertical", "Tile horizontal", "Stack"});
        for (const MenuEntry& entry : targets_.OpenMenuEntries()) {
            if (entry.label == arrangement)
                return ChooseMenuEntry(entry);
        }
    }

    void ChooseMenuEntry(const MenuEntry& entry) {
        input_.BeginAction("menu item \"" + entry.label + "\"");
        Click(entry.centre);
        if (entry.label == "Open..." && random_.Chance(60))
            UseOpenPanel();
    }

    // The menus' other way: pressed on the bar, dragged to an item, released on it.
    void PressDragAndRelease(BPoint barItem) {
        input_.BeginAction("menu pressed on the bar");
        input_.Move(window_, barItem);
        Press(window_, barItem);
        const std::vector<MenuEntry> entries = targets_.OpenMenuEntries();
        if (entries.empty())
            return Release(window_, barItem);
        const MenuEntry& entry = random_.Pick(entries);
        input_.BeginAction("menu item \"" + entry.label + "\" by a drag from the bar");
        input_.Move(window_, Between(barItem, entry.centre, 0.5f));
        input_.Move(window_, entry.centre);
        Release(window_, entry.centre);
    }

    BFilePanel* Panel() const {
        harness::WindowLock lock(window_);
        return window_->OpenPanel();
    }
    BWindow* PanelWindow() const {
        BFilePanel* panel = Panel();
        return panel != nullptr ? panel->Window() : nullptr;
    }
    bool PanelShowing() const {
        BFilePanel* panel = Panel();
        return panel != nullptr && panel->IsShowing();
    }
    std::string PanelFolder() const {
        entry_ref folder;
        BFilePanel* panel = Panel();
        if (panel == nullptr || panel->GetPanelDirectory(&folder) != B_OK)
            return "";
        return folder.path;
    }

    // A session with the Open panel: shown by Ctrl+O or the File menu, a new folder typed,
    // rows chosen, ended by Open, Enter, Cancel, Escape or its close button, or left open.
    void UseOpenPanel() {
        input_.BeginAction("Open panel");
        if (!PanelShowing())
            ShowOpenPanel();
        BWindow* panel = PanelWindow();
        if (panel == nullptr || !PanelShowing())
            return;
        harness_.WaitIdle(panel);
        panelFolder_ = samples_.FreshFolder();
        TypeLocation(panel, panelFolder_);
        for (int step = random_.Uniform(1, 4); step > 0 && PanelShowing() && !Failed(); step--)
            PanelStep(panel);
        if (PanelShowing() && random_.Chance(90))
            EndOpenPanel(panel);
        harness_.WaitIdle(panel);
        harness_.WaitIdle(window_);
    }

    void ShowOpenPanel() {
        if (random_.Chance(60))
            return input_.Key(window_, "o", kCtrl);
        Click(targets_.BarItem(ViewerTargets::kFileMenu));
        for (const MenuEntry& entry : targets_.OpenMenuEntries()) {
            if (entry.label == "Open...")
                return Click(entry.centre);
        }
    }

    BPoint PanelViewCentre(BWindow* panel, const char* name) const {
        harness::WindowLock lock(panel);
        BView* view = panel->FindView(name);
        return view->ConvertToWindow(ViewerTargets::Centre(view->Bounds()));
    }

    void TypeLocation(BWindow* panel, const std::string& folder) {
        input_.BeginAction("Open panel: location " + folder);
        Click(panel, PanelViewCentre(panel, "location"));
        input_.Key(panel, "a", kCtrl);
        input_.Key(panel, folder);
        input_.Key(panel, std::string(1, char(B_ENTER)));
    }

    struct Row {
        BPoint where;
        bool isFolder = false;
    };
    // A row of the list that shows, at random; none when the list shows none.
    std::optional<Row> RandomRow(BWindow* panel) {
        harness::WindowLock lock(panel);
        auto* list = dynamic_cast<FileListView*>(panel->FindView("file list"));
        std::vector<Row> rows;
        for (int32 row = 0; list != nullptr && row < list->CountRows(); row++) {
            const BPoint where(40, list->RowFrame(row).top + list->RowHeight() / 2);
            if (list->Bounds().Contains(where))
                rows.push_back(
                    Row{list->ConvertToWindow(where), list->Entries()[size_t(row)].isFolder});
        }
        if (rows.empty())
            return std::nullopt;
        return random_.Pick(rows);
    }

    void PanelStep(BWindow* panel) {
        std::optional<Row> row = RandomRow(panel);
        if (!row)
            return TypeLocation(panel, panelFolder_);
        const int kind = random_.Weighted({30, 20, 10, 12, 8, 5, 5});
        input_.BeginAction("Open panel: step " + std::to_string(kind));
        switch (kind) {
            case 0:
                return Click(panel, row->where);
            case 1:
                return ClickHolding(panel, row->where, kCtrl);
            case 2:
                return ClickHolding(panel, row->where, B_SHIFT_KEY);
            case 3:
                if (!row->isFolder && targets_.State().frames >= kMostFrames)
                    return Click(panel, row->where);
                Click(panel, row->where);
                return Click(panel, row->where);
            case 4:
                if (PanelFolder() != panelFolder_)
                    return input_.Key(panel, std::string(1, char(B_BACKSPACE)));
                return input_.Key(panel, std::string(1, char(B_TAB)));
            case 5:
                return input_.Key(panel, std::string(1, char(B_TAB)));
            default:
                return TypeLocation(panel, panelFolder_ + "/more");
        }
    }

    void ClickHolding(BWindow* window, BPoint where, uint32 modifiers) {
        input_.HoldModifiers(window, modifiers);
        Click(window, where);
        input_.HoldModifiers(window, 0);
    }

    void EndOpenPanel(BWindow* panel) {
        const int room = targets_.State().frames + 3 <= kMostFrames ? 1 : 0;
        input_.BeginAction("Open panel: end");
        switch (random_.Weighted({40 * room, 20 * room, 25, 10, 5})) {
            case 0:
                return Click(panel, PanelViewCentre(panel, "open"));
            case 1:
                return input_.Key(panel, std::string(1, char(B_ENTER)));
            case 2:
                return Click(panel, PanelViewCentre(panel, "cancel"));
            case 3:
                return input_.Key(panel, std::string(1, char(B_ESCAPE)));
            default:
                return input_.CloseRequest(panel);
        }
    }

    // The along coordinate of a bar as a point of the window, across its middle.
    static BPoint OnBar(const BarState& bar, float along) {
        const bool horizontal = bar.direction == B_HORIZONTAL;
        const BRect frame = bar.frame;
        return horizontal ? BPoint(std::floor(frame.left + along),
                                   std::floor((frame.top + frame.bottom) / 2))
                          : BPoint(std::floor((frame.left + frame.right) / 2),
                                   std::floor(frame.top + along));
    }

    // Where the thumb's middle lies along the bar, estimated from its value and proportion.
    static float ThumbMiddle(const BarState& bar, float length, float arrow) {
        const float track = length - 2 * arrow;
        const float thumb = std::max(arrow, track * bar.proportion);
        const float share = bar.max > bar.min ? (bar.value - bar.min) / (bar.max - bar.min) : 0;
        return arrow + share * (track - thumb) + thumb / 2;
    }

    void UseScrollBar() {
        const std::vector<BarState> bars = targets_.ShownBars();
        if (bars.empty())
            return;
        scrolled_ = true;
        const BarState& bar = random_.Pick(bars);
        const bool horizontal = bar.direction == B_HORIZONTAL;
        const float length = horizontal ? bar.frame.Width() : bar.frame.Height();
        const float arrow = horizontal ? bar.frame.Height() : bar.frame.Width();
        input_.BeginAction(horizontal ? "horizontal scroll bar" : "vertical scroll bar");
        switch (random_.Weighted({20, 20, 15, 25, 20})) {
            case 0:
                return Click(OnBar(bar, arrow / 2));
            case 1:
                return Click(OnBar(bar, length - arrow / 2));
            case 4:
                return HoldArrow(OnBar(bar, random_.Chance(50) ? arrow / 2 : length - arrow / 2));
            case 2:
                return Click(OnBar(bar, float(random_.Uniform(int(arrow), int(length - arrow)))));
            default: {
                const float middle = ThumbMiddle(bar, length, arrow);
                const float shift = float(random_.Uniform(-int(length), int(length)));
                input_.Move(window_, OnBar(bar, middle));
                Press(window_, OnBar(bar, middle));
                for (int step = 1, steps = random_.Uniform(1, 4); step <= steps; step++)
                    input_.Move(window_, OnBar(bar, middle + shift * float(step) / float(steps)));
                return Release(window_, OnBar(bar, middle + shift));
            }
        }
    }

    // Held long enough for the arrow to repeat, or not.
    void HoldArrow(BPoint arrow) {
        input_.Move(window_, arrow);
        Press(window_, arrow);
        input_.Wait(window_, bigtime_t(random_.Uniform(50, 1500)) * 1000);
        Release(window_, arrow);
    }

    // The keys the scroll view takes when nothing else does.
    void PressScrollKey() {
        scrolled_ = true;
        input_.BeginAction("scroll key");
        constexpr char kKeys[] = {B_PAGE_UP, B_PAGE_DOWN, B_HOME, B_END};
        input_.Key(window_, std::string(1, kKeys[random_.Uniform(0, 3)]));
    }

    void TurnWheel() {
        scrolled_ = true;
        const Target target = targets_.InClientArea();
        input_.BeginAction("wheel over the " + target.what);
        input_.Move(window_, target.where);
        const float turn = float(random_.Uniform(1, 3) * (random_.Chance(50) ? 1 : -1));
        // Shift turns the wheel's axis; Ctrl keeps it from scrolling.
        const uint32 modifiers = random_.Chance(25) ? B_SHIFT_KEY : random_.Chance(10) ? kCtrl : 0;
        if (random_.Chance(30))
            input_.Wheel(window_, turn, 0, modifiers);
        else
            input_.Wheel(window_, 0, turn, modifiers);
    }

    void ClickRestoreButton() {
        const std::optional<BRect> button = targets_.RestoreButton();
        if (!button)
            return;
        const BPoint centre = ViewerTargets::Centre(*button);
        input_.BeginAction("restore button");
        switch (random_.Weighted({85, 10, 5})) {
            case 0:
                return Click(centre);
            case 1: {
                const BPoint off = centre + BPoint(0, 40);
                input_.Move(window_, centre);
                Press(window_, centre);
                input_.Move(window_, off);
                return Release(window_, off);
            }
            default:
                return Click(button->LeftTop());
        }
    }

    void ResizeWindow() {
        input_.BeginAction("window resize");
        input_.Resize(window_, random_.Uniform(320, 1100), random_.Uniform(260, 950));
    }

    // Anywhere in the window or just outside it: the menu bar, the bars, the background.
    void StrayInput() {
        scrolled_ = true;
        const BPoint where = targets_.Anywhere(random_.Chance(10) ? 20 : 0);
        input_.BeginAction("stray input");
        switch (random_.Weighted({60, 25, 15})) {
            case 0:
                return Click(where);
            case 1:
                return Drag(where, targets_.Anywhere());
            default:
                return Click(where, B_SECONDARY_MOUSE_BUTTON);
        }
    }

    // Files dropped on the program reach the application as references, now and then with
    // one that is no picture among them.
    void DropFiles() {
        std::vector<std::string> paths;
        for (int count = random_.Uniform(1, 3); count > 0; count--)
            paths.push_back(random_.Chance(10)
                                ? samples_.NotAPicture()
                                : samples_.FreshName(random_.Pick(samples_.Pictures())));
        input_.BeginAction("files dropped");
        input_.Deliver("references to " + std::to_string(paths.size()) + " files", [&] {
            BMessage refs = app_test::RefsTo(paths);
            EXPECT_EQ(be_app->PostMessage(&refs), B_OK);
            WaitUntilQuiet();
        });
    }

    void ActivateWindow() {
        input_.BeginAction("the desktop");
        input_.Activate(window_);
    }

    harness::Harness& harness_;
    CPictavoWindow* window_;
    CMDIClientView* client_;
    SampleFolder& samples_;
    std::string panelFolder_;  // the folder typed into the Open panel last
    const SoakSettings settings_;
    std::mutex* quiet_;
    SoakRandom random_;
    SoakInput input_;
    ViewerTargets targets_;
    PaintersPicture painter_;
    std::string failure_;
    // Whether nothing has scrolled since the bars were last fitted to the frames.
    bool barsFitted_ = true;
    bool barsCheckDue_ = false;
    bool scrolled_ = false;  // by the action under way
};

}  // namespace soak
