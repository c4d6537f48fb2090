// Frames with title bar buttons of the program's own: a factory installed before the window
// is built makes every close and maximize box, a flat red square with a cross and a flat
// green square with a window in it. Without a display, or with FLAT_BUTTONS_SCREENSHOT=FILE,
// the window is drawn offscreen and written to a PNG file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AppDefs.h"
#include "Application.h"
#include "DecorationFactory.h"
#include "DisplaySelection.h"
#include "Errors.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "ScrollView.h"
#include "View.h"
#include "Window.h"

namespace {

// A flat square in one colour with a white glyph; darker while pressed.
class FlatButton : public IButtonDecoration {
public:
    FlatButton(BView* givenView, rgb_color givenFace) : view(givenView), face(givenFace) {}

    // The high colour belongs to the view, which draws other things with it, so it is saved first
    // and restored last.
    void Draw() override {
        const rgb_color saved = view->HighColor();
        const BRect box = Bounds();
        view->SetHighColor(pressed ? tint_color(face, B_DARKEN_2_TINT) : face);
        view->FillRect(box);
        view->SetHighColor(tint_color(face, B_DARKEN_4_TINT));
        view->StrokeRect(box);
        view->SetHighColor(255, 255, 255);
        // For a box from 0 to 13 the glyph gets 3 to 10, clear of the dark frame.
        DrawGlyph(box.InsetByCopy(3, 3));
        view->SetHighColor(saved);
    }
    // Stored only so that BackgroundColor() can return it; Draw() covers the whole square with the
    // face colour.
    void SetBackgroundColor(CColor color) override { background = color; }
    CColor BackgroundColor() override { return background; }
    bool Pressed() const override { return pressed; }
    void SetPressed(bool newPressed) override {
        // An unchanged state asks for no redraw, so repeated calls with the same value cost
        // nothing.
        if (newPressed == pressed)
            return;
        pressed = newPressed;
        view->Invalidate(Bounds());
    }
    // Only the next Draw() shows the new place; nothing is invalidated here.
    void SetPosition(BPoint leftTop) override { position = leftTop; }
    BRect Bounds() const override {
        return BRect(position.x, position.y, position.x + Width(), position.y + Height());
    }
    float Width() const override { return 13; }
    float Height() const override { return 13; }

protected:
    // Called by Draw() with the high colour already white. An override just strokes its shape
    // inside `area` and need not restore the colour.
    virtual void DrawGlyph(BRect area) = 0;
    BView* View() const { return view; }

private:
    BView* view;  // drawn into; not owned
    rgb_color face;
    CColor background;
    BPoint position;
    bool pressed = false;
};

class FlatCloseButton : public FlatButton {
public:
    explicit FlatCloseButton(BView* givenView) : FlatButton(givenView, make_color(204, 51, 51)) {}

protected:
    void DrawGlyph(BRect area) override {
        View()->StrokeLine(area.LeftTop(), area.RightBottom());
        View()->StrokeLine(area.LeftBottom(), area.RightTop());
    }
};

class FlatMaximizeButton : public FlatButton {
public:
    explicit FlatMaximizeButton(BView* givenView)
        : FlatButton(givenView, make_color(51, 153, 68)) {}

protected:
    void DrawGlyph(BRect area) override {
        View()->StrokeRect(area);
        // A second stroke right below the top edge makes that edge two pixels thick, like a title
        // bar.
        View()->StrokeLine(area.LeftTop() + BPoint(0, 1), area.RightTop() + BPoint(0, 1));
    }
};

// The global holder owns the single instance, while each button it returns belongs to the view
// code that asked for it.
class FlatButtonFactory : public IDecorationFactory {
public:
    IButtonDecoration* CreateCloseButton(BView* view) override {
        return new FlatCloseButton(view);
    }
    IButtonDecoration* CreateMaximizeButton(BView* view) override {
        return new FlatMaximizeButton(view);
    }
};

class Page : public BView {
public:
    explicit Page(BRect frame) : BView(frame, "page", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {
        SetViewColor(250, 250, 250);
    }
    void Draw(BRect) override {
        SetHighColor(0, 0, 0);
        DrawString("Buttons of my own", BPoint(10, 20));
    }
};

class FlatWindow : public BWindow {
public:
    FlatWindow()
        : BWindow(BRect(100, 100, 599, 399), "Flat buttons", B_DOCUMENT_WINDOW,
                  B_QUIT_ON_WINDOW_CLOSE) {
        // BScrollView adds its bars outside the target view, so the client is made smaller by
        // their thickness; otherwise the bars would lie beyond the window's edge.
        BRect area = Bounds();
        area.right -= B_V_SCROLL_BAR_WIDTH;
        area.bottom -= B_H_SCROLL_BAR_HEIGHT;
        auto* client = new CMDIClientView(area, "ClientView", B_FOLLOW_ALL_SIDES, 0);
        AddChild(new BScrollView("Scroller", client, B_FOLLOW_ALL_SIDES, 0, true, true,
                                 B_NO_BORDER));
        for (int i = 0; i < 2; i++) {
            auto* frame = new CMDIView(BRect(0, 0, 10, 10), "Page", new Page(BRect(0, 0, 219, 139)),
                                       0, CMDIView::kFitToClient);
            client->AddMDIView(frame);
            // The frames go to (20, 20) and (80, 70).
            client->MoveViewTo(frame, BPoint(20 + 60 * i, 20 + 50 * i));
        }
    }
};

class FlatApp : public BApplication {
public:
    explicit FlatApp(std::string givenScreenshot)
        : BApplication("application/x-vnd.example-flat-buttons"),
          screenshot(std::move(givenScreenshot)) {}

    // Called once the application's message loop runs. Without a file name the window simply stays
    // open for the user.
    void ReadyToRun() override {
        auto* window = new FlatWindow();
        window->Show();
        if (screenshot.empty())
            return;
        // The wait comes before the lock: the window's own thread needs that lock to handle its
        // messages, so pending drawing could not finish while it is held here.
        window->WaitForIdle();
        window->Lock();
        const status_t status = window->SaveAsPNG(screenshot.c_str());
        window->Unlock();
        if (status == B_OK)
            std::printf("The window was written to %s\n", screenshot.c_str());
        else
            std::printf("Could not write %s: %s\n", screenshot.c_str(), strerror(status));
        // Posted after a failed write as well, since an offscreen run has no user who could close
        // the window.
        PostMessage(B_QUIT_REQUESTED);
    }

private:
    std::string screenshot;
};

}  // namespace

int main() {
    // Before any title bar exists: views made earlier keep the buttons they have.
    SetDecorationFactory(new FlatButtonFactory);

    // getenv() returns null for an unset variable, and a std::string must not be built from null.
    const char* requested = std::getenv("FLAT_BUTTONS_SCREENSHOT");
    std::string screenshot = requested ? requested : "";
    // A requested file settles the test at once, so the window system is not tried. Otherwise a
    // failed selection leads to the same offscreen branch, and only then is the default file name
    // used.
    if (!screenshot.empty() || select_display(display_kind::window_system) != B_OK) {
        select_display(display_kind::offscreen);
        if (screenshot.empty())
            screenshot = "flat-buttons.png";
    }
    FlatApp app(screenshot);
    app.Run();
    return 0;
}
