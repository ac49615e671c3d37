#pragma once
#include "heroes/BattleServices.h"
#include "platform/engine/core/Event.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle {

// The battle's hero spawner. Least form: the local player's dead hero is removed over the network;
// the modes' spawners show their screens after it.
class PlayerSpawner : public Heroes::HeroRespawner {
public:
    static PlayerSpawner* Instance();
    // Removes the hero's buffered calls and destroys it over the network.
    void SwitchToSelectScreen(Net::NetworkView* view) override;
    Engine::Event<> OnSwitchedToSelectScreen;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Battle
