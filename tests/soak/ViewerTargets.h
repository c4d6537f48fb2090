// Where on the viewer's window a user aims: a part of a frame or of its title bar where it
// shows, the menu bar's items and the items of the open menu, the parts of the scroll bars
// and the restore button. Each call reads with the window locked (the lock nests, so callers
// may hold it already); points and rectangles are in window coordinates. Views of the window
// that are none of its own (the open menus) lie over the client area; nothing beneath them
// counts as showing.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "../client/ClientInvariants.h"
#include "Harness.h"
#include "MDIClientView.h"
#include "MDITitleView.h"
#include "MDIView.h"
#include "Menu.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "ScrollBar.h"
#include "ScrollView.h"
#include "SoakRandom.h"
#include "Window.h"

namespace soak {

enum class FramePart { title, closeBox, maximizeBox, border, corner, picture };

inline const char* NameOf(FramePart part) {
    constexpr const char* kNames[] = {"title",  "close box",     "maximize box",
                                      "border", "resize corner", "picture"};
    return kNames[int(part)];
}

struct Target {
    BPoint where;
    std::string what;
};

struct MenuEntry {
    std::string label;
    BPoint centre;
};

struct BarState {
    orientation direction;
    BRect frame;  // in the window
    float value;
    float min;
    float max;
    float proportion;
};

// What the soak's choice of the next action depends on.
struct ViewerState {
    int32 frames = 0;
    int32 visibleFrames = 0;
    bool maximized = false;
    bool windowActive = false;
    bool barShown = false;
    bool titleShowing = false;  // a title bar meets the client area
};

class ViewerTargets {
public:
    ViewerTargets(BWindow* window, CMDIClientView* client, SoakRandom& random)
        : window_(window), client_(client), random_(random) {}

    ViewerState State() const {
        harness::WindowLock lock(window_);
        ViewerState state;
        state.frames = client_->CountMDIViews();
        state.visibleFrames = client_->CountVisibleMDIViews();
        state.maximized = client_->SomeViewMaximized();
        state.windowActive = window_->IsActive();
        for (orientation direction : {B_HORIZONTAL, B_VERTICAL})
            state.barShown = state.barShown || !Scroller()->ScrollBar(direction)->IsHidden();
        state.titleShowing = !Showing(FramePart::title).empty();
        return state;
    }

    // A point where `part` of a frame shows, on a frame taken at random among those that
    // show it; none when no frame shows that part anywhere.
    std::optional<Target> OnFrame(FramePart part) {
        harness::WindowLock lock(window_);
        std::vector<std::pair<CZOrderedView*, BRegion>> candidates = Showing(part);
        while (!candidates.empty()) {
            size_t index = size_t(random_.Uniform(0, int(candidates.size()) - 1));
            auto [view, region] = candidates[index];
            for (int attempt = 0; attempt < 40; attempt++) {
                BPoint screen = random_.PointIn(region);
                if (Hits(view, part, view->ConvertFromScreen(screen)))
                    return Target{window_->ConvertFromScreen(screen), Describe(view, part)};
            }
            candidates.erase(candidates.begin() + long(index));
        }
        return std::nullopt;
    }

    // A point of the client area as it shows (the maximized picture while one is shown);
    // anywhere in the window when menus cover all of it.
    Target InClientArea() {
        harness::WindowLock lock(window_);
        const BRegion area = ClientArea();
        return Target{area.IsEmpty() ? Anywhere() : random_.PointIn(area), "client area"};
    }
    // A point anywhere in the window, or up to `beyond` pixels outside it.
    BPoint Anywhere(float beyond = 0) const {
        harness::WindowLock lock(window_);
        BRect bounds = window_->Bounds().InsetByCopy(-beyond, -beyond);
        return random_.PointIn(bounds);
    }

    BPoint BarItem(int32 index) const {
        harness::WindowLock lock(window_);
        BMenuBar* bar = window_->KeyMenuBar();
        return Centre(bar->ConvertToWindow(bar->ItemAt(index)->Frame()));
    }
    // The bar item whose menu is open, or -1.
    int32 OpenMenuIndex() const {
        harness::WindowLock lock(window_);
        BMenuBar* bar = window_->KeyMenuBar();
        for (int32 i = 0; i < bar->CountItems(); i++) {
            if (bar->SubmenuAt(i)->Window() != nullptr)
                return i;
        }
        return -1;
    }
    // The items of the open menu that show and can be chosen, "Quit" left out: the soak
    // ends the program itself.
    std::vector<MenuEntry> OpenMenuEntries() const {
        harness::WindowLock lock(window_);
        std::vector<MenuEntry> entries;
        int32 index = OpenMenuIndex();
        if (index < 0)
            return entries;
        BMenu* menu = window_->KeyMenuBar()->SubmenuAt(index);
        BRect shown = menu->ConvertToWindow(menu->Bounds());
        for (int32 i = 0; i < menu->CountItems(); i++) {
            BMenuItem* item = menu->ItemAt(i);
            BPoint centre = Centre(menu->ConvertToWindow(item->Frame()));
            if (dynamic_cast<BSeparatorItem*>(item) == nullptr &&
                std::string(item->Label()) != kQuit && shown.Contains(centre))
                entries.push_back(MenuEntry{item->Label(), centre});
        }
        return entries;
    }
    // `where`, or, when it lies on the open File menu's "Quit", a point just below that menu,
    // which closes it.
    std::optional<BPoint> OffQuit(BPoint where) const {
        harness::WindowLock lock(window_);
        if (OpenMenuIndex() != kFileMenu)
            return std::nullopt;
        BMenu* menu = window_->KeyMenuBar()->SubmenuAt(kFileMenu);
        BMenuItem* quit = menu->FindItem(kQuit);
        if (quit == nullptr || !menu->ConvertToWindow(quit->Frame()).Contains(where))
            return std::nullopt;
        return BPoint(where.x, menu->ConvertToWindow(menu->Bounds()).bottom + 8);
    }

    std::vector<BarState> ShownBars() const {
        harness::WindowLock lock(window_);
        std::vector<BarState> bars;
        for (orientation direction : {B_HORIZONTAL, B_VERTICAL}) {
            BScrollBar* bar = Scroller()->ScrollBar(direction);
            if (bar->IsHidden())
                continue;
            BarState state{
                direction,        bar->ConvertToWindow(bar->Bounds()), bar->Value(), 0, 0,
                bar->Proportion()};
            bar->GetRange(&state.min, &state.max);
            bars.push_back(state);
        }
        return bars;
    }

    std::optional<BRect> RestoreButton() const {
        harness::WindowLock lock(window_);
        BView* button = window_->FindView("RestoreButton");
        if (button == nullptr || button->IsHidden())
            return std::nullopt;
        return button->Frame();
    }

    // The part of the window the client area shows, less the views over it: the client
    // view, or the maximized content while a frame is maximized.
    BRegion ClientArea() const {
        harness::WindowLock lock(window_);
        const BView* shown =
            client_->SomeViewMaximized() ? client_test::ClientState::Content(*client_) : client_;
        BRegion area(shown->ConvertToWindow(shown->Bounds()) & window_->Bounds());
        for (int32 i = 0; i < window_->CountChildren(); i++) {
            BView* view = window_->ChildAt(i);
            if (!view->IsHidden() && !IsPartOfTheViewer(view))
                area.Exclude(view->Frame());
        }
        return area;
    }

    BScrollView* Scroller() const {
        harness::WindowLock lock(window_);
        return dynamic_cast<BScrollView*>(client_->Parent());
    }

    static BPoint Centre(BRect rect) {
        return BPoint(std::floor((rect.left + rect.right) / 2),
                      std::floor((rect.top + rect.bottom) / 2));
    }

    static constexpr int32 kFileMenu = 0;
    static constexpr int32 kWindowMenu = 1;

private:
    static constexpr const char* kQuit = "Quit";

    // The window's own top-level views: its menu bar, the scroll view around the client
    // area, the restore button and a maximized picture.
    bool IsPartOfTheViewer(const BView* view) const {
        return view == window_->KeyMenuBar() || view == client_->Parent() ||
               view == window_->FindView("RestoreButton") ||
               view == client_test::ClientState::Content(*client_);
    }

    // Each visible child that shows something of `part`, with the screen region where it
    // might (the hit test decides).
    std::vector<std::pair<CZOrderedView*, BRegion>> Showing(FramePart part) const {
        std::vector<std::pair<CZOrderedView*, BRegion>> showing;
        std::vector<CZOrderedView*> order;
        if (client_->SomeViewMaximized() || !client_test::ReadZOrder(*client_, order))
            return showing;
        BRegion shown = ClientArea();
        const BPoint origin = window_->ConvertToScreen(BPoint(0, 0));
        shown.OffsetBy(int32(origin.x), int32(origin.y));
        BRegion above;
        for (CZOrderedView* view : order) {
            if (view->IsHidden())
                continue;
            const BRect screen = view->ConvertToScreen(view->Bounds());
            BRegion region = RoughPart(view, part);
            region.IntersectWith(shown);
            region.Exclude(above);
            above.Include(screen);
            if (!region.IsEmpty())
                showing.emplace_back(view, region);
        }
        return showing;
    }

    // Where on screen `part` lies on `view`, or nothing when it is not on views of its kind.
    static BRegion RoughPart(CZOrderedView* view, FramePart part) {
        auto* title = dynamic_cast<CMDITitleView*>(view);
        auto* frame = dynamic_cast<CMDIView*>(view);
        BRect local;
        switch (part) {
            case FramePart::title:
                local = title ? title->Bounds() : BRect();
                break;
            case FramePart::closeBox:
                local = title ? title->CloseButtonRect() : BRect();
                break;
            case FramePart::maximizeBox:
                local = title ? title->MaximizeButtonRect() : BRect();
                break;
            case FramePart::border:
                local = frame ? frame->Bounds() : BRect();
                break;
            case FramePart::corner:
                local = frame ? Corner(frame->Bounds()) : BRect();
                break;
            case FramePart::picture:
                local = frame ? frame->ClientRect() : BRect();
                break;
        }
        if (!local.IsValid())
            return BRegion();
        BRegion region(view->ConvertToScreen(local));
        if (part == FramePart::border)
            region.Exclude(view->ConvertToScreen(frame->ClientRect()));
        return region;
    }

    // The square at the bottom right of a frame's bounds that holds its resize corner.
    static BRect Corner(BRect bounds) {
        return BRect(bounds.right - CMDIView::sizeEdgeWidth,
                     bounds.bottom - CMDIView::sizeEdgeHeight, bounds.right, bounds.bottom);
    }

    static bool Hits(CZOrderedView* view, FramePart part, BPoint local) {
        if (auto* title = dynamic_cast<CMDITitleView*>(view)) {
            int32 code = title->HitTest(local);
            return (part == FramePart::title && code == HIT_TITLE) ||
                   (part == FramePart::closeBox && code == HIT_CLOSE_BOX) ||
                   (part == FramePart::maximizeBox && code == HIT_MAXIMIZE_BOX);
        }
        auto* frame = static_cast<CMDIView*>(view);
        int32 code = frame->HitTest(local);
        return (part == FramePart::border && code == HIT_BORDER) ||
               (part == FramePart::corner && code == HIT_SIZE_EDGE) ||
               (part == FramePart::picture && code == HIT_NONE);
    }

    static std::string Describe(CZOrderedView* view, FramePart part) {
        auto* title = dynamic_cast<CMDITitleView*>(view);
        CTitledView* frame = title ? title->Target() : static_cast<CTitledView*>(view);
        return std::string(NameOf(part)) + " of " + frame->Title();
    }

    BWindow* window_;
    CMDIClientView* client_;
    SoakRandom& random_;
};

}  // namespace soak
