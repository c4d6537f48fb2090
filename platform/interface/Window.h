// A top-level window: a looper on its own thread that owns a tree of views, a back buffer
// they draw into, and the backend's window that shows it. Drawing happens in an update pass
// after each message; input from the backend arrives as messages and is routed to views.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FunctionRef.h"
#include "Looper.h"
#include "Rect.h"
#include "Region.h"

class BMenuBar;
class BView;
class KeyMenu;
class MenuSession;
class MenuTracker;

namespace backend {
class BackBuffer;
class DisplayWindow;
class PointerState;
}  // namespace backend

enum window_type : uint32 {
    B_UNTYPED_WINDOW = 0,
    B_TITLED_WINDOW = 1,
    B_MODAL_WINDOW = 3,
    B_DOCUMENT_WINDOW = 11,
    B_BORDERED_WINDOW = 20,
    B_FLOATING_WINDOW = 21,
    B_NO_BORDER_WINDOW = 19,
};

// Window flags.
enum : uint32 {
    B_NOT_MOVABLE = 0x00000001,
    B_NOT_CLOSABLE = 0x00000020,
    B_NOT_ZOOMABLE = 0x00000040,
    B_NOT_MINIMIZABLE = 0x00004000,
    B_NOT_RESIZABLE = 0x00000002,
    B_NOT_H_RESIZABLE = 0x00000004,
    B_NOT_V_RESIZABLE = 0x00000008,
    B_AVOID_FOCUS = 0x00002000,
    B_ASYNCHRONOUS_CONTROLS = 0x00080000,
    B_QUIT_ON_WINDOW_CLOSE = 0x00100000,
};

enum : uint32 {
    B_CURRENT_WORKSPACE = 0,
    B_ALL_WORKSPACES = 0xffffffff,
};

class BWindow : public BLooper {
public:
    // `frame` is the content area in screen coordinates, edges included.
    BWindow(BRect frame, const char* title, window_type type, uint32 flags,
            uint32 workspace = B_CURRENT_WORKSPACE);
    // Destroys the views. Windows are ended with Quit(), which deletes them.
    ~BWindow() override;

    // The first Show starts the window's thread.
    virtual void Show();
    virtual void Hide();
    bool IsHidden() const { return hiddenState; }
    void Quit() override;
    bool QuitRequested() override;

    void SetTitle(const char* title);
    const char* Title() const { return titleText.c_str(); }
    window_type Type() const { return windowType; }
    uint32 Flags() const { return flagBits; }
    uint32 Workspaces() const { return workspace; }

    BRect Frame() const { return frameRect; }
    BRect Bounds() const;
    void MoveTo(BPoint where);
    void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
    void MoveBy(float dx, float dy);
    void ResizeTo(float width, float height);
    void ResizeBy(float dx, float dy);
    // Full screen the window covers the whole screen without the window manager's frame;
    // turned off it goes back to the frame it had. Without a window manager the window is
    // only moved and resized.
    void SetFullScreen(bool on);
    bool IsFullScreen() const { return restoreFrame.has_value(); }

    void ConvertToScreen(BPoint* point) const;
    BPoint ConvertToScreen(BPoint point) const;
    void ConvertToScreen(BRect* rect) const;
    BRect ConvertToScreen(BRect rect) const;
    void ConvertFromScreen(BPoint* point) const;
    BPoint ConvertFromScreen(BPoint point) const;
    void ConvertFromScreen(BRect* rect) const;
    BRect ConvertFromScreen(BRect rect) const;

    // Top-level views.
    void AddChild(BView* child, BView* sibling = nullptr);
    bool RemoveChild(BView* child);
    BView* ChildAt(int32 index) const;
    int32 CountChildren() const;
    BView* FindView(const char* name) const;
    // The deepest visible view under a point in window coordinates, children tested in
    // index order, first match wins; null outside every view.
    BView* FindView(BPoint where) const;
    BView* CurrentFocus() const { return focus; }
    // The view that gets every pointer event until the buttons are released, if any.
    BView* PointerCaptureView() const { return captureView; }

    bool IsActive() const { return windowActive; }
    void Activate(bool active = true);

    // Drawing reaches the screen at the end of the outermost transaction.
    void BeginViewTransaction();
    void EndViewTransaction();
    // Runs the update pass now if anything is invalid.
    void UpdateIfNeeded();
    // Presents what has been drawn outside an update pass.
    void Flush();

    // Ctrl (the command key) plus `key` posts a copy of `message` to `target` (the window
    // when null). The window owns the message.
    void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target = nullptr);
    void RemoveShortcut(uint32 key, uint32 modifiers);

    BMenuBar* KeyMenuBar() const { return keyMenuBar; }
    // Defined with the menu bar: the window knows it otherwise only as its KeyMenu.
    void SetKeyMenuBar(BMenuBar* bar);

    // Hooks.
    virtual void WindowActivated(bool active);
    virtual void FrameMoved(BPoint newPosition);
    virtual void FrameResized(float newWidth, float newHeight);
    virtual void MenusBeginning();
    virtual void MenusEnded();

    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;

    // Writes the window's pixels (after any pending update) to a PNG file.
    status_t SaveAsPNG(const char* path);
    // A pixel of the back buffer as 0x00rrggbb, for tests and tools.
    uint32 PixelAt(int32 x, int32 y) const;

protected:
    // Posted to a window, or to a handler in it, to have the window activate itself: how
    // another thread hands the focus back to it.
    static constexpr uint32 kActivateRequest = '_ARQ';

    void ProcessMessage(BMessage* message, BHandler* target) override;

private:
    friend class BView;
    friend class MenuTracker;
    // Posted to the window itself when something was invalidated outside its own dispatch.
    static constexpr uint32 kUpdateMessage = '_UPD';
    struct Shortcut {
        uint32 key;
        uint32 modifiers;
        std::unique_ptr<BMessage> message;
        BHandler* target;
    };

    void InvalidateInWindow(const BRegion& region);
    // Runs a pixel operation of a view whose clip is `clip`, touching at most `extent`
    // (both in window coordinates); outside an update pass the buffer is locked for it and
    // the touched part is presented later.
    void PaintInBuffer(const BRegion& clip, BRect extent,
                       FunctionRef<void(pixman_image_t*)> operation);
    void RequestUpdate();
    void UpdatePass();
    void DrawTree(BView* view, BPoint parentOrigin, BRect parentVisible,
                  const BRegion* complexDirty, BRect dirtyFrame);
    void DrawView(BView* view, BRegion&& base);
    void Present(const BRegion& region);
    void NoteDrawn(const BRegion& region);
    void ViewDetached(BView* view);
    void SetFocus(BView* view);
    void LayoutChanged() { layoutGeneration++; }
    uint64 LayoutGeneration() const { return layoutGeneration; }

    void RouteMessage(BMessage* message, BHandler* target);
    bool PassToMenuTracker(BMessage* message);
    void DispatchMouse(BMessage* message);
    void DispatchMouseMoved(BMessage* message, BPoint where);
    void SendMouseMoved(BMessage* message, BView* view, BPoint where, uint32 transit);
    void DispatchMouseToView(BMessage* message, BView* view);
    void DispatchKey(BMessage* message);
    BHandler* WheelTarget();
    bool HandleShortcut(BMessage* message);
    bool OpenKeyMenuBar(BMessage* message);
    void HandleBackendResize(int32 width, int32 height);
    void ResizeContent(float width, float height);
    void SetFrameFromBackend(BRect frame);
    void NotifyActivated(BView* view, bool active);

    std::string titleText;
    window_type windowType;
    uint32 flagBits;
    uint32 workspace;
    BRect frameRect;
    // Where the window goes back to when full screen ends; set only while full screen.
    std::optional<BRect> restoreFrame;
    bool hiddenState = true;
    bool everShown = false;
    bool windowActive = false;

    BView* root;
    BView* focus = nullptr;
    BView* captureView = nullptr;
    BView* mouseView = nullptr;
    bool captureInside = false;
    uint32 buttonsHeld = 0;
    BMenuBar* keyMenuBar = nullptr;
    // The same bar, as what the window's key handling asks of it.
    KeyMenu* keyMenu = nullptr;
    // The open menus, while there are any.
    std::unique_ptr<MenuSession> menuTracker;
    std::vector<Shortcut> shortcuts;

    std::shared_ptr<backend::BackBuffer> buffer;
    std::shared_ptr<backend::PointerState> pointer;
    std::unique_ptr<backend::DisplayWindow> display;

    BRegion dirty;
    BRegion drawnOutsidePass;
    BRegion heldPresent;
    // The children DrawTree visits, a stack its nested calls share; kept for its storage.
    std::vector<uint32> drawCandidates;
    bool inUpdatePass = false;
    bool processingMessage = false;
    bool updateRequested = false;
    int32 transactionDepth = 0;
    uint64 layoutGeneration = 1;
};
