#pragma once
#include <memory>

#include "backend/records/CharacterRecords.h"
#include "backend/records/SlotRecords.h"
#include "data/inventory/BaseDataController.h"
#include "platform/engine/core/Task.h"

namespace Quornix::Data {

// The hero slots: per opened class, the hero and the weapon equipped for it.
class SlotsController : public BaseDataController<VantrelLab::Nivorn::Slots::SlotProfileRelation> {
public:
    using ClassCategory = VantrelLab::Nivorn::ClassCategory;
    using SlotPtr = std::shared_ptr<VantrelLab::Nivorn::Slots::SlotProfileRelation>;

    Engine::Event<> AddedNewCharacter;

    SlotsController() {
        AddedNewCharacter.Add([] {});
    }

    Handle GetDataResponse() override;

    int OpenedHeroCount() const { return static_cast<int>(_data.size()); }
    bool IsHaveCharacterInSlot(ClassCategory category) const { return GetSlot(category) != nullptr; }
    // The int ids equipped in the class's slot; -1 without a slot or without a hero or weapon in it.
    int GetEquipedCharacterID(ClassCategory category) const;
    int GetEquipedWeaponID(ClassCategory category) const;
    SlotPtr GetSlot(ClassCategory category) const;

    // Local change first, then the hero request, then the weapon request unless the hero request failed.
    // The hero is found by its game id as text, the weapon by its game id (5) or script id (1005).
    Engine::Routine SetCharacterAndWeaponInSlot(int characterID, int weaponID);
    // True when the hero request succeeded.
    Engine::Task<bool> SetCharacterInSlot(int characterID, int weaponID);
    Engine::Routine SetWeaponInSlot(const VantrelLab::Nivorn::Characters::CharacterItemModel* character,
                                    int weaponID);
    // A hero won in a class without a slot reloads heroes, weapons and slots, then raises AddedNewCharacter.
    void AddNewCharacterLocal(const Guid& characterGuid);

protected:
    std::string_view Name() const override { return "SlotsController"; }

private:
    Engine::Routine UpdateDataWhenAddNewCharacter();
};

}  // namespace Quornix::Data
