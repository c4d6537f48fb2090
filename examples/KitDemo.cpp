// The kit's demo: a window with overlapping views, text in two faces and a bitmap scaled
// with smoothing. Without a display it writes the window to a PNG file and says where.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AppDefs.h"
#include "Application.h"
#include "Bitmap.h"
#include "DisplaySelection.h"
#include "Errors.h"
#include "Font.h"
#include "Message.h"
#include "View.h"
#include "Window.h"

namespace {

// The window's own message code, sent by its shortcut and turned into a quit request in
// MessageReceived().
constexpr uint32 kQuit = 'dQIT';

// A filled card with a bevelled edge and a caption; a click darkens it.
class CardView : public BView {
public:
    CardView(BRect frame, const char* name, rgb_color givenColor)
        : BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW), color(givenColor) {
        // Draw() fills the whole view, so clearing it to a view colour first would only add
        // flicker.
        SetViewColor(B_TRANSPARENT_COLOR);
    }

    void Draw(BRect) override {
        BRect bounds = Bounds();
        SetHighColor(color);
        FillRect(bounds);
        SetHighColor(tint_color(color, B_LIGHTEN_2_TINT));
        StrokeLine(bounds.LeftBottom(), bounds.LeftTop());
        // With one argument the line starts at the pen, where the previous one ended. The four
        // edges therefore form a chain from the left bottom corner round to itself, and their
        // order matters.
        StrokeLine(bounds.RightTop());
        SetHighColor(tint_color(color, B_DARKEN_2_TINT));
        // The dark half starts at the right top corner and ends at the left bottom one, so both
        // shared corner pixels end up dark.
        StrokeLine(bounds.RightBottom());
        StrokeLine(bounds.LeftBottom());
        SetHighColor(0, 0, 0);
        SetFont(be_bold_font);
        DrawString(Name(), BPoint(8, 18));
    }

    void MouseDown(BPoint) override {
        // Tints the current colour, not the original, so each click goes one step darker.
        color = tint_color(color, B_DARKEN_1_TINT);
        Invalidate();
    }

private:
    rgb_color color;
};

// Text in the plain and bold faces, one truncated to fit.
class TextView : public BView {
public:
    explicit TextView(BRect frame) : BView(frame, "Text", B_FOLLOW_NONE, B_WILL_DRAW) {
        SetViewColor(255, 255, 255);
    }

    void Draw(BRect) override {
        SetHighColor(0, 0, 0);
        SetFont(be_plain_font);
        DrawString("Overlapping siblings draw in tree order.", BPoint(8, 20));
        SetFont(be_bold_font);
        DrawString("Bold face, 12 points", BPoint(8, 40));
        SetFont(be_plain_font);
        // TruncateString() shortens the string in place, so every drawing starts from a fresh copy
        // of the full title.
        std::string title = "A long title that does not fit into the view at all";
        be_plain_font->TruncateString(&title, B_TRUNCATE_END, 260);
        DrawString(title.c_str(), BPoint(8, 60));
    }
};

// A small generated picture drawn scaled into the whole view.
class PictureView : public BView {
public:
    // Bitmap bounds include both ends: 0 to 47 by 0 to 31 makes 48 x 32 pixels, the limits of the
    // loops in Paint().
    explicit PictureView(BRect frame)
        : BView(frame, "Picture", B_FOLLOW_NONE, B_WILL_DRAW),
          bitmap(BRect(0, 0, 47, 31), B_RGB32) {
        SetViewColor(B_TRANSPARENT_COLOR);
        Paint();
    }

    void Draw(BRect) override { DrawBitmap(&bitmap, Bounds()); }

private:
    void Paint() {
        uint8* bits = static_cast<uint8*>(bitmap.Bits());
        for (int32 y = 0; y < 32; y++) {
            // Rows are found through BytesPerRow() because a row may be padded beyond its 48
            // pixels.
            uint32* row = reinterpret_cast<uint32*>(bits + y * bitmap.BytesPerRow());
            for (int32 x = 0; x < 48; x++) {
                // Dividing by the last index makes the ramps reach both ends: x = 0 gives 0 and x
                // = 47 gives 255.
                uint32 red = x * 255 / 47, green = y * 255 / 31;
                // Squares of 8 pixels alternate: (8, 0) gives 1 and so 200, (8, 8) gives 2 and so
                // 60.
                uint32 blue = ((x / 8 + y / 8) % 2) ? 200 : 60;
                // B_RGB32 keeps red, green and blue in the low three bytes. The pixel at (47, 0)
                // becomes 0x00FF00C8.
                row[x] = (red << 16) | (green << 8) | blue;
            }
        }
    }

    BBitmap bitmap;
};

class DemoWindow : public BWindow {
public:
    DemoWindow()
        : BWindow(BRect(100, 100, 579, 459), "Kit demo", B_TITLED_WINDOW, B_QUIT_ON_WINDOW_CLOSE) {
        // Order of adding is order of drawing. Green comes after red and covers it where they
        // overlap, from (120, 80) to (219, 139); blue in turn covers part of green.
        AddChild(new CardView(BRect(20, 20, 219, 139), "Red card", make_color(230, 90, 80)));
        AddChild(new CardView(BRect(120, 80, 319, 199), "Green card", make_color(110, 200, 110)));
        AddChild(new CardView(BRect(60, 150, 259, 269), "Blue card", make_color(100, 140, 230)));
        AddChild(new TextView(BRect(20, 280, 459, 349)));
        AddChild(new PictureView(BRect(300, 20, 459, 139)));
        // The window takes ownership of the message.
        AddShortcut('q', 0, new BMessage(kQuit));
    }

    void MessageReceived(BMessage* message) override {
        if (message->what == kQuit)
            PostMessage(B_QUIT_REQUESTED);
        else
            BWindow::MessageReceived(message);
    }
};

class DemoApp : public BApplication {
public:
    DemoApp(std::string givenScreenshot, bool givenNoDisplay)
        : BApplication("application/x-vnd.kit-demo"),
          screenshot(std::move(givenScreenshot)),
          noDisplay(givenNoDisplay) {}

    void ReadyToRun() override {
        window = new DemoWindow();
        window->Show();
        if (!screenshot.empty())
            WriteScreenshot();
    }

private:
    void WriteScreenshot() {
        // Waits without the lock, which the window's thread needs to finish drawing; the lock is
        // then held just for the saving.
        window->WaitForIdle();
        window->Lock();
        status_t status = window->SaveAsPNG(screenshot.c_str());
        window->Unlock();
        if (status == B_OK)
            std::printf("%sThe demo window was written to %s\n",
                        noDisplay ? "No display available. " : "", screenshot.c_str());
        else
            std::printf("Could not write %s: %s\n", screenshot.c_str(), strerror(status));
        // Ends the program whether or not the file could be written.
        PostMessage(B_QUIT_REQUESTED);
    }

    std::string screenshot;
    // Only changes the wording of the success message.
    bool noDisplay;
    DemoWindow* window = nullptr;
};

}  // namespace

int main() {
    const char* requested = std::getenv("KIT_DEMO_SCREENSHOT");
    std::string screenshot = requested ? requested : "";
    bool noDisplay = false;
    // The window system is tried only when no file was requested.
    if (!screenshot.empty() || select_display(display_kind::window_system) != B_OK) {
        // Must be read before the default name is filled in, after which the string is no longer
        // empty. A requested file leaves this false, as no display was looked for.
        noDisplay = screenshot.empty();
        select_display(display_kind::offscreen);
        if (screenshot.empty())
            screenshot = "kit-demo.png";
    }
    DemoApp app(screenshot, noDisplay);
    app.Run();
    return 0;
}
