/*
 * Turns effect records into chains of properties that a handler can run, and wraps a weapon's
 * chain in a holder with its stack settings. A Maker walks one record and its nested effects:
 * Temporary builds what the bearer gets, and Inner builds what a thrower passes on to others. Each
 * chain gets its base first, a lifetime or a hit count, and then its properties, icon and
 * condition. A throw carries a recipe of record id and levels, from which CreateThrown finds the
 * record in the server data and builds the inner chain again.
 */
#include "effects/catalogue/TemporaryFactory.h"

#include <functional>

#include "data/ServerData.h"
#include "effects/EffectTrace.h"
#include "effects/catalogue/ZarnTemporaryBuilder.h"
#include "effects/core/SimpleStatelessProperty.h"
#include "effects/core/TemporaryEffectHandler.h"
#include "effects/properties/ZarnPropertiesCreator.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Effects {

namespace {

using Kind = Nv::TemporaryEffectProperty;
using Call = Nv::PropertyCall;
using Builder = ZarnTemporaryBuilder<>;
using Chain = TemporaryFactory::Chain;
using Creator = ZarnPropertiesCreator;

// Nested effects deeper than this are taken for a record that contains itself.
constexpr int MaxNesting = 8;

std::string NameOf(const Nv::Text& text) {
    return text.value_or(std::string());
}

// This just logs; the callers set `failed` themselves.
void OutOfRange(const char* parameter, int value) {
    Engine::Log::Error(std::string("[Effects] Значение вне допустимого диапазона.\nИмя параметра: ") +
                       parameter + ", значение: " + std::to_string(value) + "\n" + CallSite());
}

// A record without level rows gives no chain but does not set `failed`, so a parent effect is
// still built without it.
bool HasLevels(const EffectRecord& model) {
    if (!DalExtinsions::Rows(model.Levels).empty()) return true;
    Engine::Log::Error("[Effects] У временного эффекта " + model.Id.ToString() + " \"" + NameOf(model.Name) +
                       "\" нет уровней: эффект пропущен");
    return false;
}

// Gives null when the search finds nothing, so callers have to test the row before reading it.
template <class Row>
const Row* RowOrFirst(const Nv::RecordCollection<Row>& rows, int level) {
    const auto* found =
        DalExtinsions::FindNonAloc(DalExtinsions::Rows(rows), &DalExtinsions::LevelOf<Row>, level);
    return found ? found->get() : nullptr;
}

// Builds the chains of one record and everything nested in it, at one set of levels. A fault that
// stops the creation sets `failed`; a part that cannot be made is left out with a log line.
class Maker {
public:
    // `level` picks the rows of the effect, its properties and a damage over time on the bearer;
    // `dotLevel` picks the row of a thrown one.
    Maker(int level, int dotLevel) : level(level), dotLevel(dotLevel) {}

    // Once set it stays set, so a Maker serves a single creation. A null chain with this still
    // false means that one part was left out and the rest may go on.
    bool failed = false;

    Chain Temporary(const EffectRecord& model) {
        // Enter comes last because it raises the depth: a record turned away by either test must
        // not reach the decrement below.
        if (!HasLevels(model) || !Enter(model)) return nullptr;
        Chain chain = Shape(model);
        --depth;
        return chain;
    }

    // The chain a thrown record hands to others.
    Chain Inner(const EffectRecord& model) {
        // A thrown effect enters twice, once in Temporary and once here, and so uses two steps of
        // the nesting limit. With a limit of 8, four thrown effects fit inside each other, or
        // eight that act on the bearer.
        if (!HasLevels(model) || !Enter(model)) return nullptr;
        Builder b;
        // Sets the base of the chain, and so has to come before the properties.
        InitDot(b, model);
        DecorateProperties(b, model);
        --depth;
        // After a fault the builder holds just part of the properties, so its chain is not handed
        // out.
        return failed ? nullptr : b.Build();
    }

private:
    using ThrowerMaker = std::function<std::shared_ptr<Core::IProperty>(Chain)>;

    bool Enter(const EffectRecord& model) {
        if (depth >= MaxNesting) {
            Engine::Log::Error("[Effects] Временный эффект " + model.Id.ToString() +
                               " вложен слишком глубоко (в самого себя?): цепочка не создана");
            // Stops the whole creation instead of leaving out the deepest part, so a record that
            // contains itself yields no chain at all.
            failed = true;
            return false;
        }
        ++depth;
        return true;
    }

    Chain Shape(const EffectRecord& model) {
        using T = Nv::Target;
        // Made for every target, so that an unknown zone is reported whatever the target.
        auto zone = TemporaryFactory::CreateCoverSphereFactory(model.TargetZone);
        // Holds the id and levels instead of the chain; CreateThrown with this recipe repeats what
        // Inner builds here.
        const ThrowRecipe recipe{DalExtinsions::ToEffectGuid(model.Id), level, dotLevel};
        const float radius = model.Radius;
        auto sphere = [&](auto make) -> ThrowerMaker {
            // Captures copies, because the returned function outlives `make`, a parameter of the
            // lambda around it.
            return [=](Chain inner) -> std::shared_ptr<Core::IProperty> {
                auto thrower = make(std::move(inner), radius, 1);
                thrower->SphereFactory = zone;
                thrower->Recipe = recipe;
                return thrower;
            };
        };
        // These throwers get the recipe but no sphere factory; the zone made above goes to the
        // sphere targets alone.
        auto aoe = [&](auto make) -> ThrowerMaker {
            return [=](Chain inner) -> std::shared_ptr<Core::IProperty> {
                auto thrower = make(std::move(inner), radius);
                thrower->Recipe = recipe;
                return thrower;
            };
        };
        switch (model.Target) {
            case T::Myself:
                return MySelf(model);
            case T::Enemy:
                return Throwable(model, [recipe](Chain inner) -> std::shared_ptr<Core::IProperty> {
                    return std::make_shared<WeaponThrower>(std::move(inner), recipe);
                });
            case T::AreaEnemy:
                return Throwable(model, sphere(&Creator::EnemySphereThrower));
            case T::AreaAlly:
                return Throwable(model, sphere(&Creator::AllySphereThrower));
            case T::SphereEnemyExit:
                return Throwable(model, sphere(&Creator::EnemySphereThrowerExit));
            case T::SphereAllyExit:
                return Throwable(model, sphere(&Creator::AllySphereThrowerExit));
            case T::OneTimeSphereAroundMe_Enemy:
                return ThrowableAoe(model, aoe(&Creator::AoeEnemyThrower));
            case T::OneTimeSphereAroundMe_Ally:
                return ThrowableAoe(model, aoe(&Creator::AoeAllyThrower));
        }
        // Reached by a target that no case names. The fault stops the creation, also when this
        // record is nested in another.
        OutOfRange("Target", static_cast<int>(model.Target));
        failed = true;
        return nullptr;
    }

    // The bearer is the target, so base and properties go into one chain and no thrower is needed.
    Chain MySelf(const EffectRecord& model) {
        Builder b;
        if (!InitEndType(b, model)) return nullptr;
        DecorateProperties(b, model);
        return failed ? nullptr : b.Build();
    }

    // Two chains: the inner one holds what the target receives, and the outer one, on the bearer,
    // throws it when it activates. The inner chain is built first, since without it there is
    // nothing to throw.
    Chain Throwable(const EffectRecord& model, const ThrowerMaker& thrower) {
        Chain inner = Inner(model);
        if (!inner) return nullptr;
        Builder outer;
        if (!InitEndType(outer, model)) return nullptr;
        // Applies to hit-counted effects with a condition; timed effects, and those without a
        // condition, leave the stack input alone.
        if (model.Condition != Nv::Conditions::None && model.EndEffectBy == Nv::EndBy::HitCount)
            outer.SetPropertyOnActivate(BlockInput(model));
        outer.SetPropertyOnActivate(thrower(std::move(inner)));
        return outer.Build();
    }

    Chain ThrowableAoe(const EffectRecord& model, const ThrowerMaker& thrower) {
        Chain inner = Inner(model);
        if (!inner) return nullptr;
        Builder outer;
        if (!InitEndType(outer, model)) return nullptr;
        // The thrower hangs on the finish here, unlike in Throwable: the outer chain first runs
        // out its time or hits, and then the throw happens.
        outer.SetPropertyOnFihished(thrower(std::move(inner)));
        return outer.Build();
    }

    // Gives the builder its base, so it must run before properties are added. On false `failed` is
    // already set and the builder must not be used.
    bool InitEndType(Builder& b, const EffectRecord& model) {
        const auto id = DalExtinsions::ToEffectGuid(model.Id);
        switch (model.EndEffectBy) {
            case Nv::EndBy::HitCount: {
                // The hit count depends on the level; without a row it is 0.
                const auto* row = RowOrFirst(model.Levels, level);
                b.InitByHitCount(id, NameOf(model.Name), row ? row->HitCountToFinish : 0);
                // The weapon shows its special look until the hits are spent.
                b.SetPropertyOnActivate(Creator::SpecialGunVisual(Creator::UNTIL_CHAIN_ENDS));
                return true;
            }
            case Nv::EndBy::Time:
                // The lifetime comes from the record at this level, or is 0 when the record gives
                // none.
                b.InitByLifetime(id, NameOf(model.Name),
                                 DalExtinsions::GetTemporaryLifetime(model, level).value_or(0));
                return true;
        }
        OutOfRange("EndEffectBy", static_cast<int>(model.EndEffectBy));
        failed = true;
        return false;
    }

    // While this lives, every hit of the bearer's weapon (once a frame) switches its stack input off for
    // the active time, counted again from each hit.
    std::shared_ptr<Core::IProperty> BlockInput(const EffectRecord& model) const {
        const auto* found = DalExtinsions::FindOrFirstNonAloc(DalExtinsions::Rows(model.Levels),
                                                              &DalExtinsions::LevelOf<EffectLevelRow>, level);
        // Both the search result and the row it points to may be null; the count is then 0.
        const int hitCount = found && *found ? (*found)->HitCountToFinish : 0;
        const float activeTime = model.TemporaryEffectActiveTime;
        // Captures two plain numbers, so the property does not depend on the record when it runs
        // later.
        return std::make_shared<Core::SimpleStatelessProperty<Core::TemporaryEffectHandler>>(
            [hitCount, activeTime](Core::TemporaryEffectHandler& handler, Core::GameObject*, float) {
                // Built anew at each activation, so activations do not share one blocking chain.
                Builder block;
                // A separate chain with its own name and hit count: it ends after its hits and
                // does not wait for the outer chain.
                block.InitByHitCount(TemporaryFactory::BLOCK_INPUT_NAME, hitCount)
                    .OnAttack(Creator::DisableStackInput(activeTime), true);
                handler.Handle(block.Build());
            });
    }

    // Picks the base of a thrown chain. A usable damage over time gives its own id and lifetime;
    // otherwise the chain gets a plain lifetime under the effect's name, so the other properties
    // are still thrown.
    void InitDot(Builder& b, const EffectRecord& model) {
        const PropertyRecord* dotProperty = nullptr;
        bool anyDot = false;
        for (const auto& p : DalExtinsions::Rows(model.Properties)) {
            // A DoT property without a record is passed over silently. A record that hangs on
            // another kind of property sets `anyDot` alone, so that it is reported below.
            if (!p || !p->PropertyDoT) continue;
            anyDot = true;
            if (p->Property == Kind::DoT) {
                dotProperty = p.get();
                break;
            }
        }
        if (dotProperty) {
            const DotRecord& dot = *dotProperty->PropertyDoT;
            const auto rows = DalExtinsions::Rows(dot.Levels);
            const auto* found =
                DalExtinsions::FirstOrDefaultNonAloc(rows, &DalExtinsions::LevelOf<DotLevelRow>, dotLevel);
            // When the search for dotLevel finds nothing the first row is used: with rows for
            // levels 1 to 3 in order and a dotLevel of 5, the row of level 1. No rows at all give
            // null.
            const DotLevelRow* row = found ? found->get() : (rows.empty() ? nullptr : rows.front().get());
            auto tick = ToDotProperty(dot);
            if (row && tick) {
                const DotLevelData data = DalExtinsions::ToDotLevel(*row);
                b.InitByLifetime(DalExtinsions::ToEffectGuid(dot.Id), NameOf(dotProperty->Name),
                                 row->LifeTimee);
                b.SetStackableDot(data.period, data.value, data.powerUp, std::move(tick));
                DotState(b, dot, *row);
                // Leaves before the plain lifetime below, which would otherwise be set on the same
                // builder as a second base.
                return;
            }
            Engine::Log::Error("[Effects] Урон во времени " + dot.Id.ToString() + " эффекта " +
                               model.Id.ToString() + (row ? " не создает свойства" : " без уровней") +
                               ": эффект брошен без него");
        } else if (anyDot) {
            Engine::Log::Error("[Effects] Урон во времени эффекта " + model.Id.ToString() +
                               " висит на свойстве другого типа: эффект брошен без него");
        }
        // This base gets no id, just a name made of the effect's name and the suffix, and lasts
        // the record's active time.
        b.InitByLifetime(NameOf(model.Name) + TemporaryFactory::THROWABLE_SUFFIX,
                         model.TemporaryEffectActiveTime);
    }

    static std::shared_ptr<Core::IProperty> ToDotProperty(const DotRecord& dot) {
        // The power passed here is the same for each record; the tick's amount comes from the
        // level row through SetStackableDot. Of several properties the first is used, and none
        // gives null, which both callers test for.
        auto properties = TemporaryFactory::CreateProperty(dot.Property, TemporaryFactory::DOT_TICK_POWER);
        return properties.empty() ? nullptr : properties.front();
    }

    // Adds the look that goes with the damage over time. An unknown one is logged and the damage
    // works without it.
    static void DotState(Builder& b, const DotRecord& dot, const DotLevelRow& row) {
        using Extra = Nv::DoTAdditionalEffect;
        switch (dot.AdditionalEffect) {
            case Extra::None:
                return;
            case Extra::Burn:
                b.SetPropertyOnActivate(Creator::FireParticle());
                return;
            case Extra::Bleed:
                // The row's tick rate itself is the period of the blood.
                b.SetDot(row.TickRate, static_cast<float>(row.DoTValue), 1, Creator::BleedingParticle());
                return;
            case Extra::Toxin:
                b.SetPropertyOnActivate(Creator::ToxicParticle());
                return;
            case Extra::Heal:
                b.SetPropertyOnActivate(Creator::HealParticle());
                return;
        }
        Engine::Log::Error("[Effects] не обработанный тип эффекта " + Nv::EnumName(dot.AdditionalEffect) +
                           " \n" + CallSite());
    }

    void DecorateProperties(Builder& b, const EffectRecord& model) {
        for (const auto& property : DalExtinsions::Rows(model.Properties)) {
            if (property) DecoratePropertyModel(b, *property, model);
            // Stops at the first fault, before the icon and the condition; the callers then
            // discard the builder.
            if (failed) return;
        }
        SetIcon(b, model);
        SetState(b, model);
    }

    void DecoratePropertyModel(Builder& b, const PropertyRecord& property, const EffectRecord& model) {
        switch (property.Property) {
            case Kind::DoT:
                // A thrown chain took its damage over time as its base.
                if (model.Target == Nv::Target::Myself && property.PropertyDoT)
                    DecorateDotModel(b, *property.PropertyDoT, property.Call);
                return;
            case Kind::Temporary:
                if (property.PropertyTemporary)
                    DecoratePropertyTemporary(b, *property.PropertyTemporary, property.Call);
                else
                    Engine::Log::Error("[Effects] Свойство " + property.Id.ToString() +
                                       " вложенного эффекта без эффекта: пропущено");
                return;
            // The remaining kinds are described by a single number per level. One that
            // CreateProperty does not know is reported there and adds nothing.
            default:
                Plain(b, property);
                return;
        }
    }

    void Plain(Builder& b, const PropertyRecord& property) {
        const auto* found = DalExtinsions::FirstOrDefaultNonAloc(
            DalExtinsions::Rows(property.Levels), &DalExtinsions::LevelOf<PropertyLevelRow>, level);
        // Level values are percentages: 25 becomes 0.25 and then a power of 1.25. Without a row
        // the value is 0 and the power 1.
        const float value = found ? static_cast<float>((*found)->PropertyValue) / 100.0f : 0.0f;
        if (property.Call == Call::None) return;
        const float power = value + 1;
        switch (property.Call) {
            case Call::Start:
                for (auto& p : TemporaryFactory::CreateProperty(property.Property, power))
                    b.SetPropertyOnActivate(p);
                return;
            case Call::Finish:
                for (auto& p : TemporaryFactory::CreateProperty(property.Property, power))
                    b.SetPropertyOnFihished(p);
                return;
            // An unknown call loses this one property and the creation goes on, while for a nested
            // effect it is a fault.
            default:
                Engine::Log::Error("[Effects] Отсутствует данный тип вызова \n" + CallSite());
                return;
        }
    }

    // Hangs the damage over time on the bearer's chain as a chain of its own, with its own id and
    // lifetime, so it can run longer or shorter than the effect that starts it.
    void DecorateDotModel(Builder& b, const DotRecord& dot, Call call) {
        // Read at `level`, where a thrown damage over time in InitDot uses `dotLevel`.
        const auto* row = RowOrFirst(dot.Levels, level);
        auto tick = ToDotProperty(dot);
        if (!row || !tick) {
            Engine::Log::Error("[Effects] Урон во времени " + dot.Id.ToString() +
                               (row ? " не создает свойства" : " без уровней") + ": пропущен");
            return;
        }
        const DotLevelData data = DalExtinsions::ToDotLevel(*row);
        Builder nested;
        nested.InitByLifetime(DalExtinsions::ToEffectGuid(dot.Id), NameOf(dot.Name), data.lifetime)
            .SetStackableDot(data.period, data.value, data.powerUp, std::move(tick));
        // Goes on the nested chain, so the look follows the damage over time and not the effect
        // around it.
        DotState(nested, dot, *row);
        Chain chain = nested.Build();
        if (call == Call::Finish)
            b.SetPropertyOnFihished(std::move(chain));
        else if (call == Call::Start)
            b.SetPropertyOnActivate(std::move(chain));
    }

    void DecoratePropertyTemporary(Builder& b, const EffectRecord& nested, Call call) {
        // Built before the call is looked at, so a fault inside the nested effect stops the
        // creation even when the call is None.
        Chain chain = Temporary(nested);
        if (failed) return;
        switch (call) {
            case Call::None:
                return;
            case Call::Start:
                // The chain can be null without a fault, for a nested record that has no levels;
                // the parent then goes on without it.
                if (chain) b.SetPropertyOnActivate(std::move(chain));
                return;
            case Call::Finish:
                if (chain) b.SetPropertyOnFihished(std::move(chain));
                return;
        }
        OutOfRange("callType", static_cast<int>(call));
        failed = true;
    }

    static void SetIcon(Builder& b, const EffectRecord& model) {
        if (model.Icon == Nv::TemporaryEffectIcon::None) return;
        // The icon gets the record's active time, which does not depend on the level as the
        // chain's lifetime can.
        b.SetPropertyOnActivate(Creator::Icon(model.Icon, model.TemporaryEffectActiveTime));
    }

    static void SetState(Builder& b, const EffectRecord& model) {
        using C = Nv::Conditions;
        // Passed to the conditions that take a time of their own. The others, such as Run or
        // Healing, are made without one.
        const float t = model.TemporaryEffectActiveTime;
        switch (model.Condition) {
            case C::None:
                return;
            case C::Stun:
                // Stun and Dancing each need two properties with the same time: one for the
                // player's control and one for the animation.
                b.SetPropertyOnActivate(Creator::PlyaerControll(t))
                    .SetPropertyOnActivate(Creator::Anim::Stun(t));
                return;
            case C::Fear:
                b.SetPropertyOnActivate(Creator::Fear(t));
                return;
            case C::Run:
                b.SetPropertyOnActivate(Creator::GeoTrail());
                return;
            case C::PowerUp:
                b.SetPropertyOnActivate(Creator::PowerUpParticle());
                return;
            case C::Shock:
                b.SetPropertyOnActivate(Creator::ElectroDamageEffect(t))
                    .SetPropertyOnActivate(Creator::ActivateSeleton(t));
                return;
            case C::Fragility:
                b.SetPropertyOnActivate(Creator::RedOutline(t));
                return;
            case C::Dancing:
                b.SetPropertyOnActivate(Creator::PlyaerControll(t))
                    .SetPropertyOnActivate(Creator::Anim::Dance(t));
                return;
            case C::Contusion:
                b.SetPropertyOnActivate(Creator::Contusion(t));
                return;
            case C::DemonSwotd:
                b.SetPropertyOnActivate(Creator::MakeDemonSword())
                    .SetPropertyOnActivate(Creator::MakeVampiricParticle());
                return;
            case C::Healing:
                b.SetPropertyOnActivate(Creator::HealParticle());
                return;
            case C::MinigunPowerUp:
                b.SetPropertyOnActivate(Creator::MeatParticle());
                return;
        }
        // An unknown condition is logged without setting `failed`; the effect keeps its properties
        // and icon.
        Engine::Log::Error("[Effects] Не реализованное состояние \n " + CallSite());
    }

    int level;
    int dotLevel;
    int depth = 0;
};

}  // namespace

// The rarity level is passed on as the dotLevel of the chain, while the stack settings are read at
// the weapon level. Null means that the chain or the level data could not be had, and
// TemporaryActivator ends its list there.
std::unique_ptr<TemporariesHolder> TemporaryFactory::CreateHolder(const EffectRecord& effectItemModel,
                                                                  int level, int weaponLevelByRarity) {
    Chain chain = CreateTemporary(effectItemModel, level, weaponLevelByRarity);
    if (!chain) return nullptr;
    auto data = DalExtinsions::GetLevelDatas(effectItemModel, level);
    if (!data) return nullptr;
    // The chain becomes the holder's pattern, which is cloned at each firing.
    return std::make_unique<TemporariesHolder>(std::move(chain), data->Type, data->StackLifetime,
                                               data->StacksCountToActivate, data->MaxCopyCount);
}

Chain TemporaryFactory::CreateTemporary(const EffectRecord& model, int level, int dotLevel) {
    // A new Maker for each call, so that `failed` and the depth start afresh.
    Maker maker(level, dotLevel);
    return maker.Temporary(model);
}

Chain TemporaryFactory::CreateThrown(const EffectRecord& model, int level, int dotLevel) {
    Maker maker(level, dotLevel);
    return maker.Inner(model);
}

Chain TemporaryFactory::CreateThrown(const ThrowRecipe& recipe) {
    // Null when the id is in neither the weapon nor the character data, so callers must be ready
    // for no chain.
    auto record = FindRecord(recipe.recordId);
    return record ? CreateThrown(*record, recipe.level, recipe.dotLevel) : nullptr;
}

// Does not return null: no zone and an unknown zone both give the plain factory, the unknown one
// with a warning. A bad zone therefore does not stop the effect.
std::shared_ptr<CoverSphere::Factory> TemporaryFactory::CreateCoverSphereFactory(Nv::TargetZone zone) {
    using Z = Nv::TargetZone;
    using Floor = Heroes::PlayerParticleHandler::FloorParticle;
    auto networked = [](Floor particle) {
        return std::make_shared<NetworkCoverSphereFactory>(static_cast<int>(particle));
    };
    switch (zone) {
        case Z::None:
            return std::make_shared<CoverSphere::Factory>();
        case Z::FireZone:
            return networked(Floor::Fire);
        case Z::SandStorm:
            return networked(Floor::SandStorm);
        case Z::HealingZone:
            return networked(Floor::Heal);
        case Z::DanceZone:
            return networked(Floor::DiscoDance);
        case Z::FireExplosionDot:
            return networked(Floor::FireExplosion);
    }
    Engine::Log::Warning("[Effects] Необрабатываемый тип зоны " + Nv::EnumName(zone));
    return std::make_shared<CoverSphere::Factory>();
}

TemporaryFactory::Properties TemporaryFactory::CreateProperty(Nv::TemporaryEffectProperty propertyType,
                                                              float power) {
    using S = Core::Strategy;
    // The power is 1 plus the level value over 100, so a level value of 40 arrives as 1.4. The
    // line below turns it back into 40, up to float rounding.
    const float p = power;
    // Damage, heal and stun take the level value itself.
    const float d = (p - 1) * 100;
    switch (propertyType) {
        // An empty list without a log line: a property set to None is valid and adds nothing.
        case Kind::None:
            return {};
        case Kind::Damage:
            return {Creator::Damage(d)};
        case Kind::Heal:
            return {Creator::Heal(d)};
        case Kind::Vampirism:
            return {Creator::Vampirism(p)};
        case Kind::Fragility:
            return {Creator::ArmorProperty(S::Decrease, p)};
        case Kind::Resistance:
            return {Creator::ArmorProperty(S::Increase, p)};
        case Kind::SpeedUp:
            return {Creator::MoveSpeedProperty(S::Increase, p)};
        case Kind::SpeedDown:
            return {Creator::MoveSpeedProperty(S::Decrease, p)};
        case Kind::PowerUp:
            return {Creator::ShootPowerProperty(S::Increase, p)};
        case Kind::PowerDown:
            return {Creator::ShootPowerProperty(S::Decrease, p)};
        case Kind::Stun:
            return {Creator::Stun(d)};
        case Kind::AttackSpeedUp:
            return {Creator::SpeedAttackProperty(S::Increase, p)};
        case Kind::AttackSpeedDown:
            return {Creator::SpeedAttackProperty(S::Decrease, p)};
        case Kind::DistanceUp:
            return {Creator::GunDistanceProperty(S::Increase, p)};
        case Kind::DistanceDown:
            return {Creator::GunDistanceProperty(S::Decrease, p)};
        case Kind::TargetingZoneUp:
            return {Creator::TargetingZone(S::Increase, p)};
        case Kind::TargetingZoneDown:
            return {Creator::TargetingZone(S::Decrease, p)};
        case Kind::ExplosionRadiusUp:
            return {Creator::ExplosionRadiusUp(p)};
        case Kind::ReduceAimTime:
            return {Creator::ReduceAimTime(p)};
        case Kind::AutoAim:
            // Takes a fixed 100, so the level value has no effect on this kind.
            return {Creator::AutoAim(100)};
        case Kind::DisablePlayerInput:
            return {Creator::PlyaerControll(p)};
        default:
            break;
    }
    Engine::Log::Error("[Effects] Неизвестный тип свойства. Property = " + Nv::EnumName(propertyType) +
                       " /n" + CallSite());
    return {};
}

namespace {

// Searches depth first: a record is compared, then the effects nested in its properties, and then
// the next record. The first match wins.
std::shared_ptr<const EffectRecord> FindIn(const Nv::RecordCollection<EffectRecord>& records,
                                           const Core::EffectGuid& id, int depth) {
    // Ends the search on a record that contains itself, which would otherwise recurse without end.
    if (depth > MaxNesting) return nullptr;
    for (const auto& record : DalExtinsions::Rows(records)) {
        if (!record) continue;
        if (DalExtinsions::ToEffectGuid(record->Id) == id) return record;
        for (const auto& property : DalExtinsions::Rows(record->Properties)) {
            if (!property || !property->PropertyTemporary) continue;
            // Wraps the nested record in a collection of one, so that the same function can search
            // it.
            const Nv::RecordCollection<EffectRecord> nested{{property->PropertyTemporary}};
            if (auto found = FindIn(nested, id, depth + 1)) return found;
        }
    }
    return nullptr;
}

}  // namespace

// Weapons are searched before characters, so an id found in both gives the weapon's record. Data
// that is not there is skipped, and the result is null when neither holds the id.
std::shared_ptr<const EffectRecord> TemporaryFactory::FindRecord(const Core::EffectGuid& id) {
    if (auto weapons = Data::ServerData::Weapons().GetData())
        for (const auto& weapon : *weapons)
            if (weapon)
                if (auto found = FindIn(weapon->TemporaryEffect, id, 0)) return found;
    if (auto heroes = Data::ServerData::Characters().GetData())
        for (const auto& hero : *heroes)
            if (hero)
                if (auto found = FindIn(hero->TemporaryEffect, id, 0)) return found;
    return nullptr;
}

}  // namespace Quornix::Effects
