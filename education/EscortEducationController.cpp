/*
 * Runs the tutorial battle from its start to the loading of the result scene. StartInternal sets
 * up the interface and the teams and starts the first stage; after that Update asks the current
 * stage each frame whether it is complete and moves to the next one. Hero arrivals and deaths feed
 * the player's identity, the bot death count and the statistics, which ShowResult hands to
 * EscortBattleController. OnChangeState carries stage changes to the receiver on the player's
 * hero, while the crab's two events drive the slow motion and the explosion.
 */
#include "education/EscortEducationController.h"

#include "ads/AnalyticsEvents.h"
#include "battle/LevelController.h"
#include "battle/UIRootGame.h"
#include "battle/escort/CatapultaController.h"
#include "battle/escort/EscortBattleController.h"
#include "battle/escort/GameOverExplosion.h"
#include "battle/escort/KrabController.h"
#include "battle/net/MultiplayerManager.h"
#include "battle/ui/EscortUIController.h"
#include "battle/ui/RespawnWindowController.h"
#include "education/EducationProgress.h"
#include "education/EscortEducationFabric.h"
#include "education/WarHorseGuide.h"
#include "effects/ultas/UltaButtonController.h"
#include "effects/ultas/UltaController.h"
#include "foundation/audio/AudioController.h"
#include "heroes/HealthRegeneration.h"
#include "heroes/InputController.h"
#include "heroes/PlayerInstantData.h"
#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Education {

// Gives null when the running mode is not the tutorial or there is no mode at all, so callers must
// check it.
EscortEducationController* EscortEducationController::EducationInstance() {
    return dynamic_cast<EscortEducationController*>(LevelModeControllerAbstract::Instance());
}

void EscortEducationController::Awake() {
    LevelModeControllerAbstract::Awake();
}

void EscortEducationController::OnDestroyInternal() {
    // Both handlers capture this, so they must be cut off before the controller is gone.
    jumpPadConnection.Disconnect();
    explodeConnection.Disconnect();
    // The slow motion of the victory must not outlive the scene.
    SetTimeToNormal();
}

// The flag is stored before the event fires, so listeners read the new value. The event fires for
// false as well, when the player's hero has died, so a listener has to look at PlayerWasChoosen to
// tell the two apart.
void EscortEducationController::SetPlayerWasChoosen(bool value) {
    _playerWasChoosen = value;
    OnPlayerWasChoosen.Invoke();
}

// Passing true ends the battle the way the last stage does; afterwards Update returns early and no
// stage is stepped.
void EscortEducationController::SetEndStage(bool value) {
    if (value) EndGame();
    _endStage = value;
}

void EscortEducationController::SlowTime() {
    Engine::Time::SetTimeScale(SlowTimeScale);
}

void EscortEducationController::SetTimeToNormal() {
    Engine::Time::SetTimeScale(1);
}

// ---- the start ----

void EscortEducationController::StartPrepareState() {
    OnEndPrepareStage.Invoke();
}

void EscortEducationController::StartReadyStage() {
    OnEndReadyStage.Invoke();
}

void EscortEducationController::StartInternal() {
    SetIsGameEnd(false);
    isNeedForceRespawn = false;
    _isEducationStart = true;
    // A reference that is already set is kept; the singleton is only the fallback. RunStages uses
    // _escortUI and _ultaButtonControl, so both have to be filled before it is called.
    if (!UIRootGame) UIRootGame = Battle::UIRootGame::Instance();
    if (Battle::UIRootGame* root = UIRootGame.Get()) {
        _escortUI = root->GetEscortUIController();
        if (Battle::EscortUIController* ui = _escortUI.Get()) {
            ui->SetShowingPauseButton(false);
            ui->SetIsNeedUseTime(false);
        }
        _ultaButtonControl = root->ultaButtonController;
    } else {
        Engine::Log::Error("[Education] no battle interface: the tutorial runs without it");
    }
    // The player attacks; the bots defend.
    Net::Network::Client().SetLocalPlayerCustomProperties(
        {{std::string(TeamKey), Net::Value(static_cast<std::int32_t>(PlayerTeam))}});
    Battle::LevelController::SetTeam();
    Battle::LevelController::SetLocalPlayerTeam(Heroes::Team::TeamTwo);
    RunStages();
    if (Battle::KrabController* crab = KrabControl.Get()) {
        // Reaching the jump pad starts the slow victory scene, and the explosion ends the slow
        // motion. Neither handler ends the game: that happens when the last stage completes or
        // through SetEndStage.
        jumpPadConnection = crab->OnCrabOnJumpPad.Connect([this] { PrepareToWin(); });
        explodeConnection = crab->OnCrabExplode.Connect([this] { ShowWinVFX(); });
    }
    if (Battle::Escort::CatapultaController* catapult = catapultaControl.Get()) catapult->SetActive(false);
}

void EscortEducationController::RunStages() {
    _startStage = true;
    _endStage = false;
    if (Battle::EscortUIController* ui = _escortUI.Get()) {
        ui->SetShowingProgress(false);
        ui->SetShowingPauseButton(false);
        ui->SetBattleTimeActive(false);
    }
    if (auto* ulta = _ultaButtonControl.Get()) ulta->SetUltaButtonActive(false);
    if (Battle::KrabController* crab = KrabControl.Get()) crab->HideKrab();
    if (auto* input = Heroes::InputController::Instance()) input->SetControl(false);
    if (WarHorseParentController* horse = HorseControl.Get()) horse->StartEducation();
    // Without a first stage _currentStage stays null, and StepStages then returns at once on each
    // frame.
    if (_stages.empty() || !_stages.front()) {
        Engine::Log::Error("[Education] the scene holds no tutorial stages");
        return;
    }
    _currentStageIndex = 0;
    _currentStage = _stages.front();
    IsCurrentStageNotNull = true;
    Engine::Log::Info("[Education] stage 0");
    // The first stage is started without OnChangeState; listeners hear of it only when it ends.
    _currentStage->StartStage();
}

// ---- each frame ----

void EscortEducationController::Update() {
    // Nothing runs before StartInternal or after the end. Escort points are counted only once the
    // crab has begun to move.
    if (!_isEducationStart || _endStage) return;
    const Battle::KrabController* crab = KrabControl.Get();
    if (crab && crab->IsMoveStarting()) EscortPointCounter(static_cast<float>(Engine::Time::DeltaTime()));
    StepStages();
}

// Moves on by at most one stage per frame: a stage started here is first asked for its conditions
// on the next Update, even if they already hold.
void EscortEducationController::StepStages() {
    BaseEscortEducationStage* stage = _currentStage.Get();
    if (!IsCurrentStageNotNull || !stage) return;
    if (!stage->ConditionsExecuted()) {
        stage->UpdateStage();
        return;
    }
    EducationProgress::EducationStageComplete(EducationProgressTypeEnum::Escort, _currentStageIndex);
    // With seven stages the last index is 6, so completing stage 6 ends the battle instead of
    // reading _stages[7].
    if (_currentStageIndex >= static_cast<int>(_stages.size()) - 1) {
        EducationProgress::EducationFullComplete(EducationProgressTypeEnum::Escort);
        EndGame();
        _endStage = true;
        return;
    }
    // Announced before the index and _currentStage change, so a listener that asks for
    // CurrentStage still gets the stage that is ending.
    OnChangeState.Invoke(stage->stageName, false);
    ++_currentStageIndex;
    _currentStage = _stages[static_cast<std::size_t>(_currentStageIndex)];
    BaseEscortEducationStage* next = _currentStage.Get();
    if (!next) {
        Engine::Log::Error("[Education] the stage " + std::to_string(_currentStageIndex) + " is missing");
        // A gap in the list halts the tutorial here: the cleared flag makes later calls return
        // early, so the error is logged once and not on each frame.
        IsCurrentStageNotNull = false;
        return;
    }
    Engine::Log::Info("[Education] stage " + std::to_string(_currentStageIndex));
    next->StartStage();
    // The start is announced after StartStage, so listeners act on a stage whose own start has
    // already been called.
    OnChangeState.Invoke(next->stageName, true);
    // OnStartGame is tied to this stage and not to StartInternal, so its listeners wait until the
    // earlier stages are done.
    if (next->stageName == EscortEducationStage::JoystickRotate) OnStartGame.Invoke();
}

// Collects frame time and counts once the sum exceeds EscortPointPeriod. With frames of 0.25 s the
// sum 1.0 is not yet enough; the fifth frame brings 1.25, counts one point and starts again from
// 0.
void EscortEducationController::EscortPointCounter(float dt) {
    if (IsGameEnd()) return;
    _nearKrabTime += dt;
    if (_nearKrabTime <= EscortPointPeriod) return;
    CountEscortPoints();
    _nearKrabTime = 0;
}

// Gives one point to each listed hero close enough to the crab, with no check of team or bot.
void EscortEducationController::CountEscortPoints() {
    const Battle::KrabController* crab = KrabControl.Get();
    if (!crab) return;
    const Engine::Vector3 centre = crab->transform()->Position();
    for (const Heroes::PlayerInBattle& player : GetPlayers()) {
        const Engine::Transform* hero = player.transform.Get();
        // Squared distances avoid a square root; 42.25 is 6.5 squared. A hero 6 units away gives
        // 36 and scores, one 7 units away gives 49 and does not.
        if (!hero || Engine::Vec::SqrMagnitude(hero->Position() - centre) > EscortPointRadiusSquared)
            continue;
        if (Battle::EscortHeroData* entry = Entry(static_cast<std::int16_t>(player.ID)))
            ++entry->EscortPoints;
        else
            Engine::Log::Warning("No ID = " + std::to_string(player.ID) + " in dictionary");
    }
}

// ---- heroes ----

bool EscortEducationController::IsLocalPlayerHero(Engine::Transform* hero) {
    // IsMine alone is not enough, as it would also accept a bot owned by this client; hence the
    // bot check. A null hero or a missing component gives false.
    const auto* root = hero ? hero->GetComponent<Heroes::PlayerLogicRoot>() : nullptr;
    const auto* view = hero ? hero->GetComponent<Net::NetworkView>() : nullptr;
    return root && !root->IsBotLogic() && view && view->IsMine();
}

// Sorts each arriving hero into player or bot. A known player is matched by id; after a death has
// cleared the flag, the next hero of this client is taken as the player again.
void EscortEducationController::OnSomebodyAwake(std::int16_t id, Engine::Transform* hero, Heroes::Team team) {
    LevelModeControllerAbstract::OnSomebodyAwake(id, hero, team);
    bool isPlayer = _playerWasChoosen && id == _playerID;
    // The player is this client's own hero, whichever hero entered first.
    if (!_playerWasChoosen && IsLocalPlayerHero(hero)) {
        _playerID = id;
        _playerTransform = hero;
        isPlayer = true;
    }
    Battle::UIRootGame* root = UIRootGame.Get();
    if (!isPlayer) {
        if (hero)
            if (auto* regeneration = hero->GetComponent<Heroes::HealthRegeneration>())
                Engine::Object::Destroy(regeneration);
        if (root) root->SetPauseButtonVisible(false);
        AddStatistics(id, hero, false);
        return;
    }
    // The transform is set before SetPlayerWasChoosen fires its event, so listeners can already
    // call GetPlayer and GetPlayerUlta.
    _playerTransform = hero;
    ShowUltaButtonForStage();
    SetPlayerWasChoosen(true);
    // The check keeps a second receiver off the same hero, which would handle each stage change
    // twice.
    if (hero && !hero->GetComponent<EscortEducationEventReceiver>())
        hero->gameObject()->AddComponent<EscortEducationEventReceiver>();
    if (root) root->SetPauseButtonVisible(false);
    AddStatistics(id, hero, true);
}

// Notes the hero without raising the flag or the event, so IsItPlayer stays false until
// OnSomebodyAwake confirms it.
void EscortEducationController::InitEducationComponentIfNeed(int id, Engine::Transform* hero) {
    if (_playerWasChoosen) return;
    _playerID = id;
    _playerTransform = hero;
}

// Compares the order of the enum values, so inserting or reordering stages there changes when the
// button shows. It is run for each new player hero, so a replacement gets the button state of the
// current stage.
void EscortEducationController::ShowUltaButtonForStage() {
    auto* ulta = _ultaButtonControl.Get();
    const BaseEscortEducationStage* stage = _currentStage.Get();
    if (!ulta || !stage) return;
    ulta->SetUltaButtonActive(static_cast<int>(stage->stageName) >
                              static_cast<int>(EscortEducationStage::BotAttack));
}

void EscortEducationController::AddStatistics(std::int16_t id, Engine::Transform* hero, bool isPlayer) {
    Battle::HeroNameTeamRatingData names(id);
    if (isPlayer) {
        const auto* view = hero ? hero->GetComponent<Net::NetworkView>() : nullptr;
        if (const auto data = view ? Heroes::PlayerInstantData::Of(*view) : std::nullopt) {
            names.Team = static_cast<std::int32_t>(data->team);
            names.Nickname = data->nickname;
        }
    } else if (const auto bot = EscortEducationFabric::GetBot(id)) {
        names.Nickname = bot->nickname;
        names.Team = bot->team;
    }
    // A hero that comes back under a known id keeps its kills, deaths and points. The two lists
    // grow only here and together, so the same index means the same hero in both.
    if (Entry(id)) return;
    _escortHeroData.emplace_back(id);
    _heroConstData.push_back(std::move(names));
}

// The pointer goes into a vector that AddStatistics extends, so use it at once and do not store
// it.
Battle::EscortHeroData* EscortEducationController::Entry(std::int16_t id) {
    for (Battle::EscortHeroData& entry : _escortHeroData)
        if (entry.PlayerID == id) return &entry;
    return nullptr;
}

void EscortEducationController::OnSomebodyDead(std::int16_t killerId, std::int16_t deadId) {
    LevelModeControllerAbstract::OnSomebodyDead(killerId, deadId);
    // The player's id stays with its hero's replacements: a death of it is never a bot's.
    if (deadId == _playerID) {
        // Clearing the flag lets OnSomebodyAwake look for the replacement; the check stops a
        // repeated report from firing the event again.
        if (_playerWasChoosen) SetPlayerWasChoosen(false);
        return;
    }
    ++_botDeathCount;
    Engine::Log::Info("[Education] bot " + std::to_string(deadId) + " down, " +
                      std::to_string(_botDeathCount) + " so far");
}

void EscortEducationController::KillDeathCounter(std::int16_t killer, std::int16_t target) {
    if (Battle::EscortHeroData* dead = Entry(target)) ++dead->Death;
    // A death with killer 0, or with the hero as its own killer, adds to Death but gives nobody a
    // kill.
    if (killer == 0 || killer == target) return;
    if (Battle::EscortHeroData* winner = Entry(killer)) ++winner->Kills;
}

// Looked up on each call, so after a respawn the result belongs to the new hero; a pointer kept
// from before may be stale.
Effects::Ulta::UltaController* EscortEducationController::GetPlayerUlta() const {
    const Engine::Transform* hero = _playerTransform.Get();
    return hero ? hero->GetComponent<Effects::Ulta::UltaController>() : nullptr;
}

void EscortEducationController::DisableHeroUICamera() {
    // Only the respawn window is switched off here; no camera is touched.
    Battle::UIRootGame* root = UIRootGame.Get();
    if (auto* window = root ? root->respawnWindowController.Get() : nullptr) window->SetWindowEnable(false);
}

// ---- the end ----

void EscortEducationController::PrepareToWin() {
    if (Battle::UIRootGame* root = UIRootGame.Get()) root->SetCameraToEndGamePoint(PlayerTeam);
    OnEndRound.Invoke();
    SlowTime();
    if (Battle::Escort::CatapultaController* catapult = catapultaControl.Get()) catapult->ActivateCatapulta();
    OnEndRoundTeamWin.Invoke(PlayerTeam);
}

void EscortEducationController::ShowWinVFX() {
    SetTimeToNormal();
    if (Battle::GameOverExplosion* explosion = gameOverExplosion.Get()) explosion->StartExplosion();
}

void EscortEducationController::EndGame() {
    // Set first, because EscortPointCounter checks it and stops giving points.
    SetIsGameEnd(true);
    if (Battle::UIRootGame* root = UIRootGame.Get()) {
        root->VisualizeHeroSlots(false, true);
        root->ShowEndGameLogo(true, true, true);
    }
    if (auto* audio = AudioSystem::AudioController::Instance()) {
        audio->StopBackgroundMusic();
        audio->PlayWinMusic();
    }
    Ads::AnalyticsEvents::TutorialBattleWin();
    Engine::Log::Info("[Education] the tutorial battle is won");
    StartCoroutine(ShowResult(Engine::Ref<EscortEducationController>(this)));
}

// Takes a Ref instead of using this, because the controller may be destroyed during a wait; self
// is therefore tested after each one.
Engine::Routine EscortEducationController::ShowResult(Engine::Ref<EscortEducationController> self) {
    co_await Engine::WaitForSeconds{ResultDelay};
    if (!self) co_return;
    // The figures are copied after the first wait, so changes made during it still reach the
    // result. They go to EscortBattleController because this controller belongs to the battle that
    // is about to be left.
    Battle::EscortBattleController& result = Battle::EscortBattleController::Current();
    result.EscortLastBattleMyTeam = PlayerTeam;
    result.EscortLastBattleWinTeam = PlayerTeam;
    result.EscortLastBattlePlayerID = self->_playerID;
    result.escortHeroes = self->_escortHeroData;
    result.NameTeamsRating = self->_heroConstData;
    co_await Engine::WaitForSeconds{ResultDelay};
    if (!self) co_return;
    if (Battle::MultiplayerManager* manager = Battle::MultiplayerManager::Instance()) manager->LeaveRoom();
    Engine::Log::Info("[Education] loading the result");
    (void)Engine::Application::Require().Scenes().LoadSceneAsync(ResultScene);
}

// ---- the player's hero ----

void EscortEducationEventReceiver::Awake() {
    _logicRoot.Reset(GetComponent<Heroes::PlayerLogicRoot>());
    _ultaController.Reset(GetComponent<Effects::Ulta::UltaController>());
    // In another mode EducationInstance is null and the receiver simply stays unconnected.
    if (EscortEducationController* education = EscortEducationController::EducationInstance())
        stateChange = education->OnChangeState.Connect(
            [this](EscortEducationStage stage, bool isStart) { ChangeState(stage, isStart); });
}

void EscortEducationEventReceiver::OnDestroy() {
    // The hero can be destroyed while the controller lives on, and the handler captures this.
    stateChange.Disconnect();
}

// Both reactions ignore the end of a stage and act only on its start.
void EscortEducationEventReceiver::ChangeState(EscortEducationStage stage, bool isStart) {
    if (stage == EscortEducationStage::UltaPlay) UltaPlayFunction(isStart);
    if (stage == EscortEducationStage::KrabForward) KrabForwardFunction(isStart);
}

void EscortEducationEventReceiver::UltaPlayFunction(bool isStart) {
    if (!isStart) return;
    if (auto* ulta = _ultaController.Get()) ulta->SetFullUltaForEducation();
}

void EscortEducationEventReceiver::KrabForwardFunction(bool isStart) {
    if (!isStart) return;
    if (Battle::PlayerSpawner* spawner = Battle::PlayerSpawner::Instance())
        spawner->MovePlayerToSpawnPoint(_logicRoot.Get());
}

// The old hero is handed to the base class before the replacement is made. With a null view
// nothing is destroyed and no new hero is created.
void EscortEducationPlayerSpawner::DoDestroyPlayer(Net::NetworkView* view) {
    if (!view) return;
    PlayerSpawner::DoDestroyPlayer(view);
    ForceCreatePlayer();
}

}  // namespace Quornix::Education
