// The object to which a frame or a title bar hands its mouse events. `where` is in the local
// coordinates of the action's view.
#pragma once

#include "Point.h"
#include "SupportDefs.h"

class IMouseAction {
public:
    virtual void MouseDown(BPoint where) = 0;
    // `transit` is passed on unchanged from the view's hook.
    virtual void MouseMoved(BPoint where, uint32 transit) = 0;
    virtual void MouseUp(BPoint where) = 0;

protected:
    // The owning view deletes its action by its concrete type, never through this interface.
    ~IMouseAction() = default;
};
