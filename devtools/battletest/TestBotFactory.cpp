/*
 * Keeps the sandbox's test bots in fixed places and replaces them on demand. A spawn kills
 * whatever holds the place, asks BattleTestRespawnSystem for a new hero, and Equip puts a brain on
 * that hero and starts it. Health and speed for coming bots are stored here and copied into a bot
 * when it is equipped, so a change does not touch bots already made. The public spawn calls do
 * nothing on a client that is not the master.
 */
#include "devtools/battletest/TestBotFactory.h"

#include <charconv>
#include <cmath>

#include "devtools/battletest/BattleTestRespawnSystem.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/net/Network.h"

namespace Quornix::DevTools {

using TestBattle::BotParams;
using TestBattle::TestBotType;

namespace {
BattleTestRespawnSystem* Respawns() {
    BattleTestRespawnSystem* system = BattleTestRespawnSystem::Instance();
    if (!system) Engine::Log::Error("[BattleTest] The scene has no battle-test respawn system: no bot made");
    return system;
}
}  // namespace

TestBotFactory* TestBotFactory::Instance() {
    return Foundation::GetInstance<TestBotFactory>();
}

// Instance() finds this factory from here until OnDestroy clears it again.
void TestBotFactory::Awake() {
    Foundation::SetInstance(this);
}

void TestBotFactory::OnDestroy() {
    Foundation::ClearInstance(this);
}

Engine::Vector3 TestBotFactory::CenterPointPosition() const {
    const Engine::Transform* centre = _centerPoint.Get();
    return centre ? centre->Position() : Engine::Vec::Zero();
}

// The team and index come straight from the panel; only the stay and run cases use the index, and
// SpawnPlaceBot checks its range.
void TestBotFactory::SpawnBot(TestBotType type, int team, int index) {
    if (!Net::Network::Client().IsMasterClient()) return;
    switch (type) {
        case TestBotType::Stay:
            SpawnStayBot(team, index);
            break;
        case TestBotType::Run:
            SpawnRunBot(team, index);
            break;
        case TestBotType::Suicide:
            SpawnSuicideBot(team);
            break;
    }
}

template <class Brain>
Engine::Ref<TestBotModel> TestBotFactory::Equip(Engine::GameObject* hero) {
    if (!hero) return {};
    auto* brain = hero->AddComponent<Brain>();
    // SetData only schedules the values, to be applied after DataDelay, so the brain starts
    // running before its health and speed are set.
    brain->SetData(_nextBotHP, _nextBotSpeed);
    brain->StartBehaviour();
    return Engine::Ref<TestBotModel>(brain);
}

template <class Brain>
void TestBotFactory::SpawnPlaceBot(std::array<Engine::Ref<TestBotModel>, Places>& places, int team,
                                   int index) {
    if (index < 1 || index > Places) {
        Engine::Log::Error("[BattleTest] No bot place " + std::to_string(index));
        return;
    }
    auto& place = places[static_cast<std::size_t>(index - 1)];
    // The index counts from 1 and the array from 0, so index 3 is places[2]. The old bot dies
    // before the respawn system is looked up; without that system the place stays empty.
    KillBot(place);
    if (BattleTestRespawnSystem* system = Respawns())
        place = Equip<Brain>(system->SpawnRandomBot(team, index));
}

void TestBotFactory::SpawnStayBot(int team, int index) {
    SpawnPlaceBot<TestBotStayBehaviourModel>(_stayBots, team, index);
}

void TestBotFactory::SpawnRunBot(int team, int index) {
    SpawnPlaceBot<TestBotRunBehaviourModel>(_runBots, team, index);
}

void TestBotFactory::SpawnSuicideBot(int team) {
    KillBot(_suicideBot[0]);
    if (BattleTestRespawnSystem* system = Respawns())
        _suicideBot[0] = Equip<TestBotStayBehaviourModel>(system->SpawnSuicideBot(team));
}

void TestBotFactory::SpawnFirstGroup(int team) {
    if (Net::Network::Client().IsMasterClient()) SpawnGroup(team, 1, _firstGroup);
}

void TestBotFactory::SpawnSecondGroup(int team) {
    if (Net::Network::Client().IsMasterClient()) SpawnGroup(team, 2, _secondGroup);
}

void TestBotFactory::SpawnGroup(int team, int group,
                                std::array<Engine::Ref<TestBotModel>, BOT_GROUP_COUNT>& bots) {
    if (IsAnyBotLive(bots)) KillBots(bots);
    BattleTestRespawnSystem* system = Respawns();
    if (!system) return;
    // Group points count from 0, unlike the place numbers above, so i is passed on as it is.
    for (int i = 0; i < BOT_GROUP_COUNT; ++i)
        bots[static_cast<std::size_t>(i)] =
            Equip<TestBotStayBehaviourModel>(system->SpawnGroupBot(team, group, i));
}

void TestBotFactory::KillBot(Engine::Ref<TestBotModel>& bot) {
    if (TestBotModel* model = bot.Get()) model->Kill();
    // The reference is dropped even when no model was left to kill, so the place reads as empty
    // until a new bot is stored.
    bot.Reset();
}

void TestBotFactory::ChangeNextBotParameter(BotParams parameter, const std::string& text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts inf and nan, which isfinite turns away; 2.5 passes, 2.5x does not.
    // Negative numbers are let through.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        Engine::Log::Error("[BattleTest] '" + text + "' is not a number: the next bots keep their values");
        return;
    }
    ChangeNextBotParameter(parameter, value);
}

void TestBotFactory::ChangeNextBotParameter(BotParams parameter, float value) {
    if (parameter == BotParams::HP)
        _nextBotHP = value;
    else
        _nextBotSpeed = value;
}

}  // namespace Quornix::DevTools
