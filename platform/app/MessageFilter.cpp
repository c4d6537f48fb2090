#include "MessageFilter.h"

#include "Looper.h"
#include "Message.h"

BMessageFilter::BMessageFilter(message_delivery delivery, message_source source, filter_hook hook)
    : delivery_(delivery), source_(source), anyCommand_(true), hook_(hook) {}

BMessageFilter::BMessageFilter(message_delivery delivery, message_source source, uint32 what,
                               filter_hook hook)
    : delivery_(delivery), source_(source), what_(what), anyCommand_(false), hook_(hook) {}

BMessageFilter::BMessageFilter(uint32 what, filter_hook hook)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, what, hook) {}

BMessageFilter::~BMessageFilter() {
    // Deleted while installed: the looper must not keep (and later delete) it.
    if (looper_ != nullptr)
        looper_->RemoveCommonFilter(this);
}

filter_result BMessageFilter::Filter(BMessage* message, BHandler** target) {
    return hook_ != nullptr ? hook_(message, target, this) : B_DISPATCH_MESSAGE;
}

bool BMessageFilter::Accepts(const BMessage* message) const {
    if (!anyCommand_ && message->what != what_)
        return false;
    if (delivery_ == B_DROPPED_DELIVERY && !message->WasDropped())
        return false;
    if (delivery_ == B_PROGRAMMED_DELIVERY && message->WasDropped())
        return false;
    return source_ != B_REMOTE_SOURCE;
}
