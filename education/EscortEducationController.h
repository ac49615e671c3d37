#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "battle/LevelModeControllerAbstract.h"
#include "battle/PlayerSpawner.h"
#include "battle/net/BattleNetworkTypes.h"
#include "education/EducationStages.h"
#include "education/EscortEducationStage.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Battle {
class EscortUIController;
class GameOverExplosion;
class KrabController;
class RespawnSystem;
class UIRootGame;
namespace Escort {
class CatapultaController;
}
}  // namespace Quornix::Battle
namespace Quornix::Effects::Ulta {
class UltaButtonController;
class UltaController;
}  // namespace Quornix::Effects::Ulta
namespace Quornix::Heroes {
class PlayerLogicRoot;
}

namespace Quornix::Education {

class EducationRightThumbController;
class WarHorseParentController;

// The first battle of a new player, alone in its room: the stages run one after another with the guide,
// the mode makes its own bots, keeps kills, deaths and escort points for the result, wins once the crab
// has blown up the castle, stores the progress and loads the escort result.
class EscortEducationController : public Battle::LevelModeControllerAbstract {
public:
    static constexpr int PlayerTeam = 2;
    static constexpr float EscortPointPeriod = 1;
    static constexpr float EscortPointRadiusSquared = 42.25f;
    static constexpr float SlowTimeScale = 0.4f;
    static constexpr float ResultDelay = 5;
    static constexpr std::string_view ResultScene = "ResultEscort";

    static EscortEducationController* EducationInstance();

    Engine::Event<EscortEducationStage, bool> OnChangeState;
    Engine::Event<> OnPlayerWasChoosen;

    Engine::Ref<Battle::GameOverExplosion> gameOverExplosion;
    Engine::Ref<Battle::KrabController> KrabControl;
    Engine::Ref<Battle::Escort::CatapultaController> catapultaControl;
    Engine::Ref<Battle::RespawnSystem> botRespawnSystem;
    Engine::Ref<WarHorseParentController> HorseControl;
    Engine::Ref<EducationRightThumbController> RightThumbControl;
    Engine::Ref<Battle::UIRootGame> UIRootGame;
    std::vector<Engine::Ref<BaseEscortEducationStage>> _stages;

    bool PlayerWasChoosen() const { return _playerWasChoosen; }
    void SetPlayerWasChoosen(bool value);
    bool StartStage() const { return _startStage; }
    bool EndStage() const { return _endStage; }
    void SetEndStage(bool value);
    BaseEscortEducationStage* CurrentStage() const { return _currentStage.Get(); }
    int CurrentStageIndex() const { return _currentStageIndex; }
    bool IsEducationStart() const { return _isEducationStart; }

    void StartPrepareState() override;
    void StartReadyStage() override;
    void StartInternal() override;
    void OnSomebodyAwake(std::int16_t id, Engine::Transform* hero, Heroes::Team team) override;
    void OnSomebodyDead(std::int16_t killerId, std::int16_t deadId) override;
    void KillDeathCounter(std::int16_t killer, std::int16_t target) override;

    Engine::Transform* GetPlayer() const { return _playerTransform.Get(); }
    Effects::Ulta::UltaController* GetPlayerUlta() const;
    Effects::Ulta::UltaButtonController* GetUltaButtonController() const { return _ultaButtonControl.Get(); }
    int GetBotDeathCount() const { return _botDeathCount; }
    bool IsItPlayer(int id) const { return _playerWasChoosen && id == _playerID; }
    int PlayerId() const { return _playerID; }
    void DisableHeroUICamera();
    void InitEducationComponentIfNeed(int id, Engine::Transform* hero);
    static void SlowTime();
    static void SetTimeToNormal();

    const std::vector<Battle::EscortHeroData>& EscortHeroEntries() const { return _escortHeroData; }
    const std::vector<Battle::HeroNameTeamRatingData>& HeroConstData() const { return _heroConstData; }
    // Counts one second of escort points for the heroes near the crab.
    void CountEscortPoints();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroyInternal() override;
    bool WantsFrameCalls() const override { return true; }

private:
    void RunStages();
    void StepStages();
    void EscortPointCounter(float dt);
    void AddStatistics(std::int16_t id, Engine::Transform* hero, bool isPlayer);
    Battle::EscortHeroData* Entry(std::int16_t id);
    void ShowUltaButtonForStage();
    void PrepareToWin();
    void ShowWinVFX();
    void EndGame();
    static Engine::Routine ShowResult(Engine::Ref<EscortEducationController> self);
    // The hero is this client's own, played by the player (not a bot).
    static bool IsLocalPlayerHero(Engine::Transform* hero);

    bool _playerWasChoosen = false;
    bool _startStage = false;
    bool _endStage = false;
    Engine::Ref<Effects::Ulta::UltaButtonController> _ultaButtonControl;
    Engine::Ref<Battle::EscortUIController> _escortUI;
    Engine::Ref<BaseEscortEducationStage> _currentStage;
    bool IsCurrentStageNotNull = false;
    int _currentStageIndex = -1;
    int _playerID = -1;
    Engine::Ref<Engine::Transform> _playerTransform;
    int _botDeathCount = 0;
    std::vector<Battle::EscortHeroData> _escortHeroData;
    std::vector<Battle::HeroNameTeamRatingData> _heroConstData;
    float _nearKrabTime = 0;
    bool _isEducationStart = false;
    Engine::Connection jumpPadConnection, explodeConnection;
};

// On the player's hero: fills the ulta when the ulta stage begins and puts the hero back at its team's
// spawn point when the crab stage begins.
class EscortEducationEventReceiver : public Engine::Component {
public:
    void ChangeState(EscortEducationStage stage, bool isStart);
    void UltaPlayFunction(bool isStart);
    void KrabForwardFunction(bool isStart);

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Ref<Heroes::PlayerLogicRoot> _logicRoot;
    Engine::Ref<Effects::Ulta::UltaController> _ultaController;
    Engine::Connection stateChange;
};

// The tutorial's hero spawner: a dead hero is replaced at once by a hero of a random filled slot, without
// the hero choice and without delay.
class EscortEducationPlayerSpawner : public Battle::PlayerSpawner {
protected:
    void DoDestroyPlayer(Net::NetworkView* view) override;
};

}  // namespace Quornix::Education
