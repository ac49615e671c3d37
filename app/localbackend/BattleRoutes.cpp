#include <stdexcept>

#include "app/localbackend/BackendRoutes.h"
#include "app/localbackend/ChestRewards.h"
#include "app/localbackend/RouteHelpers.h"
#include "app/localbackend/ServerErrors.h"
#include "backend/elo/EloManager.h"

namespace Quornix::LocalBackend {

namespace N = VantrelLab::Nivorn;
using N::Battles::BattleResultType;
using RouteHelpers::Ok;
using RouteHelpers::ReadBody;

namespace {

// A battle's chest lands in one of the slots the menu shows.
constexpr std::int32_t kBattleChestSlots = 3;

std::optional<std::int32_t> FreeBattleSlot(const std::vector<ChestRow>& rows) {
    for (std::int32_t slot = 0; slot < kBattleChestSlots; ++slot) {
        bool held = false;
        for (const auto& row : rows) held = held || row.slot == slot;
        if (!held) return slot;
    }
    return std::nullopt;
}

}  // namespace

void BackendRoutes::AddBattleRoutes() {
    // A report counts the battle (a victory towards the win-streak chest too), grants the outcome's
    // experience (with the level and ranks it reaches), keeps the result for the rating and, when the rules
    // say so, puts the simple chest of the player's tier in the first free slot; with every slot held the
    // reply carries no chest.
    const auto report = [this](BattleResultType type) {
        return [this, type](Call& call) {
            return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
                const bool win = type == BattleResultType::Win;
                const GameData::BattleReward rules = win ? data.VictoryReward() : data.DefeatReward();
                const N::DateTime now = UtcNow();
                ++(win ? profile.VictoryCount : profile.DefeatCount);
                if (win && !CountSpecialVictory(profile, reply)) return false;
                ChestRewards rewards(data, store, random);
                if (!store.AddBattleResult(profile.Id, {N::Guid::New(), type, now, false}) ||
                    !rewards.AddExperience(profile, rules.experience, now)) {
                    reply = ServerErrors::StoreFailure();
                    return false;
                }
                N::Battles::BattleContentInfo info;
                const auto slot = rules.addChest ? FreeBattleSlot(store.Chests(profile.Id)) : std::nullopt;
                const auto tier = slot ? data.Tier(profile.Tier) : nullptr;
                if (slot && (!tier || !tier->SimpleChest)) {
                    log("[LocalBackend ERROR] no simple chest for tier " + std::to_string(profile.Tier) +
                        ": the battle grants none");
                } else if (slot) {
                    const ChestRow row{*slot, tier->SimpleChest->Id, now, std::nullopt};
                    if (!store.AddChest(profile.Id, row.slot, row.chestId, now)) {
                        reply = ServerErrors::StoreFailure();
                        return false;
                    }
                    info.ChestRelation = ChestRelation(row);
                }
                log("[LocalBackend] " + std::string(win ? "victory" : "defeat") + " of " +
                    profile.Id.ToString() +
                    (info.ChestRelation ? ", chest in slot " + std::to_string(*slot) : ", no chest"));
                reply = Ok(info);
                return true;
            });
        };
    };
    Add(Env::Battles::Victory, Needs::Profile, report(BattleResultType::Win));
    Add(Env::Battles::Defeat, Needs::Profile, report(BattleResultType::Lose));

    // The rating moves once per reported battle, by that battle's outcome against the enemies' average;
    // with no battle waiting for it the request is refused and nothing changes.
    Add(Env::Elo::RatingCalculate, Needs::Profile, [this](Call& call) {
        RouteReply refusal;
        const auto average = ReadBody<std::int32_t>(call.route, call.body, refusal);
        if (!average) return refusal;
        if (*average < 0) return ServerErrors::BadRequest("The enemies' average rating is negative");
        return ChangeProfile(call, [&](N::Profile& profile, RouteReply& reply) {
            std::optional<BattleResultRow> battle;
            for (const auto& row : store.BattleResults(profile.Id)) {
                if (!row.rated) battle = row;
                break;
            }
            if (!battle) {
                reply = ServerErrors::BadRequest("No reported battle waits for its rating");
                return false;
            }
            try {
                profile.EloRating =
                    N::Elo::EloManager::RatingRecalculation(profile.EloRating, *average, battle->type);
            } catch (const std::out_of_range& error) {
                reply = ServerErrors::BadRequest(error.what());
                return false;
            }
            if (!store.MarkBattleRated(profile.Id, battle->id)) {
                reply = ServerErrors::StoreFailure();
                return false;
            }
            reply = Ok(profile);
            return true;
        });
    });
    Add(Env::Elo::BattleResults, Needs::Profile, [this](Call& call) {
        const auto profile = CurrentProfile(*call.session);
        if (!profile) return ServerErrors::ProfileNotFound(N::Guid{});
        N::RecordList<N::Elo::EloResultModel> list;
        for (const auto& row : store.BattleResults(profile->Id)) {
            auto result = std::make_shared<N::Elo::EloResultModel>();
            result->Id = row.id;
            result->Type = row.type;
            result->Time = row.time;
            list.push_back(result);
        }
        return Ok(list);
    });
}

}  // namespace Quornix::LocalBackend
