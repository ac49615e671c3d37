/*
 * Drives the local player's battle interface from hero choice to the end of the round. Awake
 * registers the shared instance, and Start shows the HUD of the current mode and connects the
 * start, ping and spawner events. A life begins in CreatePlayer and ends in ShowDeathCounter;
 * SetCameraToEndGamePoint closes the round by setting _isCrabCamera, which nothing here clears and
 * which keeps later calls from bringing the battle HUD back. _selectedCategory links the chosen
 * card, the respawn slot and the stored ulta charge. Scene parts are optional, so references are
 * checked before use.
 */
#include "battle/UIRootGame.h"

#include <algorithm>
#include <cmath>

#include "battle/PlayerSpawner.h"
#include "battle/results/EscortStatisticPanelController.h"
#include "battle/ui/BattleModeLink.h"
#include "foundation/util/SceneInstance.h"
#include "foundation/windows/ConfirmWindow.h"
#include "foundation/windows/InternetProblemWindow.h"
#include "heroes/InputController.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/net/Network.h"
#include "platform/ui/Localization.h"

namespace Quornix::Battle {

BattleModeLink& BattleModeLink::Current() {
    return Engine::AppStatic<BattleModeLink>::Get();
}

UIRootGame* UIRootGame::Instance() {
    return Foundation::GetInstance<UIRootGame>();
}

void UIRootGame::Awake() {
    BattleHud::Awake();
    Foundation::SetInstance<UIRootGame>(this);
    // Only these four categories are kept; another reads as 0.
    _ultaScoresByPersons = {{ClassCategory::Firearm, 0.0f},
                            {ClassCategory::Melee, 0.0f},
                            {ClassCategory::Expolde, 0.0f},
                            {ClassCategory::Electro, 0.0f}};
    if (auto* camera = MapCameraTPS.Get())
        _grayScale.Reset(camera->GetComponentInChildren<Engine::GrayscaleEffect>(true));
    // The confirmation text is looked up once here, and ShowConfirmExitPanel reuses the stored
    // string.
    LEAVE_BATTLE_KEY = UI::Localization::Get(LeaveBattleKey);
    if (auto* cheat = _cheatPanel.Get()) cheat->SetActive(false);
}

void UIRootGame::Start() {
    if (auto* menu = _pauseMenuUI.Get()) menu->SetActive(false);
    // Stays empty without a manager or in a mode the switch doesn't list; OnStartGame then never
    // starts the forced spawn timer.
    recordedMode.reset();
    if (auto* manager = MultiplayerManager::Instance()) {
        const auto show = [](const Engine::Ref<Engine::GameObject>& o) {
            if (o) o->SetActive(true);
        };
        switch (manager->GetCurrentGameMode()) {
            case GameModeType::Escort:
                recordedMode = GameModeType::Escort;
                show(_escortBaseUI);
                show(_escortPauseMenuUI);
                show(_escortUIController);
                break;
            case GameModeType::EscortEducation:
                recordedMode = GameModeType::EscortEducation;
                if (auto* pause = _pauseButton.Get()) pause->SetActive(false);
                break;
            case GameModeType::Arena:
                recordedMode = GameModeType::Arena;
                show(_arenaBaseUI);
                show(_arenaPauseMenuUI);
                show(_arenaUIController);
                break;
            default:
                break;
        }
    }
    startConnection = BattleModeLink::Current().OnStartGame.Connect([this] { OnStartGame(); });
    if (auto* manager = MultiplayerManager::Instance())
        // The check reports every second: only a change of state reaches the notice.
        pingConnection = manager->OnCheckForPing.Connect([](bool connected) {
            // Returns when the notice already matches the connection. Connected with no notice
            // gives true == true, and disconnected with the notice up gives false == false; the
            // two mixed cases go on to hide or show it.
            if (connected == !Foundation::InternetProblemWindow::WasShown()) return;
            if (connected)
                Foundation::InternetProblemWindow::HideWindow();
            else
                Foundation::InternetProblemWindow::ShowWindow();
        });
    BindSpawner();
    PlaceMapCameraAtResurrectionPoint();
    // Placing the camera has just turned the grey view on, so it is switched off afterwards: the
    // round opens in colour, with the ulta button still hidden until CreatePlayer.
    SetGrayScale(false);
}

void UIRootGame::BindSpawner() {
    PlayerSpawner* spawner = PlayerSpawner::Instance();
    // Without a spawner at this moment nothing is bound, and no later call here tries again, so
    // the spawner has to exist before Start runs.
    if (!spawner) return;
    // A hero chosen by the forced spawn goes through the interface like a chosen card.
    spawner->chooseHero = [](ClassCategory category) {
        if (UIRootGame* root = Instance()) root->CreatePlayer(category);
    };
    createdConnection = spawner->OnPlayerCreated.Connect([this](Engine::GameObject* hero) {
        // The forced spawn is pointless once a hero exists, however it was chosen. A null hero
        // still stops the timer but leaves the audio listener where it is.
        if (auto* timer = forceSpawnTimer.Get()) timer->StopTimer();
        if (hero) SetAudioListenerParent(hero->transform());
    });
    removingConnection =
        spawner->OnPlayerRemoving.Connect([this](Engine::GameObject*) { RemoveAudioListener(); });
}

void UIRootGame::OnDestroy() {
    startConnection.Disconnect();
    pingConnection.Disconnect();
    createdConnection.Disconnect();
    removingConnection.Disconnect();
    // chooseHero is a plain callback and not a Connection, so it has to be emptied by hand.
    if (PlayerSpawner* spawner = PlayerSpawner::Instance()) spawner->chooseHero = nullptr;
    Foundation::ClearInstance<UIRootGame>(this);
    BattleHud::OnDestroy();
}

void UIRootGame::PlaceMapCameraAtResurrectionPoint() {
    // The grey view and the hidden ulta button apply even if the camera can't be moved, since the
    // checks for the library and the camera come later.
    SetGrayScale(true);
    if (auto* ulta = ultaButtonController.Get()) ulta->gameObject()->SetActive(false);
    auto* library = Heroes::CameraSpecialPointsLibrary::Instance();
    auto* camera = MapCameraTPS.Get();
    if (!library || !camera) return;
    if (auto points = library->GetCameraPointByType(Heroes::CameraPointsType::Resurrection))
        camera->transform()->SetPositionAndRotation(points->SliderLocalPosition, points->SliderLocalRotation);
}

void UIRootGame::SetGrayScale(bool value) {
    grayScale = value;
    if (auto* effect = _grayScale.Get()) effect->SetEnabled(value);
}

// ---- Heroes' HUD

void UIRootGame::ShowDamage(const Engine::Vector3& position, float damage) {
    if (HitPanelController* hits = HitControl.Get()) hits->ShowDamage(position, damage);
}

Heroes::HealthBar* UIRootGame::HealthBarOf(std::int32_t viewId, const std::string& nickname) {
    HitPanelController* hits = HitControl.Get();
    if (!hits) return nullptr;
    // A hero's nickname plate makes its panel; a hero without one gets a plain panel.
    HudHelper* panel = hits->GetHudPanelById(viewId);
    // Registering on demand lets a health bar be asked for before the nickname plate exists.
    // EffectIconsOf doesn't do this and returns null for an id without a panel.
    if (!panel) panel = hits->RegisterNick(viewId, nickname, nullptr, false, false);
    return panel ? panel->GetHealthBarController() : nullptr;
}

UI::Grid* UIRootGame::EffectIconsOf(std::int32_t viewId) {
    HitPanelController* hits = HitControl.Get();
    HudHelper* panel = hits ? hits->GetHudPanelById(viewId) : nullptr;
    return panel ? panel->GetTemporaryIconHolder() : nullptr;
}

Engine::GameObject* UIRootGame::UltaButtonObject() const {
    auto* button = ultaButtonController.Get();
    return button ? button->gameObject() : nullptr;
}

void UIRootGame::SetUltaButtonEnable(bool value) {
    if (auto* button = ultaButtonController.Get()) button->SetEnable(value);
}

// ---- Game start and the hero choice

void UIRootGame::OnStartGame() {
    // The timer runs only in a mode recorded by Start and only if the mode link asks for it. It is
    // set to 10 seconds, and either CreatePlayer or the spawner's created event stops it.
    if (!recordedMode || !BattleModeLink::Current().NeedForceRespawn()) return;
    if (auto* timer = forceSpawnTimer.Get())
        timer->Init(DelayBeforeForceStart, static_cast<float>(Engine::Time::DeltaTime()));
}

void UIRootGame::ShowCharacterSelect() {
    if (UIRootGame* root = Instance()) root->StartCoroutine(root->ShowCharacterSelectNextFrame());
}

Engine::Routine UIRootGame::ShowCharacterSelectNextFrame() {
    co_await Engine::NextFrame{};
    // Checked after the wait, because the end-of-round camera may have taken over during that
    // frame.
    if (!_isCrabCamera) VisualizeHeroSlots(true, true);
}

// Switches between choosing a hero and playing. With the pause menu closed, true shows the window,
// hides the pause button and turns input and HUD off; false does the reverse. The team label is
// refreshed only when isTeamLabel is set, with team 2 as the attackers.
void UIRootGame::VisualizeHeroSlots(bool isVisual, bool isTeamLabel) {
    RespawnWindowController* window = respawnWindowController.Get();
    if (!IsPauseMenuOpen()) {
        if (window) window->SetWindowEnable(isVisual);
    } else {
        // Behind the open menu the window stays hidden; closing the menu opens it when the player is ready.
        if (window) window->SetWindowEnable(false);
        if (_isCrabCamera) Foundation::ConfirmWindow::HideWindow();
    }
    SetPauseButtonVisible(!isVisual);
    // SetCameraToEndGamePoint calls this with isVisual false, which would otherwise give input and
    // HUD back during the final camera.
    if (!_isCrabCamera) SetUpBattleUI(!isVisual);
    if (isTeamLabel)
        if (auto* logo = _endGameLogoController.Get())
            logo->ShowAttackOrDefend(BattleModeLink::Current().LocalPlayerTeam() == 2);
}

void UIRootGame::SetUpBattleUI(bool state) {
    if (auto* input = Heroes::InputController::Instance()) input->SetActive(state);
    if (auto* base = _baseUI.Get()) base->SetActive(state);
    if (auto* hit = _hitPanel.Get()) hit->SetActive(state);
}

void UIRootGame::CreatePlayer(ClassCategory category) {
    // Set before anything else, because the ulta charge is read and saved under this category and
    // ShowDeathCounter reports it to the respawn window.
    _selectedCategory = category;
    SetGrayScale(false);
    if (auto* hits = HitControl.Get()) hits->gameObject()->SetActive(true);
    VisualizeHeroSlots(false, true);
    if (_isSideLabelShown) SetActiveSideLabel(false);
    if (auto* ulta = ultaButtonController.Get()) ulta->gameObject()->SetActive(true);
    if (auto* timer = forceSpawnTimer.Get()) timer->StopTimer();
    // While the ready flag is set, IsLocalPlayerDead reports true and HideStatistic opens the
    // respawn window again, so it must be cleared before the new hero plays.
    RespawnWindowController::SetReady(false);
    if (auto& create = BattleModeLink::Current().createPlayer) create(category);
    StartCoroutine(RelayoutHitPanel());
}

// Switches the hit panel off for one frame and on again to make it lay itself out anew. The
// reference is taken a second time after the wait, as the panel may be gone by then.
Engine::Routine UIRootGame::RelayoutHitPanel() {
    if (auto* hits = HitControl.Get()) hits->gameObject()->SetActive(false);
    co_await Engine::NextFrame{};
    if (auto* hits = HitControl.Get()) hits->gameObject()->SetActive(true);
}

void UIRootGame::SetActiveSideLabel(bool isActive) {
    _isSideLabelShown = isActive;
    const int team = BattleModeLink::Current().LocalPlayerTeam();
    // Team 2 gets the attack label and team 1 the defence label. For another team number no label
    // changes, though the shown flag is still recorded.
    Engine::GameObject* label = team == 2   ? _attackSideLabel.Get()
                                : team == 1 ? _defenceSideLabel.Get()
                                            : nullptr;
    if (label) label->SetActive(isActive);
}

// ---- Death and the end of the round

void UIRootGame::ShowDeathCounterScreen(const Engine::Vector3& position) {
    if (UIRootGame* root = Instance()) root->ShowDeathCounter(position);
}

void UIRootGame::ShowDeathCounter(const Engine::Vector3& position) {
    // Once the final camera runs, a death must not turn the view grey or move the map camera.
    if (_isCrabCamera) return;
    if (auto* window = respawnWindowController.Get()) window->OnCharacterInSlotDead(_selectedCategory);
    SetGrayScale(true);
    if (auto* ulta = ultaButtonController.Get()) ulta->gameObject()->SetActive(false);
    if (auto* hits = HitControl.Get()) hits->gameObject()->SetActive(false);
    if (auto* mover = _cameraResurrection.Get(); mover && MapCameraTPS) {
        // A death in water passes the place of death to the camera mover; the other move needs
        // only the camera. The flag is only read here, so it has to be right before this call.
        if (isDeadFromWater)
            mover->MoveCameraWhenWaterDeath(MapCameraTPS->transform(), position);
        else
            mover->MoveCameraWhenDeath(MapCameraTPS->transform());
    }
    if (auto* camera = CurrentCameraTPS.Get()) camera->cameraState = Heroes::CameraStates::Death;
    // Closes a statistics menu left open at the moment of death. Whether the HUD comes back is
    // decided there by IsLocalPlayerDead, so the respawn window is told of the death first.
    HideStatistic();
    SetPauseButtonVisible(false);
}

void UIRootGame::SetCameraToEndGamePoint(int winnerTeam) {
    // Must come first: VisualizeHeroSlots, SetPauseButtonVisible and HideStatistic read this flag
    // and would otherwise restore the HUD or the pause button.
    _isCrabCamera = true;
    if (auto* window = respawnWindowController.Get()) window->StopTimer();
    VisualizeHeroSlots(false, true);
    if (auto* input = Heroes::InputController::Instance()) input->SetActive(false);
    if (auto* pause = _pauseButton.Get()) pause->SetActive(false);
    if (auto* ulta = ultaButtonController.Get()) ulta->gameObject()->SetActive(false);
    // The final camera flight starts from the hero's camera if there is one, otherwise from the
    // map camera, and from the origin if both are missing.
    Engine::Vector3 from = MapCameraTPS ? MapCameraTPS->transform()->Position() : Engine::Vector3(0);
    if (auto* camera = CurrentCameraTPS.Get()) {
        camera->DisableCamera();
        // Detached so that the camera no longer depends on the hero's object or follows its
        // movement.
        camera->transform()->SetParent(nullptr, true);
        from = camera->transform()->Position();
    }
    if (auto& show = BattleModeLink::Current().showEndGameCamera) show(from, winnerTeam);
    HideStatistic();
}

// ---- Pause, statistics and the end logo

void UIRootGame::ShowStatistic(bool isWin, bool isShowLogo, bool isShowText, bool isShowBackground) {
    // The logo goes first because ShowEndGameLogo closes the pause menu and turns the blue
    // background off. The next two lines then set the background as asked and open the menu; in
    // the other order the statistics would vanish.
    if (isShowLogo) ShowEndGameLogo(isWin, isShowText, false);
    if (auto* logo = _endGameLogoController.Get()) logo->SetBlueBackgroundActive(isShowBackground);
    if (auto* menu = _pauseMenuUI.Get()) menu->SetActive(true);
    SetUpBattleUI(false);
    if (auto* window = respawnWindowController.Get()) window->SetTimerVisible(false);
}

void UIRootGame::ShowEndGameLogo(bool isWin, bool isShowText, bool isShowBackground) {
    auto* logo = _endGameLogoController.Get();
    if (logo) logo->SetBlueBackgroundActive(isShowBackground);
    if (auto* menu = _pauseMenuUI.Get()) menu->SetActive(false);
    SetUpBattleUI(false);
    if (logo) logo->ShowWinOrDefeatLogo(isWin, isShowText);
}

void UIRootGame::ShowEndGameLogo(float delay, bool isWin, bool isShowText, bool isShowBackground) {
    StartCoroutine(ShowEndGameLogoAfter(delay, isWin, isShowText, isShowBackground));
}

Engine::Routine UIRootGame::ShowEndGameLogoAfter(float delay, bool isWin, bool isShowText,
                                                 bool isShowBackground) {
    co_await Engine::WaitForSeconds{delay};
    // Forwards to the immediate version, so the menu and the HUD stay untouched until the delay
    // has passed.
    ShowEndGameLogo(isWin, isShowText, isShowBackground);
}

bool UIRootGame::IsLocalPlayerDead() const {
    const RespawnWindowController* window = respawnWindowController.Get();
    // A player who is ready but has not picked a hero yet still counts as dead, so closing the
    // menu doesn't give control back too early.
    return window && (window->IsDead || RespawnWindowController::IsReady());
}

void UIRootGame::HideStatistic() {
    if (auto* menu = _pauseMenuUI.Get()) menu->SetActive(false);
    // During the final camera only the menu closes; HUD, logo and respawn timer keep their state.
    if (_isCrabCamera) return;
    if (!IsLocalPlayerDead()) SetUpBattleUI(true);
    if (recordedMode == GameModeType::Escort)
        if (auto* escort = _escortBaseUI.Get()) escort->SetActive(true);
    if (auto* base = _baseUI.Get()) base->SetActive(true);
    if (auto* logo = _endGameLogoController.Get()) logo->HideLogo();
    RespawnWindowController* window = respawnWindowController.Get();
    if (window) window->SetTimerVisible(true);
    // Reopens the hero choice that VisualizeHeroSlots kept hidden behind the menu. Input stays off
    // until CreatePlayer turns it on.
    if (window && RespawnWindowController::IsReady()) {
        window->SetWindowEnable(true);
        if (auto* input = Heroes::InputController::Instance()) input->SetActive(false);
    }
}

void UIRootGame::SetPauseButtonVisible(bool value) {
    pauseButtonWanted = value;
    // Under the final camera the button stays hidden whatever value is passed.
    if (auto* pause = _pauseButton.Get()) pause->SetActive(value && !_isCrabCamera);
}

// ---- Ulta charge

float UIRootGame::GetUltaScore() const {
    auto it = _ultaScoresByPersons.find(_selectedCategory);
    // Before the first choice the category is None, which has no entry, so the charge reads as 0.
    return it == _ultaScoresByPersons.end() ? 0 : it->second;
}

void UIRootGame::SaveUltaScores(float score) {
    auto it = _ultaScoresByPersons.find(_selectedCategory);
    // A score for a category without an entry is dropped and does not add one. Each listed
    // category keeps its own charge, so changing heroes doesn't overwrite the others.
    if (it != _ultaScoresByPersons.end()) it->second = score;
}

// ---- Parts and cameras

EscortUIController* UIRootGame::GetEscortUIController() const {
    Engine::GameObject* object = _escortUIController.Get();
    return object ? object->GetComponent<EscortUIController>() : nullptr;
}

TestPanelBase* UIRootGame::GetTestPanel() const {
    Engine::GameObject* object = _cheatPanel.Get();
    return object ? object->GetComponent<TestPanelBase>() : nullptr;
}

void UIRootGame::SetAudioListenerParent(Engine::Transform* parent) {
    Engine::Transform* listener = _audioListenerTransform.Get();
    if (!listener || !parent) return;
    // The local values are reset after the new parent is set, because they are relative to it; the
    // listener then sits exactly on the hero or the camera.
    listener->SetParent(parent, false);
    listener->SetLocalPosition(Engine::Vector3(0));
    listener->SetLocalRotation(Engine::Quat::Identity());
    listener->SetLocalScale(Engine::Vector3(1));
}

void UIRootGame::RemoveAudioListener() {
    // Runs while the hero is being removed, so the listener is back on the map camera and no
    // longer a child of the departing hero. Without a map camera it stays where it is.
    if (MapCameraTPS) SetAudioListenerParent(MapCameraTPS->transform());
}

void UIRootGame::SetCameraSpecialPoints(const Heroes::CameraSpecialPoints& points) {
    if (auto* camera = CurrentCameraTPS.Get()) camera->SetSpecialPoints(points);
}

void UIRootGame::ResetCameraSpecialPoints() {
    if (auto* camera = CurrentCameraTPS.Get()) camera->ResetSpecialPoints();
}

// ---- Buttons

void UIRootGame::OnUltaButtonClick() {
    if (OnUltaStartButtonClick.HasListeners()) OnUltaStartButtonClick.Invoke();
}

void UIRootGame::ShowConfirmExitPanel() {
    Foundation::ConfirmWindow::ShowWindow(
        LEAVE_BATTLE_KEY,
        [] {
            // The root is looked up when the player confirms, not captured, since it may be gone
            // by then.
            if (UIRootGame* root = Instance()) root->LeaveBattle();
        },
        nullptr);
}

void UIRootGame::HideConfirmExitPanel() {
    Foundation::ConfirmWindow::HideWindow();
}

void UIRootGame::LeaveBattle() {
    Net::Network::Client().Disconnect();
}

void UIRootGame::OnButtonRestartClick() {
    if (auto* manager = MultiplayerManager::Instance()) manager->RestartCurrentGame();
}

void UIRootGame::CreateFreeCamera() {
    if (auto* app = Engine::Application::Current()) app->GetResources().Instantiate(FreeCameraTemplate);
    // Switching off the root's own object hides the interface for filming, even if no application
    // was there to create the camera.
    gameObject()->SetActive(false);
}

// ---- The trace

std::vector<std::string> UIRootGame::ShownBattleWindows() const {
    // Lines are built in place in the list: moving a temporary string in trips a false GCC 12 -O3 bounds
    // warning.
    std::vector<std::string> out;
    if (const auto* window = respawnWindowController.Get(); window && window->IsRespawnWindowActive)
        out.emplace_back("RespawnWindow");
    // The countdown is listed only while time is left and its timer object is active, so a hidden
    // or expired timer gives no line. It can appear together with the window line.
    if (const auto* window = respawnWindowController.Get(); window && window->DelayLeft() > 0 &&
                                                            window->_respawnTimer &&
                                                            window->_respawnTimer->gameObject()->ActiveSelf())
        out.emplace_back("RespawnCountdown");
    if (const auto* logo = _endGameLogoController.Get()) {
        if (EndGameLogoController::IsShown(logo->_winLogo)) {
            out.emplace_back("EndGameLogo \"Victory\"");
            // The suffix goes on the line just added: a defeat with text gives EndGameLogo
            // "Defeat" [text].
            if (EndGameLogoController::IsShown(logo->_winText)) out.back() += " [text]";
        }
        if (EndGameLogoController::IsShown(logo->_defeatLogo)) {
            out.emplace_back("EndGameLogo \"Defeat\"");
            if (EndGameLogoController::IsShown(logo->_defeatText)) out.back() += " [text]";
        }
    }
    if (IsPauseMenuOpen()) {
        // The reference into the list stays valid because nothing is added after it; a further
        // line would have to come after its last use.
        std::string& line = out.emplace_back("Statistics");
        if (const auto* table = _statisticPanel.Get()) {
            line += ' ';
            line += table->Describe();
        }
    }
    return out;
}

}  // namespace Quornix::Battle
