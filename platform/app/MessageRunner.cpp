/*
 * Registers a schedule with the process-wide TimerQueue and keeps only its id, where 0 means that
 * nothing was scheduled and nothing needs removing.
 */
#include "MessageRunner.h"

#include "TimerQueue.h"

BMessageRunner::BMessageRunner(const BMessenger& target, const BMessage* message,
                               bigtime_t interval, int32 count) {
    if (message != nullptr)
        id = TimerQueue::Instance().Add(target, *message, interval, count);
}

BMessageRunner::~BMessageRunner() {
    if (id != 0)
        TimerQueue::Instance().Remove(id);
}

status_t BMessageRunner::InitCheck() const {
    return id != 0 ? B_OK : B_BAD_VALUE;
}
