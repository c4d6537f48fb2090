#include "PictureJob.h"

namespace {

std::atomic<uint64> nextTicket{1};

}  // namespace

CPictureJob::CPictureJob() : ticket(nextTicket.fetch_add(1, std::memory_order_relaxed)) {}

CPictureJob::~CPictureJob() = default;

void CPictureJob::NotifyWhenDone(const BMessenger& newTarget, const BMessage& newMessage) {
    std::lock_guard lock(notifying);
    target = newTarget;
    message = newMessage;
    message.RemoveName("ticket");
    message.AddInt64("ticket", int64(ticket));
    wantsNotice = true;
    if (Done()) {
        wantsNotice = false;
        target.SendMessage(&message);
    }
}

void CPictureJob::Perform() {
    if (!Cancelled())
        Run();
    Finish();
}

// Marked done under the lock, so that a notification asked for at the same moment is sent
// exactly once: either here or by NotifyWhenDone.
void CPictureJob::Finish() {
    std::lock_guard lock(notifying);
    done.store(true, std::memory_order_release);
    if (wantsNotice) {
        wantsNotice = false;
        target.SendMessage(&message);
    }
}
