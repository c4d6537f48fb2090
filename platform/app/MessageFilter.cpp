#include "MessageFilter.h"

#include "Looper.h"
#include "Message.h"

BMessageFilter::BMessageFilter(message_delivery givenDelivery, message_source givenSource, filter_hook givenHook)
    : delivery_(givenDelivery), source_(givenSource), anyCommand_(true), hook_(givenHook) {}

BMessageFilter::BMessageFilter(message_delivery givenDelivery, message_source givenSource, uint32 givenWhat,
                               filter_hook givenHook)
    : delivery_(givenDelivery), source_(givenSource), what_(givenWhat), anyCommand_(false), hook_(givenHook) {}

BMessageFilter::BMessageFilter(uint32 givenWhat, filter_hook givenHook)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, givenWhat, givenHook) {}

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
