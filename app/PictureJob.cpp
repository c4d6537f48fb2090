/*
 * Gives jobs their tickets, runs them and sends word of their end, whether it was asked for before
 * or after.
 */
#include "PictureJob.h"

namespace {

std::atomic<uint64> nextTicket{1};

}  // namespace

void CJobNotice::NotifyTo(const BMessenger& newTarget, const BMessage& newMessage, uint64 ticket) {
    std::lock_guard guard(lock);
    target = newTarget;
    message = newMessage;
    message.RemoveName("ticket");
    message.AddInt64("ticket", int64(ticket));
    wanted = !Raised();
    if (!wanted)
        target.SendMessage(&message);
}

void CJobNotice::Raise() {
    std::lock_guard guard(lock);
    // Release pairs with the acquire in Raised, making what Run wrote visible.
    raised.store(true, std::memory_order_release);
    if (wanted) {
        wanted = false;
        target.SendMessage(&message);
    }
}

CPictureJob::CPictureJob() : ticket(nextTicket.fetch_add(1, std::memory_order_relaxed)) {}

CPictureJob::~CPictureJob() = default;

void CPictureJob::Perform() {
    // A cancelled job still raises its notice, so its end is heard of.
    if (!Cancelled())
        Run();
    done.Raise();
}
