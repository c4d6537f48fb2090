// A filter that a looper runs on each message before dispatching it: it may rewrite the
// message, choose another target handler, or drop the message. A filter is installed in one
// looper at a time, which owns it until it is removed.
#pragma once

#include "SupportDefs.h"

class BHandler;
class BLooper;
class BMessage;
class BMessageFilter;

enum message_delivery {
    B_ANY_DELIVERY,
    B_DROPPED_DELIVERY,
    B_PROGRAMMED_DELIVERY,
};

// Every message of this kit comes from inside the process, so a B_REMOTE_SOURCE filter
// never runs.
enum message_source {
    B_ANY_SOURCE,
    B_REMOTE_SOURCE,
    B_LOCAL_SOURCE,
};

enum filter_result {
    B_SKIP_MESSAGE,
    B_DISPATCH_MESSAGE,
};

typedef filter_result (*filter_hook)(BMessage* message, BHandler** target, BMessageFilter* filter);

class BMessageFilter {
public:
    BMessageFilter(message_delivery delivery, message_source source, filter_hook hook = nullptr);
    BMessageFilter(message_delivery delivery, message_source source, uint32 what,
                   filter_hook hook = nullptr);
    explicit BMessageFilter(uint32 what, filter_hook hook = nullptr);
    virtual ~BMessageFilter();
    BMessageFilter(const BMessageFilter&) = delete;
    BMessageFilter& operator=(const BMessageFilter&) = delete;

    // Runs for each message the filter accepts; may replace *target. The default returns
    // the hook's answer, or B_DISPATCH_MESSAGE without a hook.
    virtual filter_result Filter(BMessage* message, BHandler** target);

    // Whether the filter applies to the message: its command, delivery and source.
    bool Accepts(const BMessage* message) const;

    message_delivery MessageDelivery() const { return delivery; }
    message_source MessageSource() const { return source; }
    uint32 Command() const { return what; }
    bool FiltersAnyCommand() const { return anyCommand; }
    filter_hook FilterFunction() const { return hook; }
    // The looper the filter is installed in, or null.
    BLooper* Looper() const { return ownerLooper; }

private:
    friend class BLooper;

    message_delivery delivery;
    message_source source;
    uint32 what = 0;
    bool anyCommand;
    filter_hook hook;
    BLooper* ownerLooper = nullptr;
};
