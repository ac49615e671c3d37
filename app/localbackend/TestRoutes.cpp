/*
 * Registers the developers' routes that give a profile chests, cards, currency and experience
 * without play, and one that empties its chest slots. Each handler does its work in a callback
 * passed to ChangeProfile, which edits the profile or the store, sets the reply and returns true
 * once all its steps are done. It returns false as soon as a store step fails, or after setting a
 * refusal of its own when the request cannot be met.
 */
#include <algorithm>

#include "app/localbackend/BackendRoutes.h"
#include "app/localbackend/ChestRewards.h"
#include "app/localbackend/RouteHelpers.h"
#include "app/localbackend/ServerErrors.h"

namespace Quornix::LocalBackend {

namespace N = VantrelLab::Nivorn;
using RouteHelpers::Ok;
using RouteHelpers::ReadBody;

namespace {
// What the developers' routes hand out.
constexpr std::int32_t kTestCurrency = 10000;
constexpr std::int32_t kTestCards = 10;
// The chest a test chest is: the first of the catalogue by number.
constexpr std::int32_t kTestChestNumber = 1;
}  // namespace

void BackendRoutes::AddTestRoutes() {
    // A test chest in the first free general slot.
    Add(Env::Chests::AddChest, Needs::Profile, [this](Call& call) {
        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            const auto chest = data.ChestByNumber(kTestChestNumber);
            if (!chest) {
                reply = ServerErrors::BadRequest("No test chest in the catalogue");
                return false;
            }
            const auto rows = store.Chests(profile.Id);
            // A limit of 0 or less in the rules still counts as one slot here.
            const std::int32_t slots = std::max<std::int32_t>(1, data.ChestRules().MaxRegularChestCount);
            for (std::int32_t slot = N::Chests::ChestProfileRelation::FirstRegularSlot; slot < slots;
                 ++slot) {
                // Slots are tried in rising order and the first one without a row is used: if the
                // first is held and the second free, the chest goes to the second, even when later
                // ones are free too.
                const bool taken = std::any_of(rows.begin(), rows.end(),
                                               [&](const ChestRow& row) { return row.slot == slot; });
                if (taken) continue;
                // Taken once, so the stored chest and the one in the reply carry the same received
                // time.
                const N::DateTime now = UtcNow();
                if (!store.AddChest(profile.Id, slot, chest->Id, now)) return false;
                auto relation = std::make_shared<N::Chests::ChestProfileRelation>();
                relation->ChestId = chest->Id;
                relation->Chest = chest;
                relation->Slot = slot;
                relation->ReceivedTime = now;
                relation->WaitingTime = chest->WaitingTime;
                reply = Ok(relation);
                return true;
            }
            reply = ServerErrors::BadRequest("Every chest slot is taken");
            return false;
        });
    });
    Add(Env::Chests::ClearChests, Needs::Profile, [this](Call& call) {
        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            // A removal that fails ends the loop at once, with the remaining slots not yet
            // visited.
            for (const ChestRow& row : store.Chests(profile.Id))
                if (!store.RemoveChest(profile.Id, row.slot)) return false;
            reply = RouteReply{200, "{}"};
            return true;
        });
    });
    // Cards for every owned hero and weapon.
    Add(Env::Tickets::AddTestCards, Needs::Profile, [this](Call& call) {
        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            // The amount is per item, not per profile: three heroes and two weapons make five
            // additions of 10 cards, 50 in all.
            for (const ItemKind kind : {ItemKind::Hero, ItemKind::Weapon})
                for (const OwnedItem& owned : store.OwnedItems(profile.Id, kind))
                    if (!store.AddCards(profile.Id, kind, owned.itemId, kTestCards)) return false;
            reply = RouteReply{200, "{}"};
            return true;
        });
    });
    Add(Env::Profile::AddTestCurrency, Needs::Profile, [this](Call& call) {
        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            profile.SoftCurrencyCount += kTestCurrency;
            profile.HardCurrencyCount += kTestCurrency;
            reply = RouteReply{200, "{}"};
            return true;
        });
    });
    // Experience, with the levels and ranks it reaches and their rewards.
    Add(Env::Progress::AddTestScores, Needs::Profile, [this](Call& call) {
        RouteReply refusal;
        // The body is read and checked before ChangeProfile is entered, so a malformed or negative
        // amount is refused without touching the profile. An amount of 0 passes.
        const auto scores = ReadBody<std::int32_t>(call.route, call.body, refusal);
        if (!scores) return refusal;
        if (*scores < 0) return ServerErrors::BadRequest("Scores below 0: " + std::to_string(*scores));
        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            if (!ChestRewards(data, store, random).AddExperience(profile, *scores, UtcNow())) return false;
            reply = RouteReply{200, "{}"};
            return true;
        });
    });
}

}  // namespace Quornix::LocalBackend
