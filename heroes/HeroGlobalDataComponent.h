#pragma once
#include "heroes/HeroGlobalData.h"
#include "platform/engine/core/Component.h"

namespace Quornix::Heroes {

// Holds the identity of the hero, mob or object it sits on.
class HeroGlobalDataComponent : public Engine::Component {
public:
    const HeroGlobalData& Data() const { return data; }
    void SetData(std::int16_t playerId, Team side, std::int32_t viewId, std::int32_t actorNumber) {
        data.SetData(playerId, side, viewId, actorNumber);
    }
    void SetData(const HeroGlobalData& value) { data = value; }
    Heroes::Team Team() const { return data.team; }

    // Both carry the component and both are TeamOne or both TeamTwo; Standalone and Mob have no allies.
    static bool IsAlly(const Engine::GameObject* a, const Engine::GameObject* b) {
        if (!a || !b) return false;
        auto* ca = a->GetComponent<HeroGlobalDataComponent>();
        auto* cb = b->GetComponent<HeroGlobalDataComponent>();
        if (!ca || !cb) return false;
        const auto ta = ca->Team(), tb = cb->Team();
        return ta == tb && (ta == Heroes::Team::TeamOne || ta == Heroes::Team::TeamTwo);
    }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    HeroGlobalData data;
};

}  // namespace Quornix::Heroes
