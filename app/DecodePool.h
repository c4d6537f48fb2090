// The worker threads that decode and scale pictures, so that the window's thread never
// waits for a decoder: one per core, at most eight. Jobs run in the order submitted, urgent
// ones (a picture someone is looking at) before the rest. Destroying the pool drops the jobs
// not started, cancels nothing that runs, and waits for the running ones to end.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "PictureJob.h"
#include "SupportDefs.h"

class CDecodePool {
public:
    enum class Priority { Normal, Urgent };

    // One per core the process may run on, from one to eight.
    static int32 DefaultWorkerCount();

    explicit CDecodePool(int32 workers = DefaultWorkerCount());
    ~CDecodePool();
    CDecodePool(const CDecodePool&) = delete;
    CDecodePool& operator=(const CDecodePool&) = delete;

    int32 WorkerCount() const { return int32(workers.size()); }

    // Any thread. The pool keeps the job until it has run.
    void Submit(std::shared_ptr<CPictureJob> job, Priority priority = Priority::Normal);

private:
    void Work(const std::stop_token& stop);
    std::shared_ptr<CPictureJob> NextJob(const std::stop_token& stop);

    std::mutex queueLock;
    std::condition_variable_any jobWaiting;
    std::deque<std::shared_ptr<CPictureJob>> queue;
    // Last, so that the threads end before the queue they read goes away.
    std::vector<std::jthread> workers;
};
