#pragma once
#include <cstdint>
#include <optional>

#include "backend/records/Guid.h"
#include "backend/records/Repository.h"
#include "data/CurrencyType.h"

namespace Quornix::Store {

using Data::CurrencyType;

// The kind of one reward shown by the reward window.
enum class RewardType : std::int32_t {
    Gold = 0,
    Gems = 1,
    Chest = 2,
    NewMap = 3,
    Expirience = 4,
    Weapon = 5,
    Character = 6,
};

// One reward, copied by value into every queue entry and window.
struct RewardData {
    // The hero or weapon of a card or unlock; empty otherwise.
    VantrelLab::Nivorn::Guid itemId;
    // Gold, gems or experience, or the number of cards; 0 for an unlock.
    std::int32_t amount = 0;
    // The rarity of a chest reward; Simple otherwise.
    VantrelLab::Nivorn::RarityLevel rarity = VantrelLab::Nivorn::RarityLevel::Simple;
    // A gold or gem reward: the revision of the local counts when the backend granted it
    // (`ProfileController::CountsRevision`); none counts it as granted when its count-up starts.
    std::optional<int> grantedAt;
};

}  // namespace Quornix::Store
