/*
 * Shows a gold or gem reward as a card and reports the tap on it. Init fills the amount, icon and
 * picture for the currency; OnClick then hands the place to start from to callbackAction, which
 * must be set by the owner for a tap to have any effect. Removing the card is a separate call,
 * ClickAfterAppear.
 */
#include "store/rewards/BankRewardGoldGemController.h"

#include "data/ItemUtilites.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Store {

// Moves the card to the world origin, replacing any position it was given before Start.
void BankRewardGoldGemController::Start() {
    transform()->SetPosition(Engine::Vector3(0));
}

// The amount is kept in reward and also selects the picture. A currency that is neither gold nor
// gems still gets its amount shown, but the icon and rewardType keep their earlier values.
void BankRewardGoldGemController::Init(CurrencyType currency, const RewardData& data) {
    using VantrelLab::Nivorn::ShopVariants;
    reward = data.amount;
    if (UI::Label* label = rewardLabel.Get()) label->text = std::to_string(reward);
    std::string picture;
    if (currency == CurrencyType::Gold) {
        if (UI::Sprite* icon = rewardIcon.Get()) icon->spriteName = "coin_icon";
        rewardType = "gold";
        picture = Data::ItemUtilites::GetProductTexture(ShopVariants::HardToSoftShop, reward,
                                                        std::string(GOLD_PACK_GENERAL_NAME));
    } else if (currency == CurrencyType::Gems) {
        if (UI::Sprite* icon = rewardIcon.Get()) icon->spriteName = "gem_icon";
        rewardType = "gems";
        picture = Data::ItemUtilites::GetProductTexture(ShopVariants::RealToHardShop, reward,
                                                        std::string(GEM_PACK_GENERAL_NAME));
    }
    // Written for every currency, so a card used again doesn't keep the previous picture; without
    // a match the path is empty.
    if (UI::UITexture* texture = rewardPicture.Get()) texture->mainTexture = picture;
}

void BankRewardGoldGemController::OnClick() {
    // Read at the moment of the tap, so it follows a card that has moved. Without an icon the
    // card's own position stands in.
    const Engine::Vector3 from = rewardIcon ? rewardIcon->transform()->Position() : transform()->Position();
    if (callbackAction) callbackAction(from);
}

// Destroys the whole card object, not just this component.
void BankRewardGoldGemController::ClickAfterAppear() {
    Engine::Object::Destroy(gameObject());
}

// Stops the card from taking taps while it stays visible.
void BankRewardGoldGemController::DisableCollider() {
    if (Engine::Collider* c = boxCollider.Get()) c->SetEnabled(false);
}

}  // namespace Quornix::Store
