/*
 * Passes jobs through a mutex-guarded queue to one thread, which sleeps while the queue is empty.
 */
#include "platform/engine/core/Worker.h"

namespace Quornix::Engine {

Worker::~Worker() {
    Stop();
}

bool Worker::Run(std::function<void()> job) {
    std::lock_guard lock(mutex);
    if (stopping) return false;
    jobs.push_back(std::move(job));
    if (!thread.joinable()) thread = std::thread([this] { Loop(); });
    wake.notify_one();
    return true;
}

void Worker::Stop() {
    {
        // Released before the join, since Loop needs the mutex to see `stopping`.
        std::lock_guard lock(mutex);
        stopping = true;
        jobs.clear();
    }
    wake.notify_one();
    if (thread.joinable()) thread.join();
}

void Worker::Loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // Runs unlocked, so Run can queue more meanwhile.
        job();
    }
}

}  // namespace Quornix::Engine
