/*
 * Builds effect records for tests and reads the finished chains back. Going in, a dot record is
 * put into a property, properties into an effect, and an effect can sit inside a property again;
 * the records are linked by shared pointers, so a test that keeps one can still change it after it
 * was linked. Coming back, a chain is walked from the outermost link inwards, either to list its
 * links as text that a test can compare in one go or to fetch one link's property by position.
 */
#pragma once
// Small effect records made in code, field by field as the backend sends them.
#include <memory>
#include <string>
#include <vector>

#include "effects/catalogue/DalExtinsions.h"
#include "effects/core/PropertyUsesDecorator.h"
#include "effects/core/TemporaryBase.h"
#include "effects/core/TemporaryDecorator.h"
#include "effects/core/Text.h"
#include "effects/properties/HitBaseTemporary.h"

namespace Quornix::Testing {

namespace Rec {

using namespace Effects;
namespace N = VantrelLab::Nivorn;

// The number fills the last two bytes, high byte first: 258 gives 1 and 2. Only its low 16 bits
// count, so 65537 would equal 1; keep ids within 0 to 65535 and distinct.
inline N::Guid Id(int n) {
    std::array<std::uint8_t, 16> bytes{};
    bytes[14] = static_cast<std::uint8_t>(n >> 8);
    bytes[15] = static_cast<std::uint8_t>(n);
    bytes[0] = 0xEF;
    return N::Guid(bytes);
}

// Filled by position, so the order of the fields is part of its use: {3, 8} is level 3 with a
// lifetime of 8 and defaults for the rest.
struct Row {
    int level;
    float lifetime = 5;
    int stacks = 1;
    float timer = 2;
    int copies = 0;
    int hits = 0;
};

inline std::shared_ptr<DotRecord> Dot(int id, N::TemporaryEffectProperty kind, N::DoTAdditionalEffect extra,
                                      std::vector<DotLevelRow> rows) {
    auto d = std::make_shared<DotRecord>();
    d->Id = Id(id);
    d->Name = "dot " + std::to_string(id);
    d->Property = kind;
    d->AdditionalEffect = extra;
    // The list is optional and must exist before rows are pushed. With no rows the record has an
    // empty list, not a missing one.
    d->Levels.emplace();
    for (auto& r : rows) d->Levels->push_back(std::make_shared<DotLevelRow>(r));
    return d;
}
inline DotLevelRow DotRow(int level, float life, float rate, int value, int mult = 1) {
    DotLevelRow r;
    r.LevelNumber = level;
    r.LifeTimee = life;
    r.TickRate = rate;
    r.DoTValue = value;
    r.Multiplier = mult;
    return r;
}

inline std::shared_ptr<PropertyRecord> Prop(N::TemporaryEffectProperty kind, N::PropertyCall call,
                                            std::vector<std::pair<int, int>> values = {}) {
    auto p = std::make_shared<PropertyRecord>();
    p->Name = N::EnumName(kind);
    p->Property = kind;
    p->Call = call;
    p->Levels.emplace();
    // Each pair is a level and its value, kept in the given order: {0, 10}, {3, 25} makes two
    // rows.
    for (auto [level, value] : values) {
        auto row = std::make_shared<PropertyLevelRow>();
        row->LevelNumber = level;
        row->PropertyValue = value;
        p->Levels->push_back(row);
    }
    return p;
}
// Has no value rows of its own; the numbers are in the dot record's levels.
inline std::shared_ptr<PropertyRecord> DotProp(std::shared_ptr<DotRecord> dot,
                                               N::PropertyCall call = N::PropertyCall::Start) {
    auto p = Prop(N::TemporaryEffectProperty::DoT, call);
    p->Name = "dot property";
    p->PropertyDoT = std::move(dot);
    return p;
}
inline std::shared_ptr<PropertyRecord> Nested(std::shared_ptr<EffectRecord> nested, N::PropertyCall call) {
    auto p = Prop(N::TemporaryEffectProperty::Temporary, call);
    p->PropertyTemporary = std::move(nested);
    return p;
}

// Without rows the effect gets a single one for level 0 with Row's defaults. Radius, active time
// and stack gain are fixed here, so a test that needs others sets them on the returned record.
inline std::shared_ptr<EffectRecord> Effect(int id, N::Target target,
                                            std::vector<std::shared_ptr<PropertyRecord>> properties,
                                            std::vector<Row> rows = {{0}}) {
    auto e = std::make_shared<EffectRecord>();
    e->Id = Id(id);
    e->Name = "effect " + std::to_string(id);
    e->Target = target;
    e->Radius = 2;
    e->TemporaryEffectActiveTime = 4;
    e->StackGain = N::StackGain::Hit;
    e->Properties.emplace(std::move(properties));
    e->Levels.emplace();
    for (const Row& r : rows) {
        auto row = std::make_shared<EffectLevelRow>();
        row->LevelNumber = r.level;
        row->LifeTime = r.lifetime;
        row->StacksToActivate = r.stacks;
        row->StacksTimer = r.timer;
        row->MaxCopyCount = r.copies;
        row->HitCountToFinish = r.hits;
        e->Levels->push_back(row);
    }
    return e;
}

// A type's name without namespaces and template arguments.
inline std::string Short(const std::type_info& type) {
    std::string name = Core::Text::TypeName(type);
    // The template arguments must go first. For A::Prop<B::Mover> this leaves A::Prop and then
    // Prop, whereas cutting at the last :: first would leave Mover>.
    if (auto angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

// The links of a chain, outermost first, each as "Link:Property", then the innermost effect as
// "Kind name" (with " #id" when it carries an id).
inline std::vector<std::string> Shape(const Core::ITemporary& chain) {
    std::vector<std::string> out;
    const Core::ITemporary* at = &chain;
    while (const auto* link = dynamic_cast<const Core::TemporaryDecorator*>(at)) {
        std::string text = Short(typeid(*link));
        if (const auto* uses = dynamic_cast<const Core::PropertyUsesDecorator*>(link);
            uses && uses->GetProperty())
            text += ":" + Short(typeid(*uses->GetProperty()));
        out.push_back(text);
        at = link->Decorated().get();
    }
    // Needs a chain that ends in a real effect: with a null innermost pointer, typeid throws
    // std::bad_typeid.
    std::string inner = Short(typeid(*at));
    auto describe = [&](const auto& base) {
        inner += " " + base.Name();
        // Keeps what follows the first 32 characters, which in a 36-character id is the last four
        // digits, where Id puts its number.
        if (base.Id()) inner += " #" + base.Id()->ToString().substr(32);
    };
    if (const auto* base = dynamic_cast<const Core::TemporaryBase*>(at)) describe(*base);
    if (const auto* hits = dynamic_cast<const HitBaseTemporary*>(at)) {
        describe(*hits);
        inner += " hits " + std::to_string(hits->MaxHitCount());
    }
    out.push_back(inner);
    return out;
}

// The property of the link at `index` (outermost 0).
template <class P>
std::shared_ptr<P> PropertyAt(const Core::ITemporary& chain, std::size_t index) {
    const Core::ITemporary* at = &chain;
    // An index past the last link makes the reference cast throw std::bad_cast. A link without a
    // property, or with one of another type than P, gives null instead.
    for (std::size_t i = 0; i < index; ++i)
        at = dynamic_cast<const Core::TemporaryDecorator&>(*at).Decorated().get();
    const auto* uses = dynamic_cast<const Core::PropertyUsesDecorator*>(at);
    return uses ? std::dynamic_pointer_cast<P>(uses->GetProperty()) : nullptr;
}

}  // namespace Rec

}  // namespace Quornix::Testing
