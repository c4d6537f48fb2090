// The mouse action a frame owns, bound to that frame. Every press activates the frame; a
// primary press on the resize corner resizes it within its size limits, on the border moves
// it, and a primary double click minimizes it; a secondary press sends it to the back. While
// a move or resize is in progress the view holds the pointer and the window's mouse routing
// is off (CMDIClientView::mouseRedirect).
#pragma once

#include "Rect.h"
#include "ViewMouseAction.h"

class CMDIClientView;
class CMDIView;

class CMDIMouseAction : public CViewMouseAction {
public:
    // The size of the area around a press inside which the next press may count as a
    // double click: the pointer may move a pixel either way.
    static constexpr float dblClickWidth = 2.0f;
    static constexpr float dblClickHeight = 2.0f;

    explicit CMDIMouseAction(BView* view);
    // An action destroyed in the middle of a drag, with its frame, gives the window's mouse
    // routing back: no release will reach it any more.
    ~CMDIMouseAction() override;

    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit) override;
    void MouseUp(BPoint where) override;
    // Through the client view, which moves the title bar along and keeps the size limits.
    void MoveControledTo(float x, float y) override;
    void ResizeControledTo(float width, float height) override;

    // What a press means, from its hit-test code, its buttons and its click count.
    virtual void HandleMouseDown(BPoint where, int32 hitCode, int32 buttons, int32 clicks);
    // Follows the pointer; `dx` and `dy` are measured on screen from dragPoint.
    virtual void HandleMouseMove(BPoint where, BPoint screenWhere, float dx, float dy);
    // Ends a move or resize: the client view's end hook.
    virtual void HandleMouseUp(BPoint where);
    // The frame the action works on, or null.
    virtual CMDIView* MDIView();
    // Drops whatever the press started without acting on it: idle again, with the pointer
    // and the window's mouse routing given back. Nothing happens while idle. The client view
    // calls it to cancel a drag.
    virtual void StopTracking();

    // The client view holding the action's view, or null.
    CMDIClientView* ClientView() const;

protected:
    // A hit-test code: HIT_NONE idle, HIT_SIZE_EDGE resizing, HIT_BORDER moving (from the
    // title too), HIT_CLOSE_BOX or HIT_MAXIMIZE_BOX while that box is held.
    int32 action;
    BPoint dragPoint;  // on screen: where the next movement is measured from
    BRect clickRect;   // on screen, around the previous press; contains no point at first

private:
    struct Press {
        int32 buttons;
        int32 clicks;
    };
    // The buttons and click count of the press being handled.
    Press ReadPress() const;
    // Where the pointer is on screen, from the message being handled.
    BPoint PointerOnScreen(BPoint where) const;
    // Resizes by (dx, dy) within the frame's limits; a limit that stops an edge moves
    // dragPoint onto that edge, so that the pointer must come back past it to act again.
    void DragResize(CMDIView* frame, BPoint screenWhere, float dx, float dy);
    void DragMove(BPoint screenWhere, float dx, float dy);
};
