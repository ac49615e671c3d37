#pragma once
#include <compare>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "backend/records/TemporaryEffectRecords.h"
#include "effects/core/EffectGuid.h"
#include "effects/core/StackType.h"

namespace Quornix::Effects {

namespace Nv = VantrelLab::Nivorn;
using EffectRecord = Nv::Weapons::TemporaryEffectItemModel;
using EffectLevelRow = Nv::Weapons::TemporaryEffectLevelModel;
using PropertyRecord = Nv::Weapons::TemporaryEffectPropertyItemModel;
using PropertyLevelRow = Nv::Weapons::TemporaryEffectPropertyLevelsModel;
using DotRecord = Nv::Weapons::DamageOverTimeItemModel;
using DotLevelRow = Nv::Weapons::DamageOverTimeLevelModel;

// What feeds an effect's holder and when it fires; a value, copied and never shared.
struct TemporaryActivationDataData {
    TemporaryActivationDataData(std::shared_ptr<const Core::StackType<>> type, int maxCopyCount,
                                int stacksCountToActivate, float stackLifetime)
        : Type(std::move(type)),
          MaxCopyCount(maxCopyCount),
          StacksCountToActivate(stacksCountToActivate),
          StackLifetime(stackLifetime) {}
    void Deconstruct(std::shared_ptr<const Core::StackType<>>& type, int& maxCopyCount,
                     int& stacksCountToActivate, float& stackLifetime) const {
        type = Type;
        maxCopyCount = MaxCopyCount;
        stacksCountToActivate = StacksCountToActivate;
        stackLifetime = StackLifetime;
    }

    std::shared_ptr<const Core::StackType<>> Type;
    int MaxCopyCount;
    int StacksCountToActivate;
    float StackLifetime;
};

// One damage-over-time level: lifetime and period in seconds, the tick value and its growth.
struct DotLevelData {
    float lifetime = 0;
    float period = 0;
    float value = 0;
    float powerUp = 0;
    auto operator<=>(const DotLevelData&) const = default;
};

// Reading the backend's effect records: the level row that applies, the numbers a chain is made of, the
// stack kind that feeds an effect. A record without level rows has nothing to fall back on: those reads
// give none and the caller leaves the effect out.
class DalExtinsions {
public:
    // The kind no stack that the game sends matches.
    static constexpr int UNKNOWN_STACK = -1;

    // The row of that level number, else the first row; none without rows.
    static const EffectLevelRow* GetLeveledData(const EffectRecord& model, int level);
    static const PropertyLevelRow* GetLeveledData(const PropertyRecord& model, int level);
    static std::optional<float> GetTemporaryLifetime(const EffectRecord& model, int level);
    // Lifetime, period = 1 / TickRate, value and power-up of the row of that level (else the first).
    static std::optional<DotLevelData> GetLeveledDatas(const DotRecord& model, int level);
    static DotLevelData ToDotLevel(const DotLevelRow& row);
    static Core::EffectGuid ToEffectGuid(const Nv::Guid& id) { return Core::EffectGuid(id.Bytes()); }
    // The damage over time whose end feeds a DoTEnd holder: the one the record names for it, else the
    // record's own first damage over time.
    static const DotRecord* DotEndRecord(const EffectRecord& model);
    static std::shared_ptr<const Core::StackType<>> GetStackType(const EffectRecord& model);
    static std::optional<TemporaryActivationDataData> GetLevelDatas(const EffectRecord& model, int level);

    // The first element whose key equals `key`, else the first element; none for an empty sequence.
    template <class Range, class Getter, class Key>
    static auto FindNonAloc(const Range& enumerable, Getter getter, const Key& key) -> const
        typename Range::value_type* {
        if (auto* found = FirstOrDefaultNonAloc(enumerable, getter, key)) return found;
        for (const auto& e : enumerable) return &e;
        return nullptr;
    }
    // The first element whose key equals `key`, or none.
    template <class Range, class Getter, class Key>
    static auto FirstOrDefaultNonAloc(const Range& enumerable, Getter getter, const Key& key) -> const
        typename Range::value_type* {
        for (const auto& e : enumerable)
            if ((getter(e) <=> key) == 0) return &e;
        return nullptr;
    }
    // As FindNonAloc in one walk: remembers the first element on the way.
    template <class Range, class Getter, class Key>
    static auto FindOrFirstNonAloc(const Range& enumerable, Getter getter, const Key& key) -> const
        typename Range::value_type* {
        const typename Range::value_type* first = nullptr;
        for (const auto& e : enumerable) {
            if ((getter(e) <=> key) == 0) return &e;
            if (!first) first = &e;
        }
        return first;
    }

    // Level numbers of rows; a missing row reads as a number no level has.
    template <class Row>
    static int LevelOf(const std::shared_ptr<Row>& row) {
        return row ? row->LevelNumber : NO_LEVEL;
    }
    // The rows of a record collection, empty when it has none.
    template <class Row>
    static std::span<const std::shared_ptr<Row>> Rows(const Nv::RecordCollection<Row>& rows) {
        if (!rows) return {};
        return {rows->data(), rows->size()};
    }

private:
    static constexpr int NO_LEVEL = std::numeric_limits<int>::min();
};

}  // namespace Quornix::Effects
