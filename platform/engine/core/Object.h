#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Quornix::Engine {

// Base of scene objects and components: an identity and a life token that references watch.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t InstanceId() const { return instanceId; }
    virtual const std::string& Name() const = 0;
    // Marked for destruction; still usable until the end of the frame.
    bool IsDestroying() const { return destroying; }
    const std::shared_ptr<const int>& LifeToken() const { return life; }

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
    std::shared_ptr<const int> life;
};

// A reference that reads empty once its target is destroyed.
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
        life = target ? std::weak_ptr<const int>(static_cast<const Object*>(target)->LifeToken())
                      : std::weak_ptr<const int>();
    }
    T* Get() const { return ptr && !life.expired() ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* ptr = nullptr;
    std::weak_ptr<const int> life;
};

}  // namespace Quornix::Engine
