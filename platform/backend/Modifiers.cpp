/*
 * Holds one modifier state for the whole process in an atomic, readable without a lock.
 */
#include "Modifiers.h"

#include <atomic>

#include "InterfaceDefs.h"

namespace {

std::atomic<uint32> currentModifiers = 0;

}  // namespace

namespace backend {

void SetCurrentModifiers(uint32 modifiers) {
    currentModifiers = modifiers;
}

}  // namespace backend

uint32 modifiers() {
    return currentModifiers;
}
