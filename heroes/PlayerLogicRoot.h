/*
 * Declares the hero component along with its tuning constants, its network contract and the state
 * that frame, network and event code share. The stream and call declarations fix the argument
 * order and types that the handlers registered in Awake must follow. Component references are
 * filled in Awake and stay empty when the hero lacks the part, so code using them has to allow for
 * that. Steering writes the movement state, and the getters let other components read it without
 * changing it.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/audio/AudioClipNames.h"
#include "foundation/audio/AudioClipTypeEnum.h"
#include "heroes/HeroGlobalData.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Routine.h"
#include "platform/net/NetworkView.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Engine {
// Forward declarations are enough here because these types appear only behind Ref, pointers,
// references and unique_ptr.
class Rigidbody;
class CapsuleCollider;
class NavMeshAgent;
}  // namespace Quornix::Engine
namespace Quornix::AudioSystem {
class RandomAudioInterval;
}

namespace Quornix::Heroes {

class BotBrain;
class HeroGlobalDataComponent;
class PlayerDamageHandler;
class SkinController;
class RandomMovement;
class CameraTPS;
class Weapon;
class WeaponSystem;

// The root of a hero in battle, player or bot: identity from the instantiation data, movement on the
// owning client, the state stream to the others and the smoothing of their copies, fear, death and end
// of round.
class PlayerLogicRoot : public Engine::Component {
public:
    // Base running speed; the movement code multiplies it by speedFactor and, when walking
    // backwards, by BackwardsFactor.
    static constexpr float SPEED = 4.2f;
    // Share of the remaining gap a copy closes per second of frame time; the blend is capped at 1,
    // which is reached at 0.2 seconds.
    static constexpr float LERP_SPEED = 5;
    static constexpr float BackwardsFactor = 0.8f;
    // Shortest time in seconds between two step sounds, and the upper bound of the random starting
    // phase.
    static constexpr float MAX_TIME_STEP = 0.3f;
    // Used for both the upward and the forward part of the push at spawn.
    static constexpr float SpawnHop = 5;
    // Any client's effect may slow the hero; the call goes to the others and counts on the owner.
    // Where the hero is, how it faces and whether it runs, from its controller.
    static constexpr Net::StreamDecl Stream{
        "hero", Net::RpcSender::ViewOwnerOrMaster, Net::RpcArg<Engine::Vector3>{}.Finite(),
        Net::RpcArg<Engine::Quaternion>{}.Finite().Known(&Net::IsTurn, "is no rotation"),
        Net::RpcArg<bool>{}};
    static constexpr Net::RpcDecl SpeedFactorCall{"SetSpeedFactorRPC", Net::RpcSender::Anyone,
                                                  Net::RpcArg<float>{}.Finite().NotNegative()};
    // Skin id, skin level, weapon id, weapon level: the owner's own choice.
    static constexpr Net::RpcDecl ReInitializeCall{
        "ReInitializeSkinAndWeapon", Net::RpcSender::ViewOwnerOrMaster, Net::RpcArg<std::int32_t>{},
        Net::RpcArg<std::int32_t>{}, Net::RpcArg<std::int32_t>{},       Net::RpcArg<std::int32_t>{}};

    // Template settings.
    bool alwaysRun = false;
    // Turn rate for touch input, where it is divided by 10, and angular speed for the bot's agent,
    // where it is used as it is.
    float RotHeroSpeed = 10;
    // Lower and upper bound handed to the hurt sound's random interval; read when the timers are
    // built, so a later change waits for the next rebuild.
    Engine::Vector2 TimeDamageInterval{0.55f, 1.1f};
    Engine::Vector2 TimeFearYelpInterval{1, 2};
    std::vector<Engine::Ref<Engine::AudioSource>> PlayerAudioSource;
    // May be left empty; the hero then moves without step sounds.
    Engine::Ref<Engine::AudioSource> StepAudioSource;
    static constexpr AudioSystem::ACParams StepParams{false, 0.5f, 30, 255};
    static constexpr AudioSystem::ACParams DefaultParams{false, 0.5f, 30, 32};

    PlayerLogicRoot();
    ~PlayerLogicRoot() override;

    bool IsBotLogic() const { return isBotLogic; }
    // False as well when the hero has no damage handler.
    bool IsDead() const;
    Team PlayerTeam() const { return playerTeam; }
    std::int16_t PlayerID() const { return playerId; }
    bool IsFear() const { return fear; }
    void SetIsFear(bool value);
    float SpeedFactor() const { return speedFactor; }
    // On a copy this sends the value to the owner, so SpeedFactor on the same client does not
    // change.
    void SetSpeedFactor(float value);
    bool IsCanRun() const { return canRun; }
    void SetIsCanRun(bool value);
    float GroundCheckDistance() const { return groundCheckDistance; }
    // Sets the radius of the sphere that IsGrounded tests, and so also how high above the terrain
    // steering still works.
    void SetGroundCheckDistance(float value) { groundCheckDistance = value; }
    bool IsGrounded() const;
    Engine::Vector2 MoveDirection() const { return moveDirection; }
    bool NetworkSyncRunning() const { return networkSyncRunning; }
    Engine::Vector3 NetworkPosition() const { return networkPosition; }
    Engine::Quaternion NetworkRotation() const { return networkRotation; }
    // The facing that summed touch input is added to, not the hero's present rotation.
    Engine::Quaternion SteeringBase() const { return startRotation; }
    // Null for heroes run by a player; Awake adds the agent for bots only.
    Engine::NavMeshAgent* Agent() const { return agent.Get(); }

    void SwitchAI(bool enabled);
    void StartRandomMove();
    void StartFlight();
    void EndFlight();
    void OnDeathFromWater();
    void SetPlayerRotation(const Engine::Quaternion& rotation);
    void DisableInputController();
    void SetUltaButtonEnable(bool value);
    // On return source is null if there was no audio controller to ask.
    bool PlayAudioClipNamesInRandom(AudioSystem::AudioClipTypeEnum kind,
                                    const AudioSystem::AudioClipNames& clips, Engine::AudioSource*& source);
    void RPC_ReInitializeSkinAndWeapon(int skinId, int skinLevel, int weaponId, int weaponLevel);
    // The weapon system's weapon change: the run speed follows the new weapon.
    void OnWeaponChanged(const Weapon& weapon);
    // Null until EscortBotHook has made a brain; the hero keeps ownership of it.
    Heroes::BotBrain* Brain() const { return botBrain.get(); }

    // One frame of the owner's movement (the frame call runs it); exposed for the movement tables.
    void OwnerUpdate(float deltaTime);
    void RemoteUpdate(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void TouchMovement();
    void BotSteering(float deltaTime);
    void StepSounds();
    void ApplyHorizontalVelocity(const Engine::Vector3& direction, float speed);
    void BuildSoundTimers();
    void OnDeath(const HeroGlobalData& killer);
    void OnEndRoundTeamWin(int winner);
    void TakeStream(const Engine::Vector3& position, const Engine::Quaternion& rotation, bool running);
    bool IsOwnPlayerHero() const;
    // Static with a Ref parameter, so the coroutine holds its own handle and not a this pointer
    // that could dangle between frames.
    static Engine::Routine EscortBotHook(Engine::Ref<PlayerLogicRoot> self);

    Engine::Ref<Net::NetworkView> networkView;
    Engine::Ref<Engine::Rigidbody> body;
    Engine::Ref<Engine::CapsuleCollider> characterCollider;
    Engine::Ref<HeroGlobalDataComponent> identity;
    Engine::Ref<PlayerDamageHandler> damageHandler;
    Engine::Ref<SkinController> skinController;
    Engine::Ref<RandomMovement> randomMovement;
    Engine::Ref<WeaponSystem> weaponSystem;
    std::int16_t playerId = 0;
    Engine::Quaternion startRotation{1, 0, 0, 0};
    // Last streamed pose, which RemoteUpdate moves toward. On the owner these two are not used for
    // movement.
    Engine::Vector3 networkPosition{0};
    Engine::Quaternion networkRotation{1, 0, 0, 0};
    bool isBotLogic = false;
    bool fear = false;
    float groundCheckDistance = 1;
    Team playerTeam = Team::Standalone;
    // Meaningful on the owner's copy, where movement reads it; the other copies do not take in
    // values sent by the network call.
    float speedFactor = 1;
    Engine::Ref<Engine::NavMeshAgent> agent;
    Engine::Ref<CameraTPS> PLRCameraTPS;
    // Sum of the turn input since startRotation was last set; the two have to be reset together.
    float inputRotation = 0;
    // Local sideways part in x and forward part in y, normalized.
    Engine::Vector2 moveDirection{0};
    bool canRun = true;
    // Written by the owner's steering or, on copies, by the stream and then by RemoteUpdate.
    bool networkSyncRunning = false;
    float stepTimer = 0;
    std::unique_ptr<AudioSystem::RandomAudioInterval> hurtSound;
    std::unique_ptr<AudioSystem::RandomAudioInterval> fearYelp;
    // True once the instantiation data has been parsed; guards the part of Start that announces
    // the hero.
    bool identityValid = false;
    std::unique_ptr<Heroes::BotBrain> botBrain;
    std::uint8_t botCommanderIndex = 0;
    // Held as members so that the handlers, which capture this, can be tied to the hero's
    // lifetime.
    Engine::Connection deathSubscription, fearClearSubscription, damageSubscription, endRoundSubscription,
        weaponSubscription;
};

}  // namespace Quornix::Heroes
