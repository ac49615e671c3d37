#pragma once
#include <optional>
#include <random>

#include "app/localbackend/GameData.h"
#include "app/localbackend/ProfileStore.h"
#include "backend/records/Records.h"

namespace Quornix::LocalBackend {

// Grants what a chest holds to a profile: its gold, gems and experience, and cards drawn by its rules.
// Experience raises the level and the rank; every rank passed grants its reward, a chest or card pack
// as a pending chest in the next slot below the lowest held. Runs inside the caller's store transaction
// and changes `profile` in memory; the caller saves it.
class ChestRewards {
public:
    ChestRewards(const GameData& data, ProfileStore& store, std::mt19937& random)
        : data(data), store(store), random(random) {}

    // The content granted; none when the store refused a write (the caller rolls back).
    std::optional<VantrelLab::Nivorn::Chests::ChestContentInfo> Grant(
        VantrelLab::Nivorn::Profile& profile, const VantrelLab::Nivorn::Chests::ChestItemModel& chest,
        const VantrelLab::Nivorn::DateTime& now);

    // Adds experience, then the level and ranks it reaches with their rewards; false on a store failure.
    bool AddExperience(VantrelLab::Nivorn::Profile& profile, std::int32_t experience,
                       const VantrelLab::Nivorn::DateTime& now);

    // The slot a new pending chest takes: one below the lowest held below 0, -1 when none is held.
    std::int32_t NextPendingSlot(const VantrelLab::Nivorn::Guid& profile);

private:
    struct Pick {
        VantrelLab::Nivorn::Guid item;
        ItemKind kind = ItemKind::Hero;
    };
    std::optional<Pick> Draw(const VantrelLab::Nivorn::Guid& profile,
                             const VantrelLab::Nivorn::Chests::ChestActionModel& rule);
    bool GrantRank(VantrelLab::Nivorn::Profile& profile,
                   const VantrelLab::Nivorn::Progress::ProgressRankModel& rank,
                   const VantrelLab::Nivorn::DateTime& now);

    const GameData& data;
    ProfileStore& store;
    std::mt19937& random;
};

}  // namespace Quornix::LocalBackend
