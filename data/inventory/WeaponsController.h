#pragma once
#include <optional>
#include <string>

#include "backend/records/Repository.h"
#include "backend/records/WeaponRecords.h"
#include "data/inventory/OwnedItemsController.h"

namespace Quornix::Data {

// The weapons the player owns, each with its current level; remembers per class which weapon came last.
class WeaponsController
    : public OwnedItemsController<VantrelLab::Nivorn::Weapons::WeaponProfileRelation, ItemType::Weapon> {
public:
    using ClassCategory = VantrelLab::Nivorn::ClassCategory;

    Engine::Event<> WeaponDataUpdated;

    WeaponsController() {
        WeaponDataUpdated.Add([] {});
    }

    Handle GetDataResponse() override;
    // The hero with int id charId may carry the weapon.
    bool IsAvailableWeapon(int weaponId, int charId) const;
    std::optional<ClassCategory> GetCategoryWithJustTwoWeapons() const;
    bool HaveJustTwoWeaponsInSomethingSlot() const { return GetCategoryWithJustTwoWeapons().has_value(); }
    RelationPtr GetWeapon(const Guid& itemId) const { return GetByLevelItem(itemId); }
    // A weapon reward: the weapon joins at its first level when not owned; the event is raised either way.
    void AddItemById(const Guid& itemId);
    // Adds the first weapon the rewarded hero may carry; returns that weapon.
    std::optional<Guid> AddItemLocal(const Reward& reward) override;

    static std::string GetLastAddedWeaponKey(ClassCategory category);
    std::optional<Guid> GetLastAddedWeaponInCategory(ClassCategory category) const;
    void SaveLastAddedWeaponInCategory(ClassCategory category, const Guid& weapon);

protected:
    virtual void OnWeaponDataUpdated() { WeaponDataUpdated.Invoke(); }
    std::string_view Name() const override { return "WeaponsController"; }
};

}  // namespace Quornix::Data
