#pragma once
#include <cstddef>
#include <memory>

#include "backend/records/CharacterRecords.h"
#include "backend/records/ChestRecords.h"
#include "backend/records/ProgressRecords.h"
#include "backend/records/WeaponRecords.h"

namespace VantrelLab::Nivorn {

// Equality of records by some of their members, for set operations. Every record hashes to 0, so that
// equality alone decides. Serves as both hasher and key-equality of unordered containers, for records
// and for shared pointers to them (two null pointers are equal).
template <class T, auto... Members>
struct MemberComparer {
    bool Equals(const T& a, const T& b) const { return ((a.*Members == b.*Members) && ...); }
    std::size_t GetHashCode(const T&) const { return 0; }

    bool operator()(const T& a, const T& b) const { return Equals(a, b); }
    bool operator()(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) const {
        return a && b ? Equals(*a, *b) : a == b;
    }
    std::size_t operator()(const T&) const { return 0; }
    std::size_t operator()(const std::shared_ptr<T>&) const { return 0; }
};

using CharacterLevelsComparer =
    MemberComparer<Characters::CharacterLevelModel, &Characters::CharacterLevelModel::Id>;
using CharacterWeaponRelationComparer =
    MemberComparer<Characters::CharacterWeaponRelation, &Characters::CharacterWeaponRelation::CharacterId,
                   &Characters::CharacterWeaponRelation::WeaponId>;
using ChestActionComparer = MemberComparer<Chests::ChestActionModel, &Chests::ChestActionModel::Id>;
using ProgressLevelComparer = MemberComparer<Progress::ProgressLevelModel, &Progress::ProgressLevelModel::Id>;
using ProgressRankComparer = MemberComparer<Progress::ProgressRankModel, &Progress::ProgressRankModel::Id>;
using ProgressTierComparer = MemberComparer<Progress::ProgressTierModel, &Progress::ProgressTierModel::Id>;
using WeaponItemsComparer = MemberComparer<Weapons::WeaponItemModel, &Weapons::WeaponItemModel::Id>;
using WeaponLevelsComparer = MemberComparer<Weapons::WeaponLevelModel, &Weapons::WeaponLevelModel::Id>;

}  // namespace VantrelLab::Nivorn
