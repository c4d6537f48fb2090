// The view that hosts the child frames of one window. Its registry is the z-order of its
// children: every frame and the frame's title view are sibling children, the title view
// directly above its frame. It keeps one frame active and names it in the window title,
// executes the command messages, moves and resizes frames with their title views, tiles and
// stacks them, and fits the scroll bars of its scroll view to the area the frames cover.
// One frame at a time can be maximized: its content is shown in place of the whole client
// area, with a restore button at the right end of the window's key menu bar. While attached
// it routes the window's mouse messages to the view visible under the pointer and offers the
// frame operations on the keyboard, through two filters on the window.
// It never deletes a frame: a removed frame and its title view belong to the caller, except
// through CloseView.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "InterfaceDefs.h"
#include "MDIMessages.h"
#include "ZOrderedViewManager.h"

class BScrollView;
class CMaximizeButtonView;
class CMDIKeyFilter;
class CMDIView;
class CTitledView;
class CTitleView;

class CMDIClientView : public CZOrderedViewManager {
public:
    class CMDIWindowFilter;
    // Which way the keyboard steps through the frames.
    enum class Step { next, previous };

    // B_FRAME_EVENTS is added to `flags`: the scroll bars follow the view's size.
    CMDIClientView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    ~CMDIClientView() override;

    // The command messages of MDIMessages.h; a frame command whose pointer is missing, null
    // or not one of this view's frames is ignored. Other codes go to BView.
    void MessageReceived(BMessage* message) override;
    // Grey background, the mouse and key filters installed, the data rectangle computed and
    // the window's title captured.
    void AttachedToWindow() override;
    void DetachedFromWindow() override;
    // The first call also brings the data rectangle and the bars in line; every call passes
    // the window's state on to the active frame.
    void WindowActivated(bool active) override;
    // Fits the scroll bars to the new size; the resizes that fitting makes do not report back.
    void FrameResized(float width, float height) override;
    void TargetedByScrollView(BScrollView* scrollView) override;

    // Adds the frame (not null) with a new title view unless it has MDI_NO_TITLE, where it
    // was built, and activates it.
    virtual void AddMDIView(CMDIView* view);
    // Takes the frame (not null) and its title view out; they are not deleted. An active
    // frame hands activation to the nearest visible frame below it; a maximized one is
    // restored first.
    virtual void RemoveMDIView(CMDIView* view);
    // Closes the frame as its close box does: when its CanClose() agrees, removes it and
    // deletes its title view and the frame itself. False when the frame refused or is null.
    virtual bool CloseView(CMDIView* view);
    // Makes the frame active, brings it to the front and shows it; null leaves no frame
    // active.
    virtual void ActivateView(CMDIView* view);
    virtual void BringToFront(CMDIView* view);
    // An active frame sent back hands activation to the visible frame that was below it.
    virtual void SendToBack(CMDIView* view);
    virtual void ShowView(CMDIView* view);
    // An active frame hidden hands activation to the nearest visible frame below it.
    virtual void HideView(CMDIView* view);
    // Puts the content of the frame maximized so far back into it, then shows the content of
    // `view` in place of the client area (of its scroll view, when it has one), which is
    // hidden meanwhile. Null only puts the content back: the client area stays hidden until
    // RestoreView. A frame without content, or a client view without a parent, cannot be
    // maximized; when that leaves nothing maximized, the client area comes back as after a
    // restore. The restore button is shown while something is maximized, hidden otherwise.
    virtual void MaximizeView(CMDIView* view);
    // Hides a visible frame; null and hidden frames are ignored. While a frame is maximized
    // every frame counts as hidden, so nothing changes then.
    virtual void MinimizeView(CMDIView* view);
    // Back to the normal state: the content in its frame, the client area shown and clipped
    // again, the bars fitted, the button hidden. Nothing happens when nothing is maximized.
    virtual void RestoreView();
    // A frame keeps within its size limits (the maximum first, so a minimum above it wins);
    // a frame with MDI_NOT_RESIZABLE is left alone. Title views have no limits.
    virtual void ResizeViewTo(CZOrderedView* view, float width, float height);
    // `where` is the new left-top corner in this view's coordinates; a frame's title view
    // moves along on the frame's top edge.
    virtual void MoveViewTo(CZOrderedView* view, BPoint where);
    // A drag brackets its moves and resizes with these; the scroll bars follow at its end.
    virtual void BeginViewMove(CMDIView* view);
    virtual void EndViewMove(CMDIView* view);
    virtual void BeginViewResize(CMDIView* view);
    virtual void EndViewResize(CMDIView* view);
    // Puts the frame of the move or resize in progress back where the drag started and ends
    // the drag; false when no drag is in progress.
    virtual bool CancelDrag();
    // The captured title, followed by " - " and the active frame's title when one is active.
    virtual void UpdateWindowTitle();
    // Shares the bounds among the visible frames, with the edges between them on whole
    // pixels: one below the other when `horizontal` (kOneBelowAnother), else side by side
    // (kSideBySide).
    static constexpr bool kOneBelowAnother = true;
    static constexpr bool kSideBySide = false;
    virtual void TileViews(bool horizontal);
    // A cascade of the visible frames, 30 pixels apart, the backmost reaching the bounds'
    // right and bottom edges.
    virtual void StackViews();
    // Frames only, never title views; hidden ones included.
    virtual int32 CountMDIViews() const;
    // The next frame below `after` (any child; the front when null), or null at the back.
    virtual CMDIView* GetNextMDIView(CZOrderedView* after) const;
    virtual int32 CountVisibleMDIViews() const;
    virtual CMDIView* GetNextVisibleMDIView(CZOrderedView* after) const;
    // The deepest view visible under a point in screen coordinates: the frontmost visible
    // z-ordered child containing it (stored in *hitChild when given), then, below it, the
    // first visible child by index at each level. Null outside the bounds or on the empty
    // background. The children are compared by their cached screen rectangles.
    virtual BView* ViewFromPoint(BPoint& screenPoint, CZOrderedView** hitChild);
    // The union of the visible children's frames, from the origin on; the scroll bars follow
    // it when `updateScrollBars` (kUpdateScrollBars).
    static constexpr bool kUpdateScrollBars = true;
    virtual void UpdateDataRect(bool updateScrollBars);
    // Fits range, proportion and value of both bars to the data rectangle and the bounds,
    // showing a bar that is needed and hiding one that is not.
    virtual void UpdateScrollBars();
    // Shows the bar and shrinks this view to make room for it.
    virtual void ShowScrollBar(bool horizontal);
    // Hides the bar and grows this view into its room.
    virtual void HideScrollBar(bool horizontal);
    // Shortens the key menu bar by its height plus one and shows the restore button, a square
    // as high as the bar, in the room this makes; nothing when the button is shown already.
    // A window without a key menu bar gets no button: restoring is then left to
    // MDI_MSG_RESTORE and the keyboard.
    virtual void ShowRestoreButton();
    // Hides the button and gives the bar its width back; nothing when the button is not shown.
    virtual void HideRestoreButton();
    virtual bool SomeViewMaximized() const;
    // A new title view for `titled`, sized later by its ResizeToPreferred.
    virtual CTitleView* CreateTitleView(CTitledView* titled) const;
    // Activates the frame after the active one, or before it, among the frames not minimized
    // in the order the Window menu lists them (MDIViewsByTitle), wrapping around; the first,
    // or the last, when none is active. A maximized display passes to the frame activated.
    virtual void StepActiveView(Step step);

    // The active frame, or null.
    CMDIView* ActiveView() const { return activeView; }

    // False while a drag or a held box has the pointer: the window filter then routes nothing.
    static bool mouseRedirect;

protected:
    // The deepest descendant of `view` under the point, in screen coordinates, children
    // tested by index, hidden ones skipped; `view` itself when none contains it.
    BView* Internal_ViewFromPoint(BView* view, BPoint& screenPoint);

    // Runs the data rectangle's update that the batch deferred.
    void Z_BatchEnded() override;

    CMDIView* maximizedView;
    BView* maximizedContent;  // non-null exactly while a frame is maximized
    BView* hiddenView;
    std::unique_ptr<CMDIWindowFilter> windowFilter;  // installed on the window while attached
    std::unique_ptr<CMDIKeyFilter> keyFilter;        // likewise
    CMDIView* activeView;
    BScrollView* scrollView;
    CMaximizeButtonView* restoreButton;
    BRect dataRect;  // in this view's coordinates
    // The window's title as it was at the first title update; the frame's part is added to it.
    std::optional<std::string> baseTitle;
    // An UpdateDataRect asked for inside a z-order batch, and whether it was to update the
    // scroll bars, and an UpdateWindowTitle; each run once when the batch ends.
    bool dataRectDeferred = false;
    bool scrollBarsDeferred = false;
    bool windowTitleDeferred = false;

private:
    // The frame named by a frame command, found among this view's frames without
    // dereferencing the message's pointer; null when it names none of them.
    CMDIView* FrameFromMessage(const BMessage* message) const;
    void InstallWindowFilters();
    void RemoveWindowFilters();
    // Closes the active frame as its close box would, when it has one.
    void CloseActiveView();
    // The first step of maximizing: the maximized content back in its frame. False when
    // nothing was maximized.
    bool PutBackMaximizedContent();
    // The second: `view`'s content in place of the client area, which is hidden. False when
    // it cannot be done, and then nothing changes.
    bool TakeOutContent(CMDIView* view);
    // The hidden client area shown again, all clipping recomputed, the bars fitted.
    void ShowClientArea();
    void RefreshBeforeHiding();
    // Runs `place` in a z-order batch with the data rectangle and the bars updated after it,
    // and once more when the bars' going gave this view more room.
    void ArrangeFillingTheRoom(const std::function<void()>& place);
    // The frames' places and sizes of a tiling or a stack in the bounds as they are.
    void PlaceTiles(bool horizontal);
    void PlaceStack();
    // Fits one bar; true when that showed or hid it, which changes the room of the other.
    bool FitScrollBar(orientation direction);
    // The thickness a bar takes from this view: 0 without one.
    float BarThickness(orientation direction) const;
    // Hidden by its own Hide, whatever its ancestors and the window are: IsHidden() answers
    // true for every view of a hidden window, and for every frame while one is maximized.
    static bool HiddenItself(const BView* view);
    // The title view's height (bottom - top), 0 without one.
    static float TitleHeight(const CMDIView* frame);
    static uint32 MDIFlagsOf(const CMDIView* frame);
    // Whether `frame` is one of this view's frames, found without dereferencing it.
    bool HasFrame(const CMDIView* frame) const;
    // Makes the mouse actions of the frame and of its title bar let go of the pointer.
    static void StopDragActions(CMDIView* frame);

    // The frame a mouse drag is moving or resizing, and where it lay when the drag began.
    struct DragStart {
        CMDIView* frame;
        BRect frameRect;
        bool resizing;
    };
    std::optional<DragStart> dragStart;
};
