// The modifier keys as the backend last saw them, behind the kit's modifiers().
#pragma once

#include "SupportDefs.h"

namespace backend {

// Any thread; the input translation of whichever window has the keyboard calls it.
void SetCurrentModifiers(uint32 modifiers);

}  // namespace backend
