/*
 * Turns a chest into rewards and experience into levels and ranks. Grant walks the chest's rules,
 * lets Draw pick one item for each, writes the cards to the store and then passes the experience
 * to AddExperience. That climbs the ranks one by one and calls GrantRank for each, which may put
 * further chests into the store. Currency, experience, level and rank change only in the profile
 * object, while items, cards and chests go straight to the store, so both must be kept or dropped
 * together.
 */
#include "app/localbackend/ChestRewards.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Quornix::LocalBackend {

namespace N = VantrelLab::Nivorn;

namespace {

using Rule = N::Chests::ChestActionTypes;

// Linear scan by id; the level and cards of the owned item play no part.
bool Owns(const std::vector<OwnedItem>& owned, const N::Guid& item) {
    return std::any_of(owned.begin(), owned.end(), [&](const OwnedItem& o) { return o.itemId == item; });
}

// The item is a pointer and is dereferenced here, so the caller has to rule out null first. A rule
// whose category is None accepts items of every category.
template <class List>
bool Fits(const typename List::value_type& item, const N::Chests::ChestActionModel& rule) {
    return item->Category == rule.Category || rule.Category == N::ClassCategory::None;
}

}  // namespace

// Builds the list of items the rule allows, then picks one with equal chance for each entry.
// Ownership is read from the store on each call, so an item granted by an earlier rule of the same
// chest already counts as owned. Returns none when nothing qualifies.
std::optional<ChestRewards::Pick> ChestRewards::Draw(const N::Guid& profile,
                                                     const N::Chests::ChestActionModel& rule) {
    const auto heroes = store.OwnedItems(profile, ItemKind::Hero);
    const auto weapons = store.OwnedItems(profile, ItemKind::Weapon);
    std::vector<Pick> candidates;
    // Items of the catalogue of one kind that pass `keep`, of the rule's rarity when any is.
    const auto collect = [&](const auto& catalogue, ItemKind kind, auto keep) {
        std::vector<Pick> all, ofRarity;
        for (const auto& item : catalogue) {
            // The null test must stay first, as Fits and keep both read through the pointer. The
            // decay strips const and reference from the catalogue type, which has to be a plain
            // container type to name its value_type.
            if (!item || !Fits<std::decay_t<decltype(catalogue)>>(item, rule) || !keep(item->Id)) continue;
            all.push_back({item->Id, kind});
            if (item->Rarity == rule.Rarity) ofRarity.push_back({item->Id, kind});
        }
        // Rarity is a preference, not a condition: if five items pass and two have the rule's
        // rarity, only those two are returned; if none has it, all five are.
        return ofRarity.empty() ? all : ofRarity;
    };
    // The returned predicate refers to the list instead of copying it, so it may only be used
    // while heroes and weapons are alive, that is, within this call.
    const auto owned = [&](const std::vector<OwnedItem>& list) {
        return [&list](const N::Guid& id) { return Owns(list, id); };
    };
    const auto notOwned = [&](const std::vector<OwnedItem>& list) {
        return [&list](const N::Guid& id) { return !Owns(list, id); };
    };
    const auto any = [](const N::Guid&) { return true; };
    switch (rule.ChestActionType) {
        case Rule::AddNewCharacterCard:
            candidates = collect(data.Heroes(), ItemKind::Hero, notOwned(heroes));
            // Every hero owned already: the cards go to an owned one.
            if (candidates.empty()) candidates = collect(data.Heroes(), ItemKind::Hero, owned(heroes));
            break;
        case Rule::AddNewWeaponCard:
            candidates = collect(data.Weapons(), ItemKind::Weapon, notOwned(weapons));
            if (candidates.empty()) candidates = collect(data.Weapons(), ItemKind::Weapon, owned(weapons));
            break;
        case Rule::AddExistingCharacterCard:
            candidates = collect(data.Heroes(), ItemKind::Hero, owned(heroes));
            break;
        case Rule::AddExistingWeaponCard:
            candidates = collect(data.Weapons(), ItemKind::Weapon, owned(weapons));
            break;
        // Heroes and weapons share one minimum, and the rule's category and rarity are not looked
        // at. With heroes at levels 3 and 1 and weapons at 1 and 2, the lowest is 1 and the
        // candidates are one hero and one weapon. With nothing owned the list stays empty.
        case Rule::AddExistingLowest: {
            std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
            for (const auto& o : heroes) lowest = std::min(lowest, o.levelNumber);
            for (const auto& o : weapons) lowest = std::min(lowest, o.levelNumber);
            for (const auto& o : heroes)
                if (o.levelNumber == lowest) candidates.push_back({o.itemId, ItemKind::Hero});
            for (const auto& o : weapons)
                if (o.levelNumber == lowest) candidates.push_back({o.itemId, ItemKind::Weapon});
            break;
        }
        // The rarity preference works for each kind separately, so heroes of the right rarity can
        // stand beside weapons of any rarity. The kinds are not balanced: 2 heroes and 6 weapons
        // give a weapon three times in four.
        case Rule::Auto: {
            candidates = collect(data.Heroes(), ItemKind::Hero, any);
            const auto more = collect(data.Weapons(), ItemKind::Weapon, any);
            candidates.insert(candidates.end(), more.begin(), more.end());
            break;
        }
    }
    // This has to come before the distribution, whose upper bound is inclusive: with an empty
    // list, size() - 1 would wrap to the largest index.
    if (candidates.empty()) return std::nullopt;
    std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
    return candidates[pick(random)];
}

std::optional<N::Chests::ChestContentInfo> ChestRewards::Grant(N::Profile& profile,
                                                               const N::Chests::ChestItemModel& chest,
                                                               const N::DateTime& now) {
    N::Chests::ChestContentInfo content;
    content.SoftCurrencyCount = chest.SoftCurrencyCount;
    content.HardCurrencyCount = chest.HardCurrencyCount;
    content.ExperiencePoint = chest.ExperienceCount;
    // Engages the list up front, so a chest that yields no cards reports an empty list and not a
    // missing one.
    content.Rewards.emplace();
    std::int32_t position = 0;
    for (const auto& rule : chest.ChestActions.value_or(N::RecordList<N::Chests::ChestActionModel>{})) {
        // A rule that is skipped, here or for want of a candidate, uses up no position. If the
        // second of three rules is skipped, the rewards still get positions 0 and 1.
        if (!rule || rule->CardCount <= 0) continue;
        const auto pick = Draw(profile.Id, *rule);
        if (!pick) continue;
        // Cards of an item not owned bring the item at its first level, as the client mirrors it.
        if (!store.Own(profile.Id, pick->kind, pick->item) ||
            !store.AddCards(profile.Id, pick->kind, pick->item, rule->CardCount))
            return std::nullopt;
        using Type = N::Chests::ChestRewardInfo::RewardType;
        content.Rewards->push_back(std::make_shared<N::Chests::ChestRewardInfo>(
            position++, pick->item, pick->kind == ItemKind::Hero ? Type::Character : Type::Weapon,
            rule->CardCount));
    }
    // From here on the profile in memory is changed, so when AddExperience fails the caller must
    // discard the profile as well as the store's writes.
    profile.SoftCurrencyCount += content.SoftCurrencyCount;
    profile.HardCurrencyCount += content.HardCurrencyCount;
    if (!AddExperience(profile, content.ExperiencePoint, now)) return std::nullopt;
    return content;
}

// The level is worked out anew from the total experience as the highest Number whose Scores are
// reached, whatever the order of the rows, and 0 if none is. The rank instead climbs from its
// current value and never falls. With rank Scores of 0, 100 and 250, a profile at rank 0 reaching
// 260 is granted the rewards of ranks 1 and 2, in that order.
bool ChestRewards::AddExperience(N::Profile& profile, std::int32_t experience, const N::DateTime& now) {
    profile.Exp += experience;
    std::int32_t level = 0;
    for (const auto& row : data.Levels())
        if (row && row->Scores <= profile.Exp) level = std::max(level, row->Number);
    profile.Level = level;
    const auto& ranks = data.Ranks();
    while (profile.Rank + 1 < static_cast<std::int32_t>(ranks.size()) &&
           ranks[static_cast<std::size_t>(profile.Rank + 1)]->Scores <= profile.Exp) {
        // Raised before the grant, so the index below is that of the rank just reached.
        ++profile.Rank;
        if (!GrantRank(profile, *ranks[static_cast<std::size_t>(profile.Rank)], now)) return false;
    }
    return true;
}

// Starting from 0 makes slots of 0 and above irrelevant. With only slot -3 held the result is -4:
// freed slots nearer to 0 are not reused while a lower one is taken.
std::int32_t ChestRewards::NextPendingSlot(const N::Guid& profile) {
    std::int32_t lowest = 0;
    for (const auto& row : store.Chests(profile)) lowest = std::min(lowest, row.slot);
    return lowest - 1;
}

// True means that no store write failed, not that something was granted: a rank without an event,
// or whose id is absent or not in the catalogue, is passed over so that it can't block the climb.
bool ChestRewards::GrantRank(N::Profile& profile, const N::Progress::ProgressRankModel& rank,
                             const N::DateTime& now) {
    if (!rank.Event) return true;
    const auto pending = [&](const std::optional<N::Guid>& chest) {
        if (!chest || !data.Chest(*chest)) return true;
        // The slot is looked up at the moment of each add, so two chests earned in one gain of
        // experience land in different slots, such as -1 and then -2.
        return store.AddChest(profile.Id, NextPendingSlot(profile.Id), *chest, now);
    };
    switch (*rank.Event) {
        case N::LevelUpEvents::AddGold:
            // A missing reward counts as 0, and a negative one is raised to 0 so that a rank can't
            // take currency away.
            profile.SoftCurrencyCount += std::max(0, rank.SoftReward.value_or(0));
            return true;
        case N::LevelUpEvents::AddGems:
            profile.HardCurrencyCount += std::max(0, rank.HardReward.value_or(0));
            return true;
        case N::LevelUpEvents::AddChest:
            return pending(rank.ChestId);
        case N::LevelUpEvents::AddCardPack:
            return pending(rank.CardPackId);
        case N::LevelUpEvents::UnlockCharacter:
            return !rank.CharacterId || !data.Hero(*rank.CharacterId) ||
                   store.Own(profile.Id, ItemKind::Hero, *rank.CharacterId);
        case N::LevelUpEvents::UnlockWeapon:
            return !rank.WeaponId || !data.Weapon(*rank.WeaponId) ||
                   store.Own(profile.Id, ItemKind::Weapon, *rank.WeaponId);
        // These events change neither the profile nor the store here; reaching the rank is all
        // that happens.
        case N::LevelUpEvents::UnlockBirdFluGameMode:
        case N::LevelUpEvents::UnlockMapPackOne:
            return true;
    }
    return true;
}

}  // namespace Quornix::LocalBackend
