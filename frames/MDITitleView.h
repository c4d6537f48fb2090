// The title bar of one child frame: a tab on the frame's upper edge, at its left end, as wide
// as the title and the two boxes need but never wider than the frame. It shows the frame's
// title (cut short with an ellipsis when room is short), a close box at its left end and a
// maximize box at its right end, in the title-bar colour while the frame is active and in
// grey otherwise. It owns its two boxes, made by the decoration factory, and its mouse
// action, which presses the boxes, closes, maximizes, moves and minimizes the frame.
// It expects its target to be a CMDIView and its parent the client view.
#pragma once

#include <memory>

#include "Color.h"
#include "HitTest.h"
#include "TitleView.h"

class BFont;
class CMDIView;
class CMDITitleMouseAction;
class IButtonDecoration;

class CMDITitleView : public CTitleView, public IHitTest {
public:
    static constexpr float distFromCloseBox = 18.0f;
    static constexpr float distFromMaximizeBox = 15.0f;
    static constexpr float distFromRightBorder = 4.0f;
    static constexpr float distFromLeftBorder = 4.0f;
    static constexpr float distFromTopBorder = 4.0f;
    static constexpr float distFromBottomBorder = 2.0f;

    // Attaches itself to `target` and asks the decoration factory for its two boxes.
    CMDITitleView(BRect frame, CTitledView* target);
    // Destroys its mouse action and its boxes; the frame is not touched.
    ~CMDITitleView() override;

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseUp(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    // Wide enough for the whole title and both boxes, but no wider than the frame; as high
    // as the title font or the close box, whichever is higher, plus 6.
    void GetPreferredSize(float* width, float* height) override;

    void Activate(bool on) override;
    // Both resize the title bar to its preferred size through the client view.
    void TargetTitleChanged() override;
    void TargetResized(float width, float height) override;
    // The client view moves the title bar along with its frame.
    void TargetMoved(BPoint where) override;

    virtual bool Active() const;
    // The platform's bold font.
    virtual void GetTitleFont(BFont* font) const;
    // The room for the title between the boxes and the start of its base line.
    virtual void GetTitleWidthAndPos(float& width, BPoint& pos);
    virtual CColor BackgroundColor() const;
    // Whether the frame's MDI flags let the box be shown.
    virtual bool DisplayCloseButton() const;
    virtual bool DisplayMaximizeButton() const;
    // Where the box lies in local coordinates; (-1, -1, -1, -1) when it is not shown.
    virtual BRect CloseButtonRect() const;
    virtual BRect MaximizeButtonRect() const;

    // HIT_CLOSE_BOX, HIT_MAXIMIZE_BOX, or HIT_TITLE for every other point, outside included.
    int32 HitTest(BPoint where) override;

    // The frame it follows, which it does not own.
    CTitledView* Target() const { return target; }
    IButtonDecoration* CloseButton() const { return closeButton.get(); }
    IButtonDecoration* MaximizeButton() const { return maximizeButton.get(); }
    CMDITitleMouseAction* MouseAction() const { return mouseAction.get(); }

protected:
    bool active;
    // Declared in this order so that they are destroyed the other way round: the mouse
    // action first, then the close box, then the maximize box.
    std::unique_ptr<IButtonDecoration> maximizeButton;
    std::unique_ptr<IButtonDecoration> closeButton;
    std::unique_ptr<CMDITitleMouseAction> mouseAction;

private:
    // The target's MDI flags; 0 for a target that is not a frame.
    uint32 TargetFlags() const;
    const char* TargetTitle() const;
    void DrawEdges(CColor background);
    void DrawButton(IButtonDecoration& button, BRect rect, CColor background);
    void DrawTitle(CColor background);
    void FollowTarget();
};
