#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// A behaviour on a scene object. Life cycle, in the engine's order: Awake when created on an active object
// (or when the object first becomes active), OnEnable, Start before its first FixedUpdate or Update,
// FixedUpdate per fixed step, Update per frame, LateUpdate, OnDisable, OnDestroy.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return owner; }
    inline Transform* transform() const;
    const std::string& Name() const override;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Routines owned by this component: they end when its object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();
    // Calls `fn` after `delay` scaled seconds (a routine of this component).
    RoutineHandle Invoke(std::function<void()> fn, double delay);
    // The same for any callable, kept in the routine's own frame rather than behind a function wrapper.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, std::function<void()>> && std::is_invocable_v<std::decay_t<F>&>)
    RoutineHandle Invoke(F&& fn, double delay) {
        return StartCoroutine(RoutineDetail::CallAfter(std::decay_t<F>(std::forward<F>(fn)), delay));
    }

    // Messages by name (SendMessage and BroadcastMessage of the object, animation events).
    // Return true when handled.
    virtual bool OnMessage(std::string_view name, const std::any& argument);

    // Physics callbacks.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    // A particle system on this object hit `other` this frame (its collision module).
    virtual void OnParticleCollision(GameObject* /*other*/) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // False for components with no per-frame calls (kept out of the frame loop's lists).
    virtual bool WantsFrameCalls() const { return true; }

private:
    friend class GameObject;
    friend class Application;
    friend class ComponentIndex;
    // The per-frame calls, overridden where a type has them. These empty ones mark, when they run, that
    // the type has none, and the frame loop stops calling it there; private, so no override calls them.
    enum : std::uint8_t { FixedPhase = 1, FramePhase = 2, LatePhase = 4 };
    virtual void FixedUpdate() { emptyPhases |= FixedPhase; }
    virtual void Update() { emptyPhases |= FramePhase; }
    virtual void LateUpdate() { emptyPhases |= LatePhase; }
    void Attach(GameObject* object) { owner = object; }
    // Engine-driven transitions, each guarded by the state flags below.
    void DoAwake();
    void DoEnable();
    void DoDisable();
    void DoStart();
    void DoDestroyCallbacks();

    GameObject* owner = nullptr;
    bool enabled = true;
    bool awakened = false;
    bool enabledCalled = false;
    bool started = false;
    bool startQueued = false;
    bool registered = false;
    std::uint8_t emptyPhases = 0;
    // Its place in the frame loop's list of each per-frame call: fixed step, frame, late frame.
    std::uint32_t phaseSlot[3] = {0, 0, 0};
    // Its place in the application's index by type.
    bool indexed = false;
    // False for a type that keeps every contact call of its base: contacts pass it by.
    bool hearsContacts = true;
    const void* exactType = nullptr;
    std::uint32_t typeBucket = 0;
    std::uint32_t bucketSlot = 0;
    std::uint64_t attachOrder = 0;
};

// Whether a T may answer contact calls: false only when it plainly keeps every one of Component's (an
// override out of reach here counts as one).
template <class T>
constexpr bool HearsContacts() {
    using Trigger = void (Component::*)(Collider*);
    using Touch = void (Component::*)(const Collision&);
    return !requires {
        requires std::is_same_v<decltype(&T::OnTriggerEnter), Trigger>;
        requires std::is_same_v<decltype(&T::OnTriggerStay), Trigger>;
        requires std::is_same_v<decltype(&T::OnTriggerExit), Trigger>;
        requires std::is_same_v<decltype(&T::OnCollisionEnter), Touch>;
        requires std::is_same_v<decltype(&T::OnCollisionStay), Touch>;
        requires std::is_same_v<decltype(&T::OnCollisionExit), Touch>;
    };
}

}  // namespace Quornix::Engine

// Completes the component lookups above.
#include "platform/engine/core/GameObject.h"
