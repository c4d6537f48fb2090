// An object that receives messages in a looper's thread. A handler belongs to at most one
// looper (AddHandler); the looper does not own it, and a handler deleted while still added
// takes itself out of its looper.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "SupportDefs.h"

class BLooper;
class BMessage;

class BHandler {
public:
    explicit BHandler(const char* name = nullptr);
    virtual ~BHandler();
    BHandler(const BHandler&) = delete;
    BHandler& operator=(const BHandler&) = delete;

    // Null for a handler made without a name.
    const char* Name() const;
    void SetName(const char* name);

    // The looper the handler has been added to, or null.
    BLooper* Looper() const { return ownerLooper.load(std::memory_order_acquire); }

    // Called in the looper's thread, with the looper locked. The default ignores the message.
    virtual void MessageReceived(BMessage* message);

    // Locks the handler's looper; false when it has none or it is quitting.
    bool LockLooper();
    void UnlockLooper();

private:
    friend class BLooper;
    void SetLooper(BLooper* looper) { ownerLooper.store(looper, std::memory_order_release); }

    std::optional<std::string> handlerName;
    // Read from any thread by LockLooper and by posting.
    std::atomic<BLooper*> ownerLooper{nullptr};
};
