/*
 * Defers callbacks to a later frame of the application bound at construction. Deliver counts the
 * work once, and Post queues it again frame by frame until it is due. The count drops when the
 * work runs or cannot be queued.
 */
#include "platform/services/MainThreadDelivery.h"

#include "platform/engine/core/Application.h"

namespace Quornix::Services {

MainThreadDelivery::MainThreadDelivery() : pending(std::make_shared<int>(0)) {
    if (auto* app = Engine::Application::Current())
        link = app->Link();
    else
        Engine::Log::Error("[Services] A platform service was made with no current application");
}

MainThreadDelivery::~MainThreadDelivery() = default;

void MainThreadDelivery::Deliver(std::function<void()> work, int frames) {
    ++*pending;
    Post(std::move(work), frames < 1 ? 1 : frames);
}

void MainThreadDelivery::Post(std::function<void()> work, int frames) {
    auto target = link.lock();
    if (!target) {
        --*pending;
        return;
    }
    std::weak_ptr<int> owner = pending;
    // Posted work runs at the start of the application's next frame; later work is posted again from there.
    bool queued = target->Post([this, owner, work = std::move(work), frames]() mutable {
        auto alive = owner.lock();
        // The weak reference expires with this object's counter, so leftover work is dropped
        // before `this` is touched.
        if (!alive) return;
        if (frames > 1) {
            Post(std::move(work), frames - 1);
            return;
        }
        // Lowered before the call, so work that reads the count no longer includes itself.
        --*alive;
        work();
    });
    if (!queued) --*pending;
}

}  // namespace Quornix::Services
