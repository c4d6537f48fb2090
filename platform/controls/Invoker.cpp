#include "Invoker.h"

#include "Errors.h"
#include "Handler.h"
#include "Message.h"

BInvoker::BInvoker() = default;

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
    : message_(message) {
    SetTarget(handler, looper);
}

BInvoker::~BInvoker() = default;

status_t BInvoker::SetMessage(BMessage* message) {
    message_.reset(message);
    return B_OK;
}

uint32 BInvoker::Command() const {
    return message_ ? message_->what : 0;
}

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper) {
    messenger_ = BMessenger();
    pendingHandler_ = nullptr;
    if (handler == nullptr && looper == nullptr)
        return B_OK;
    status_t result = B_OK;
    BMessenger resolved(handler, looper, &result);
    if (result == B_BAD_HANDLER && looper == nullptr) {
        pendingHandler_ = handler;
        return B_OK;
    }
    if (result == B_OK)
        messenger_ = resolved;
    return result;
}

status_t BInvoker::SetTarget(BMessenger newMessenger) {
    messenger_ = newMessenger;
    pendingHandler_ = nullptr;
    return B_OK;
}

bool BInvoker::HasTarget() const {
    return pendingHandler_ != nullptr || !(messenger_ == BMessenger());
}

void BInvoker::ResolvePendingTarget() {
    if (pendingHandler_ == nullptr)
        return;
    status_t result = B_OK;
    BMessenger resolved(pendingHandler_, nullptr, &result);
    if (result != B_OK)
        return;
    messenger_ = resolved;
    pendingHandler_ = nullptr;
}

BHandler* BInvoker::Target(BLooper** looper) const {
    if (pendingHandler_ == nullptr)
        return messenger_.Target(looper);
    if (looper != nullptr)
        *looper = pendingHandler_->Looper();
    return const_cast<BHandler*>(pendingHandler_);
}

BMessenger BInvoker::Messenger() const {
    return pendingHandler_ != nullptr ? BMessenger(pendingHandler_) : messenger_;
}

status_t BInvoker::Invoke(BMessage* message) {
    const BMessage* source = message != nullptr ? message : message_.get();
    if (source == nullptr)
        return B_BAD_VALUE;
    ResolvePendingTarget();
    if (pendingHandler_ != nullptr)
        return B_BAD_HANDLER;
    BMessage copy(*source);
    copy.AddInt64("when", system_time());
    return messenger_.SendMessage(&copy);
}
