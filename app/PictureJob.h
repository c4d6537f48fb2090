// One piece of picture work done on a worker thread of a CDecodePool: decoding a file,
// scaling a picture. The thread that submits it waits for nothing: when the work is done the
// job posts a message to whoever asked to be told, and that thread then reads its result.
// Shared between the submitter and the pool; results stay with the job until it goes.
#pragma once

#include <atomic>
#include <mutex>

#include "Message.h"
#include "Messenger.h"

class CPictureJob {
public:
    CPictureJob();
    virtual ~CPictureJob();
    CPictureJob(const CPictureJob&) = delete;
    CPictureJob& operator=(const CPictureJob&) = delete;

    // A number no other job of the process has, for telling results apart in messages.
    uint64 Ticket() const { return ticket; }

    // Sends `message` to `target` once the job is done, at once when it is done already;
    // a later call replaces an earlier one that has not been sent yet. The message gets the
    // ticket as the int64 "ticket".
    void NotifyWhenDone(const BMessenger& target, const BMessage& message);
    // Whether Run has finished (or was skipped because the job was cancelled); once true,
    // the result may be read from any thread.
    bool Done() const { return done.load(std::memory_order_acquire); }

    // A job nobody waits for any more: the pool skips it if it has not started.
    void Cancel() { cancelled.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return cancelled.load(std::memory_order_relaxed); }

    // For the pool: does the work, then marks the job done and sends the notification.
    void Perform();

protected:
    // The work, on a worker thread; writes the result that Done() makes visible.
    virtual void Run() = 0;

private:
    void Finish();

    const uint64 ticket;
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
    std::mutex notifying;
    BMessenger target;
    BMessage message;
    bool wantsNotice = false;
};
