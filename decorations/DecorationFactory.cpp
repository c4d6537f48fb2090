#include "DecorationFactory.h"

#include "DefaultDecorationFactory.h"

// Owned; deliberately never destroyed at exit, since views may still hold its buttons' look
// while the program ends.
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
