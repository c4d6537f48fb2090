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
};

inline constexpr const char* MDI_MSG_DATA_VIEW = "MDI:View";
