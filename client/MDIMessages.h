// The command messages the MDI client view handles. The three frame commands carry the frame
// as a pointer field named MDI_MSG_DATA_VIEW; the others carry no fields.
#pragma once

#include "SupportDefs.h"

enum : uint32 {
    MDI_MSG_ACTIVATE = 'mACT',
    MDI_MSG_MAXIMIZE = 'mMAX',
    MDI_MSG_MINIMIZE = 'mMIN',
    MDI_MSG_RESTORE = 'mRES',
    MDI_MSG_TILE_VERTICAL = 'mTVV',    // frames side by side
    MDI_MSG_TILE_HORIZONTAL = 'mTVH',  // frames one below the other
    MDI_MSG_STACK = 'mSVS',
    // The keyboard's and the menus' commands on the active frame and its neighbours.
    MDI_MSG_CLOSE_ACTIVE = 'mCLA',       // as its close box does, when the frame agrees
    MDI_MSG_ACTIVATE_NEXT = 'mNXT',      // the next frame not minimized, by title, wrapping
    MDI_MSG_ACTIVATE_PREVIOUS = 'mPRV',  // the one before it
};

inline constexpr const char* MDI_MSG_DATA_VIEW = "MDI:View";
