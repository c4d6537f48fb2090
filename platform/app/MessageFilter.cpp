/*
 * Matches messages against a filter's criteria and gives the verdict on them. Accepts tests the
 * command, delivery and source fixed at construction, and Filter asks the hook, unless a subclass
 * overrides it. Filter does not call Accepts itself, so the caller has to ask first.
 */
#include "MessageFilter.h"

#include "Looper.h"
#include "Message.h"

// The command stays 0 here; anyCommand tells this apart from a filter for a command that really is
// 0.
BMessageFilter::BMessageFilter(message_delivery givenDelivery, message_source givenSource,
                               filter_hook givenHook)
    : delivery(givenDelivery), source(givenSource), anyCommand(true), hook(givenHook) {}

BMessageFilter::BMessageFilter(message_delivery givenDelivery, message_source givenSource,
                               uint32 givenWhat, filter_hook givenHook)
    : delivery(givenDelivery),
      source(givenSource),
      what(givenWhat),
      anyCommand(false),
      hook(givenHook) {}

BMessageFilter::BMessageFilter(uint32 givenWhat, filter_hook givenHook)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, givenWhat, givenHook) {}

BMessageFilter::~BMessageFilter() {
    // Deleted while installed: the looper must not keep (and later delete) it.
    if (ownerLooper != nullptr)
        ownerLooper->RemoveCommonFilter(this);
}

filter_result BMessageFilter::Filter(BMessage* message, BHandler** target) {
    return hook != nullptr ? hook(message, target, this) : B_DISPATCH_MESSAGE;
}

bool BMessageFilter::Accepts(const BMessage* message) const {
    if (!anyCommand && message->what != what)
        return false;
    if (delivery == B_DROPPED_DELIVERY && !message->WasDropped())
        return false;
    if (delivery == B_PROGRAMMED_DELIVERY && message->WasDropped())
        return false;
    // B_LOCAL_SOURCE and B_ANY_SOURCE behave alike here.
    return source != B_REMOTE_SOURCE;
}
