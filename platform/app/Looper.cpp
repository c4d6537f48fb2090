/*
 * Runs a message queue kept in a shared LooperPort. PostMessage puts copies in; Loop or
 * DispatchPendingMessages takes them out and, with the lock held, passes them through
 * ResolveTarget, the common filters and DispatchMessage to a handler. Quit closes the port, and
 * ending records who deletes the looper. Methods during which the looper may be deleted hold their
 * own shared_ptr to the port, so that lock and queue outlast the object. Handlers are bare
 * pointers, checked against the list before delivery.
 */
#include "Looper.h"

#include <unistd.h>

#include <algorithm>

#include "AppDefs.h"
#include "LooperPort.h"
#include "Message.h"
#include "MessageFilter.h"

thread_id current_thread_id() {
    // Cached for each thread, so the system is asked once per thread.
    thread_local const thread_id id = static_cast<thread_id>(gettid());
    return id;
}

BLooper::BLooper(const char* name)
    : BHandler(name), messagePort(std::make_shared<LooperPort>(this)) {
    handlers.push_back(this);
    SetLooper(this);
}

BLooper::~BLooper() {
    std::shared_ptr<LooperPort> port = messagePort;
    port->Close();
    // A thread cannot join itself, so the join is skipped when DeleteAfterLoop brings the looper's
    // own thread here.
    if (port->HasOwnThread() && port->Thread() != current_thread_id()) {
        // Deleted directly while running: stop the thread before the members go.
        port->UnlockFully();
        port->JoinThread();
    }
    for (std::unique_ptr<BMessageFilter>& filter : filters)
        filter->ownerLooper = nullptr;
    filters.clear();
    // Cutting the links keeps the handlers, which live on, from calling RemoveHandler on a looper
    // that is gone.
    for (BHandler* handler : handlers)
        handler->SetLooper(nullptr);
    handlers.clear();
    // A looper deleted by its loop holds the lock up to here, so no waiting thread gets in while
    // the lists are emptied.
    port->UnlockFully();
    port->MarkFinished();
}

thread_id BLooper::Run() {
    if (messagePort->Thread() >= 0)
        return static_cast<thread_id>(B_NOT_ALLOWED);
    return messagePort->StartThread([this] { Loop(); });
}

void BLooper::Loop() {
    std::shared_ptr<LooperPort> port = messagePort;
    while (std::optional<QueuedMessage> next = port->WaitForNext()) {
        bool keepGoing = ProcessQueued(next->message.get(), next->target);
        port->FinishMessage();
        if (!keepGoing)
            break;
    }
    // Deleted directly by another thread, which joins this one.
    if (ending == Ending::Running)
        return;
    // Quit from outside joins this thread; after a handler's Quit only the application does,
    // for its windows.
    bool detach = ending == Ending::QuitByHandler;
    DeleteAfterLoop();
    if (detach)
        port->DetachThread();
}

bool BLooper::ProcessQueued(BMessage* message, BHandler* target) {
    if (!Lock())
        return false;
    // Lets Quit recognize a call made from inside a handler, when the loop is still using the
    // looper and deletion must wait.
    processingThread = current_thread_id();
    if (BHandler* handler = ResolveTarget(target))
        ProcessMessage(message, handler);
    processingThread = -1;
    // A handler's Quit has closed the port by now, which is how the loop learns to stop.
    bool keepGoing = !messagePort->IsClosed();
    Unlock();
    return keepGoing;
}

void BLooper::DeleteAfterLoop() {
    // Deleted with the lock held, as from Quit; the destructor releases it.
    messagePort->LockForTeardown();
    delete this;
}

bool BLooper::DispatchPendingMessages() {
    std::shared_ptr<LooperPort> port = messagePort;
    // Counted once, so that handlers that keep posting cannot hold the driving loop here: with 3
    // queued and one more posted meanwhile, 3 are handled and 1 waits for the next call.
    for (size_t pending = port->CountQueued(); pending > 0; --pending) {
        std::optional<QueuedMessage> next = port->TakeNext();
        if (!next)
            break;
        bool keepGoing = ProcessQueued(next->message.get(), next->target);
        port->FinishMessage();
        if (!keepGoing) {
            if (ending == Ending::QuitByHandler)
                DeleteAfterLoop();
            return false;
        }
    }
    return !port->IsClosed();
}

void BLooper::Quit() {
    std::shared_ptr<LooperPort> port = messagePort;
    if (!IsLocked() && !Lock())
        return;  // already quitting
    // Holding the lock does not tell a handler from an outside caller, as both have it here; the
    // recorded thread does.
    if (processingThread == current_thread_id()) {
        // From a handler: the loop finishes this message, then deletes the looper.
        ending = Ending::QuitByHandler;
        port->Close();
        return;
    }
    // Set before Close: the loop, ending on the closed port, would otherwise still read Running
    // and return without deleting the looper.
    ending = Ending::QuitFromOutside;
    port->Close();
    if (!port->HasOwnThread()) {
        delete this;
        return;
    }
    // The looper's thread deletes the looper, on the thread its objects belong to.
    port->UnlockFully();
    port->JoinThread();
}

bool BLooper::QuitRequested() {
    return true;
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler) {
    if (message == nullptr)
        return B_BAD_VALUE;
    if (handler != nullptr && handler->Looper() != this)
        return B_MISMATCHED_VALUES;
    return messagePort->Post(std::make_unique<BMessage>(*message), handler);
}

status_t BLooper::PostMessage(uint32 what, BHandler* handler) {
    BMessage message(what);
    // The local may die on return, as the other overload queues a copy.
    return PostMessage(&message, handler);
}

void BLooper::MessagePosted() {}

bool BLooper::HasQueuedMessage(uint32 what) const {
    return messagePort->HasQueued(what);
}

void BLooper::ProcessMessage(BMessage* message, BHandler* target) {
    FilterAndDispatch(message, target);
}

void BLooper::FilterAndDispatch(BMessage* message, BHandler* target) {
    // Put back afterwards rather than cleared, so that a nested call leaves the outer message
    // current.
    BMessage* previous = currentMessage;
    currentMessage = message;
    if (BHandler* handler = RunCommonFilters(message, target))
        DispatchMessage(message, handler);
    // Still alive: a Quit during dispatch only takes effect once the loop has the message back.
    currentMessage = previous;
}

BHandler* BLooper::RunCommonFilters(BMessage* message, BHandler* target) {
    // By index: a filter may add or remove filters while it runs.
    for (size_t index = 0; index < filters.size() && target != nullptr; ++index) {
        BMessageFilter* filter = filters[index].get();
        // The target goes in by address: each filter sees what the one before it chose, and one
        // that sets null ends the run and drops the message.
        if (filter->Accepts(message) && filter->Filter(message, &target) == B_SKIP_MESSAGE)
            return nullptr;
    }
    // A filter may only hand the message on to a handler of this looper.
    return target != nullptr && IsAttached(target) ? target : nullptr;
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler) {
    if (message == nullptr || handler == nullptr)
        return;
    if (message->what == B_QUIT_REQUESTED && handler == this) {
        if (QuitRequested())
            Quit();
        return;
    }
    handler->MessageReceived(message);
}

BHandler* BLooper::ResolveTarget(BHandler* target) const {
    if (target == nullptr)
        return PreferredHandler();
    // The handler may have been removed since the message was queued.
    return IsAttached(target) ? target : nullptr;
}

bool BLooper::IsAttached(const BHandler* handler) const {
    // Compares addresses without following the pointer, so a queued message may name a handler
    // that has since been deleted.
    return handler == this ||
           std::find(handlers.begin(), handlers.end(), handler) != handlers.end();
}

bool BLooper::Lock() {
    return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BLooper::LockWithTimeout(bigtime_t timeout) {
    // The port outlives this looper if it is deleted while the caller waits.
    std::shared_ptr<LooperPort> port = messagePort;
    return port->Lock(timeout);
}

void BLooper::Unlock() {
    messagePort->Unlock();
}

bool BLooper::IsLocked() const {
    return messagePort->IsLockedByCaller();
}

thread_id BLooper::Thread() const {
    return messagePort->Thread();
}

thread_id BLooper::LockingThread() const {
    return messagePort->LockingThread();
}

void BLooper::AddHandler(BHandler* handler) {
    // Refuses a handler already in this looper as well, which keeps each at most once in the list;
    // RemoveHandler erases a single entry and relies on it.
    if (handler == nullptr || handler->Looper() != nullptr)
        return;
    handlers.push_back(handler);
    handler->SetLooper(this);
}

bool BLooper::RemoveHandler(BHandler* handler) {
    if (handler == nullptr || handler == this || handler->Looper() != this)
        return false;
    // The search cannot miss: a handler's link and its place in the list are set and cleared
    // together.
    handlers.erase(std::find(handlers.begin(), handlers.end(), handler));
    handler->SetLooper(nullptr);
    // Without this, messages posted with no handler would keep going to the removed one; null
    // falls back to the looper.
    if (preferred == handler)
        preferred = nullptr;
    return true;
}

BHandler* BLooper::HandlerAt(int32 index) const {
    return index >= 0 && index < CountHandlers() ? handlers[index] : nullptr;
}

BHandler* BLooper::PreferredHandler() const {
    return preferred != nullptr ? preferred : const_cast<BLooper*>(this);
}

void BLooper::SetPreferredHandler(BHandler* handler) {
    if (handler == nullptr || handler->Looper() == this)
        preferred = handler;
}

void BLooper::AddCommonFilter(BMessageFilter* filter) {
    if (filter == nullptr || filter->ownerLooper != nullptr)
        return;
    filter->ownerLooper = this;
    filters.emplace_back(filter);
}

bool BLooper::RemoveCommonFilter(BMessageFilter* filter) {
    auto found = std::find_if(filters.begin(), filters.end(),
                              [filter](const auto& owned) { return owned.get() == filter; });
    if (found == filters.end())
        return false;
    // Ownership is given up before the erase, which would otherwise delete the filter the caller
    // is to get back.
    found->release();
    filters.erase(found);
    filter->ownerLooper = nullptr;
    return true;
}

BMessageFilter* BLooper::CommonFilterAt(int32 index) const {
    return index >= 0 && index < CountCommonFilters() ? filters[index].get() : nullptr;
}

status_t BLooper::WaitForIdle(bigtime_t timeout) {
    // The port is held here because the looper may quit and be deleted during the wait.
    std::shared_ptr<LooperPort> port = messagePort;
    return port->WaitForIdle(timeout);
}
