/*
 * Runs the sandbox battle on top of the common level mode. The prepare and ready stages have no
 * waiting of their own: each raises its end event within the call, after the prepare stage has
 * dealt the players to teams. As heroes wake, the side that owns the mode equips them with a
 * BattleTestEventReceiver, which links them to the test panel.
 */
#include "devtools/battletest/BattleTestController.h"

#include "battle/UIRootGame.h"
#include "devtools/battletest/BattleTestEventReceiver.h"
#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::DevTools {

// Null when no controller lives or when the living one is another kind of battle mode.
BattleTestController* BattleTestController::TestInstance() {
    return dynamic_cast<BattleTestController*>(Instance());
}

void BattleTestController::Awake() {
    // A second controller removes its own object and returns before the base Awake, leaving the
    // first one in charge.
    if (LevelModeControllerAbstract* living = Instance(); living && living != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    LevelModeControllerAbstract::Awake();
}

void BattleTestController::Start() {
    Battle::UIRootGame* ui = Battle::UIRootGame::Instance();
    if (Engine::GameObject* panel = ui ? ui->_cheatPanel.Get() : nullptr) panel->SetActive(true);
}

void BattleTestController::OnDestroyInternal() {
    // A developer may have slowed or sped the sandbox up: the next scene runs at normal speed.
    Engine::Time::SetTimeScale(1);
}

void BattleTestController::StartPrepareState() {
    // Teams are filled before the event, so on the master client its listeners run after the
    // players have been dealt.
    FillTeam();
    if (OnEndPrepareStage.HasListeners()) OnEndPrepareStage.Invoke();
}

void BattleTestController::FillTeam() {
    // Only the master client deals the teams, while each client that runs this refreshes its own
    // hero slots.
    if (Net::Network::Client().IsMasterClient()) FillTeams();
    if (Battle::UIRootGame* ui = Battle::UIRootGame::Instance()) ui->VisualizeHeroSlots(true, true);
}

void BattleTestController::FillTeams() {
    for (const Net::PlayerPtr& player : Net::Network::Client().PlayerList())
        if (player) AddPlayerToTeam(player->actorNumber, GetTeamNumber());
}

int BattleTestController::GetTeamNumber() {
    // The flag starts false, so three players get teams 1, 2 and 1. It is not reset between calls,
    // so a later deal goes on from the last turn.
    const int team = _firstTeam ? 2 : 1;
    _firstTeam = !_firstTeam;
    return team;
}

void BattleTestController::StartReadyStage() {
    if (OnEndReadyStage.HasListeners()) OnEndReadyStage.Invoke();
}

void BattleTestController::StartInternal() {
    LevelModeControllerAbstract::StartInternal();
}

void BattleTestController::OnSomebodyAwake(std::int16_t id, Engine::Transform* hero, Heroes::Team team) {
    LevelModeControllerAbstract::OnSomebodyAwake(id, hero, team);
    const Net::NetworkView* view = NetworkView();
    const bool ownsMode = view ? view->IsMine() : Net::Network::Client().IsMasterClient();
    if (!ownsMode || !hero) return;
    auto* receiver = hero->gameObject()->AddComponent<BattleTestEventReceiver>();
    // Init has to come before the receiver's Start, which connects to the panel that Init looks
    // up.
    receiver->Init(IsItBot(hero));
}

Heroes::PlayerInBattle BattleTestController::GetRandomPlayer(int team) {
    for (const Heroes::PlayerInBattle& player : GetPlayers())
        if (static_cast<int>(player.team) != team) return player;
    return Heroes::PlayerInBattle::Empty();
}

bool BattleTestController::IsItBot(Engine::Transform* hero) {
    // A null hero, or one without a PlayerLogicRoot, counts as a player and not as a bot.
    const auto* root = hero ? hero->gameObject()->GetComponent<Heroes::PlayerLogicRoot>() : nullptr;
    return root && root->IsBotLogic();
}

}  // namespace Quornix::DevTools
