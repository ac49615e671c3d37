#pragma once
#include "backend/records/ChestRecords.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/rendering/Animator.h"
#include "store/chests/ChestTimer.h"

namespace Quornix::Store {

// One chest slot of the main menu: an empty frame, or the chest model of its rarity with a countdown
// while it opens, a ready label once it can be opened, and a shake when a battle has just put it there.
class ChestInSlot : public Engine::Component {
public:
    static constexpr std::string_view NEW_CHEST_TRIGGER = "Activate";
    // The view's resting animation state, played again on a click.
    static constexpr std::string_view IDLE_STATE = "Idle";

    Engine::Ref<Engine::GameObject> _empty, _noEmpty;
    Engine::Ref<Engine::GameObject> _woodChest, _blueChest, _pinkChest;
    Engine::Ref<Engine::Animator> _anim;
    Engine::Ref<ChestTimer> _timer;
    Engine::Ref<Engine::GameObject> _readyLabel;
    Engine::Event<> Clicked;

    void Init(const VantrelLab::Nivorn::Chests::ChestProfileRelation& chest);
    void Reset();
    bool IsSlotEmpty() const;
    void ShakeChest();
    // The view's button: notifies, ends a shake and opens the chest window on the slot.
    void OnChestClick();
    int SlotNumber() const { return _chestSlotNumber; }

protected:
    virtual void OnClicked();
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void ShowReady();
    int _chestSlotNumber = -1;
    Engine::Connection readyHandler;
};

}  // namespace Quornix::Store
