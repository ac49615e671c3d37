#pragma once
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Engine {
class Resources;
}

namespace Quornix::Heroes {

class SkinController;
class WeaponSystem;

// Particle effects on a hero, created on every client by remote call: untimed ones are listed so
// that the same instance id names the same effect everywhere.
class PlayerParticleHandler : public Engine::Component {
public:
    enum class Position { Body = 0, Floor = 1, StartAttackPoint = 2 };
    enum class BodyParticle { Fire = 0, Blood, Toxic, Heal, Vampiric, Batman, Fear };
    enum class FloorParticle { Fire = 0, Heal, SandStorm, DiscoDance, FireExplosion };
    enum class WeaponParticle { GreenFire = 0, MiniGun };
    static constexpr float LONG_TIME = 1000;
    static constexpr float FloorRayLength = 3;
    static constexpr float FloorLift = 0.25f;

    // The effect's resource path; none for a position or id outside the tables.
    static std::optional<std::string> PathOf(int position, int id);
    // The template of a floor effect (the networked zones'); none for a value outside the table.
    static std::optional<std::string> GetPathToParticle(FloorParticle floor) {
        return PathOf(static_cast<int>(Position::Floor), static_cast<int>(floor));
    }
    static void RegisterEffectTemplates(Engine::Resources& resources);

    // At most this many listed effects, and as many timed ones, per hero: a flood of creation calls drops
    // the oldest.
    static constexpr std::size_t MaxListedEffects = 64;
    static constexpr std::size_t MaxTimedEffects = 64;

    // Body position and effect id; any client may show an effect on a hero.
    static constexpr Net::RpcDecl CreateCall{"CreateParticleRPC", Net::RpcSender::Anyone,
                                             Net::RpcArg<std::int32_t>{}, Net::RpcArg<std::int32_t>{}};
    // A lifetime of 0 would tell the pool to keep the effect for good.
    static constexpr Net::RpcDecl CreateTimedCall{"CreateParticleWithLifetimeRPC", Net::RpcSender::Anyone,
                                                  Net::RpcArg<std::int32_t>{}, Net::RpcArg<std::int32_t>{},
                                                  Net::RpcArg<float>{}.Finite().Positive()};
    static constexpr Net::RpcDecl DestroyCall{"DestroyParticleRPC", Net::RpcSender::Anyone,
                                              Net::RpcArg<std::int32_t>{}};

    // Sends "CreateParticleRPC"; the instance id is the number of listed creations before the call.
    int CreateParticle(Position position, int id);
    void CreateParticle(Position position, int id, float seconds);
    void DestroyParticle(int instanceId);
    // For inspection: the listed effects from the oldest still listed to the newest, entry k with instance
    // id FirstListedId() + k; destroyed, expired and dropped ones are empty or gone from the front.
    std::vector<Engine::Ref<Engine::GameObject>> Created() const;
    int FirstListedId() const { return listed.empty() ? nextInstanceId : listed.begin()->first; }
    std::size_t ListedCount() const { return listed.size(); }
    std::size_t TimedCount() const { return timed.size(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Entry {
        Engine::Ref<Engine::GameObject> effect;
        // When the pool takes the effect back; from then on it may serve someone else.
        double expiresAt = 0;
        // False for the stand-in "empty" object, which no pool takes back.
        bool pooled = true;
    };

    Engine::Transform* Anchor(Position position) const;
    Engine::GameObject* Spawn(int position, int id, std::optional<float> seconds);
    // Forgets the effects whose time is up.
    void DropExpired();
    Entry MakeEntry(Engine::GameObject* effect, double seconds) const;
    // Hands an effect back before its time: to the pool, or the stand-in is destroyed.
    static void Release(const Entry& entry);
    void LogFullOnce(bool& logged, const char* what, std::size_t cap);

    Engine::Ref<SkinController> skinController;
    Engine::Ref<WeaponSystem> weaponSystem;
    Engine::Ref<Net::NetworkView> networkView;
    // Listed effects by instance id; ids count every creation call, so they agree on every client.
    std::map<int, Entry> listed;
    int nextInstanceId = 0;
    // Timed effects in creation order; the pool returns them, the list only bounds them.
    std::deque<Entry> timed;
    bool listedFullLogged = false;
    bool timedFullLogged = false;
};

}  // namespace Quornix::Heroes
