// One child frame of the MDI client view: a bevelled border, 5 pixels wide, around the
// caller's content view (its only child), with a resize corner at the bottom right, an active
// and an inactive face, size limits and a hit test. Its title bar is a separate sibling that
// it does not own; it only reads the title bar's width. It owns its mouse action, to which it
// passes every mouse event.
#pragma once

#include <memory>

#include "HitTest.h"
#include "Region.h"
#include "TitledView.h"

class CMDIMouseAction;

class CMDIView : public CTitledView, public IHitTest {
public:
    // The bevelled border around the content, on each side.
    static constexpr float borderWidth = 5.0f;
    static constexpr float sizeEdgeWidth = 17.0f;
    static constexpr float sizeEdgeHeight = 17.0f;
    static constexpr float defaultMinWidth = 70.0f;
    static constexpr float defaultMinHeight = 70.0f;
    static constexpr float defaultMaxWidth = 2096.0f;
    static constexpr float defaultMaxHeight = 2096.0f;

    // Builds the frame around `contentView`; with `fitToClient` (kFitToClient) the frame is
    // sized to the content plus the border and the content moved into the client rectangle,
    // with kNoFit both keep the size and place they were given.
    static constexpr bool kFitToClient = true;
    static constexpr bool kNoFit = false;
    CMDIView(BRect frame, const char* title, BView* contentView, uint32 flags, bool fitToClient);
    // A frame without content; a derived class or the caller adds children.
    CMDIView(BRect frame, const char* title, uint32 flags, uint32 resizingMode, uint32 viewFlags);
    ~CMDIView() override;

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseUp(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void FrameResized(float width, float height) override;
    bool RedrawBelow() override;
    void Activate(bool on) override;

    virtual bool Active() const;
    // Whether the frame lets itself be closed; true here.
    virtual bool CanClose();
    // The area inside the border, in local coordinates.
    virtual BRect ClientRect() const;
    // The band the border occupies, computed once per size.
    virtual BRegion BorderRegion();
    // The L-shaped resize corner: the bottom-right 17 x 17 square within `border`, computed
    // once per size from the region passed when it was computed.
    virtual BRegion SizeEdgeRegion(BRegion& border);

    // HIT_NONE, HIT_BORDER or HIT_SIZE_EDGE.
    int32 HitTest(BPoint where) override;

    // Null pointers are skipped.
    void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight, float* maxHeight) const;
    // Stored as given: not checked against each other or against the current size.
    void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);

    // The MDI flags the frame was built with.
    uint32 MDIFlags() const { return flags; }
    CMDIMouseAction* MouseAction() const { return mouseAction.get(); }

protected:
    BRegion borderRegion;    // empty until computed
    BRegion sizeEdgeRegion;  // empty until computed
    bool active;
    uint32 flags;  // the MDI flags, fixed at construction
    std::unique_ptr<CMDIMouseAction> mouseAction;
    float minWidth;
    float maxWidth;
    float minHeight;
    float maxHeight;

private:
    void Init();
};
