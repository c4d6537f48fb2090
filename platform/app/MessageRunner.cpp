#include "MessageRunner.h"

#include "TimerQueue.h"

BMessageRunner::BMessageRunner(const BMessenger& target, const BMessage* message,
                               bigtime_t interval, int32 count) {
    if (message != nullptr)
        id_ = TimerQueue::Instance().Add(target, *message, interval, count);
}

BMessageRunner::~BMessageRunner() {
    if (id_ != 0)
        TimerQueue::Instance().Remove(id_);
}

status_t BMessageRunner::InitCheck() const {
    return id_ != 0 ? B_OK : B_BAD_VALUE;
}
