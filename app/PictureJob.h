// One piece of picture work done on a worker thread of a CDecodePool: decoding a file,
// scaling a picture. The thread that submits it waits for nothing: when the work is done the
// job posts a message to whoever asked to be told, and that thread then reads its result.
// Shared between the submitter and the pool; results stay with the job until it goes.
#pragma once

#include <atomic>
#include <mutex>

#include "Message.h"
#include "Messenger.h"

// A moment in a job that another thread may ask to hear of: raised once, on a worker, it
// sends the message to whoever asked, at once when asked after it was raised.
class CJobNotice {
public:
    // A later call replaces an earlier one whose message has not been sent yet. The message
    // gets `ticket` as the int64 "ticket".
    void NotifyTo(const BMessenger& target, const BMessage& message, uint64 ticket);
    // Raised under the lock, so that a notice asked for at the same moment is sent exactly
    // once: either here or by NotifyTo.
    void Raise();
    bool Raised() const { return raised.load(std::memory_order_acquire); }

private:
    std::atomic<bool> raised{false};
    std::mutex lock;
    BMessenger target;
    BMessage message;
    bool wanted = false;
};

class CPictureJob {
public:
    CPictureJob();
    virtual ~CPictureJob();
    CPictureJob(const CPictureJob&) = delete;
    CPictureJob& operator=(const CPictureJob&) = delete;

    // A number no other job of the process has, for telling results apart in messages.
    uint64 Ticket() const { return ticket; }

    // Sends `message` to `target` once the job is done; see CJobNotice.
    void NotifyWhenDone(const BMessenger& target, const BMessage& message) {
        done.NotifyTo(target, message, ticket);
    }
    // Whether Run has finished (or was skipped because the job was cancelled); once true,
    // the result may be read from any thread.
    bool Done() const { return done.Raised(); }

    // A job nobody waits for any more: the pool skips it if it has not started, and a
    // decoding under way stops between bands of rows (see DecodeStop).
    void Cancel() { cancelled.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return cancelled.load(std::memory_order_relaxed); }

    // For the pool: does the work, then marks the job done and sends the notification.
    void Perform();

protected:
    // The work, on a worker thread; writes the result that Done() makes visible.
    virtual void Run() = 0;
    // Set once the job is cancelled: for a DecodeStop.
    const std::atomic<bool>& CancelledFlag() const { return cancelled; }

private:
    const uint64 ticket;
    CJobNotice done;
    std::atomic<bool> cancelled{false};
};
