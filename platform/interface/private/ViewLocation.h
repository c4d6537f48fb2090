// Where a view lies in its window, which its geometry, clipping and drawing all ask.
#pragma once

#include "View.h"
#include "Window.h"

// Kept for one layout generation: every drawing call and region conversion asks, and the
// z-order engine converts every clip it applies there and back.
inline const BView::Location& BView::CurrentLocation() const {
    if (ownerWindow != nullptr && location.generation == ownerWindow->LayoutGeneration())
        return location;
    return UpdateLocation();
}
