/*
 * Finds chests by scanning the list in memory and runs the slot actions as coroutines that post a
 * route and stop on a failed reply. Starting and buying then reload the whole list, while speeding
 * up patches the one held record. The static lookups go through Current() and treat a missing
 * controller like an empty list. Scans skip null entries, so callers never get a null inside a
 * result list.
 */
#include "store/chests/ChestsController.h"

#include <algorithm>

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "data/ProfileController.h"
#include "data/UserData.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Store {

namespace Client = VantrelLab::Nivorn::Client;
using VantrelLab::Nivorn::ChestKind;

namespace {
// With the limit at 100, slots 0 and 99 pass, while -1 and 100 do not.
bool IsGeneral(int slot) {
    return slot >= 0 && slot < ChestsController::WINSTREAK_SLOT_NUMBER;
}

// Logs a slot action that brought no reply; true when it did.
template <class Result>
bool Succeeded(const Result& reply, std::string_view route, int slot) {
    if (reply.Ok()) return true;
    Engine::Log::Error("[Chests] " + std::string(route) + " for slot " + std::to_string(slot) +
                       " failed: " + reply.FailureText());
    return false;
}
}  // namespace

ChestsController* ChestsController::Current() {
    return Data::UserData::FindController<ChestsController>();
}

void ChestsController::AddToUserData() {
    Data::UserData::AddInventoryController([] { return std::make_unique<ChestsController>(); });
}

ChestsController::Handle ChestsController::GetDataResponse() {
    return Client::ServerAPI::Chests().GetPropertiesAsync();
}

ChestsController::Chest ChestsController::GetChestBySlot(int slot) const {
    for (const auto& chest : GetData())
        if (chest && chest->Slot == slot) return chest;
    return nullptr;
}

ChestsController::Records ChestsController::GetGeneralChests() const {
    Records general;
    for (const auto& chest : GetData())
        if (chest && IsGeneral(chest->Slot)) general.push_back(chest);
    // Sorts the local vector of pointers, so the held list keeps its own order.
    std::stable_sort(general.begin(), general.end(),
                     [](const Chest& a, const Chest& b) { return a->ReceivedTime < b->ReceivedTime; });
    return general;
}

bool ChestsController::IsHaveAnyOpeningChest() const {
    const auto general = GetGeneralChests();
    // Only the presence of an opening time counts, not its value: a chest whose time has already
    // passed still makes this true.
    return std::any_of(general.begin(), general.end(),
                       [](const Chest& c) { return c->OpeningTime.has_value(); });
}

ChestsController::Chest ChestsController::GetWinstreakChest() const {
    for (const auto& chest : GetData())
        if (chest && chest->Slot >= WINSTREAK_SLOT_NUMBER) return chest;
    return nullptr;
}

ChestsController::Chest ChestsController::GetNewestChestInNegativeSlot() {
    Chest newest;
    // Slots -1, -3 and -2 give the chest in -3; the strict comparison keeps the earlier chest when
    // two share a slot.
    if (const ChestsController* chests = Current())
        for (const auto& chest : chests->GetData())
            if (chest && chest->Slot < 0 && (!newest || chest->Slot < newest->Slot)) newest = chest;
    if (!newest) Engine::Log::Warning("[Chests] No pending chest is held");
    return newest;
}

ChestsController::Chest ChestsController::GetCardPackChest() {
    Chest first, firstPack;
    if (const ChestsController* chests = Current())
        for (const auto& chest : chests->GetData()) {
            if (!chest || chest->Slot >= 0) continue;
            if (!first) first = chest;
            // A record without its inner chest data cannot match as a pack but can still be the
            // fallback. With a rank reward in -1 listed before a pack in -2, `first` is the
            // reward, `firstPack` is the pack, and the pack is returned.
            if (!firstPack && chest->Chest && chest->Chest->Kind == ChestKind::CardPack) firstPack = chest;
        }
    if (!first) Engine::Log::Warning("[Chests] No pending chest is held");
    return firstPack ? firstPack : first;
}

Engine::Task<bool> ChestsController::StartOpeningChest(int currentChestIndex) {
    const auto reply = co_await Client::SendAndWait({"[Chests] ", "SwitchOpeningChest"}, [currentChestIndex] {
        return Client::ServerAPI::Chests().SwitchOpeningChest(currentChestIndex);
    });
    if (!Succeeded(reply, "SwitchOpeningChest", currentChestIndex)) co_return false;
    // Awaited before the result is given, so a caller resumed with true reads the list after the
    // reload attempt, not before it.
    co_await UpdateData();
    co_return true;
}

Engine::Routine ChestsController::BuyChest(int currentChestIndex) {
    const auto reply = co_await Client::SendAndWait({"[Chests] ", "BuyChest"}, [currentChestIndex] {
        return Client::ServerAPI::Chests().BuyChestAsync(currentChestIndex);
    });
    if (!Succeeded(reply, "BuyChest", currentChestIndex)) co_return;
    // Not awaited, unlike the list reload below: the end of this routine does not tell a caller
    // that the profile is up to date.
    if (Data::ProfileController* profile = Data::UserData::profileController()) profile->UpdateData();
    co_await UpdateData();
}

Engine::Task<bool> ChestsController::SpeedUpChest(int currentChestIndex) {
    const auto reply = co_await Client::SendAndWait({"[Chests] ", "ReduceWaitingTime"}, [currentChestIndex] {
        return Client::ServerAPI::Chests().ReduceWaitingTime(currentChestIndex);
    });
    if (!Succeeded(reply, "ReduceWaitingTime", currentChestIndex)) co_return false;
    const auto& updated = reply.Data();
    // Looked up after the wait, because the list may have changed while the request was running.
    const Chest local = GetChestBySlot(currentChestIndex);
    if (!local) {
        Engine::Log::Warning("[Chests] No chest in slot " + std::to_string(currentChestIndex) +
                             " takes the shortened opening time");
        co_return false;
    }
    // The outer value is tested first, since it must be present before it can be dereferenced to
    // test the chest inside.
    if (!updated || !*updated) {
        Engine::Log::Warning("[Chests] ReduceWaitingTime of slot " + std::to_string(currentChestIndex) +
                             " came without the chest");
        co_return false;
    }
    // Only the opening time is copied, and it is written into the shared record, so whoever holds
    // this same record sees the new time at once.
    local->OpeningTime = (*updated)->OpeningTime;
    co_return true;
}

}  // namespace Quornix::Store
