#pragma once
// The battle's scene-wide services a hero calls: the respawn after a death, effects shown on every
// client, and the bot brain a bot hero gets. The battle and bot layers supply them; outside a battle
// there are none.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "heroes/Team.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {
class NavMeshAgent;
}
namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::Heroes {

// Takes the local player's dead hero away (the battle's spawner).
class HeroRespawner : public Engine::Component {
public:
    static HeroRespawner* Current();
    virtual void SwitchToSelectScreen(Net::NetworkView* view) = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Shows a pooled effect at a place on every client (the battle scene's root).
class BattleEffects : public Engine::Component {
public:
    static BattleEffects* Current();
    virtual void RPC_CreateParticleSystem(const std::string& path, const Engine::Vector3& position) = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// A bot hero's brain, made once its escort team is known.
class BotBrain {
public:
    struct Request {
        Engine::GameObject* hero = nullptr;
        Engine::NavMeshAgent* agent = nullptr;
        std::int16_t playerId = 0;
        std::uint8_t commanderIndex = 0;
        Team team = Team::Standalone;
    };
    using Factory = std::function<std::unique_ptr<BotBrain>(const Request&)>;

    virtual ~BotBrain() = default;
    // The bot's hero has died.
    virtual void Death() = 0;

    // How this application makes bot brains; none until the bot layer is wired in.
    static void SetFactory(Factory factory);
    static const Factory& GetFactory();
};

}  // namespace Quornix::Heroes
