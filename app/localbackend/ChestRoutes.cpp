/*
 * Registers the routes that start, open, buy and shorten chests, count special victories, buy a
 * rank and buy shop products. Each handler reads its body, if it needs one, and then runs its work
 * as a change on the profile, which edits the profile in memory, writes chest rows through the
 * store and sets the reply. ChestRewards does the granting for opened and bought chests, shop
 * chests and bought ranks. Win-streak chests form a loop: CountSpecialVictory adds one at the
 * goal, and opening it resets the count and starts a waiting time.
 */
#include <algorithm>
#include <cmath>

#include "app/localbackend/BackendRoutes.h"
#include "app/localbackend/ChestRewards.h"
#include "app/localbackend/RouteHelpers.h"
#include "app/localbackend/ServerErrors.h"

namespace Quornix::LocalBackend {

namespace N = VantrelLab::Nivorn;
using RouteHelpers::kGemsProperty;
using RouteHelpers::Ok;
using RouteHelpers::ReadBody;

namespace {

// Slots from this number up hold win-streak chests. Pending chests from rank rewards sit below 0,
// so the kind of a chest can be told from its slot alone.
constexpr std::int32_t kFirstWinstreakSlot = 100;

// Both ends belong to the range.
bool IsRegularSlot(std::int32_t slot) {
    return slot >= N::Chests::ChestProfileRelation::FirstRegularSlot &&
           slot <= N::Chests::ChestProfileRelation::LastRegularSlot;
}

// The row is returned by value, so it stays usable after the list is gone, as when a caller passes
// the result of store.Chests directly.
std::optional<ChestRow> RowAt(const std::vector<ChestRow>& rows, std::int32_t slot) {
    for (const auto& row : rows)
        if (row.slot == slot) return row;
    return std::nullopt;
}

// Gems for opening at once: the cost per minute times the minutes still to wait, rounded up.
std::int32_t OpenNowPrice(const ChestRow& row, const N::Chests::ChestItemModel& chest, float costPerMinute,
                          const N::DateTime& now) {
    // A chest whose opening has not been started is priced for its full waiting time, a started
    // one only for what is left.
    const N::TimeSpan left = row.openingTime ? *row.openingTime - now : chest.WaitingTime;
    // A chest that is ready costs nothing; this also keeps the result from going below zero.
    if (left.Ticks() <= 0) return 0;
    // Divided as double so that parts of a minute count: 90 seconds are 1.5 minutes, which at 0.2
    // a minute come to 0.3 and cost 1 gem.
    const double minutes = static_cast<double>(left.Ticks()) / N::TimeSpan::TicksPerMinute;
    // The cost is a float: 0.2 read as 0.2000000003 must not make 15 minutes cost 4.
    return static_cast<std::int32_t>(std::ceil(static_cast<double>(costPerMinute) * minutes - 1e-6));
}

}  // namespace

void BackendRoutes::AddChestRoutes() {
    // The change returns true with the reply set, or false with a refusal (or a store failure) set.
    Add(Env::Chests::SwitchOpeningChest, Needs::Profile, [this](Call& call) {
        // ReadBody gives no value when the body can't be used, and the handler then returns the
        // refusal before any profile is touched.
        RouteReply refusal;
        const auto slot = ReadBody<std::int32_t>(call.route, call.body, refusal);
        if (!slot) return refusal;
        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            // One reading of the rows serves both the lookup and the check of the other slots.
            const auto rows = store.Chests(profile.Id);
            const auto row = RowAt(rows, *slot);
            if (!row || !IsRegularSlot(*slot)) {
                reply = ServerErrors::ChestNotFound(profile.Id, *slot);
                return false;
            }
            // Only one regular chest may be in opening at a time. The test is whether an opening
            // time is set, not whether it has passed, so a chest that is ready but not yet opened
            // still blocks the others.
            for (const auto& other : rows) {
                if (other.slot != *slot && IsRegularSlot(other.slot) && other.openingTime) {
                    reply = ServerErrors::BadRequest("Another chest is being opened: slot " +
                                                     std::to_string(other.slot));
                    return false;
                }
            }
            reply = RouteReply{200, "{}"};
            // Repeating the request for the chest already in opening succeeds without a write, so
            // its waiting time does not start again.
            if (row->openingTime) return true;
            const auto chest = data.Chest(row->chestId);
            // Empty in two cases, when the catalogue doesn't know the chest and when adding the
            // waiting time yields no date; both end in the same refusal.
            const auto opening = chest ? UtcNow().Add(chest->WaitingTime) : std::nullopt;
            if (!opening) {
                reply = ServerErrors::ChestNotFound(profile.Id, *slot);
                return false;
            }
            if (!store.SetChestOpening(profile.Id, *slot, *opening)) {
                reply = ServerErrors::StoreFailure();
                return false;
            }
            return true;
        });
    });
    // Opening and buying end the same way: the chest leaves its slot and its content is granted.
    const auto grant = [this](N::Profile& profile, const ChestRow& row, RouteReply& reply) {
        // Looked up before anything is removed, so a chest unknown to the catalogue stays in its
        // slot.
        const auto chest = data.Chest(row.chestId);
        if (!chest) {
            reply = ServerErrors::ChestNotFound(profile.Id, row.slot);
            return false;
        }
        ChestRewards rewards(data, store, random);
        // The row has to go before the grant, because the grant may itself add pending chests and
        // picks their slot from the rows still held. If the only pending chest, in slot -1, is
        // opened and its experience brings a rank with a chest, the new one takes -1 again.
        if (!store.RemoveChest(profile.Id, row.slot)) {
            reply = ServerErrors::StoreFailure();
            return false;
        }
        const auto content = rewards.Grant(profile, *chest, UtcNow());
        if (!content) {
            reply = ServerErrors::StoreFailure();
            return false;
        }
        log("[LocalBackend] chest of slot " + std::to_string(row.slot) + " granted to " +
            profile.Id.ToString());
        reply = Ok(*content);
        return true;
    };
    // The grant closure is captured by copy, since the handler runs after AddChestRoutes has
    // returned and its locals are gone.
    Add(Env::Chests::OpenChest, Needs::Profile, [this, grant](Call& call) {
        RouteReply refusal;
        const auto slot = ReadBody<std::int32_t>(call.route, call.body, refusal);
        if (!slot) return refusal;
        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            const auto row = RowAt(store.Chests(profile.Id), *slot);
            if (!row) {
                reply = ServerErrors::ChestNotFound(profile.Id, *slot);
                return false;
            }
            // A regular chest opens once its opening time has passed; pending and win-streak chests at once.
            if (IsRegularSlot(*slot) && (!row->openingTime || UtcNow() < *row->openingTime)) {
                reply = ServerErrors::ChestNotReady(profile.Id, *slot, row->openingTime);
                return false;
            }
            if (*slot >= kFirstWinstreakSlot) {
                // The win-streak count starts again once the chest is available again.
                profile.SpecialChestVictoriesCount = 0;
                // Until this date CountSpecialVictory counts no victories, so the next win-streak
                // chest can't be worked towards while the waiting time runs.
                profile.SpecialChestReplenishedDate = UtcNow().Add(data.ChestRules().SpecilaChestTime);
            }
            return grant(profile, *row, reply);
        });
    });
    // A route on the chest of a general slot: the change runs with its row and catalogue record, and a
    // slot without one is refused.
    const auto onRegularChest = [this](auto change) {
        return [this, change](Call& call) -> RouteReply {
            RouteReply refusal;
            const auto slot = ReadBody<std::int32_t>(call.route, call.body, refusal);
            if (!slot) return refusal;
            return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
                const auto row = RowAt(store.Chests(profile.Id), *slot);
                // The catalogue is asked only when there is a row; otherwise the pointer is null
                // and the refusal below covers both cases.
                const auto chest = row ? data.Chest(row->chestId) : nullptr;
                if (!row || !chest || !IsRegularSlot(*slot)) {
                    reply = ServerErrors::ChestNotFound(profile.Id, *slot);
                    return false;
                }
                return change(profile, *row, *chest, reply);
            });
        };
    };
    Add(Env::Chests::BuyChest, Needs::Profile,
        onRegularChest([this, grant](N::Profile& profile, const ChestRow& row,
                                     const N::Chests::ChestItemModel& chest, RouteReply& reply) {
            // No opening need have been started. For a chest whose time has already passed the
            // price is 0, so this route then opens it for free.
            const std::int32_t price = OpenNowPrice(row, chest, data.ChestRules().CostPerMinute, UtcNow());
            if (profile.HardCurrencyCount < price) {
                reply = ServerErrors::CurrencyNotEnough(profile.Id, kGemsProperty, price, chest.ToString());
                return false;
            }
            // Taken before the grant, which adds the chest's own gems. The check above therefore
            // sees only the gems held beforehand, and a chest can't help to pay for itself.
            profile.HardCurrencyCount -= price;
            return grant(profile, row, reply);
        }));
    // An advert watched on the chest placement, and not spent yet, shortens one opening by the standard
    // reduce time; without one the request is refused and nothing changes.
    Add(Env::Chests::ReduceWaitingTime, Needs::Profile,
        onRegularChest([this](N::Profile& profile, const ChestRow& row, const N::Chests::ChestItemModel&,
                              RouteReply& reply) {
            // A single reading of the clock serves the check here and the lower limit below, so
            // the two can't disagree.
            const N::DateTime now = UtcNow();
            if (!row.openingTime || *row.openingTime <= now) {
                reply = ServerErrors::BadRequest("The chest of slot " + std::to_string(row.slot) +
                                                 " is not waiting to open");
                return false;
            }
            const auto placement =
                data.AdvertNamed(N::Advertising::AdvertisingItemModel::ChestsPlacementName);
            std::optional<AdViewRow> view;
            // Without a placement in the catalogue the list is empty, and the request ends in the
            // same refusal as having no view. The view is a copy of the row, and when several
            // match, the last one is used.
            for (const auto& held : placement ? store.AdViews(profile.Id) : std::vector<AdViewRow>{})
                if (held.advertisingId == placement->Id && held.unusedViews > 0) view = held;
            if (!view) {
                reply = ServerErrors::BadRequest("No unused advert view of the chest placement");
                return false;
            }
            --view->unusedViews;
            auto opening = row.openingTime->Add(-data.ChestRules().StandardReduceTime);
            // The new time is never earlier than now: with 10 minutes left and a reduce time of
            // 30, the chest becomes ready at this moment. The same value stands in when the
            // subtraction yields no date.
            if (!opening || *opening < now) opening = now;
            // The spent view and the new time belong together, so failure of either write makes
            // the whole change fail.
            if (!store.SaveAdView(profile.Id, *view) ||
                !store.SetChestOpening(profile.Id, row.slot, *opening)) {
                reply = ServerErrors::StoreFailure();
                return false;
            }
            // The reply is built from a copy carrying the new time, as the row passed in still
            // holds the old one.
            ChestRow changed = row;
            changed.openingTime = opening;
            reply = Ok(*ChestRelation(changed));
            return true;
        }));
    Add(Env::Battles::IncreaseSpecialChestCounter, Needs::Profile, [this](Call& call) {
        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            // Set beforehand because CountSpecialVictory touches the reply only when it fails.
            reply = RouteReply{200, "{}"};
            return CountSpecialVictory(profile, reply);
        });
    });
    // The next rank bought with gems: the missing experience at the rank price, rounded half to even and
    // never below zero, then granted as experience (the rank's reward with it). The reply is the profile.
    Add(Env::Progress::UpgradeToNextMilestoneRank, Needs::Profile, [this](Call& call) {
        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            const auto& ranks = data.Ranks();
            const auto next = static_cast<std::size_t>(profile.Rank + 1);
            // A negative rank is refused before the index is used, since the cast to an unsigned
            // type would not keep its sign. The last rank has no successor and is refused too.
            if (profile.Rank < 0 || next >= ranks.size() || !ranks[next]) {
                reply = ServerErrors::BadRequest("No rank follows rank " + std::to_string(profile.Rank));
                return false;
            }
            // Zero when the experience already reaches the next rank; the price is then 0 as well,
            // and adding nothing still makes AddExperience climb.
            const std::int32_t missing = std::max(0, ranks[next]->Scores - profile.Exp);
            // Under the default rounding mode, at 0.5 gems per point 5 missing points come to 2.5
            // and cost 2, while 7 come to 3.5 and cost 4.
            const auto price = static_cast<std::int32_t>(std::max(
                0.0,
                std::nearbyint(static_cast<double>(data.RankUpGemsPerExp() * static_cast<float>(missing)))));
            if (profile.HardCurrencyCount < price) {
                reply = ServerErrors::CurrencyNotEnough(profile.Id, kGemsProperty, price,
                                                        "Rank " + std::to_string(next));
                return false;
            }
            profile.HardCurrencyCount -= price;
            ChestRewards rewards(data, store, random);
            // The amount added lifts the experience just to the next rank's Scores. The climb
            // itself happens in AddExperience, which also updates the level and grants the rank's
            // reward.
            if (!rewards.AddExperience(profile, missing, UtcNow())) {
                reply = ServerErrors::StoreFailure();
                return false;
            }
            reply = Ok(profile);
            return true;
        });
    });
    Add(Env::Economics::BuyProduct, Needs::Profile, [this](Call& call) {
        RouteReply refusal;
        const auto id = ReadBody<N::Guid>(call.route, call.body, refusal);
        if (!id) return refusal;
        const auto product = data.Product(*id);
        // Settled before the change begins, so an unknown product or one of the excluded shop
        // never reaches the profile.
        if (!product || product->Shop == N::ShopVariants::RealToHardShop)
            return ServerErrors::BadRequest("No product of the gem shops has the id " + id->ToString());
        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            if (profile.HardCurrencyCount < product->Price) {
                reply = ServerErrors::CurrencyNotEnough(profile.Id, kGemsProperty, product->Price,
                                                        product->Name.value_or(""));
                return false;
            }
            // The record describes the purchase for the reply: RewardType names the type whose
            // JSON is in RewardJson, so the two must be set as a pair in each branch.
            N::Economics::EconomicsPurchaseModel purchase;
            purchase.Id = N::Guid::New();
            purchase.ProductId = product->Id;
            purchase.Product = product;
            purchase.PurchasedTime = UtcNow();
            if (product->Shop == N::ShopVariants::HardToSoftShop) {
                profile.HardCurrencyCount -= product->Price;
                profile.SoftCurrencyCount += product->Value;
                N::Offers::GoldRewardInfo gold;
                gold.GoldAmount = product->Value;
                purchase.RewardType = std::string(N::Offers::GoldRewardInfo::FullName);
                purchase.RewardJson = N::WriteJson(gold);
            } else {
                // A chest of the player's tier, opened at once: Value 0, 1, 2 for simple, middle, epic.
                const auto tier = data.Tier(profile.Tier);
                std::shared_ptr<N::Chests::ChestItemModel> chest;
                // A missing tier, a tier without that chest and a Value outside 0 to 2 all leave
                // the pointer null, and the purchase is refused before any gems are taken.
                if (tier)
                    chest = product->Value == 0   ? tier->SimpleChest
                            : product->Value == 1 ? tier->MiddleChest
                            : product->Value == 2 ? tier->EpicChest
                                                  : nullptr;
                if (!chest) {
                    reply = ServerErrors::ChestNotFound(profile.Id, product->Value);
                    return false;
                }
                profile.HardCurrencyCount -= product->Price;
                ChestRewards rewards(data, store, random);
                // The chest is never placed in a slot, so there is no row to remove and no waiting
                // time. Gems it contains are added after the price has been taken.
                const auto content = rewards.Grant(profile, *chest, UtcNow());
                if (!content) {
                    reply = ServerErrors::StoreFailure();
                    return false;
                }
                purchase.RewardType = std::string(N::Chests::ChestContentInfo::FullName);
                purchase.RewardJson = N::WriteJson(*content);
            }
            // Counts gold and chest purchases alike, and only once the reward has been granted.
            ++profile.ShopHardCurrencyPurchases;
            reply = Ok(purchase);
            return true;
        });
    });
}

// Counts one victory and adds the win-streak chest when the goal is reached. Returning true leaves
// the reply as the caller set it; false means it was replaced with a store failure.
bool BackendRoutes::CountSpecialVictory(N::Profile& profile, RouteReply& reply) {
    const N::DateTime now = UtcNow();
    // A victory during the waiting time is accepted but not counted, so the client gets no error
    // for it.
    if (profile.SpecialChestReplenishedDate && now < *profile.SpecialChestReplenishedDate) return true;
    const std::int32_t goal = data.VictoriesForSpecialChest();
    // The count stops at the goal. With a goal of 5, further victories leave it at 5 until opening
    // the chest sets it back to 0.
    if (profile.SpecialChestVictoriesCount < goal) ++profile.SpecialChestVictoriesCount;
    bool held = false;
    for (const auto& row : store.Chests(profile.Id)) held = held || row.slot >= kFirstWinstreakSlot;
    // At most one win-streak chest is held at a time. Because the count stays at the goal, a chest
    // that is not held at that point is added on the next counted victory.
    if (profile.SpecialChestVictoriesCount >= goal && !held) {
        const auto tier = data.Tier(profile.Tier);
        const auto chest = tier ? tier->EpicChest : nullptr;
        if (!chest || !store.AddChest(profile.Id, kFirstWinstreakSlot, chest->Id, now)) {
            reply = ServerErrors::StoreFailure();
            return false;
        }
    }
    return true;
}

}  // namespace Quornix::LocalBackend
