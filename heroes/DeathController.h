#pragma once
#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "foundation/audio/AudioClipTypeEnum.h"
#include "heroes/HeroDataSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Net {
class NetworkView;
}
namespace Quornix::Engine {
class Rigidbody;
}

namespace Quornix::Heroes {

class BodyBreaker;
class PlayerLogicRoot;
class SkinController;

// Plays a hero's death on every client: a death type by the killing weapon's damage type and an
// overkill roll, the push, sound and animation, dust, then a grave and the object's removal.
class DeathController : public Engine::Component {
public:
    enum class DeathType {
        None = 0,
        SpawnBlood,
        CrushTheCorpse,
        First,
        Second,
        Third,
        Fourth,
        Fifth,
        FellHeadless,
        ExplodeToPieces,
        SecondWithFire,
        RunHeadless,
        WaterDeath
    };
    enum class LastDamageType : std::uint8_t {
        Melee = 0,
        MeleeOverkill,
        Grenade,
        GrenadeOverkill,
        Bullet,
        BulletOverkill,
        Electric,
        ElectricOverkill,
        Flame,
        FlameOverkill,
        Curse,
        Special
    };
    enum class SpecialAction { None, FlattenCorpse, RunHeadless, FallHeadless, Burst };
    struct DeathTypeEffect {
        float animatorStateId = 0;
        AudioSystem::AudioClipTypeEnum sound = AudioSystem::AudioClipTypeEnum::DeathSimple;
        bool instant = false;
        SpecialAction special = SpecialAction::None;
    };

    static constexpr std::array<const char*, 4> GraveNames = {"Coffin", "Cross_Stone", "Cross_Wood",
                                                              "Gravestone"};
    static constexpr int INFINITY_INDEX = -1;
    static constexpr float InstantDelay = 0.1f;
    static constexpr float NormalDelay = 3.0f;
    static constexpr float WaterRemoveDelay = 2.8f;
    static constexpr float SwimObjectLife = 3.0f;
    static constexpr const char* CrashClouds = "ParticleSystems/CrashClouds";
    // The clouds live this long past their delay; the blood fountain lives FountainLife.
    static constexpr double CloudsAfterDelay = 2;
    static constexpr double FountainLife = 3;

    // Raised when the grave is placed.
    Engine::Event<> OnDeath;

    void DeathByWeapon(int weaponId, bool overkill, const Engine::Vector3& damageSourcePosition);

    // The table lookups, for the rules' own checks.
    static LastDamageType LastDamageTypeOf(HeroDataSource::DamageKind kind, bool overkill);
    static std::span<const DeathType> Available(LastDamageType type);
    static DeathTypeEffect EffectOf(DeathType type);
    // The push direction: away from the source, flat part normalised (zero when the source is at the
    // hero), then y = 0.4.
    static Engine::Vector3 PushDirection(const Engine::Vector3& hero, const Engine::Vector3& source);

    std::optional<DeathType> LastPlayed() const { return lastPlayed; }
    bool GraveRoutineRunning() const { return graveRunning; }

protected:
    void Start() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return true; }

private:
    void Play(DeathType type);
    void HideHead();
    // Dust clouds that rise at `target` after `delay` seconds.
    static void SpawnClouds(Engine::Transform* target, double delay);
    BodyBreaker* Breaker();
    void WaterDeath();
    void RemoveHero();
    static Engine::Routine GraveRoutine(Engine::Ref<DeathController> self, Engine::Vector3 position,
                                        double delay);
    static Engine::Routine WaterRoutine(Engine::Ref<DeathController> self);

    Engine::Ref<PlayerLogicRoot> heroRoot;
    Engine::Ref<Engine::Rigidbody> body;
    Engine::Ref<SkinController> skinController;
    Engine::Ref<Net::NetworkView> networkView;
    Engine::Ref<BodyBreaker> bodyBreaker;
    bool isBot = false;
    int characterId = 0;
    Engine::Vector3 damageSourcePosition{0};
    Engine::RoutineHandle graveRoutine;
    bool graveRunning = false;
    std::optional<DeathType> lastPlayed;
};

}  // namespace Quornix::Heroes
