#pragma once
#include "backend/records/Repository.h"
#include "data/ItemType.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UITexture.h"

namespace Quornix::Store {

// One panel of a slot's card progress: the rarity frame, the level and the bar of cards toward the next
// level, pulsing once an upgrade is ready.
class EquipedItemInfo : public Engine::Component {
public:
    static constexpr Engine::Color SIMPLE_COLOR = {0.26f, 0.71f, 0.28f, 1};
    static constexpr Engine::Color MIDDLE_COLOR = {0.17f, 0.51f, 0.66f, 1};
    static constexpr Engine::Color EPIC_COLOR = {0.54f, 0.23f, 0.72f, 1};
    static constexpr Engine::Color SIMPLE_PULSE_COLOR = {0.45f, 0.97f, 0.46f, 1};
    static constexpr Engine::Color MIDDLE_PULSE_COLOR = {0.5f, 0.85f, 1, 1};
    static constexpr Engine::Color EPIC_PULSE_COLOR = {0.8f, 0.43f, 1, 1};
    static constexpr Engine::Color kGrey = {0.5f, 0.5f, 0.5f, 1};
    // The wait before a full bar starts pulsing.
    static constexpr float kPulsationDelay = 1;

    // Set on the template.
    Engine::Ref<UI::UITexture> _rarity;
    Engine::Ref<UI::Label> _level;
    Engine::Ref<UI::Sprite> _fill;
    Engine::Ref<UI::TweenColor> _pulsation;
    Engine::Ref<Engine::ParticleSystem> _pulsationVFXShine, _pulsationVFXTriangle;

    void Init(VantrelLab::Nivorn::RarityLevel rarity, int level, float ticketProgress, bool isMaxLevel);
    void Hide();
    void StartPulsation();
    void StopPulsation();
    bool IsPulsing() const { return pulsing; }

protected:
    bool WantsFrameCalls() const override { return true; }

private:
    Engine::Routine StartPulsationLater();
    void SetEffects(bool active);

    Engine::Color _mainColor = kGrey, _pulseColor = kGrey;
    bool _isMaxLevel = false;
    bool pulsing = false;
    Engine::RoutineHandle pendingPulsation;
};

// The card-progress widget of one hero slot of the main menu: a panel for the slot's hero and one for
// its weapon.
class MainMenuCategoryTicketWidget : public Engine::Component {
public:
    struct EqipedItem {
        VantrelLab::Nivorn::RarityLevel rarity = VantrelLab::Nivorn::RarityLevel::Simple;
        int level = 0;
        float ticketProgress = 0;
        bool isMaxLevel = false;
    };

    // Set in the scene.
    VantrelLab::Nivorn::ClassCategory category = VantrelLab::Nivorn::ClassCategory::None;
    Engine::Ref<UI::TweenAlpha> _shower;
    Engine::Ref<EquipedItemInfo> _characterTickets, _weaponTickets;

    void Init();
    void Hide();
    static EqipedItem GetItemInfo(Data::ItemType itemtype, int itemID);

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Store
