#pragma once
#include "battle/ui/HeroCardSlot.h"
#include "battle/ui/RespawnPlayerTimer.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

namespace Quornix::Battle {

// The hero choice between lives: the cards, the respawn delay and the overlay that blocks the cards
// while it runs.
class RespawnWindowController : public Engine::Component {
public:
    using ClassCategory = VantrelLab::Nivorn::ClassCategory;
    static constexpr int RESPAWN_DELAY_ALL_DEAD = 10;
    static constexpr int RESPAWN_DELAY_ONE_DEAD = 5;

    // The delay has ended and the local player may pick a hero (per application).
    static bool IsReady();
    static void SetReady(bool value);

    bool IsDead = false;
    bool IsRespawnWindowActive = false;
    Engine::Ref<HeroSlotsController> _heroSlotController;
    Engine::Ref<Engine::GameObject> _respawnScreen;
    Engine::Ref<Engine::GameObject> _blockChooseHero;
    Engine::Ref<Engine::GameObject> _respawnCameraForHero;
    Engine::Ref<RespawnPlayerTimer> _respawnTimer;

    void OnCharacterInSlotDead(ClassCategory category);
    void SetWindowEnable(bool value);
    void SetTimerVisible(bool value);
    void StopTimer();
    void ResetState() { SetReady(false); }
    // The delay now counted, in seconds (0 when none runs).
    float DelayLeft() const;

protected:
    void Start() override;
    void OnDestroy() override;
    // For the first-frame set-up.
    bool WantsFrameCalls() const override { return true; }

private:
    void OnEndRespawnTimer();
    Engine::Connection endConnection;
};

}  // namespace Quornix::Battle
