/*
 * Addresses a handler through its looper's shared port instead of through the looper itself. The
 * constructor resolves handler and looper to one port; sending, locking and waiting are then
 * forwarded to it, and without a port they return an error at once.
 */
#include "Messenger.h"

#include "LooperPort.h"

BMessenger::BMessenger() = default;

BMessenger::BMessenger(const BHandler* givenHandler, const BLooper* looper, status_t* result) {
    status_t status = B_OK;
    if (givenHandler == nullptr && looper == nullptr) {
        status = B_BAD_VALUE;
    } else if (givenHandler != nullptr) {
        const BLooper* own = givenHandler->Looper();
        if (own == nullptr)
            status = B_BAD_HANDLER;
        else if (looper != nullptr && looper != own)
            status = B_MISMATCHED_VALUES;
        else
            looper = own;
    }
    // After an error both members stay null, so the messenger addresses nothing. Reading the port
    // touches the looper, which must therefore still exist during construction.
    if (status == B_OK) {
        messagePort = looper->messagePort;
        handler = const_cast<BHandler*>(givenHandler);
    }
    if (result != nullptr)
        *result = status;
}

BMessenger::BMessenger(const BMessenger& other) = default;
BMessenger& BMessenger::operator=(const BMessenger& other) = default;
BMessenger::~BMessenger() = default;

bool BMessenger::IsValid() const {
    return messagePort != nullptr && !messagePort->IsClosed();
}

BHandler* BMessenger::Target(BLooper** looper) const {
    if (looper != nullptr)
        *looper = messagePort != nullptr ? messagePort->Looper() : nullptr;
    return handler;
}

bool BMessenger::LockTarget() const {
    return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BMessenger::LockTargetWithTimeout(bigtime_t timeout) const {
    return messagePort != nullptr ? messagePort->Lock(timeout) : B_BAD_VALUE;
}

status_t BMessenger::SendMessage(BMessage* message) const {
    if (message == nullptr)
        return B_BAD_VALUE;
    if (messagePort == nullptr)
        return B_BAD_PORT_ID;
    // The handler is checked against the looper only at dispatch: it may be gone by now.
    return messagePort->Post(std::make_unique<BMessage>(*message), handler);
}

status_t BMessenger::SendMessage(uint32 what) const {
    BMessage message(what);
    return SendMessage(&message);
}

status_t BMessenger::WaitForIdle(bigtime_t timeout) const {
    return messagePort != nullptr ? messagePort->WaitForIdle(timeout) : B_BAD_PORT_ID;
}

// A messenger with a null handler differs from one that names the looper's preferred handler,
// though both may reach the same object. Two messengers that address nothing are equal.
bool BMessenger::operator==(const BMessenger& other) const {
    return messagePort == other.messagePort && handler == other.handler;
}
