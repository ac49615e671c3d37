#pragma once
#include <array>
#include <string>

#include "devtools/battletest/BattleTestTypes.h"
#include "devtools/battletest/TestBotModel.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace Quornix::DevTools {

// Spawns the sandbox's test bots on the master client, one living bot per spawn place: five places of
// standing bots and five of running bots per press side, the suicide bot and two groups of three. A
// spawn on a taken place kills the bot there first.
class TestBotFactory : public Engine::Component {
public:
    static constexpr int BOT_GROUP_COUNT = 3;
    static constexpr int Places = 5;

    Engine::Ref<Engine::Transform> _centerPoint;
    std::array<Engine::Ref<TestBotModel>, Places> _stayBots;
    std::array<Engine::Ref<TestBotModel>, Places> _runBots;
    std::array<Engine::Ref<TestBotModel>, BOT_GROUP_COUNT> _firstGroup;
    std::array<Engine::Ref<TestBotModel>, BOT_GROUP_COUNT> _secondGroup;
    std::array<Engine::Ref<TestBotModel>, 1> _suicideBot;

    static TestBotFactory* Instance();

    // Master client only; `index` 1 to 5 (the suicide bot takes no place number).
    void SpawnBot(TestBattle::TestBotType type, int team, int index);
    void SpawnFirstGroup(int team);
    void SpawnSecondGroup(int team);
    // The text as a number for the next bots' health or speed; a text that is none is not applied.
    void ChangeNextBotParameter(TestBattle::BotParams parameter, const std::string& text);
    void ChangeNextBotParameter(TestBattle::BotParams parameter, float value);
    Engine::Vector3 CenterPointPosition() const;
    float NextBotHP() const { return _nextBotHP; }
    float NextBotSpeed() const { return _nextBotSpeed; }

    template <std::size_t N>
    static bool IsAnyBotLive(const std::array<Engine::Ref<TestBotModel>, N>& bots) {
        for (const auto& bot : bots)
            if (IsBotLive(bot)) return true;
        return false;
    }
    static bool IsBotLive(const Engine::Ref<TestBotModel>& bot) { return static_cast<bool>(bot); }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    // Kills the bot at place `index` (1 to 5) of the list and makes a new one there with that brain.
    template <class Brain>
    void SpawnPlaceBot(std::array<Engine::Ref<TestBotModel>, Places>& places, int team, int index);
    void SpawnStayBot(int team, int index);
    void SpawnRunBot(int team, int index);
    void SpawnSuicideBot(int team);
    void SpawnGroup(int team, int group, std::array<Engine::Ref<TestBotModel>, BOT_GROUP_COUNT>& bots);
    // Gives the new hero its brain, its data routine and its start; none without a hero.
    template <class Brain>
    Engine::Ref<TestBotModel> Equip(Engine::GameObject* hero);
    static void KillBot(Engine::Ref<TestBotModel>& bot);
    template <std::size_t N>
    static void KillBots(std::array<Engine::Ref<TestBotModel>, N>& bots) {
        for (auto& bot : bots) KillBot(bot);
    }

    float _nextBotHP = 10;
    float _nextBotSpeed = 1;
};

}  // namespace Quornix::DevTools
