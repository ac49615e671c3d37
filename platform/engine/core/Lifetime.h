#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/core/BlockPool.h"

namespace Quornix::Engine {

// Watches a Lifetime: reads expired once its holder is gone. Cheap to copy and safe to keep anywhere,
// in routines and in callbacks queued past the holder's end.
class LifeWatch {
public:
    LifeWatch() = default;
    bool Alive() const { return !token.expired(); }
    explicit operator bool() const { return Alive(); }

private:
    friend class Lifetime;
    explicit LifeWatch(const std::shared_ptr<const char>& t) : token(t) {}
    std::weak_ptr<const char> token;
};

// The life of whatever holds it, as a member: scene objects have one, and so can any plain class whose
// users may outlive it. It ends with its holder, or earlier by End. A copied or moved holder has a life
// of its own: watches never follow a value to a new home. Main thread only, like the objects it serves.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) noexcept {}
    Lifetime& operator=(const Lifetime&) noexcept { return *this; }
    ~Lifetime() = default;

    LifeWatch Watch() const { return LifeWatch(token); }
    // Ends the life before the holder goes (for a holder whose own teardown must not be watched).
    void End() { token.reset(); }
    bool Ended() const { return !token; }

private:
    std::shared_ptr<const char> token = std::allocate_shared<const char>(PoolAllocator<char>{}, 0);
};

// A reference that reads empty once its target is gone: a scene object, a component, or any class with
// `const Engine::Lifetime& Life() const`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    void Reset(T* target = nullptr) {
        ptr = target;
        life = target ? target->Life().Watch() : LifeWatch();
    }
    T* Get() const { return ptr && life.Alive() ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* ptr = nullptr;
    LifeWatch life;
};

// A callback that does nothing once `watch` has expired; for handlers handed to someone who may call
// them after their captures are gone.
template <class F>
auto WhileAlive(LifeWatch watch, F fn) {
    return [watch = std::move(watch), fn = std::move(fn)](auto&&... args) mutable {
        if (watch.Alive()) std::invoke(fn, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace Quornix::Engine
