/*
 * Carries a component through its life cycle by means of a few flags, and forwards its routines to
 * the application. The owning object calls the Do... steps, which check and set those flags before
 * running the matching virtual hook through Guarded. OnEnable and OnDisable therefore alternate,
 * however often an object is switched or asked again.
 */
#include "platform/engine/core/Component.h"

#include <exception>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Guarded.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Engine {

namespace {
// Name and Tag return references, so a component without an owner needs a string that outlives the
// call.
const std::string& NoName() {
    static const std::string empty;  // immutable
    return empty;
}
}  // namespace

Component::~Component() = default;

const std::string& Component::Name() const {
    return owner ? owner->Name() : NoName();
}
const std::string& Component::Tag() const {
    return owner ? owner->Tag() : NoName();
}
bool Component::CompareTag(std::string_view t) const {
    return owner && owner->CompareTag(t);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner && owner->ActiveInHierarchy() && awakened;
}

// The flag is stored even when no hook may run yet. On an inactive or still constructing object,
// the later activation reads it and calls OnEnable then.
void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (!owner || owner->constructing || !owner->ActiveInHierarchy() || !awakened) return;
    if (value)
        DoEnable();
    else
        DoDisable();
}

void Component::DoAwake() {
    if (awakened) return;
    // Set before the hook runs, so an activation from inside Awake does not enter it again. If
    // Awake calls SetEnabled(false), DoDisable finds enabledCalled false and does nothing, and the
    // DoEnable that follows returns early.
    awakened = true;
    Guarded(Name(), "Awake", [this] { Awake(); });
}

void Component::DoEnable() {
    if (enabledCalled || !enabled) return;
    enabledCalled = true;
    Guarded(Name(), "OnEnable", [this] { OnEnable(); });
    // `started` stays true after the first Start, so enabling the component again does not queue
    // another.
    if (!started && !startQueued && WantsFrameCalls()) Application::Require().QueueStart(this);
}

void Component::DoDisable() {
    if (!enabledCalled) return;
    enabledCalled = false;
    Guarded(Name(), "OnDisable", [this] { OnDisable(); });
}

void Component::DoStart() {
    started = true;
    Guarded(Name(), "Start", [this] { Start(); });
}

void Component::DoDestroyCallbacks() {
    // A component whose Awake never ran has nothing to undo and gets no OnDestroy.
    if (!awakened) return;
    Guarded(Name(), "OnDestroy", [this] { OnDestroy(); });
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Application::Require().Routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    Application::Require().Routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    Application::Require().Routines().StopAllOf(this);
}

RoutineHandle Component::Invoke(std::function<void()> fn, double delay) {
    return StartCoroutine(RoutineDetail::CallAfter(std::move(fn), delay));
}

bool Component::OnMessage(std::string_view, const std::any&) {
    return false;
}

}  // namespace Quornix::Engine
