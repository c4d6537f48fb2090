// The factory of the default look: CCloseButton and CMaximizeButton.
#pragma once

#include "DecorationFactory.h"

class CDefaultDecorationFactory : public IDecorationFactory {
public:
    IButtonDecoration* CreateCloseButton(BView* view) override;
    IButtonDecoration* CreateMaximizeButton(BView* view) override;
};
