#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/RingQueue.h"

namespace Quornix::Foundation {

// One pooled object in a queue. DestroyTime is on the monotonic clock (unscaled seconds since start).
struct QueueItem {
    double DestroyTime = 0;
    Engine::Ref<Engine::GameObject> SceneObject;
    // Which taking of the object this item belongs to; an item of an earlier taking is stale.
    std::uint64_t taking = 0;
};

// Every object of one template name: the sleeping ones and the taken ones with a return time. The queues
// keep their room, so objects going out and back allocate nothing.
struct PoolableTemplate {
    Engine::RingQueue<QueueItem> SleepingObjects;
    Engine::RingQueue<QueueItem> ActiveObjects;
    std::string TemplateName;
    double TimeToLive = 0;
    int PrewarmCount = 0;
};

// Marks a pooled copy: whether it sleeps and how often it has been taken.
class PooledObject : public Engine::Component {
public:
    bool sleeping = true;
    std::uint64_t taking = 0;

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Foundation
