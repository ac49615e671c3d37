#pragma once
#include <functional>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/physics/Collider.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UITexture.h"
#include "store/rewards/RewardData.h"

namespace Quornix::Store {

// The reward card of a gold or gem amount: the player's tap sends the amount into the currency bar.
class BankRewardGoldGemController : public Engine::Component {
public:
    static constexpr std::string_view GEM_PACK_GENERAL_NAME = "UI/Textures/Currencies/gems_pack_";
    static constexpr std::string_view GOLD_PACK_GENERAL_NAME = "UI/Textures/Currencies/gold_pack_";

    Engine::Ref<UI::UITexture> rewardPicture;
    Engine::Ref<UI::Sprite> rewardIcon;
    Engine::Ref<UI::Label> rewardLabel;
    Engine::Ref<Engine::Collider> boxCollider;
    int reward = 0;
    std::string rewardType;
    // Called with the icon's world position when the player taps the card.
    std::function<void(const Engine::Vector3&)> callbackAction;

    void Init(CurrencyType currency, const RewardData& data);
    void OnClick();
    void ClickAfterAppear();
    void DisableCollider();

protected:
    void Start() override;
};

}  // namespace Quornix::Store
