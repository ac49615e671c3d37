#pragma once
#include <string>
#include <vector>

#include "heroes/HeroGlobalData.h"
#include "heroes/HeroSeams.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Lifetime.h"

namespace Quornix::Engine {
class Animator;
class GameObject;
}  // namespace Quornix::Engine
namespace Quornix::AudioSystem {
class PlayAudioOnCloudsTrans;
}

namespace Quornix::Battle {

// A map prop that sways or breaks under the kinds of damage its masks name (bit i for the damage type of
// value i). Every client reacts to the hits it receives for its own copy.
class InteractiveObjectRuler : public Engine::Component, public Heroes::ImpactReceiver {
public:
    // A part change some time after the prop breaks.
    struct TimedItem {
        float DelaySeconds = 0;
        std::vector<Engine::Ref<Engine::GameObject>> SwitchOn;
        std::vector<Engine::Ref<Engine::GameObject>> SwitchOff;
        // Children of the prop by name, taken when it wakes (templates name them).
        std::vector<std::string> switchOnNames, switchOffNames;
    };
    static constexpr const char* SwayState = "Sway";
    // Only the six damage types are read of the masks.
    static constexpr int KnownTypes = 6;

    void TryApplyImpact(int weaponId, const Heroes::HeroGlobalData& source) override;
    static bool InMask(int mask, int damageType) {
        return damageType >= 0 && damageType < KnownTypes && (mask & (1 << damageType)) != 0;
    }
    bool TimedItemsStarted() const { return !_isCanInteract; }
    // A prop's part by child name (none for no name; a missing one is logged): templates name the parts.
    static Engine::GameObject* ChildNamed(const Engine::Component& prop, const std::string& name);

    int justSway = 0;
    int destroying = 0;
    Heroes::HeroGlobalData teamData;
    Engine::Ref<Engine::GameObject> firstState;
    Engine::Ref<Engine::GameObject> secondState;
    // Children of the prop by name, taken when it wakes when no look is set.
    std::string firstStateName, secondStateName;
    std::vector<TimedItem> timedItems;
    Engine::Ref<AudioSystem::PlayAudioOnCloudsTrans> AudioByImpact;

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine RunTimedItem(TimedItem item);

    bool _isCanInteract = true;
    Engine::Ref<Engine::Animator> _firstStateAnimation;
    Engine::Ref<Engine::Animator> _secondStateAnimation;
};

}  // namespace Quornix::Battle
