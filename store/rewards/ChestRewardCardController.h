#pragma once
#include <string>

#include "backend/records/Guid.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TweenScale.h"
#include "platform/ui/UITexture.h"

namespace Quornix::Store {

// One hero or weapon card among an opened chest's contents: picture, rarity, class, level, the cards
// added, and a bar that counts up from the cards held before the chest to those held after it. Filled
// after the cards were added to the local stacks; the card's animation drives the count-up and its end.
class ChestRewardCardController : public Engine::Component {
public:
    static constexpr std::string_view CHAR_ICON_PATH = "UI/Textures/Cards/Characters/hero_";
    static constexpr std::string_view WEAPON_ICON_PATH = "UI/Textures/Cards/Weapons/";

    Engine::Ref<UI::UITexture> _background, _character;
    Engine::Ref<UI::Sprite> _categoryIcon;
    Engine::Ref<UI::Label> _cardAddetLabel, _level;
    Engine::Ref<UI::Sprite> _filling;
    Engine::Ref<UI::Label> _fillingLabel;
    Engine::Ref<Engine::Collider> _boxCollider;
    Engine::Color _fillingcColor = Engine::Color::White();
    Engine::Color _fullColor = Engine::Color::White();
    int _littleStarsCount = 1;
    Engine::Ref<Engine::GameObject> _addesTicketLabelStar, _startPoint, _finishPoint;
    // Resource paths of the two star templates.
    std::string _littleStar1, _littleStar2;
    Engine::Ref<UI::TweenScale> _ticketsTweenScale;
    Engine::Ref<Engine::GameObject> _fillBakground;
    float _overallTime = 1;
    float _delayTime = 1;

    void InitReward(const VantrelLab::Nivorn::Guid& itemId, int tickets);
    static bool IsWeapon(const VantrelLab::Nivorn::Guid& itemId);

    void StartTicketCountUpAnimation();
    void HideAddedTickets();
    void HideThisReward();
    void DisableCollider();
    void LittleStarSpawn(int count);

    int ShownCount() const { return _oldtickets; }
    bool IsUnlock() const { return _isUnlcokCharacter; }

protected:
    void Start() override;
    void Update() override;
    bool OnMessage(std::string_view name, const std::any& argument) override;

private:
    void ShowCount(int count);
    int _addedTickets = 0;
    int _posestTickets = 0;
    int _ticketsToUpgrade = 0;
    bool _startCountUp = false;
    float _timer = 0;
    int _oldtickets = 0;
    bool _maxLevel = false;
    bool _isUnlcokCharacter = false;
};

}  // namespace Quornix::Store
