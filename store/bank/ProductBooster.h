#pragma once
#include <functional>
#include <string>

#include "backend/records/BoosterRecords.h"
#include "backend/records/Repository.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UITexture.h"

namespace Quornix::Store {

// A booster card: a hero or weapon booster on sale, or its greyed card once bought. A purchase click
// greys the card for good before the buy callback runs.
class ProductBooster : public Engine::Component {
public:
    enum class BoosterType : int { Hero = 0, Weapon = 1, Null = 2 };

    Engine::Ref<UI::Button> _buyButton;
    Engine::Ref<UI::Label> _headerLabel, _buyButtonLabel;
    int _price = 0;
    Engine::Ref<Engine::GameObject> _cardActive, _cardInactive;
    Engine::Ref<UI::UITexture> _background1, _background2;
    // The icon on the card on sale and on the bought card.
    Engine::Ref<UI::UITexture> _hero, _heroInactive;
    VantrelLab::Nivorn::Guid _itemID;
    BoosterType _boosterType = BoosterType::Null;
    std::function<void(const VantrelLab::Nivorn::Guid& itemId, BoosterType type)> BuyCallback;

    void Init(const VantrelLab::Nivorn::Guid& itemId, VantrelLab::Nivorn::RarityLevel rarity,
              const std::string& clientScriptId, BoosterType boostType,
              VantrelLab::Nivorn::Boosters::BoosterState boostState,
              std::function<void(const VantrelLab::Nivorn::Guid&, BoosterType)> buyAction = {});
    void OnBuyClick();

    // "UI/Textures/Cards/Weapons/" or "UI/Textures/Cards/Characters/hero_" and the card-picture name of the
    // client id; empty for a booster of no kind.
    static std::string IconPath(BoosterType type, const std::string& clientScriptId);

private:
    void SetOnSaleLook();
    void SetPurchasedLook();
    void SetIcon(UI::UITexture* icon) const;

    VantrelLab::Nivorn::Guid _itemId;
    VantrelLab::Nivorn::RarityLevel _rarity = VantrelLab::Nivorn::RarityLevel::Simple;
    BoosterType _type = BoosterType::Null;
    std::string _clientScriptId;
    Engine::Connection buyHandler;
};

}  // namespace Quornix::Store
