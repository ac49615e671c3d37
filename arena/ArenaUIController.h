#pragma once
#include <array>
#include <vector>

#include "backend/records/Repository.h"
#include "battle/ui/CircleWithNumberUI.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Table.h"
#include "store/chests/ChestInSlot.h"
#include "store/chests/ChestShower.h"

namespace Quornix::Arena {

// The arena's chest panel: the player's three chest slots, laid out in a table, and the label for a round
// whose chest found every slot taken.
class ArenaChestUIController : public Engine::Component {
public:
    std::array<Engine::Ref<Store::ChestInSlot>, 3> _chestSlot;
    Engine::Ref<UI::Table> _chestTable;
    Engine::Ref<UI::Label> _allSlotsAreBusy;

    void ShowChests();
    void ShowChestsUI(bool isExplode, int slot);
    void HideChestUI();
    int LastSlot() const { return lastSlot; }
    int Layouts() const { return layouts; }

protected:
    void Start() override { ShowChests(); }
    bool WantsFrameCalls() const override { return true; }

private:
    int lastSlot = -1;
    int layouts = 0;
};

// The arena's heads-up display: the round banner and circles with the score after each round, the pause
// timer bar, the running score, the extra lives, the chest of a chest round and the end view.
class ArenaUIController : public Engine::Component {
public:
    static constexpr int ROUND_NUMBER = 9;
    static constexpr std::string_view WaveMessageKey = "arena_message_01";
    static ArenaUIController* Instance();

    std::vector<Engine::Ref<Store::ChestShower>> _chestShowers;
    Engine::Color _lightBlueCircle{55 / 255.0f, 109 / 255.0f, 153 / 255.0f, 1};
    Engine::Color _darkBlueCircle{30 / 255.0f, 57 / 255.0f, 81 / 255.0f, 1};
    Engine::Color _whiteDigit = Engine::Color::White();
    Engine::Color _blackDigit = Engine::Color::Black();
    Engine::Ref<UI::Label> _waveLabel;
    std::vector<Engine::Ref<Battle::CircleWithNumberUI>> _circles;
    std::vector<Engine::Ref<UI::Sprite>> _ribbons;
    Engine::Ref<UI::Sprite> _timer;
    Engine::Ref<UI::Button> _continueButton;
    Engine::Ref<Engine::GameObject> _basicPauseMenuUI;
    Engine::Ref<Engine::GameObject> _endGameUI;
    Engine::Ref<UI::Label> _extraLifeLabel;
    Engine::Ref<UI::Label> _scoreLabel;
    Engine::Ref<ArenaChestUIController> _chestUIController;
    Engine::Ref<Engine::GameObject> _cheatRespawnButton;

    void NextRound(int round, int score, float timePause, bool withTimer);
    void ShowChests(bool isExplode, VantrelLab::Nivorn::RarityLevel rarity, int slot);
    void RefreshScore(int score);
    void SetExtraLifeNumber(int lifeNumber);
    void ShowEndGameUI();
    void StartRespawn() {}
    bool TimerRunning() const { return static_cast<bool>(_timerRoutine); }
    int CurrentChestIndex() const { return _currentChestIndex; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return true; }

private:
    Engine::Routine PauseTimer(Engine::Ref<UI::Sprite> bar, float duration);
    static void SetActive(const Engine::Ref<Engine::GameObject>& object, bool value);

    int _currentChestIndex = 0;
    int _prevScore = 0;
    Engine::RoutineHandle _timerRoutine;
};

}  // namespace Quornix::Arena
