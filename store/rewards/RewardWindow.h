#pragma once
#include <any>
#include <string>

#include "foundation/windows/BaseWindow.h"
#include "foundation/windows/WindowShowSettings.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/ui/Button.h"
#include "store/chests/ChestItem.h"
#include "store/rewards/RewardData.h"

namespace Quornix::Store {

// Presents one reward: a gold or gem amount the player taps into the currency bar, a chest that falls
// in and opens, a hero or weapon card, an experience amount or the new-map card. Each presentation is a
// routine of the window, so hiding the window ends it.
class RewardWindow : public Foundation::BaseWindow {
public:
    static constexpr std::string_view EXP_TEXT_COLOR = "5ce6c0";
    static constexpr float Y_POINT_FOR_CHEST_OPEN = -76;
    static constexpr int DELTA_PATH = 3314;
    static Engine::Vector3 DEFAULT_CHEST_POSITION() { return {0, 430, 1400}; }

    struct RewardWindowSettings {
        RewardType rewardType = RewardType::Gold;
        RewardData data;
    };

    Engine::Ref<Engine::GameObject> _rewardContainer;
    Engine::Ref<ChestItem> _woodChest, _blueChest, _pinkChest, _redChest;
    // Resource paths of the reward card templates.
    std::string _gold, _card, _reward, _levelUpReward;
    Engine::Ref<UI::Button> _backgroundButton;
    Engine::Ref<Engine::GameObject> _triggerToProceed;

    // Refused by the window manager while the window is shown.
    static RewardWindow* ShowWindow(RewardType rewardType, const RewardData& data);
    static Foundation::WindowShowSettings GetSettings(RewardType rewardType, const RewardData& data);

    void OnShow(const std::any& windowData) override;
    void Hide() override;

    // The reward object of the current showing, none between showings.
    Engine::GameObject* CurrentReward() const { return _triggerToProceed.Get(); }
    // The reward of the current or last showing.
    const RewardWindowSettings& Shown() const { return shown; }
    // Showings since the window was made.
    int Showings() const { return showings; }
    // The chest model of the current chest showing.
    ChestItem* FallingChest() const { return falling.Get(); }

private:
    Engine::Routine ShowCurrency(CurrencyType currency, RewardData data, bool closing);
    Engine::Routine ShowChest(VantrelLab::Nivorn::RarityLevel rarity);
    Engine::Routine ShowExperience(RewardData data);
    Engine::Routine ShowCard(RewardData data);
    Engine::Routine ShowNewMap();
    Engine::GameObject* CreateReward(const std::string& path);
    Engine::Routine WaitWhileRewardExists();
    void SetBackgroundButton(bool enabled);
    Engine::Ref<ChestItem> falling;
    RewardWindowSettings shown;
    int showings = 0;
};

}  // namespace Quornix::Store
