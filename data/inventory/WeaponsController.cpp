/*
 * Supplies the request for the owned weapons, answers questions about them and adds new ones
 * locally. A hero reward is turned into the first weapon that hero may carry, which is then
 * appended at its first level. A weapon really appended is also remembered in the preferences as
 * the latest of its class, while the update event follows in either case.
 */
#include "data/inventory/WeaponsController.h"

#include <vector>

#include "backend/client/ServerAPI.h"
#include "backend/records/EnumNames.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "platform/engine/storage/Preferences.h"

namespace Quornix::Data {

namespace N = VantrelLab::Nivorn;

WeaponsController::Handle WeaponsController::GetDataResponse() {
    return N::Client::ServerAPI::Weapons().GetPropertiesAsync();
}

bool WeaponsController::IsAvailableWeapon(int weaponId, int charId) const {
    const auto weapon = GetItemGuid(weaponId);
    const auto allowed = ServerData::Characters().GetAvailableWeapons(charId);
    // An unknown weapon id or a hero without a weapon list counts as not available.
    if (!weapon || !allowed || !*allowed) return false;
    for (const auto& pair : **allowed)
        if (pair && pair->WeaponId == *weapon) return true;
    return false;
}

std::optional<WeaponsController::ClassCategory> WeaponsController::GetCategoryWithJustTwoWeapons() const {
    // Groups in the order their class first occurs.
    std::vector<std::pair<ClassCategory, std::vector<RelationPtr>>> groups;
    for (const auto& record : _data) {
        if (!record) continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return g.first == record->Category; });
        // The insert returns an iterator to the new group, needed because growing the vector
        // invalidates the old one.
        if (group == groups.end()) group = groups.insert(groups.end(), {record->Category, {}});
        group->second.push_back(record);
    }
    for (const auto& [category, records] : groups) {
        // A group is created together with its first record, so front() always exists.
        const auto& first = records.front();
        if (records.size() >= 2 && first->Item && first->Item->Rarity == N::RarityLevel::Simple)
            return category;
    }
    return std::nullopt;
}

void WeaponsController::AddItemById(const Guid& itemId) {
    if (AddAtFirstLevel(itemId, true)) {
        // A true result means the new record was appended at the end, so back() is this weapon.
        const ClassCategory category = _data.back()->Category;
        SaveLastAddedWeaponInCategory(category, itemId);
        Foundation::PlayerPrefsController::SetNewWeapon(N::EnumName(category));
    }
    OnWeaponDataUpdated();
}

std::optional<WeaponsController::Guid> WeaponsController::AddItemLocal(const Reward& reward) {
    const auto allowed = ServerData::Characters().GetAvailableWeapons(reward.ItemId);
    if (!allowed || !*allowed || (*allowed)->empty() || !(*allowed)->front()) {
        Engine::Log::Error("[Data] Hero " + reward.ItemId.ToString() + " has no weapon to add");
        return std::nullopt;
    }
    // The reward names a hero, so the Guid returned differs from the reward's own item.
    const Guid weapon = (*allowed)->front()->WeaponId;
    AddItemById(weapon);
    return weapon;
}

std::string WeaponsController::GetLastAddedWeaponKey(ClassCategory category) {
    std::string key(Foundation::PlayerPrefsController::LAST_WEAPON_ADDED_KEY);
    // The key template must contain {0}: without it find gives npos and replace throws.
    key.replace(key.find("{0}"), 3, N::EnumName(category));
    return key;
}

std::optional<WeaponsController::Guid> WeaponsController::GetLastAddedWeaponInCategory(
    ClassCategory category) const {
    const auto& prefs = Engine::Preferences::Current();
    const std::string key = GetLastAddedWeaponKey(category);
    // A class without a stored weapon is normal and stays silent; only an unreadable value is
    // logged.
    if (!prefs.HasKey(key)) return std::nullopt;
    const auto guid = Guid::Parse(prefs.GetString(key));
    if (!guid) Engine::Log::Error("[Data] " + key + " does not hold a Guid");
    return guid;
}

void WeaponsController::SaveLastAddedWeaponInCategory(ClassCategory category, const Guid& weapon) {
    // Made durable by the save of the new-weapon mark that follows.
    Engine::Preferences::Current().SetString(GetLastAddedWeaponKey(category), weapon.ToString());
}

}  // namespace Quornix::Data
