/*
 * Turns hits on a map prop into sound, swaying and breaking. Awake resolves the part names into
 * references, Start finds the animators under the two looks, and from then on each hit goes
 * through TryApplyImpact, which tests its damage type against two masks. Breaking swaps the looks
 * at once or, when there are timed items, starts one coroutine per item behind a flag that is
 * cleared once and not set again.
 */
#include "battle/InteractiveObjectRuler.h"

#include "foundation/audio/PlayAudioOnCloudsTrans.h"
#include "heroes/HeroDataSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/rendering/Animator.h"

namespace Quornix::Battle {

Engine::GameObject* InteractiveObjectRuler::ChildNamed(const Engine::Component& prop,
                                                       const std::string& name) {
    if (name.empty()) return nullptr;
    Engine::Transform* child = prop.transform()->FindDeep(name);
    if (!child) Engine::Log::Error("[Props] " + prop.gameObject()->Name() + " has no part " + name);
    return child ? child->gameObject() : nullptr;
}

void InteractiveObjectRuler::Awake() {
    // A look that is already set wins; the name is only the fallback.
    if (!firstState) firstState.Reset(ChildNamed(*this, firstStateName));
    if (!secondState) secondState.Reset(ChildNamed(*this, secondStateName));
    for (TimedItem& item : timedItems) {
        for (const std::string& name : item.switchOnNames)
            item.SwitchOn.emplace_back(ChildNamed(*this, name));
        for (const std::string& name : item.switchOffNames)
            item.SwitchOff.emplace_back(ChildNamed(*this, name));
    }
}

void InteractiveObjectRuler::Start() {
    if (Engine::GameObject* look = firstState.Get())
        _firstStateAnimation.Reset(look->GetComponentInChildren<Engine::Animator>(true));
    if (Engine::GameObject* look = secondState.Get())
        _secondStateAnimation.Reset(look->GetComponentInChildren<Engine::Animator>(true));
}

void InteractiveObjectRuler::TryApplyImpact(int weaponId, const Heroes::HeroGlobalData& source) {
    // Level hits (negative ids) have no weapon row and count as no type.
    const int type =
        weaponId >= 0 ? static_cast<int>(Heroes::HeroDataSource::Get().Weapon(weaponId).damageType) : 0;
    // With destroying = 5 (bits 0 and 2), types 0 and 2 break the prop and type 1 does not, as 5 &
    // 2 is 0. A negative weapon id is tested against bit 0.
    const bool breaks = InMask(destroying, type);
    const bool sways = InMask(justSway, type);
    if (!breaks && !sways) return;
    if (auto* audio = AudioByImpact.Get()) audio->PlayAudio();
    if (breaks) {
        if (!source.IsEmpty()) teamData = source;
        if (!timedItems.empty()) {
            if (_isCanInteract) {
                // Cleared before the timers start, so a later breaking hit still plays the sound
                // but does not start them twice.
                _isCanInteract = false;
                for (const TimedItem& item : timedItems) StartCoroutine(RunTimedItem(item));
            }
        } else {
            if (Engine::GameObject* look = firstState.Get()) look->SetActive(false);
            if (Engine::GameObject* look = secondState.Get()) look->SetActive(true);
        }
    }
    if (sways) {
        // Runs after the break: when the looks were just swapped, the second one is active by now
        // and is the one that sways.
        for (const auto* look : {&firstState, &secondState}) {
            Engine::GameObject* object = look->Get();
            if (!object || !object->ActiveInHierarchy()) continue;
            const auto& animation = look == &firstState ? _firstStateAnimation : _secondStateAnimation;
            if (Engine::Animator* animator = animation.Get(); animator && animator->HasState(SwayState))
                animator->Play(SwayState);
        }
    }
}

// The item is taken by value, so the coroutine keeps its own copy across the wait, whatever
// happens to the list.
Engine::Routine InteractiveObjectRuler::RunTimedItem(TimedItem item) {
    co_await Engine::WaitForSeconds{item.DelaySeconds};
    // References are read after the wait because a part may be gone by then. A part in both lists
    // ends switched off.
    for (const auto& on : item.SwitchOn)
        if (Engine::GameObject* object = on.Get()) object->SetActive(true);
    for (const auto& off : item.SwitchOff)
        if (Engine::GameObject* object = off.Get()) object->SetActive(false);
}

}  // namespace Quornix::Battle
