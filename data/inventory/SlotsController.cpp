/*
 * Reads and changes the hero and weapon equipped per class. Equipping resolves both ids in the
 * catalogue, patches the local slot, then books the hero and after it the weapon with the backend.
 * A hero won in a class that has no slot yet takes another path: heroes, weapons and slots are
 * reloaded from the backend, and only then is the event raised.
 */
#include "data/inventory/SlotsController.h"

#include "backend/client/ServerAPI.h"
#include "data/CharsStaticLib.h"
#include "data/UserData.h"
#include "data/decorators/ItemId.h"
#include "data/inventory/ItemCatalogue.h"

namespace Quornix::Data {

namespace N = VantrelLab::Nivorn;
using Heroes = CatalogueLookup<ItemType::Char>;
using Weapons = CatalogueLookup<ItemType::Weapon>;

namespace {
// Equipping names a hero by its game id matched as text, and a weapon by either id form.
CharsStaticLib::CharacterItem HeroToEquip(int characterID) {
    return CharsStaticLib::FindCharacterItemByID(characterID);
}
std::shared_ptr<N::Weapons::WeaponItemModel> WeaponToEquip(int weaponID) {
    return ServerData::Weapons().GetItemByWeaponId(weaponID);
}
}  // namespace

SlotsController::Handle SlotsController::GetDataResponse() {
    return N::Client::ServerAPI::Slots().GetSlotCharactersAsync();
}

SlotsController::SlotPtr SlotsController::GetSlot(ClassCategory category) const {
    for (const auto& slot : _data)
        if (slot && slot->Category == category) return slot;
    return nullptr;
}

int SlotsController::GetEquipedCharacterID(ClassCategory category) const {
    const SlotPtr slot = GetSlot(category);
    const auto hero = slot && slot->CharacterId ? Heroes::ByGuid(*slot->CharacterId) : nullptr;
    // Besides an empty slot, -1 also stands for a hero the catalogue does not know and for a
    // script id that gives no number.
    return hero ? ItemId::ToNumber(hero->ClientScriptId).value_or(-1) : -1;
}

int SlotsController::GetEquipedWeaponID(ClassCategory category) const {
    const SlotPtr slot = GetSlot(category);
    const auto weapon = slot && slot->WeaponId ? Weapons::ByGuid(*slot->WeaponId) : nullptr;
    return weapon ? ItemId::ToNumber(weapon->ClientScriptId).value_or(-1) : -1;
}

Engine::Routine SlotsController::SetCharacterAndWeaponInSlot(int characterID, int weaponID) {
    const auto hero = HeroToEquip(characterID);
    const auto weapon = WeaponToEquip(weaponID);
    // Both ids must resolve before anything changes, so one unknown id leaves the slot untouched
    // and sends no request.
    if (!hero || !weapon) {
        Engine::Log::Error("[Data] Equip " + std::to_string(characterID) + " with " +
                           std::to_string(weaponID) + ": not in the catalogue");
        co_return;
    }
    // Runs before the first co_await, so readers of the slot see the new pair while the requests
    // are still pending.
    if (const SlotPtr slot = GetSlot(hero->Category)) {
        slot->CharacterId = hero->Id;
        slot->WeaponId = weapon->Id;
    } else {
        Engine::Log::Error("[Data] Equip: no slot of class " + N::EnumName(hero->Category));
    }
    const bool heroBooked = co_await SetCharacterInSlot(characterID, weaponID);
    // The raw pointer stays valid during the wait because the shared pointer lives in this
    // routine's frame.
    if (heroBooked) co_await SetWeaponInSlot(hero.get(), weaponID);
}

Engine::Task<bool> SlotsController::SetCharacterInSlot(int characterID, int) {
    const auto hero = HeroToEquip(characterID);
    if (!hero) co_return false;
    // Capturing by reference works here since the awaiting frame keeps the hero alive until the
    // reply.
    const auto reply = co_await N::Client::SendAndWait({"[Start] ", "hero in slot"}, [&] {
        return N::Client::ServerAPI::Slots().SetCharacterInSlotAsync(hero->Id, hero->Category);
    });
    co_return reply.Ok();
}

Engine::Routine SlotsController::SetWeaponInSlot(const N::Characters::CharacterItemModel*, int weaponID) {
    const auto weapon = WeaponToEquip(weaponID);
    if (!weapon) co_return;
    co_await N::Client::SendAndWait({"[Start] ", "weapon in slot"}, [&] {
        return N::Client::ServerAPI::Slots().SetWeaponInSlotAsync(weapon->Id, weapon->Category);
    });
}

void SlotsController::AddNewCharacterLocal(const Guid& characterGuid) {
    const auto hero = Heroes::ByGuid(characterGuid);
    if (!hero) {
        Engine::Log::Error("[Data] New hero " + characterGuid.ToString() + " is not in the catalogue");
        return;
    }
    // An existing slot means the class is already open, so nothing is reloaded and the event is
    // not raised.
    if (IsHaveCharacterInSlot(hero->Category)) return;
    StartRoutine(UpdateDataWhenAddNewCharacter());
}

Engine::Routine SlotsController::UpdateDataWhenAddNewCharacter() {
    // The reloads run one after another, and a missing controller is skipped. The event must stay
    // last so that its listeners run after all the reloads have ended.
    if (CharactersController* heroes = UserData::charactersController()) co_await heroes->UpdateData();
    if (WeaponsController* weapons = UserData::weaponsController()) co_await weapons->UpdateData();
    co_await UpdateData();
    AddedNewCharacter.Invoke();
}

}  // namespace Quornix::Data
