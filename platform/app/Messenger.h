// An address of a handler in a looper that stays safe to use after the looper is gone:
// sending then fails with B_BAD_PORT_ID. Copyable; any thread.
#pragma once

#include <memory>

#include "Looper.h"

class BMessenger {
public:
    // Addresses nothing.
    BMessenger();
    // The handler in `looper`, or in its own looper when `looper` is null; a null handler
    // addresses the looper's preferred handler. `result` gets B_BAD_VALUE without either,
    // B_BAD_HANDLER for a handler in no looper, B_MISMATCHED_VALUES for a handler of
    // another looper; the messenger is then invalid.
    BMessenger(const BHandler* handler, const BLooper* looper = nullptr,
               status_t* result = nullptr);
    BMessenger(const BMessenger& other);
    BMessenger& operator=(const BMessenger& other);
    ~BMessenger();

    // Whether the target looper still accepts messages.
    bool IsValid() const;
    // The handler (null for the preferred handler) and, in *looper, its looper, or null
    // once that is gone. `looper` may be null. Use the looper only while LockTarget holds it.
    BHandler* Target(BLooper** looper) const;
    // Locks the target's looper; false when it is gone or quitting. Unlock through the
    // looper, which the lock keeps alive.
    bool LockTarget() const;
    status_t LockTargetWithTimeout(bigtime_t timeout) const;

    // Queues a copy of the message; there are no replies. B_BAD_VALUE for a null message,
    // B_BAD_PORT_ID when the looper has quit or the messenger addresses nothing.
    status_t SendMessage(BMessage* message) const;
    status_t SendMessage(uint32 what) const;

    // BLooper::WaitForIdle, safe while the looper quits: B_OK once it is gone.
    status_t WaitForIdle(bigtime_t timeout = B_INFINITE_TIMEOUT) const;

    bool operator==(const BMessenger& other) const;

private:
    std::shared_ptr<LooperPort> messagePort;
    BHandler* handler = nullptr;
};
