/*
 * Shows particle effects on a hero on every client. The public create and destroy methods only
 * send network calls; the handlers registered in Awake do the work on each receiver, the sender
 * included, by looking up a path, choosing an anchor and taking an object from the pool. Untimed
 * effects are listed under a running id so they can be destroyed by number, which works only while
 * all clients count the create calls alike. Timed effects have no id and simply run out. Expired
 * entries are dropped each frame and before each call is handled, because the pool reclaims its
 * objects on its own clock.
 */
#include "heroes/PlayerParticleHandler.h"

#include <array>

#include "foundation/pools/LocalObjectPool.h"
#include "foundation/pools/PoolableTemplate.h"
#include "foundation/settings/RuntimeValues.h"
#include "heroes/SkinController.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/rendering/ParticleSystem.h"

namespace Quornix::Heroes {

namespace {
// The position in the table is the effect id that travels over the network, here 0 to 6, so
// reordering entries changes what clients show for the same call.
constexpr std::array<const char*, 7> BodyPaths = {"ParticleSystems/Character_Fire_vfx",
                                                  "ParticleSystems/Blood/Blood_damage_Red",
                                                  "ParticleSystems/Poison_Dot",
                                                  "ParticleSystems/Heal_Dot",
                                                  "ParticleSystems/Heal_Vampir_Dot",
                                                  "Ulta/Batman_curseBat",
                                                  "ParticleSystems/Fear_vfx"};
constexpr const char* NoBloodPath = "ParticleSystems/Blood/Blood_damage_Empty";
constexpr std::array<const char*, 5> FloorPaths = {
    "ParticleSystems/FireFloor_Dot", "ParticleSystems/Heal_Zone", "ParticleSystems/Sandstorm_Dot",
    "ParticleSystems/Disco_sphere", "ParticleSystems/Fire_Explosion_Dot"};
constexpr std::array<const char*, 2> WeaponPaths = {"ParticleSystems/GreenFire_Dot",
                                                    "ParticleSystems/MiniGun_Dot"};
}  // namespace

std::optional<std::string> PlayerParticleHandler::PathOf(int position, int id) {
    auto pick = [id](const auto& table) -> std::optional<std::string> {
        // The id comes from a network call. The negative test has to come before the cast, since
        // -1 as size_t would be a huge index.
        if (id < 0 || id >= static_cast<int>(table.size())) return std::nullopt;
        return std::string(table[static_cast<std::size_t>(id)]);
    };
    switch (position) {
        case 0:
            // The setting is read on the receiving client, so the same call can show blood for one
            // player and the empty effect for another.
            if (id == static_cast<int>(BodyParticle::Blood) &&
                Foundation::RuntimeValues::Settings().NoBloodMode)
                return std::string(NoBloodPath);
            return pick(BodyPaths);
        case 1:
            return pick(FloorPaths);
        case 2:
            return pick(WeaponPaths);
        default:
            return std::nullopt;
    }
}

void PlayerParticleHandler::RegisterEffectTemplates(Engine::Resources& resources) {
    auto add = [&resources](const char* path) {
        // A template that is already registered is kept, so this can run more than once and does
        // not replace richer ones.
        if (resources.HasTemplate(path)) return;
        resources.RegisterTemplate(path,
                                   [](Engine::GameObject& g) { g.AddComponent<Engine::ParticleSystem>(); });
    };
    for (const char* p : BodyPaths) add(p);
    for (const char* p : FloorPaths) add(p);
    for (const char* p : WeaponPaths) add(p);
    add(NoBloodPath);
}

void PlayerParticleHandler::Awake() {
    skinController.Reset(GetComponent<SkinController>());
    weaponSystem.Reset(GetComponent<WeaponSystem>());
    networkView.Reset(GetComponent<Net::NetworkView>());
    auto* view = networkView.Get();
    if (!view) return;
    view->On(this, CreateCall, [this](std::int32_t pos, std::int32_t id) {
        // Clearing expired entries first keeps them from counting toward the limit, which could
        // push out an effect that is still running.
        DropExpired();
        // An unknown effect still takes its instance id so the ids stay in step with the sender's.
        const int instance = nextInstanceId++;
        Engine::GameObject* effect = Spawn(pos, id, std::nullopt);
        if (!effect) return;
        if (listed.size() >= MaxListedEffects) {
            LogFullOnce(listedFullLogged, "listed", MaxListedEffects);
            // Ids only grow, so the first entry is the oldest. A later destroy call for its id
            // finds nothing and ends in the error below.
            Release(listed.begin()->second);
            listed.erase(listed.begin());
        }
        // LONG_TIME is also the lifetime Spawn gives the pool, so entry and pooled object run out
        // together.
        listed.emplace(instance, MakeEntry(effect, LONG_TIME));
    });
    view->On(this, CreateTimedCall, [this](std::int32_t pos, std::int32_t id, float seconds) {
        DropExpired();
        Engine::GameObject* effect = Spawn(pos, id, seconds);
        if (!effect) return;
        if (timed.size() >= MaxTimedEffects) {
            LogFullOnce(timedFullLogged, "timed", MaxTimedEffects);
            Release(timed.front());
            timed.pop_front();
        }
        timed.push_back(MakeEntry(effect, seconds));
    });
    view->On(this, DestroyCall, [this](std::int32_t index) {
        DropExpired();
        auto it = listed.find(index);
        // Covers an id that was never listed, has expired or was pushed out, and also an entry
        // whose object has been destroyed elsewhere.
        if (it == listed.end() || !it->second.effect) {
            Engine::Log::Error("particle for destroy is null \n instance id = " + std::to_string(index) +
                               " \n ");
            return;
        }
        Release(it->second);
        listed.erase(it);
    });
}

void PlayerParticleHandler::Update() {
    DropExpired();
}

void PlayerParticleHandler::OnDestroy() {
    // Pooled effects go with the hero or back to the pool in their time; the stand-ins are ours.
    for (const auto& [id, entry] : listed)
        if (!entry.pooled) Release(entry);
}

PlayerParticleHandler::Entry PlayerParticleHandler::MakeEntry(Engine::GameObject* effect,
                                                              double seconds) const {
    // The effect must not be null; the callers check that. Whether it belongs to the pool is noted
    // now, because this later decides between handing it back and destroying it.
    return {Engine::Ref<Engine::GameObject>(effect), Engine::Time::Realtime() + seconds,
            effect->GetComponent<Foundation::PooledObject>() != nullptr};
}

void PlayerParticleHandler::DropExpired() {
    const double now = Engine::Time::Realtime();
    auto expired = [now](const Entry& e) { return e.expiresAt <= now; };
    // The pool has taken its objects back by now; only the stand-in is ours to remove.
    auto forget = [](const Entry& e) {
        if (!e.pooled) Release(e);
    };
    // Listed effects all live LONG_TIME and are listed in creation order, so they expire from the front.
    while (!listed.empty() && expired(listed.begin()->second)) {
        forget(listed.begin()->second);
        listed.erase(listed.begin());
    }
    // Timed effects have different lifetimes, so one of 2 seconds can run out before an older one
    // of 10. The whole queue is searched, not just its front.
    std::erase_if(timed, [&](const Entry& e) {
        if (!expired(e)) return false;
        forget(e);
        return true;
    });
}

void PlayerParticleHandler::Release(const Entry& entry) {
    Engine::GameObject* effect = entry.effect.Get();
    // The object may have been destroyed with its parent in the meantime; there is then nothing to
    // release.
    if (!effect) return;
    if (entry.pooled)
        Foundation::LocalObjectPool::PushBackObject(effect);
    else
        Engine::Object::Destroy(effect);
}

void PlayerParticleHandler::LogFullOnce(bool& logged, const char* what, std::size_t cap) {
    // The flag is passed by reference, one for each kind of effect, so a steady overflow logs a
    // single warning per kind.
    if (logged) return;
    logged = true;
    Engine::Log::Warning("[Hero] more than " + std::to_string(cap) + " " + what + " effects on view " +
                         std::to_string(networkView ? networkView->ViewId() : 0) +
                         "; the oldest are dropped");
}

std::vector<Engine::Ref<Engine::GameObject>> PlayerParticleHandler::Created() const {
    // One slot per id from the first listed one up to the next to be given. With a first id of 3,
    // a next id of 6 and effects 3 and 5 listed, slots 0 and 2 are filled and slot 1 stays empty.
    std::vector<Engine::Ref<Engine::GameObject>> out(
        static_cast<std::size_t>(nextInstanceId - FirstListedId()));
    for (const auto& [id, entry] : listed) out[static_cast<std::size_t>(id - FirstListedId())] = entry.effect;
    return out;
}

Engine::Transform* PlayerParticleHandler::Anchor(Position position) const {
    switch (position) {
        case Position::Body:
            if (skinController && skinController->FixedBodyPoints() &&
                skinController->FixedBodyPoints()->body)
                return skinController->FixedBodyPoints()->body.Get();
            return transform();
        case Position::Floor:
            return transform();
        case Position::StartAttackPoint:
            // The point follows the weapon in the hand; a hero without a weapon system uses its body.
            return weaponSystem ? weaponSystem->TemporaryStartPoint() : Anchor(Position::Body);
    }
    // Reached only by a value outside the enumerators, which a cast from int can produce; Spawn
    // has turned such positions away before it asks for an anchor.
    return transform();
}

Engine::GameObject* PlayerParticleHandler::Spawn(int position, int id, std::optional<float> seconds) {
    auto path = PathOf(position, id);
    if (!path) {
        Engine::Log::Error("[Hero] particle position " + std::to_string(position) + " or type " +
                           std::to_string(id) + " is out of range");
        return nullptr;
    }
    auto* anchor = Anchor(static_cast<Position>(position));
    if (position == static_cast<int>(Position::Floor)) {
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(anchor->Position(), Engine::Vec::Down(), hit, FloorRayLength,
                                      Foundation::RuntimeValues::Layers().TerrainBittable)) {
            // An untimed effect without ground gets an empty object, so its id is still listed and
            // a later destroy call finds it. A timed one has no id, so it can be left out.
            return seconds ? nullptr : Engine::GameObject::Create("empty");
        }
        // Floor effects get no parent, so they stay where they were dropped when the hero walks
        // on.
        return Foundation::LocalObjectPool::GetObjectFromPool(
            *path, hit.point + Engine::Vec::Up() * FloorLift, Engine::Quat::Identity(),
            seconds.value_or(LONG_TIME));
    }
    auto* effect = Foundation::LocalObjectPool::GetObjectFromPool(
        *path, anchor->Position(), Engine::Quat::Identity(), seconds.value_or(LONG_TIME));
    if (!effect) return nullptr;
    effect->transform()->SetParent(anchor, true);
    // A pooled object may carry a scale from earlier use, and reparenting can alter it too, so it
    // is set afresh after the parent.
    effect->transform()->SetLocalScale(Engine::Vec::One());
    // Untimed effects turn to match the anchor, while timed ones keep the rotation they were given
    // on leaving the pool.
    if (!seconds) effect->transform()->SetLocalRotation(Engine::Quat::Identity());
    return effect;
}

int PlayerParticleHandler::CreateParticle(Position position, int id) {
    // Read before sending, because the handler raises the counter when the call reaches this
    // client: at 4 the caller gets 4, the effect is listed under 4 and the counter moves to 5.
    const int instance = nextInstanceId;
    if (networkView)
        networkView->Send(CreateCall, Net::RpcTarget::All, static_cast<std::int32_t>(position), id);
    return instance;
}

// Returns no id, since a timed effect ends by itself and cannot be destroyed by number.
void PlayerParticleHandler::CreateParticle(Position position, int id, float seconds) {
    if (networkView)
        networkView->Send(CreateTimedCall, Net::RpcTarget::All, static_cast<std::int32_t>(position), id,
                          seconds);
}

void PlayerParticleHandler::DestroyParticle(int instanceId) {
    // Nothing is removed here; each client, this one included, releases its own object when the
    // call arrives.
    if (networkView) networkView->Send(DestroyCall, Net::RpcTarget::All, instanceId);
}

}  // namespace Quornix::Heroes
