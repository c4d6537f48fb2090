// The smallest MDI program: three child frames in a client area with scroll bars. The
// README shows this file; it is built so that the example stays true.
#include "Application.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "ScrollView.h"
#include "Window.h"

// The content of one child frame; following all sides, it grows and shrinks with the view that
// holds it.
class Note : public BView {
public:
    explicit Note(BRect frame) : BView(frame, "note", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {
        SetViewColor(255, 255, 240);
    }
    void Draw(BRect) override {
        SetHighColor(0, 0, 0);
        DrawString("Hello from a child frame", BPoint(10, 20));
    }
};

class NotesWindow : public BWindow {
public:
    NotesWindow()
        : BWindow(BRect(100, 100, 699, 499), "Notes", B_DOCUMENT_WINDOW, B_QUIT_ON_WINDOW_CLOSE) {
        BRect area = Bounds();
        // The scroll bars are added outside the client view, so their thickness is taken off first
        // and everything fits the window.
        area.right -= B_V_SCROLL_BAR_WIDTH;
        area.bottom -= B_H_SCROLL_BAR_HEIGHT;
        auto* client = new CMDIClientView(area, "ClientView", B_FOLLOW_ALL_SIDES, 0);
        AddChild(new BScrollView("Scroller", client, B_FOLLOW_ALL_SIDES, 0, true, true,
                                 B_NO_BORDER));
        for (int i = 0; i < 3; i++) {
            auto* frame = new CMDIView(BRect(0, 0, 10, 10), "Note", new Note(BRect(0, 0, 239, 159)),
                                       0, CMDIView::kFitToClient);
            client->AddMDIView(frame);
            // Each frame is added before it is moved, as the client does the moving. The three
            // land at (20, 40), (60, 70) and (100, 100).
            client->MoveViewTo(frame, BPoint(20 + 40 * i, 40 + 30 * i));
        }
    }
};

class NotesApp : public BApplication {
public:
    NotesApp() : BApplication("application/x-vnd.example-notes") {}
    // The pointer is not kept: a BWindow deletes itself when it quits.
    void ReadyToRun() override { (new NotesWindow())->Show(); }
};

int main() {
    NotesApp app;
    app.Run();
    return 0;
}
