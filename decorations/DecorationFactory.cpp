#include "DecorationFactory.h"

#include "DefaultDecorationFactory.h"

// Owned. Left alive at exit: no static destructor may pull it from under a window thread that
// is still building title bars while the process ends.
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
