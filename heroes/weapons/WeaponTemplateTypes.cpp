/*
 * Gives the engine's resource registry a factory for each weapon component that a JSON template
 * can name. Register pairs a type name with a lambda that adds the component to the game object
 * being built, copies the fields it understands and returns the component. Four small function
 * templates cover the recurring shapes of factory, while the weapon model and the pool returner
 * have lambdas of their own. A field that is absent or of the wrong JSON type is skipped or
 * replaced by a default instead of raising an error.
 */
#include "heroes/weapons/WeaponTemplateTypes.h"

#include <nlohmann/json.hpp>

#include "foundation/pools/PoolReturner.h"
#include "heroes/explosions/EggExplosion.h"
#include "heroes/explosions/Explosion.h"
#include "heroes/projectiles/BaseProjectile.h"
#include "heroes/projectiles/ProjectileTransformView.h"
#include "heroes/weapons/ElectricArc.h"
#include "heroes/weapons/WeaponVisualData.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/rendering/LineRenderer.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Heroes {

namespace {
using json = nlohmann::json;

// Uses find, which neither inserts the key nor throws when it is missing. A missing key, or a
// value such as 5 or null, gives an empty string, which WeaponVisualData reads as "no such effect"
// for muzzles and traces.
std::string Text(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// For components that take nothing from the template: the JSON is ignored, so whatever fields it
// holds have no effect here.
template <class T>
void Plain(Engine::Resources& r, const char* name) {
    r.RegisterComponentType(
        name, [](Engine::GameObject& g, const json&) -> Engine::Component* { return g.AddComponent<T>(); });
}

// An electric effect draws with the line renderer of its object, which it finds when it wakes.
template <class T>
void Line(Engine::Resources& r, const char* name) {
    r.RegisterComponentType(name, [](Engine::GameObject& g, const json&) -> Engine::Component* {
        // An object that already has a line renderer keeps it, so the template may configure one
        // without getting a second.
        g.GetOrAddComponent<Engine::LineRenderer>();
        return g.AddComponent<T>();
    });
}

// A grenade's own explosion effect, for payloads that name none.
template <class T>
void Grenade(Engine::Resources& r, const char* name) {
    r.RegisterComponentType(name, [](Engine::GameObject& g, const json& j) -> Engine::Component* {
        auto* grenade = g.AddComponent<T>();
        // Assigned in every case, so a template without the field leaves the path empty.
        grenade->ExplosionPath = Text(j, "explosion");
        return grenade;
    });
}

// Unlike the grenade's path, the velocity is assigned only when the template gives a number;
// otherwise the projectile keeps the default of its class. Integers pass the test too, so 12 and
// 12.5 both work.
template <class T>
void Projectile(Engine::Resources& r, const char* name) {
    r.RegisterComponentType(name, [](Engine::GameObject& g, const json& j) -> Engine::Component* {
        auto* p = g.AddComponent<T>();
        if (const auto it = j.find("velocity"); it != j.end() && it->is_number())
            p->velocity = it->get<float>();
        return p;
    });
}
}  // namespace

void WeaponTemplateTypes::Register(Engine::Resources& r) {
    r.RegisterComponentType(
        "WeaponVisualData", [](Engine::GameObject& g, const json& j) -> Engine::Component* {
            auto* visual = g.AddComponent<WeaponVisualData>();
            // A reference into the component, so the assignments below write straight to it. Only
            // names are stored at this stage; WeaponVisualData::Init later fetches the muzzles
            // from the pool by them.
            WeaponClientSO& so = visual->weaponClient;
            so.traceVFX = Text(j, "traceVFX");
            so.muzzleVFX = Text(j, "muzzleVFX");
            so.projectileName = Text(j, "projectileName");
            so.explosionTemplate = Text(j, "explosionTemplate");
            so.specialTraceVFX = Text(j, "specialTraceVFX");
            so.specialMuzzleVFX = Text(j, "specialMuzzleVFX");
            so.specialExplosion = Text(j, "specialExplosion");
            // A missing or non-integer kind becomes 0, and so does 2.0, which JSON parses as a
            // float. The range check guards the cast: 0 to 2 pass, while 3 or -1 gives None.
            const auto audio = j.find("weaponAudioType");
            const int kind = audio != j.end() && audio->is_number_integer() ? audio->get<int>() : 0;
            // Unknown kinds sound like none.
            so.weaponAudioType = kind >= 0 && kind <= 2
                                     ? static_cast<AudioSystem::AudioWeaponGunsTypeEnum>(kind)
                                     : AudioSystem::AudioWeaponGunsTypeEnum::None;
            return visual;
        });
    Net::NetworkView::RegisterComponentType(r);
    // Pooled visuals taken without a return time (a slash, a blast) hand themselves back.
    r.RegisterComponentType("PoolReturner", [](Engine::GameObject& g, const json& j) -> Engine::Component* {
        auto* returner = g.AddComponent<Foundation::PoolReturner>();
        if (const auto it = j.find("time"); it != j.end() && it->is_number())
            returner->time = it->get<float>();
        return returner;
    });
    // Among the grenades and explosions here, only GeneralGrenade reads the "explosion" field; the
    // factories of the others ignore it.
    Grenade<GeneralGrenade>(r, "GeneralGrenade");
    Plain<GasGrenade>(r, "GasGrenade");
    Plain<AutoAimExplosion>(r, "AutoAimExplosion");
    Plain<MolotovGrenade>(r, "MolotovGrenade");
    Plain<HotDogExplosion>(r, "HotDogExplosion");
    Plain<HotDogExplosionChilds>(r, "HotDogExplosionChilds");
    Plain<EggExplosion>(r, "EggExplosion");
    Line<ElectricArc>(r, "ElectricArc");
    Line<ElectricRailGunLine>(r, "ElectricRailGunLine");
    Plain<ProjectileTransformView>(r, "ProjectileTransformView");
    Projectile<BaseProjectile>(r, "BaseProjectile");
    Projectile<ExplosionProjectile>(r, "ExplosionProjectile");
    Projectile<BallLightingProjectile>(r, "BallLightingProjectile");
    Projectile<BallLightningProjectileAutoAim>(r, "BallLightningProjectileAutoAim");
}

}  // namespace Quornix::Heroes
