// The mouse action a frame owns, bound to that frame. For now it passes nothing on: the
// activating, moving, resizing and minimizing it stands for come with the other mouse
// actions, which give it its behaviour.
#pragma once

#include "MouseAction.h"

class BView;

class CMDIMouseAction : public IMouseAction {
public:
    explicit CMDIMouseAction(BView* view);
    virtual ~CMDIMouseAction();

    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit) override;
    void MouseUp(BPoint where) override;

protected:
    BView* view;  // the frame; not owned
};
