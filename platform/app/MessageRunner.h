// Posts a copy of a message to a target again and again: first one interval after it is made,
// then every interval, a given number of times or until it is deleted. A tick that finds the
// clock already past the next one (the process was busy) posts once and goes on from the
// next tick still ahead, so a slow target gets no burst of missed ticks. Deleting the runner
// stops it: nothing is posted once the destructor has returned. Any thread; the target is
// reached through a messenger, so it may go away first, which ends the runner's posting.
#pragma once

#include "Message.h"
#include "Messenger.h"

class BMessageRunner {
public:
    // `count` negative: until deleted. A null message, a count of 0 or an interval below one
    // microsecond posts nothing, and InitCheck says B_BAD_VALUE.
    BMessageRunner(const BMessenger& target, const BMessage* message, bigtime_t interval,
                   int32 count = -1);
    ~BMessageRunner();
    BMessageRunner(const BMessageRunner&) = delete;
    BMessageRunner& operator=(const BMessageRunner&) = delete;

    status_t InitCheck() const;

private:
    uint64 id = 0;
};
