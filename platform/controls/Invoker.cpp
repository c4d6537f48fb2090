/*
 * Keeps a message and the target it goes to, and posts a stamped copy on Invoke. The target is
 * held in one of two forms: a messenger, or a bare pending handler that had no looper when it was
 * set. Invoke tries to turn the pending handler into a messenger before sending, so a target may
 * be set before it joins a looper.
 */
#include "Invoker.h"

#include "Errors.h"
#include "Handler.h"
#include "Message.h"

BInvoker::BInvoker() = default;

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
    : modelMessage(message) {
    SetTarget(handler, looper);
}

BInvoker::~BInvoker() = default;

status_t BInvoker::SetMessage(BMessage* message) {
    modelMessage.reset(message);
    return B_OK;
}

uint32 BInvoker::Command() const {
    return modelMessage ? modelMessage->what : 0;
}

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper) {
    messenger = BMessenger();
    pendingHandler = nullptr;
    if (handler == nullptr && looper == nullptr)
        return B_OK;
    status_t result = B_OK;
    BMessenger resolved(handler, looper, &result);
    // Only a handler given alone may wait for its looper; with an explicit looper the same result
    // is a real error and is returned.
    if (result == B_BAD_HANDLER && looper == nullptr) {
        pendingHandler = handler;
        return B_OK;
    }
    if (result == B_OK)
        messenger = resolved;
    return result;
}

status_t BInvoker::SetTarget(BMessenger newMessenger) {
    messenger = newMessenger;
    pendingHandler = nullptr;
    return B_OK;
}

bool BInvoker::HasTarget() const {
    return pendingHandler != nullptr || !(messenger == BMessenger());
}

void BInvoker::ResolvePendingTarget() {
    if (pendingHandler == nullptr)
        return;
    status_t result = B_OK;
    BMessenger resolved(pendingHandler, nullptr, &result);
    // The handler stays pending on failure, so a later Invoke tries again.
    if (result != B_OK)
        return;
    messenger = resolved;
    pendingHandler = nullptr;
}

BHandler* BInvoker::Target(BLooper** looper) const {
    if (pendingHandler == nullptr)
        return messenger.Target(looper);
    if (looper != nullptr)
        *looper = pendingHandler->Looper();
    return const_cast<BHandler*>(pendingHandler);
}

BMessenger BInvoker::Messenger() const {
    // Built afresh for a pending handler, because this const method cannot store the resolved
    // messenger.
    return pendingHandler != nullptr ? BMessenger(pendingHandler) : messenger;
}

status_t BInvoker::Invoke(BMessage* message) {
    const BMessage* source = message != nullptr ? message : modelMessage.get();
    if (source == nullptr)
        return B_BAD_VALUE;
    ResolvePendingTarget();
    if (pendingHandler != nullptr)
        return B_BAD_HANDLER;
    BMessage copy(*source);
    copy.AddInt64("when", system_time());
    return messenger.SendMessage(&copy);
}
