/*
 * Makes a new default-look button for the given view on each call; the caller owns it.
 */
#include "DefaultDecorationFactory.h"

#include "CloseButton.h"
#include "MaximizeButton.h"

IButtonDecoration* CDefaultDecorationFactory::CreateCloseButton(BView* view) {
    return new CCloseButton(view);
}

IButtonDecoration* CDefaultDecorationFactory::CreateMaximizeButton(BView* view) {
    return new CMaximizeButton(view);
}
