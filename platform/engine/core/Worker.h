#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Quornix::Engine {

// One thread that runs jobs in order; its owner stops it, which drops the jobs not begun and joins.
class Worker {
public:
    Worker() = default;
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    // False once stopped. The thread starts with the first job.
    bool Run(std::function<void()> job);
    void Stop();

private:
    void Loop();
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::thread thread;
};

}  // namespace Quornix::Engine
