#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/core/BlockPool.h"
#include "platform/engine/core/Lifetime.h"

namespace Quornix::Engine {

// Base of scene objects and components: an identity and a life that references watch. Projectiles and
// effects come and go all battle long, so their memory is reused through the block pool.
class Object : public BlockPooled {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t InstanceId() const { return instanceId; }
    virtual const std::string& Name() const = 0;
    // Marked for destruction; still usable until the end of the frame.
    bool IsDestroying() const { return destroying; }
    const Lifetime& Life() const { return life; }

    // Deferred to the end of the frame (or `delay` scaled seconds later); calling it twice is harmless.
    static void Destroy(Object* object, double delay = 0);
    static void DestroyImmediate(Object* object);
    // Keeps a root scene object (or the root of a component's object) across scene loads.
    static void DontDestroyOnLoad(Object* object);

protected:
    friend class Application;
    friend class GameObject;
    bool destroying = false;

private:
    std::uint64_t instanceId = 0;
    Lifetime life;
};

}  // namespace Quornix::Engine
