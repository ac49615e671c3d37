#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/Records.h"
#include "battle/net/BattleNetworkTypes.h"
#include "battle/results/EscortStatisticPanelController.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TweenRotation.h"
#include "platform/ui/TweenScale.h"
#include "platform/ui/UITexture.h"

namespace Quornix::Battle {

// One reward icon of the result chest: it pops up, flies into the chest, shrinks on the way and leaves
// a star where it arrived.
class EscortResultIcon : public Engine::Component {
public:
    Engine::Ref<UI::Label> _value;
    Engine::Ref<UI::TweenScale> _scaleUp;
    Engine::Ref<UI::Tweener> _iconMover;
    Engine::Ref<Engine::GameObject> _star;
    Engine::Ref<Engine::GameObject> _icon;
    bool _showDown = false;
    Engine::Ref<UI::TweenRotation> _strarRotate;
    Engine::Ref<UI::TweenScale> _strarScale;
    // The chest holder's bump when the icon arrives (the store's holder, set by the scene).
    std::function<void()> chest;
    float _newScale = 1.2f;
    float _minScale = 0.4f;

    // The label's number; 0 when it holds none.
    int Value() const;
    void SetValue(int value);
    void ShowUp();
    void ShowDown(std::function<void()> finishEvent);
    void Move();

protected:
    void Start() override;
    void Update() override;

private:
    void ShowStar();
    // Runs when the icon has arrived: the chest's bump.
    std::function<void()> arrived;
};

// What the result scene uses of the store and the adverts, which live above it: the scene set-up fills
// them with the store's chest holder, shower and pop-up and the advert front. An empty one is skipped.
struct EscortResultHooks {
    // The chest holder's scale-in (a given callback runs at its end) and bump.
    std::function<void(std::function<void()> finished)> scaleChest;
    std::function<void()> bumpChest;
    // The chest model of a rarity, and the breaking stand-in chest when none was granted.
    std::function<void(VantrelLab::Nivorn::RarityLevel)> showNewChest;
    std::function<void(std::function<void()> done)> showFakeChest;
    // The pop-up text over the chest.
    std::function<void(const std::string&)> showSlotsBusy;
    // Whether the advert rules want a skippable video now (the outcome, the wins since the app started),
    // and the video itself (exactly one of the callbacks follows).
    std::function<bool(bool win, int victories)> wantsAdvert;
    std::function<void(std::function<void()> success, std::function<void()> failure)> showSkipping;
};

// The result scene of an escort or tutorial battle: it leaves the room, shows the outcome with both
// teams' statistics and, on the first Continue, reports the battle to the backend (the outcome, the chest
// it granted, the refreshed chest slots and the rating), presents the chest and, on the second Continue,
// may show an advert and goes back through the data-version check.
class EscortResultController : public Engine::Component {
public:
    using ChestItem = VantrelLab::Nivorn::Chests::ChestItemModel;
    using ChestSlot = VantrelLab::Nivorn::Chests::ChestProfileRelation;

    static constexpr std::string_view WIN_BACKGROUND_NAME = "UI/Textures/Backgrounds/background_skull_gate";
    static constexpr std::string_view DEFEAT_BACKGROUND_NAME = "UI/Textures/Backgrounds/background_all_dead";
    static constexpr std::string_view SlotsBusyKey = "arena_message_02";
    static constexpr std::string_view NextScene = "ServerDataVersionCheck";
    // Players' short ids are drawn from 1 to this; the statistics give bots keys above it.
    static constexpr int kMaxPlayerShortId = 999;
    // The slots whose new chests the main menu marks.
    static constexpr int kMarkedSlots = 3;

    // Raised when the chest slots have been refreshed after a battle's chest.
    static Engine::Event<>& ChestGetted();

    Engine::Ref<Engine::GameObject> winLogo, defeatLogo;
    Engine::Ref<UI::UITexture> backgroundTexture;
    Engine::Ref<Engine::GameObject> _AllyGrid, _EnemyGrid;
    Engine::Ref<Engine::GameObject> _teamResultPanel, _chestPanel;
    bool _win = false;
    Engine::Ref<Engine::GameObject> chestStar;
    Engine::Ref<UI::Label> _currencyReward, _levelReward, _greenCardReward, _blueCardReward;
    Engine::Ref<UI::Button> _continueButton;
    std::vector<Engine::Ref<EscortResultIcon>> icons;
    Engine::Ref<EscortStatisticPanelController> _statisticPanelController;
    std::vector<int> randomIndexs;
    float _delayDisplayIcons = 0.2f;
    float _delayHideIcons = 1;
    EscortResultHooks hooks;

    bool IsVictory() const { return _win; }
    bool IsLeaving() const { return leaving; }

    // The Continue button's press: opens the chest panel and reports the battle, then leaves.
    void HideWindow();
    static void SetStateButton(UI::Button* button, bool state);
    void ShowNewChest(const std::shared_ptr<ChestItem>& battleInfo);
    void ShowIcons();
    void ShowSkipAdvertising(const std::function<void()>& callback);
    void GoToMainScreen();
    void GenerateRandomIndexes();

    // The average rating of the real enemies: players (not empty places nor bots) of the other team;
    // 0 when there is none.
    static int AverageEnemyRating(const std::vector<HeroNameTeamRatingData>& nameTeamsRating, int myTeam);

protected:
    void Start() override;

private:
    Engine::Routine AfterBattleReward();
    Engine::Routine UpdateChestsInSlots(std::shared_ptr<ChestItem> responseInfo);
    Engine::Routine ChangeEloRating();
    Engine::Routine IconSequence(std::function<void()> callback);
    static void OnGetChest();
    void EnableContinue() { SetStateButton(_continueButton.Get(), true); }
    void ScaleChest();

    bool leaving = false;
};

}  // namespace Quornix::Battle
