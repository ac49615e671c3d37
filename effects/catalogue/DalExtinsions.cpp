/*
 * Turns backend effect records into the values the effect code works with: level rows,
 * damage-over-time numbers and the stack kind that feeds an effect. The level reads go through
 * LevelRow, which falls back to the first row when the level is absent, and they pass a missing
 * row on as null or nullopt. GetLevelDatas joins such a row with the result of GetStackType, which
 * is never null.
 */
#include "effects/catalogue/DalExtinsions.h"

#include <limits>

#include "effects/EffectTrace.h"
#include "effects/core/TemporaryBase.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Effects {

namespace {

template <class Row>
const Row* LevelRow(const Nv::RecordCollection<Row>& rows, int level) {
    // With rows for levels 1, 2 and 3, asking for 5 gives the row of level 1. The result points at
    // a shared pointer that may itself be empty, hence two ways to end up with null.
    const auto* found =
        DalExtinsions::FindNonAloc(DalExtinsions::Rows(rows), &DalExtinsions::LevelOf<Row>, level);
    return found ? found->get() : nullptr;
}

}  // namespace

const EffectLevelRow* DalExtinsions::GetLeveledData(const EffectRecord& model, int level) {
    return LevelRow(model.Levels, level);
}

const PropertyLevelRow* DalExtinsions::GetLeveledData(const PropertyRecord& model, int level) {
    return LevelRow(model.Levels, level);
}

std::optional<float> DalExtinsions::GetTemporaryLifetime(const EffectRecord& model, int level) {
    const auto* row = GetLeveledData(model, level);
    // An empty optional keeps a record without a usable row apart from one whose lifetime is 0.
    if (!row) return std::nullopt;
    return row->LifeTime;
}

// A TickRate of 4 per second becomes a period of 0.25 s; zero and negative rates take the infinite
// period, which also avoids dividing by zero.
DotLevelData DalExtinsions::ToDotLevel(const DotLevelRow& row) {
    // No tick rate: the damage never ticks.
    const float period = row.TickRate > 0 ? 1 / row.TickRate : std::numeric_limits<float>::infinity();
    return {row.LifeTimee, period, static_cast<float>(row.DoTValue), static_cast<float>(row.Multiplier)};
}

std::optional<DotLevelData> DalExtinsions::GetLeveledDatas(const DotRecord& model, int level) {
    const auto* row = LevelRow(model.Levels, level);
    if (!row) return std::nullopt;
    return ToDotLevel(*row);
}

const DotRecord* DalExtinsions::DotEndRecord(const EffectRecord& model) {
    if (model.StackGainDoTEnd) return model.StackGainDoTEnd.get();
    for (const auto& property : Rows(model.Properties))
        if (property && property->Property == Nv::TemporaryEffectProperty::DoT && property->PropertyDoT)
            return property->PropertyDoT.get();
    return nullptr;
}

std::shared_ptr<const Core::StackType<>> DalExtinsions::GetStackType(const EffectRecord& model) {
    using Gain = Nv::StackGain;
    switch (model.StackGain) {
        case Gain::HitValue:
        case Gain::Hit:
        case Gain::Kill:
        case Gain::Death:
        case Gain::Ultimate:
            // These kinds need no further data, so the enum's number is the whole key.
            return std::make_shared<const Core::StackType<int>>(static_cast<int>(model.StackGain));
        case Gain::DoTEnd: {
            // The end of a damage over time is keyed by the damage-over-time record, exactly as the
            // ended link's innermost effect carries it.
            const DotRecord* dot = DotEndRecord(model);
            if (dot) {
                // The key is a bare effect built from the record's id alone, without lifetime or
                // damage.
                auto key = std::make_shared<Core::TemporaryBase>(ToEffectGuid(dot->Id));
                return std::make_shared<const Core::StackType<std::shared_ptr<Core::ITemporary>>>(
                    std::move(key));
            }
            Engine::Log::Error("[Effects] Эффект " + model.Id.ToString() +
                               " копит стаки по концу урона во времени, но урона во времени у него нет");
            break;
        }
        default:
            Engine::Log::Error(
                "[Effects] Неизвестный тип стаков \nStackGain = " + Nv::EnumName(model.StackGain) +
                ", (int) = " + std::to_string(static_cast<int>(model.StackGain)) + " \n" + CallSite());
            break;
    }
    // Reached by an unknown kind and by a DoTEnd without a damage-over-time record, so callers
    // still get a valid object, one that no sent stack matches.
    return std::make_shared<const Core::StackType<int>>(UNKNOWN_STACK);
}

std::optional<TemporaryActivationDataData> DalExtinsions::GetLevelDatas(const EffectRecord& model,
                                                                        int level) {
    const auto* row = GetLeveledData(model, level);
    if (!row) return std::nullopt;
    return TemporaryActivationDataData(GetStackType(model), row->MaxCopyCount, row->StacksToActivate,
                                       row->StacksTimer);
}

}  // namespace Quornix::Effects
