#pragma once
#include <functional>
#include <memory>

#include "platform/engine/core/Lifetime.h"

namespace Quornix::Engine {
class AppLink;
}

namespace Quornix::Services {

// Hands a stand-in's callbacks to the application's frame loop, as the real SDKs deliver theirs on the
// main thread: never inside the call that asked. Work still queued when its owner is gone is dropped.
class MainThreadDelivery {
public:
    // Binds to the current application.
    MainThreadDelivery();
    ~MainThreadDelivery();
    MainThreadDelivery(const MainThreadDelivery&) = delete;
    MainThreadDelivery& operator=(const MainThreadDelivery&) = delete;

    // Runs `work` at the start of the next frame (`frames` = 1) or that many frames later.
    void Deliver(std::function<void()> work, int frames = 1);
    // Work queued and not yet run.
    int Pending() const { return pending; }

private:
    void Post(std::function<void()> work, int frames);

    std::weak_ptr<Engine::AppLink> link;
    int pending = 0;
    Engine::Lifetime life;
};

}  // namespace Quornix::Services
