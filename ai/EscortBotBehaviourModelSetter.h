#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "heroes/BattleServices.h"
#include "heroes/Team.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/navigation/NavMeshAgent.h"

namespace Quornix::AI {

// A bot's record in its commander's list. Least form: identity and the respawn state its death sets.
struct EscortBot {
    std::int16_t PlayerID = 0;
    bool respawnable = true;
    float respawnTime = 0;
    Engine::Event<> OnDeath;
};

// The bot brain setter: holds the bot's record, hero and agent; its death marks the record.
class EscortBotBehaviourModelSetter : public Heroes::BotBrain {
public:
    // The brain of a bot hero: its record from the escort mode's commanders.
    static std::unique_ptr<Heroes::BotBrain> Make(const Heroes::BotBrain::Request& request);

    static constexpr float RespawnTime = 5;
    void SetData(std::shared_ptr<EscortBot> record, Engine::GameObject* hero, Engine::NavMeshAgent* agent) {
        bot = std::move(record);
        heroObject.Reset(hero);
        navAgent.Reset(agent);
    }
    void Death() override {
        if (!bot) return;
        bot->respawnable = false;
        bot->respawnTime = RespawnTime;
        bot->OnDeath.Invoke();
    }
    const std::shared_ptr<EscortBot>& Bot() const { return bot; }

private:
    std::shared_ptr<EscortBot> bot;
    Engine::Ref<Engine::GameObject> heroObject;
    Engine::Ref<Engine::NavMeshAgent> navAgent;
};

// The escort mode's bot commanders. Least form: no commanders, so no records.
class BotCommandorController : public Engine::Component {
public:
    static BotCommandorController* Instance();
    virtual std::shared_ptr<EscortBot> GetBotData(std::int16_t /*playerId*/, std::uint8_t /*commanderIndex*/,
                                                  Heroes::Team /*team*/) {
        return nullptr;
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::AI
