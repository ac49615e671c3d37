#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "backend/records/Repository.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Store {

// The chest a battle granted, on the battle result screen: the model of its rarity, or, when none was
// granted, a random chest that breaks apart and leaves an empty one.
class ChestShower : public Engine::Component {
public:
    enum class ChestType : std::uint8_t { Empty = 0, Wood = 1, Blue = 2, Pink = 3 };
    // Chance in percent that the breaking chest is the blue one.
    static constexpr int kBlueChance = 30;
    static constexpr float kBreakDelay = 2;

    Engine::Ref<Engine::GameObject> _emptyChest, _woodChest, _blueChest, _pinkChest;
    Engine::Ref<Engine::GameObject> woodDestroyingVFX, blueDestroyingVFX;

    void ShowNewChest(VantrelLab::Nivorn::RarityLevel rarity);
    void ShowChest(ChestType type);
    void ShowFakeChest(std::function<void()> callback = {});
    void ShowExplodedChest();
    void HideAllChest();
    static ChestType ChooseRandomChest();

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine BreakApart();
    Engine::Routine FakeChest(std::function<void()> callback);
    Engine::Routine ExplodedChest();
    std::map<ChestType, Engine::Ref<Engine::GameObject>> _chestsType;
};

}  // namespace Quornix::Store
