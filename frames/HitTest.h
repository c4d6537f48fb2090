// What a point of a frame or title bar is for, asked through IHitTest, and the MDI flags a
// frame is built with. The mouse actions use the hit-test codes as their drag states too.
#pragma once

#include "Point.h"
#include "SupportDefs.h"

enum : int32 {
    HIT_NONE = 0,          // not on the border: in the client rectangle or outside the frame
    HIT_SIZE_EDGE = 1,     // the resize corner of a frame's border
    HIT_BORDER = 2,        // anywhere else on a frame's border
    HIT_CLOSE_BOX = 3,     // a title bar's close box
    HIT_MAXIMIZE_BOX = 4,  // a title bar's maximize box
    HIT_TITLE = 5,         // a title bar outside both boxes
};

enum : uint32 {
    MDI_NOT_MOVABLE = 0x01,
    MDI_NOT_CLOSABLE = 0x02,
    MDI_NOT_RESIZABLE = 0x04,
    MDI_NO_TITLE = 0x08,
    MDI_REDRAW_BELOW = 0x10,
    MDI_NOT_MINIMIZABLE = 0x20,
    MDI_NOT_MAXIMIZABLE = 0x40,
};

class IHitTest {
public:
    // The hit-test code of `where`, in the local coordinates of the object's view.
    virtual int32 HitTest(BPoint where) = 0;

protected:
    // Objects are never deleted through this interface.
    ~IHitTest() = default;
};
