#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/Repository.h"
#include "battle/HitPanelController.h"
#include "battle/net/MultiplayerManager.h"
#include "battle/ui/CameraResurrection.h"
#include "battle/ui/EndGameLogoController.h"
#include "battle/ui/EscortUIController.h"
#include "battle/ui/RespawnPlayerTimer.h"
#include "battle/ui/RespawnWindowController.h"
#include "battle/ui/TestPanelBase.h"
#include "effects/ultas/UltaButtonController.h"
#include "heroes/BattleHud.h"
#include "heroes/CameraTPS.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/engine/rendering/GrayscaleEffect.h"

namespace Quornix::Battle {

class EscortStatisticPanelController;

// The battle interface root: the mode's HUD, the hero choice and the forced spawn, the death view and the
// end-of-round camera, the end logo, the pause and statistics menu, the side label, the leave-battle
// confirmation and the ulta charge kept per hero category. Heroes and effects reach it as their battle HUD.
class UIRootGame : public Heroes::BattleHud {
public:
    using ClassCategory = VantrelLab::Nivorn::ClassCategory;
    static constexpr const char* LeaveBattleKey = "LeaveBattle";
    static constexpr const char* FreeCameraTemplate = "CameraForMovie";
    static constexpr float DelayBeforeForceStart = 10;
    // The escort round's result comes after this delay, with text and background.
    static constexpr float EscortResultLogoDelay = 4;

    static UIRootGame* Instance();

    std::string LEAVE_BATTLE_KEY;
    Engine::Ref<RespawnPlayerTimer> forceSpawnTimer;
    Engine::Ref<HitPanelController> HitControl;
    Engine::Ref<RespawnWindowController> respawnWindowController;
    Engine::Ref<Effects::Ulta::UltaButtonController> ultaButtonController;
    Engine::Ref<Engine::Camera> UICamera;
    bool isDeadFromWater = false;
    Engine::Ref<EndGameLogoController> _endGameLogoController;
    Engine::Ref<Engine::Transform> _audioListenerTransform;
    Engine::Ref<CameraResurrection> _cameraResurrection;
    Engine::Ref<Engine::GameObject> _baseUI;
    Engine::Ref<Engine::GameObject> _arenaBaseUI, _escortBaseUI;
    Engine::Ref<Engine::GameObject> _pauseMenuUI;
    Engine::Ref<Engine::GameObject> _arenaPauseMenuUI, _escortPauseMenuUI;
    Engine::Ref<Engine::GameObject> _arenaUIController, _escortUIController;
    Engine::Ref<Engine::GameObject> _hitPanel;
    Engine::Ref<Engine::GameObject> _cheatPanel;
    Engine::Ref<Engine::GameObject> _pauseButton;
    Engine::Ref<Engine::GameObject> _defenceSideLabel, _attackSideLabel;
    // The statistics table inside the pause menu.
    Engine::Ref<EscortStatisticPanelController> _statisticPanel;

    // Heroes' HUD.
    void ShowDamage(const Engine::Vector3& position, float damage) override;
    Heroes::HealthBar* HealthBarOf(std::int32_t viewId, const std::string& nickname) override;
    UI::Grid* EffectIconsOf(std::int32_t viewId) override;
    void SetUltaButtonEnable(bool value) override;
    Engine::GameObject* UltaButtonObject() const override;

    // The modes' calls.
    static void ShowCharacterSelect();
    void VisualizeHeroSlots(bool isVisual, bool isTeamLabel);
    void CreatePlayer(ClassCategory category);
    void SetActiveSideLabel(bool isActive);
    static void ShowDeathCounterScreen(const Engine::Vector3& position);
    void SetCameraToEndGamePoint(int winnerTeam);
    void ShowStatistic(bool isWin, bool isShowLogo, bool isShowText, bool isShowBackground);
    void HideStatistic();
    void ShowEndGameLogo(bool isWin, bool isShowText, bool isShowBackground);
    void ShowEndGameLogo(float delay, bool isWin, bool isShowText, bool isShowBackground);
    void SetPauseButtonVisible(bool value);
    float GetUltaScore() const override;
    void SaveUltaScores(float score) override;
    EscortUIController* GetEscortUIController() const;
    TestPanelBase* GetTestPanel() const;
    void SetAudioListenerParent(Engine::Transform* parent);
    void RemoveAudioListener();
    void SetCameraSpecialPoints(const Heroes::CameraSpecialPoints& points);
    void ResetCameraSpecialPoints();
    // Called by the mode's start event.
    void OnStartGame();

    // The scene's buttons.
    void OnUltaButtonClick() override;
    void ShowStatisticOnClick() { ShowStatistic(false, false, false, false); }
    void ShowConfirmExitPanel();
    void HideConfirmExitPanel();
    void LeaveBattle();
    void OnButtonRestartClick();
    void CreateFreeCamera();

    // What the player sees, for the tests and the trace.
    bool IsCrabCamera() const { return _isCrabCamera; }
    bool IsGrayScale() const { return _grayScale ? _grayScale->Enabled() : grayScale; }
    bool IsPauseMenuOpen() const { return _pauseMenuUI && _pauseMenuUI->ActiveSelf(); }
    ClassCategory SelectedCategory() const { return _selectedCategory; }
    std::optional<GameModeType> RecordedMode() const { return recordedMode; }
    // The battle windows shown now, each as a readable line ("RespawnWindow", "EndGameLogo \"Victory\"").
    std::vector<std::string> ShownBattleWindows() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // For the first-frame set-up of the mode's HUD.
    bool WantsFrameCalls() const override { return true; }

private:
    void SetUpBattleUI(bool state);
    void SetGrayScale(bool value);
    void PlaceMapCameraAtResurrectionPoint();
    Engine::Routine RelayoutHitPanel();
    Engine::Routine ShowCharacterSelectNextFrame();
    Engine::Routine ShowEndGameLogoAfter(float delay, bool isWin, bool isShowText, bool isShowBackground);
    void ShowDeathCounter(const Engine::Vector3& position);
    bool IsLocalPlayerDead() const;

    std::optional<GameModeType> recordedMode;
    // The map camera's effect; the flag stands for it on a map camera without one.
    Engine::Ref<Engine::GrayscaleEffect> _grayScale;
    bool grayScale = false;
    bool _isCrabCamera = false;
    bool _isSideLabelShown = false;
    bool pauseButtonWanted = false;
    ClassCategory _selectedCategory = ClassCategory::None;
    std::map<ClassCategory, float> _ultaScoresByPersons;
    void BindSpawner();

    Engine::Connection startConnection;
    Engine::Connection pingConnection;
    // The spawner's hero events.
    Engine::Connection createdConnection, removingConnection;
};

}  // namespace Quornix::Battle
