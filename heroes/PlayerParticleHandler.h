#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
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
    static void RegisterEffectTemplates(Engine::Resources& resources);

    // Sends "CreateParticleRPC"; the id is the caller's list length before the call.
    int CreateParticle(Position position, int id);
    void CreateParticle(Position position, int id, float seconds);
    void DestroyParticle(int instanceId);
    const std::vector<Engine::Ref<Engine::GameObject>>& Created() const { return created; }

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Transform* Anchor(Position position) const;
    Engine::GameObject* Spawn(int position, int id, std::optional<float> seconds);

    Engine::Ref<SkinController> skinController;
    Engine::Ref<WeaponSystem> weaponSystem;
    Engine::Ref<Net::NetworkView> networkView;
    std::vector<Engine::Ref<Engine::GameObject>> created;
    Net::ValueArray createArguments{Net::Value(std::int32_t{0}), Net::Value(std::int32_t{0})};
    Net::ValueArray timedArguments{Net::Value(std::int32_t{0}), Net::Value(std::int32_t{0}),
                                   Net::Value(0.0f)};
    Net::ValueArray destroyArguments{Net::Value(std::int32_t{0})};
};

}  // namespace Quornix::Heroes
