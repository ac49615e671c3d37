#pragma once
#include "platform/engine/physics/Collider.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace Quornix::Store {

// The card of a gold, gem or experience amount among a chest's contents; the reward window fills it and
// its animation removes it.
class ChestRewardGoldController : public Engine::Component {
public:
    Engine::Ref<UI::Label> _goldLabel, _expLabel;
    Engine::Ref<Engine::GameObject> _rewardPictureGold, _rewardPictureGem, _rewardPictureExp, _rewardIcon;
    Engine::Ref<Engine::Collider> _boxCollider;

    void HideThisReward();
    void DisableCollider();

protected:
    bool OnMessage(std::string_view name, const std::any& argument) override;
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Store
