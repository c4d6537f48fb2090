// The mouse action a title bar owns, bound to that title bar; it acts on the title bar's
// frame. A press on the close or maximize box holds that box, drawn pressed while the
// pointer is over it; releasing over it closes or maximizes the frame. Presses on the title
// act as on the frame's border: the frame moves so that the title bar stays on its top row.
#pragma once

#include "MDIMouseAction.h"

class CMDITitleView;
class IButtonDecoration;

class CMDITitleMouseAction : public CMDIMouseAction {
public:
    explicit CMDITitleMouseAction(BView* view);

    // A release over the held box closes or maximizes the frame; closing goes through the
    // client view, which deletes the title bar and this action with it.
    void MouseUp(BPoint where) override;
    // (x, y) is the title bar's new left-top corner; the frame goes below it.
    void MoveControledTo(float x, float y) override;
    void HandleMouseDown(BPoint where, int32 hitCode, int32 buttons, int32 clicks) override;
    void HandleMouseMove(BPoint where, BPoint screenWhere, float dx, float dy) override;
    // The title bar's target.
    CMDIView* MDIView() override;
    // Also lets go of a held box.
    void StopTracking() override;

    CMDITitleView* TitleView() const;

private:
    // The box a held state stands for, or null for the other states.
    IButtonDecoration* HeldBox() const;
    // Draws the held box unpressed and makes the action idle.
    void ReleaseHeldBox();
};
