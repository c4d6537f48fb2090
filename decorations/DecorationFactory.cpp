#include "DecorationFactory.h"

#include "DefaultDecorationFactory.h"

// Owned. A plain pointer, so that the factory in place at exit is never destroyed and no
// order of static destruction has to be right for code that still asks it for buttons.
IDecorationFactory* global_DecorationFactory = nullptr;

IDecorationFactory* DecorationFactory() {
    if (global_DecorationFactory == nullptr)
        global_DecorationFactory = new CDefaultDecorationFactory();
    return global_DecorationFactory;
}

void SetDecorationFactory(IDecorationFactory* factory) {
    if (factory == global_DecorationFactory)
        return;
    delete global_DecorationFactory;
    global_DecorationFactory = factory;
}
