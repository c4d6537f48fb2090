/*
 * Runs jobs on worker threads that share one queue guarded by queueLock. Submit queues a job and
 * wakes one worker; each worker loops through NextJob and performs what it gets with the lock
 * released, until null ends the loop. The destructor requests the stop, empties the queue, then
 * joins.
 */
#include "DecodePool.h"

#include <sched.h>

#include <algorithm>

namespace {

constexpr int32 kMostWorkers = 8;

}  // namespace

int32 CDecodePool::DefaultWorkerCount() {
    cpu_set_t allowed;
    int32 cores = 0;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        cores = CPU_COUNT(&allowed);
    if (cores <= 0)
        cores = int32(std::thread::hardware_concurrency());
    return std::clamp(cores, int32(1), kMostWorkers);
}

CDecodePool::CDecodePool(int32 count) {
    count = std::max(count, int32(1));
    for (int32 i = 0; i < count; i++)
        workers.emplace_back([this](const std::stop_token& stop) { Work(stop); });
}

// The queued jobs are dropped unrun: nobody waits for them once the pool goes.
CDecodePool::~CDecodePool() {
    // All workers are told to stop before any is joined, so they wind down together.
    for (std::jthread& worker : workers)
        worker.request_stop();
    {
        std::lock_guard lock(queueLock);
        queue.clear();
    }
    workers.clear();
}

void CDecodePool::Submit(std::shared_ptr<CPictureJob> job, Priority priority) {
    if (job == nullptr)
        return;
    {
        std::lock_guard lock(queueLock);
        // Of two urgent jobs still waiting, the later one runs first.
        if (priority == Priority::Urgent)
            queue.push_front(std::move(job));
        else
            queue.push_back(std::move(job));
    }
    jobWaiting.notify_one();
}

void CDecodePool::Work(const std::stop_token& stop) {
    while (std::shared_ptr<CPictureJob> job = NextJob(stop))
        job->Perform();
}

// Null once the pool stops.
std::shared_ptr<CPictureJob> CDecodePool::NextJob(const std::stop_token& stop) {
    std::unique_lock lock(queueLock);
    // The wait also succeeds when a stop finds jobs queued; the second test leaves those unrun.
    if (!jobWaiting.wait(lock, stop, [this] { return !queue.empty(); }) || stop.stop_requested())
        return nullptr;
    std::shared_ptr<CPictureJob> job = std::move(queue.front());
    queue.pop_front();
    return job;
}
