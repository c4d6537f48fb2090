// The kit on a real display, for the end-to-end test: one window of coloured views. A click
// repaints the view under it in a second colour with a black mark at the click, so that a
// screenshot shows which view got it and at which local coordinates; every event the views
// and the window see is written to stdout, one line each. Ctrl+Q or the close button quits
// with exit status 0.
#include <cstdio>
#include <string>

#include "AppDefs.h"
#include "Application.h"
#include "DisplaySelection.h"
#include "Errors.h"
#include "Message.h"
#include "View.h"
#include "Window.h"

namespace {

constexpr rgb_color kBackground = {128, 128, 128, 255};
constexpr rgb_color kLeft = {200, 0, 0, 255};
constexpr rgb_color kLeftClicked = {240, 220, 0, 255};
constexpr rgb_color kRight = {0, 0, 200, 255};
constexpr rgb_color kRightClicked = {0, 200, 200, 255};
constexpr rgb_color kInner = {0, 160, 0, 255};
constexpr rgb_color kInnerClicked = {200, 0, 200, 255};
constexpr rgb_color kMark = {0, 0, 0, 255};

std::string Hex(const char* bytes, int32 count) {
    std::string hex;
    for (int32 i = 0; i < count; i++) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", static_cast<uint8>(bytes[i]));
        hex += digits;
    }
    return hex;
}

// A view of one colour that turns to its second colour and marks the spot when clicked.
class ProbeView : public BView {
public:
    ProbeView(BRect frame, const char* name, rgb_color color, rgb_color clicked,
              uint32 resizingMode = B_FOLLOW_NONE)
        : BView(frame, name, resizingMode, B_WILL_DRAW), clicked_(clicked) {
        SetViewColor(color);
    }

    void MouseDown(BPoint where) override {
        const BMessage* message = Window()->CurrentMessage();
        std::printf("mouse-down view=%s where=%g,%g buttons=%d clicks=%d modifiers=0x%x\n", Name(),
                    where.x, where.y, message->GetInt32("buttons", -1),
                    message->GetInt32("clicks", -1), message->GetInt32("modifiers", -1));
        SetViewColor(clicked_);
        mark_ = where;
        marked_ = true;
        Invalidate();
    }

    void KeyDown(const char* bytes, int32 numBytes) override {
        const BMessage* message = Window()->CurrentMessage();
        std::printf("key-down view=%s bytes=%s modifiers=0x%x\n", Name(),
                    Hex(bytes, numBytes).c_str(), message->GetInt32("modifiers", -1));
    }

    void MessageReceived(BMessage* message) override {
        if (message->what != B_MOUSE_WHEEL_CHANGED) {
            BView::MessageReceived(message);
            return;
        }
        std::printf("wheel view=%s delta=%g,%g\n", Name(), message->GetFloat("be:wheel_delta_x", 0),
                    message->GetFloat("be:wheel_delta_y", 0));
    }

    void Draw(BRect) override {
        if (!marked_)
            return;
        SetHighColor(kMark);
        FillRect(BRect(mark_.x - 2, mark_.y - 2, mark_.x + 2, mark_.y + 2));
    }

private:
    rgb_color clicked_;
    BPoint mark_;
    bool marked_ = false;
};

class ProbeWindow : public BWindow {
public:
    ProbeWindow()
        : BWindow(BRect(100, 100, 499, 299), "e2e-window", B_TITLED_WINDOW,
                  B_QUIT_ON_WINDOW_CLOSE) {
        auto* background =
            new ProbeView(Bounds(), "background", kBackground, kBackground, B_FOLLOW_ALL);
        AddChild(background);
        auto* left = new ProbeView(BRect(10, 10, 189, 189), "left", kLeft, kLeftClicked);
        background->AddChild(left);
        auto* right = new ProbeView(BRect(210, 10, 389, 189), "right", kRight, kRightClicked);
        background->AddChild(right);
        right->AddChild(new ProbeView(BRect(40, 40, 139, 139), "inner", kInner, kInnerClicked));
        left->MakeFocus();
        AddShortcut('q', 0, new BMessage(B_QUIT_REQUESTED));
    }

    void WindowActivated(bool active) override {
        std::printf("window-activated active=%d\n", active);
    }

    void FrameResized(float width, float height) override {
        std::printf("window-resized size=%gx%g\n", width, height);
    }

    bool QuitRequested() override {
        std::printf("quit-requested\n");
        return true;
    }
};

class ProbeApplication : public BApplication {
public:
    ProbeApplication() : BApplication("application/x-vnd.pictavo-e2e-window") {}

    void ReadyToRun() override { (new ProbeWindow())->Show(); }
};

}  // namespace

int main() {
    // The test reads the lines as they come.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    status_t status = select_display(display_kind::window_system);
    if (status != B_OK) {
        std::fprintf(stderr, "e2e_window: no display: %s\n", strerror(status));
        return 2;
    }
    ProbeApplication application;
    application.Run();
    return 0;
}
