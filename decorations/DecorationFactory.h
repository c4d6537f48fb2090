// The replaceable maker of the button faces that title bars and the restore button draw, and
// the one process-wide place that holds it. Install a factory of your own before the views
// that should use it are created; views made earlier keep the buttons they have.
#pragma once

#include "ButtonDecoration.h"

class BView;

class IDecorationFactory {
public:
    virtual ~IDecorationFactory() = default;
    // New buttons that draw into and invalidate `view`; the caller owns them.
    virtual IButtonDecoration* CreateCloseButton(BView* view) = 0;
    virtual IButtonDecoration* CreateMaximizeButton(BView* view) = 0;
};

// The installed factory; the default one is made on first use. Never null.
IDecorationFactory* DecorationFactory();
// Destroys the installed factory and takes ownership of `factory`; null makes the next
// DecorationFactory() call make a default one. Passing the factory already installed changes
// nothing: destroying it first would leave the global holding a dangling pointer.
void SetDecorationFactory(IDecorationFactory* factory);
