/*
 * Collects the owned hero's stacks in one holder per effect of the current weapon and fires the
 * effects whose holders are full. A weapon change throws the holders away and builds new ones
 * through TemporaryFactory. Stacks arrive by event in OnStacked, while Update ages them and does
 * the firing, so an effect starts in an update and not inside the event.
 */
#include "effects/catalogue/TemporaryActivator.h"

#include "effects/catalogue/TemporaryFactory.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Effects {

void TemporaryActivator::Awake() {
    _holders.reserve(InitialHolders);
    // Effects fire where the hero is owned; every other copy stays silent.
    if (auto* view = GetComponent<Net::NetworkView>(); view && !view->IsMine()) {
        // The references below stay empty on such a copy, so even a later OnEnable would find
        // nothing to subscribe to.
        SetEnabled(false);
        return;
    }
    _weaponSystem.Reset(GetComponent<Heroes::WeaponSystem>());
    _handler.Reset(GetComponent<ZarnTemporaryEffectHandler>());
    _stacksInput.Reset(GetComponent<StacksInput>());
}

void TemporaryActivator::OnEnable() {
    if (auto* input = _stacksInput.Get())
        stacked.Subscribe(*input, &StacksInput::Stack,
                          [this](const StacksInput::Kind& kind, int value) { OnStacked(kind, value); });
    if (auto* weapons = _weaponSystem.Get())
        weaponChanged.Subscribe(*weapons, &Heroes::WeaponSystem::WeaponChanged,
                                [this](const Heroes::Weapon& weapon, Heroes::WeaponAbstractAction*) {
                                    WeaponSystemOnWeaponChanged(weapon);
                                });
}

void TemporaryActivator::OnDisable() {
    stacked.Unsubscribe();
    weaponChanged.Unsubscribe();
}

void TemporaryActivator::WeaponSystemOnWeaponChanged(const Heroes::Weapon& newWeaponData) {
    const auto records = newWeaponData.TemporaryEffectItemModels();
    const std::size_t count = records ? records->size() : 0;
    Engine::Log::Warning("[Effects] " + std::to_string(count) + " " +
                         std::to_string(newWeaponData.WeaponID()));
    // Stacks gathered for the old weapon are lost together with its holders.
    _holders.clear();
    if (count == 0)
        Engine::Log::Warning("[Effects] к оружию " + newWeaponData.WeaponTemplate() +
                             " не прикрепленно ни одного временного эффекта");
    AddHolders(newWeaponData);
}

void TemporaryActivator::AddHolders(const Heroes::Weapon& newWeaponData) {
    const auto records = newWeaponData.TemporaryEffectItemModels();
    const int level = newWeaponData.WeaponLevel();
    // This level picks the row of a thrown damage over time; without one by rarity, the weapon
    // level serves for both.
    const int byRarity = newWeaponData.WeaponLevelByRarity().value_or(level);
    for (const auto& record : DalExtinsions::Rows(records)) {
        if (!record) continue;
        // Without level rows there is nothing to fire at any level: left out, the others still come.
        if (DalExtinsions::Rows(record->Levels).empty()) {
            Engine::Log::Error("[Effects] У временного эффекта " + record->Id.ToString() + " оружия " +
                               std::to_string(newWeaponData.WeaponID()) + " нет уровней: эффект пропущен");
            continue;
        }
        auto holder = TemporaryFactory::CreateHolder(*record, level, byRarity);
        // A record the factory cannot make ends the list; the holders made so far stay.
        if (!holder) break;
        _holders.push_back(std::move(holder));
    }
}

void TemporaryActivator::OnStacked(const StacksInput::Kind& stackType, int value) {
    auto* handler = _handler.Get();
    for (auto& holder : _holders) {
        if (!holder->IsCollecting(stackType.get())) continue;
        // Stacks that arrive while the allowed number of copies is running are dropped, not saved.
        // With a stored copy count of 0 the limit is 1, so one running copy is enough to stop the
        // gathering.
        if (handler && handler->CountInEffects(*holder->ForCreating()) >= holder->MaxCopyCount()) continue;
        holder->Stack(value);
    }
}

void TemporaryActivator::Update() {
    const float dt = static_cast<float>(Engine::Time::DeltaTime());
    auto* handler = _handler.Get();
    for (auto& holder : _holders) {
        // The lifetime advances before the test for fullness, so the test sees the stacks as they
        // stand in this frame.
        holder->Update(dt);
        if (!holder->IsStacked()) continue;
        // The handler gets a clone; the holder keeps its own effect for the next firing and for
        // counting the running copies.
        if (handler) handler->Handle(gameObject(), holder->CreateTemporary());
        // Cleared also when there is no handler, or the holder would stay full and be handled
        // again in each update.
        holder->ClearStacks();
    }
}

}  // namespace Quornix::Effects
