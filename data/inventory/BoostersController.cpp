/*
 * Fetches the player's hero and weapon boosters into two separate lists, each through LoadInto so
 * that one failure does not touch the other list. It also adds empty weapon card records to the
 * weapon tickets controller.
 */
#include "data/inventory/BoostersController.h"

#include "backend/client/ServerAPI.h"
#include "data/UserData.h"
#include "data/inventory/ItemCatalogue.h"

namespace Quornix::Data {

namespace N = VantrelLab::Nivorn;

namespace {
// One typed booster load: a failure is logged and leaves the list as it was.
template <class Call, class List>
Engine::Routine LoadInto(std::string_view what, Call call, List& list) {
    // The list is held by reference across the wait, so it must outlive the routine; the callers
    // pass their own member lists.
    const auto reply = co_await N::Client::SendAndWait({"[Start] ", what}, std::move(call));
    if (reply.Data())
        list = *reply.Data();
    else
        Engine::Log::Error("[Data] Exception: " + std::string(what) + " load failed");
}
}  // namespace

// Asks for the same hero properties as LoadCharacterBoosters.
BoostersController::Handle BoostersController::GetDataResponse() {
    return N::Client::ServerAPI::Boosters().GetCharacterProperties();
}

Engine::Routine BoostersController::LoadAllDatas() {
    // Starts the two requests a frame apart and ends without waiting for either, so its completion
    // does not mean that the lists are filled.
    co_await Engine::NextFrame{};
    StartRoutine(LoadCharacterBoosters());
    co_await Engine::NextFrame{};
    StartRoutine(LoadWeaponBoosters());
}

Engine::Routine BoostersController::LoadCharacterBoosters() {
    co_await LoadInto(
        "hero boosters", [] { return N::Client::ServerAPI::Boosters().GetCharacterProperties(); },
        PlayerCharacterBoosters);
}

Engine::Routine BoostersController::LoadWeaponBoosters() {
    co_await LoadInto(
        "weapon boosters", [] { return N::Client::ServerAPI::Boosters().GetWeaponProperties(); },
        PlayerWeaponBoosters);
}

// Works on the weapon cards, not on the booster lists. It does nothing when the tickets controller
// is missing or already answers for this id, which avoids a second record.
void BoostersController::UpdateLocalData(const Guid& guid) {
    WeaponTickets* cards = UserData::weaponTickets();
    if (!cards || cards->GetTickets(guid)) return;
    auto record = std::make_shared<N::Tickets::TicketWeaponProfileRelation>();
    // The record starts with no cards; it only makes the weapon present in the list.
    record->Count = 0;
    record->ItemId = guid;
    record->Item = CatalogueLookup<ItemType::Weapon>::ByGuid(guid);
    cards->Data().push_back(std::move(record));
}

}  // namespace Quornix::Data
