/*
 * Keeps a handler's optional name and reaches the lock of its looper through a link that the
 * looper sets and clears.
 */
#include "Handler.h"

#include "Looper.h"

BHandler::BHandler(const char* name) {
    SetName(name);
}

BHandler::~BHandler() {
    // A looper is its own handler too, but its destructor has already cleared the link when this
    // runs, so nothing calls back into the destroyed part.
    if (BLooper* looper = Looper())
        looper->RemoveHandler(this);
}

const char* BHandler::Name() const {
    return handlerName ? handlerName->c_str() : nullptr;
}

void BHandler::SetName(const char* name) {
    if (name != nullptr)
        handlerName = name;
    else
        handlerName.reset();
}

void BHandler::MessageReceived(BMessage*) {}

bool BHandler::LockLooper() {
    BLooper* looper = Looper();
    if (looper == nullptr || !looper->Lock())
        return false;
    // The handler may have moved to another looper while this thread waited for the lock.
    if (Looper() != looper) {
        looper->Unlock();
        return false;
    }
    return true;
}

void BHandler::UnlockLooper() {
    if (BLooper* looper = Looper())
        looper->Unlock();
}
