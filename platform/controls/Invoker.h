// Something that sends a message of its own to a target when invoked, as controls do. The
// invoker owns its message; it does not own the target, which it reaches through a
// messenger, so that invoking after the target's looper has quit fails cleanly.
#pragma once

#include <memory>

#include "Messenger.h"

class BHandler;
class BLooper;
class BMessage;

class BInvoker {
public:
    BInvoker();
    // Takes ownership of `message` (which may be null); the target is set as by SetTarget.
    BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
    virtual ~BInvoker();
    BInvoker(const BInvoker&) = delete;
    BInvoker& operator=(const BInvoker&) = delete;

    // Takes ownership of `message` and deletes the previous one.
    virtual status_t SetMessage(BMessage* message);
    BMessage* Message() const { return modelMessage.get(); }
    // The message's code, or 0 without a message.
    uint32 Command() const;

    // A handler and its looper, or a looper's preferred handler when `handler` is null.
    // A handler alone means the handler's own looper; one that is in no looper yet is
    // resolved when invoking, so it must still be alive then. Null for both clears the
    // target. On failure the invoker is left without a target: B_MISMATCHED_VALUES when
    // the handler belongs to another looper than `looper`, B_BAD_HANDLER when a looper is
    // given for a handler that is in none.
    virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
    virtual status_t SetTarget(BMessenger messenger);
    // Whether a target was set, reachable or not.
    bool HasTarget() const;
    // The handler (null for a looper's preferred handler) and, in *looper when not null,
    // its looper, or null once that is gone.
    BHandler* Target(BLooper** looper = nullptr) const;
    BMessenger Messenger() const;

    // Posts a copy of `message`, or of the invoker's own message when null, with "when"
    // (int64, system_time()) added. B_BAD_VALUE without a message, B_BAD_HANDLER for a
    // target handler still in no looper, B_BAD_PORT_ID without a target or once its looper
    // has quit.
    virtual status_t Invoke(BMessage* message = nullptr);

private:
    // A handler that was in no looper when it became the target gets its messenger here.
    void ResolvePendingTarget();

    std::unique_ptr<BMessage> modelMessage;
    BMessenger messenger;
    const BHandler* pendingHandler = nullptr;
};
