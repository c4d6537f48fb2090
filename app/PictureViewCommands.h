// What the View menu does to one picture's frame in the client area: shows the picture at
// its own size, fits it into the visible part of the client area, zooms it, turns it. The
// frame's content must be a CBitmapView; frames with another content are left alone, as
// are frames that cannot be resized (MDI_NOT_RESIZABLE) for the commands that resize.
#pragma once

#include "Rect.h"
#include "SupportDefs.h"

class CBitmapView;
class CMDIClientView;
class CMDIView;

class CPictureViewCommands {
public:
    // Each zoom step grows or shrinks by this factor.
    static constexpr double zoomStep = 1.25;

    explicit CPictureViewCommands(CMDIClientView* givenClientView) : clientView(givenClientView) {}

    // The frame takes the picture's own size plus its border, as a new frame does.
    void ShowActualSize(CMDIView* frame) const;
    // The frame is made as large as shows the picture, proportions kept, in the visible part
    // of the client area below the frame's title bar, and moved to that part's top left.
    void FitInView(CMDIView* frame) const;
    // Whether the frame's picture is larger than what FitInView fits it to at most.
    bool LargerThanView(CMDIView* frame) const;
    // The frame grows (factor above 1) or shrinks around its top-left corner, showing the
    // picture `factor` times as large, proportions kept, within the frame's size limits.
    void Zoom(CMDIView* frame, double factor) const;
    // The picture turns clockwise by `quarterTurns` (negative: counter-clockwise); the frame
    // swaps its width and height for an odd number.
    void Rotate(CMDIView* frame, int32 quarterTurns) const;

    // The frame's picture view, or null when its content is something else.
    static CBitmapView* PictureViewOf(CMDIView* frame);

private:
    // The room for the frame's content below its title bar in the visible client area.
    BRect ContentRoom(CMDIView* frame) const;
    void ResizeContentTo(CMDIView* frame, int32 width, int32 height) const;
    // The scroll bars reach the frame where it is now.
    void FitScrollBars() const;
    static bool Resizable(CMDIView* frame);

    CMDIClientView* clientView;  // not owned
};
