/*
 * Runs a battle hero on each client. Awake finds the sibling components, registers the network
 * handlers and reads the identity; Start subscribes to damage, death, weapon and round events and
 * relies on what Awake found. Each frame the network view picks the path: the owner steers the
 * rigidbody from touch input or a navigation agent, while the other clients glide toward the last
 * streamed pose. Both paths write networkSyncRunning, which feeds the stream and the step sounds,
 * so it has to be set before StepSounds runs. Death, fear and round end switch parts of this off
 * through canRun, fear and the agent.
 */
#include "heroes/PlayerLogicRoot.h"

#include <cmath>

#include "foundation/audio/AudioController.h"
#include "foundation/audio/RandomAudioInterval.h"
#include "foundation/settings/RuntimeValues.h"
#include "heroes/AbstractAnimationController.h"
#include "heroes/BattleHud.h"
#include "heroes/BattleRoster.h"
#include "heroes/BattleServices.h"
#include "heroes/CameraTPS.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/InputController.h"
#include "heroes/PlayerDamageHandler.h"
#include "heroes/PlayerInstantData.h"
#include "heroes/RandomMovement.h"
#include "heroes/SkinController.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Quornix::Heroes {

namespace {
constexpr float ReInitializeDelay = 0.1f;
constexpr float EndRoundDelayMax = 2;

// The lerp factor of the copies' smoothing; a long frame would overshoot past the target.
float BlendFactor(float dt) {
    // With dt at 0.02 the factor is 0.1, so a copy closes a tenth of the gap in that frame. From
    // 0.2 seconds upward it stays at 1 and the copy lands exactly on the target.
    return std::clamp(dt * PlayerLogicRoot::LERP_SPEED, 0.0f, 1.0f);
}
}  // namespace

// The constructor and destructor are defined here because the unique_ptr members hold types the
// header only forward declares, and deleting them needs the full types.
PlayerLogicRoot::PlayerLogicRoot() = default;
PlayerLogicRoot::~PlayerLogicRoot() = default;

void PlayerLogicRoot::Awake() {
    networkView.Reset(GetComponent<Net::NetworkView>());
    body.Reset(GetComponent<Engine::Rigidbody>());
    characterCollider.Reset(GetComponent<Engine::CapsuleCollider>());
    identity.Reset(GetComponent<HeroGlobalDataComponent>());
    damageHandler.Reset(GetComponent<PlayerDamageHandler>());
    skinController.Reset(GetComponent<SkinController>());
    randomMovement.Reset(GetComponent<RandomMovement>());
    weaponSystem.Reset(GetComponent<WeaponSystem>());
    PLRCameraTPS.Reset(GetComponent<CameraTPS>());
    // Facing is set by code alone; without this, collisions could tip or spin the hero.
    if (body) body->SetFreezeRotation(true);

    // The smoothing targets begin at the spawn pose, so a copy that updates before its first
    // stream stays in place and does not glide toward the origin.
    networkPosition = transform()->Position();
    networkRotation = transform()->Rotation();
    auto* view = networkView.Get();
    if (!view) return;

    // Only the owner's copy keeps the factor, since the owner computes the movement and the others
    // just follow the streamed position.
    view->On(this, SpeedFactorCall, [this](float value) {
        if (networkView->IsMine()) speedFactor = value;
    });
    // The rebuild replaces both sound timers and hands the random movement the speed factor that
    // holds when the delay ends, not the one at the call.
    view->On(this, ReInitializeCall, [this](std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
        // The values are not applied to skin or weapon yet; the sounds and the wander are rebuilt.
        Invoke([this] { BuildSoundTimers(); }, ReInitializeDelay);
    });
    // The first lambda gathers the values to send and the second takes them on receipt. Their
    // order and types have to match Stream in the header.
    view->Observe(
        this, Stream,
        [this] { return std::tuple(transform()->Position(), transform()->Rotation(), networkSyncRunning); },
        [this](const Engine::Vector3& position, const Engine::Quaternion& rotation, bool running) {
            TakeStream(position, rotation, running);
        });

    const auto& data = view->InstantiationData();
    // A hero without instantiation data keeps canRun but leaves identityValid false, so Start
    // stops after the sounds and the damage handler subscriptions.
    if (data.empty()) return;
    auto parsed = Heroes::PlayerInstantData::Of(*view);
    if (!parsed) {
        // The view has said why; the hero stays inert.
        canRun = false;
        return;
    }
    // Set only once parsing has succeeded; Start uses it to decide whether playerId and playerTeam
    // may be announced to the roster.
    identityValid = true;
    playerTeam = parsed->team;
    playerId = parsed->PlayerID;
    if (identity) identity->SetData(playerId, playerTeam, view->ViewId(), view->OwnerActorNumber());
    if (parsed->IsBot()) {
        isBotLogic = true;
        botCommanderIndex = *parsed->botCommanderIndex;
        auto* navAgent = gameObject()->AddComponent<Engine::NavMeshAgent>();
        navAgent->speed = SPEED;
        navAgent->angularSpeed = RotHeroSpeed;
        navAgent->autoBraking = true;
        // The agent only plans the path. The rigidbody does the moving, and BotSteering reports
        // the body's position back; with these flags on, agent and physics would both move the
        // transform.
        navAgent->updatePosition = false;
        navAgent->updateRotation = false;
        agent.Reset(navAgent);
    }
}

void PlayerLogicRoot::OnEnable() {
    // The Connected check keeps a repeated enable from subscribing twice. This subscription is
    // separate from the one in Start, so fear also ends on a death that comes before Start has
    // run.
    if (auto* handler = damageHandler.Get(); handler && !fearClearSubscription.Connected())
        fearClearSubscription = handler->OnDeath.Connect([this](const HeroGlobalData&) { SetIsFear(false); });
}

void PlayerLogicRoot::OnDisable() {
    fearClearSubscription.Disconnect();
}

void PlayerLogicRoot::BuildSoundTimers() {
    using AudioSystem::AudioClipTypeEnum;
    hurtSound = std::make_unique<AudioSystem::RandomAudioInterval>(
        AudioClipTypeEnum::Damage, transform(), TimeDamageInterval.x, TimeDamageInterval.y,
        AudioSystem::ACParams{false, 0.4f, 20, 100});
    fearYelp = std::make_unique<AudioSystem::RandomAudioInterval>(
        AudioClipTypeEnum::Yelp, transform(), TimeFearYelpInterval.x, TimeFearYelpInterval.y);
    // A random starting phase between 0 and 0.3 seconds keeps heroes created together from
    // stepping in unison.
    stepTimer = Engine::Random::RangeFloat(0, MAX_TIME_STEP);
    // The speed is worked out here and handed over as a number: a factor of 0.5 gives 4.2 * 0.5 =
    // 2.1.
    if (randomMovement)
        randomMovement->SetParams(Engine::Vec::Zero(), SPEED * speedFactor, RotHeroSpeed, !isBotLogic);
}

// The damage handler is wired before the identity check, so a hero without identity still reacts
// to hits and death. Everything after the check needs a valid id and team.
void PlayerLogicRoot::Start() {
    if (auto* handler = damageHandler.Get()) {
        deathSubscription =
            handler->OnDeath.Connect([this](const HeroGlobalData& killer) { OnDeath(killer); });
        damageSubscription = handler->OnDamage.Connect([this] {
            if (hurtSound) hurtSound->PlayAudio();
        });
    }
    BuildSoundTimers();
    if (!identityValid) return;
    // The routine gets a Ref and not a bare pointer, so it can notice when the hero is destroyed
    // while it waits.
    if (isBotLogic) StartCoroutine(EscortBotHook(Engine::Ref<PlayerLogicRoot>(this)));

    // Only the owner hops, because RemoteUpdate zeroes the velocity of copies. VelocityChange
    // ignores mass: 5 up and 5 forward add about 7.07 at 45 degrees.
    if (body && networkView && networkView->IsMine())
        body->AddForce(Engine::Vec::Up() * SpawnHop + transform()->Forward() * SpawnHop,
                       Engine::ForceMode::VelocityChange);
    // This is the base that TouchMovement turns from, so it has to hold the spawn facing before
    // the first touch input arrives.
    startRotation = transform()->Rotation();

    if (auto* rig = PLRCameraTPS.Get()) {
        // Bots and copies have their rigs disabled, which leaves the local player's hero as the
        // one that starts its camera.
        if (isBotLogic || !networkView || !networkView->IsMine())
            rig->SetEnabled(false);
        else
            rig->StartFromPLR();
    }
    if (auto* mode = Heroes::BattleRoster::Current()) {
        mode->OnSomebodyAwake(playerId, transform(), playerTeam);
        endRoundSubscription =
            mode->OnEndRoundTeamWin.Connect([this](int winner) { OnEndRoundTeamWin(winner); });
    }
    if (auto* weapons = weaponSystem.Get())
        weaponSubscription = weapons->WeaponChanged.Connect(
            [this](const Weapon& weapon, WeaponAbstractAction*) { OnWeaponChanged(weapon); });
}

bool PlayerLogicRoot::IsDead() const {
    return damageHandler && damageHandler->IsDead();
}

bool PlayerLogicRoot::IsOwnPlayerHero() const {
    return !isBotLogic && networkView && networkView->IsMine();
}

void PlayerLogicRoot::Update() {
    const float dt = static_cast<float>(Engine::Time::DeltaTime());
    if (networkView && networkView->IsMine())
        OwnerUpdate(dt);
    else
        RemoteUpdate(dt);
    // The step timer runs on owners and copies alike, and also while standing; StepSounds alone
    // resets it.
    stepTimer += dt;
    if (hurtSound) hurtSound->UpdateTimer();
    if (fearYelp) {
        fearYelp->UpdateTimer();
        if (fear) fearYelp->PlayAudio();
    }
}

void PlayerLogicRoot::OwnerUpdate(float dt) {
    if (!canRun) return;
    if (isBotLogic)
        BotSteering(dt);
    else
        TouchMovement();
}

bool PlayerLogicRoot::IsGrounded() const {
    // The test is a sphere around the hero's position, so terrain beside the hero within the
    // radius counts as ground just like terrain below.
    return Engine::Physics::CheckSphere(transform()->Position(), groundCheckDistance,
                                        Foundation::RuntimeValues::Layers().TerrainBittable);
}

void PlayerLogicRoot::ApplyHorizontalVelocity(const Engine::Vector3& direction, float speed) {
    if (!body) return;
    const Engine::Vector3 v = body->Velocity();
    // Only the missing part of the horizontal velocity is added: moving at 3 along x with 4.2
    // wanted gives a change of 1.2. The vertical part is left out so that gravity and hops keep
    // working.
    const Engine::Vector3 change = direction * speed - Engine::Vector3{v.x, 0, v.z};
    body->AddForce(change, Engine::ForceMode::VelocityChange);
    const Engine::Vector3 local = transform()->InverseTransformDirection(change);
    const Engine::Vector3 flat = Engine::Vec::Normalized({local.x, 0, local.z});
    // The direction comes from the correction, not from the velocity. A hero running forward at
    // 4.2 that is told to stop gets a change of -4.2 along its local z, so moveDirection becomes
    // (0, -1).
    moveDirection = {flat.x, flat.z};
}

void PlayerLogicRoot::TouchMovement() {
    // In the air or in fear no correction is applied, so the body keeps its momentum, or the
    // random movement has control.
    if (!IsGrounded() || fear) return;
    auto* input = InputController::Instance();
    const float rotate = input ? input->RotateX() : 0;
    if (!Engine::Mathf::Approximately(rotate, 0)) {
        inputRotation += rotate;
        // The turn is rebuilt from the fixed base and the summed input, so rounding does not pile
        // up over frames. At the default RotHeroSpeed of 10 the yaw equals the sum; at 20 it is
        // twice that.
        const Engine::Quaternion turned =
            startRotation * Engine::Quat::Euler(0, inputRotation * RotHeroSpeed / 10, 0);
        if (body)
            body->MoveRotation(turned);
        else
            transform()->SetRotation(turned);
    }
    float f = input ? input->AxisY() : 0;
    float s = input ? input->AxisX() : 0;
    // Normalizing keeps diagonals from being faster: f = 1 and s = 1 would have length 1.41. It
    // also means a half-pushed stick gives full speed.
    Engine::Vector3 wanted = Engine::Vec::Normalized(transform()->Forward() * f + transform()->Right() * s);
    Engine::Vector2 animation{f, s};
    if (alwaysRun) {
        wanted = transform()->Forward();
        animation = {0, 1};
    }
    // Walking backwards at factor 1 gives 4.2 * 0.8 = 3.36. Only the sign of f counts, so a
    // diagonal retreat is slowed as well.
    const float speed = SPEED * speedFactor * (f < 0 ? BackwardsFactor : 1);
    ApplyHorizontalVelocity(wanted, speed);
    if (skinController && skinController->AnimationController())
        skinController->AnimationController()->SetRun(animation);
    // Has to be set before StepSounds, which reads it, and it also goes out with the next stream.
    networkSyncRunning = animation.x != 0 || animation.y != 0;
    StepSounds();
}

void PlayerLogicRoot::BotSteering(float dt) {
    if (fear || !IsGrounded()) return;
    auto* navAgent = agent.Get();
    // Without an agent the direction stays zero, so the force below brakes the bot to a standstill
    // unless alwaysRun is set.
    Engine::Vector3 d{0};
    if (navAgent) {
        const Engine::Vector3 desired = navAgent->DesiredVelocity();
        d = Engine::Vec::Normalized({desired.x, 0, desired.z});
        navAgent->SetVelocity(d * SPEED * dt);
        // Since the agent does not move the transform, it must be told where physics really put
        // the hero, or it would plan from a position of its own.
        navAgent->SetNextPosition(body ? body->Position() : transform()->Position());
    }
    if (alwaysRun) d = transform()->Forward();
    if (body) {
        const Engine::Vector3 v = body->Velocity();
        // The same horizontal correction as in ApplyHorizontalVelocity, but moveDirection is taken
        // below from the wanted direction and not from the change.
        body->AddForce(d * SPEED * speedFactor - Engine::Vector3{v.x, 0, v.z},
                       Engine::ForceMode::VelocityChange);
    }
    const Engine::Vector3 local =
        Engine::Vec::Normalized(transform()->InverseTransformDirection({d.x, 0, d.z}));
    moveDirection = {local.x, local.z};
    const Engine::Vector2 animation{d.x, d.z};
    if (skinController && skinController->AnimationController())
        skinController->AnimationController()->SetRun(animation);
    networkSyncRunning = animation.x != 0 || animation.y != 0;
    StepSounds();
}

void PlayerLogicRoot::RemoteUpdate(float dt) {
    const Engine::Vector3 current = transform()->Position();
    // Measured before the transform moves, so it is the whole gap to the streamed position and not
    // what remains after this frame's blend.
    const Engine::Vector3 delta = current - networkPosition;
    const float t = BlendFactor(dt);
    transform()->SetPosition(Engine::Vec::Lerp(current, networkPosition, t));
    transform()->SetRotation(Engine::Quat::Slerp(transform()->Rotation(), networkRotation, t));
    // Clears any velocity that gravity or collisions gave the copy, which would otherwise pull it
    // away from the streamed path.
    if (body) body->SetVelocity(Engine::Vec::Zero());
    const Engine::Vector2 animation =
        networkSyncRunning ? Engine::Vector2{delta.x, delta.z} : Engine::Vector2{0, 0};
    if (skinController && skinController->AnimationController())
        skinController->AnimationController()->SetRun(animation);
    // A copy with no horizontal gap left counts as standing until the next stream sets the flag
    // again.
    networkSyncRunning = animation.x != 0 || animation.y != 0;
    StepSounds();
}

void PlayerLogicRoot::StepSounds() {
    auto* source = StepAudioSource.Get();
    if (!networkSyncRunning) {
        if (source) source->Stop();
        // The timer is not reset here, so after a pause of at least 0.3 seconds the first step
        // sounds at once.
        return;
    }
    if (stepTimer < MAX_TIME_STEP) return;
    if (auto* audio = AudioSystem::AudioController::Instance(); audio && source)
        audio->PlayControllerClipInSource(AudioSystem::AudioClipTypeEnum::MoveStep, source, StepParams);
    // Reset even when the audio controller or the source is absent; the step is then skipped
    // silently and the next try comes 0.3 seconds later.
    stepTimer = 0;
}

void PlayerLogicRoot::TakeStream(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                 bool running) {
    networkPosition = position;
    // Slerp expects unit quaternions, so a received length of 2 is divided back to 1. The length
    // must not be zero here.
    networkRotation = rotation / glm::length(rotation);
    networkSyncRunning = running;
}

void PlayerLogicRoot::SetSpeedFactor(float value) {
    if (!std::isfinite(value)) return;
    // A client that does not own the hero sends the factor and leaves its own copy unchanged; the
    // owner's handler from Awake stores it. Without a view the value is simply kept locally.
    if (networkView && !networkView->IsMine()) {
        networkView->Send(SpeedFactorCall, Net::RpcTarget::Others, value);
        return;
    }
    speedFactor = value;
}

void PlayerLogicRoot::OnWeaponChanged(const Weapon& weapon) {
    // A factor the catalogue got wrong would stop the hero or run it backwards.
    const float factor = weapon.SpeedFactor();
    // A factor such as -1 or infinity falls back to 1, the plain running speed.
    SetSpeedFactor(std::isfinite(factor) && factor >= 0 ? factor : 1);
}

void PlayerLogicRoot::SetIsCanRun(bool value) {
    canRun = value;
    // Once canRun is false OwnerUpdate no longer corrects the velocity, so the body would slide on
    // with its last speed if it were not stopped here.
    if (!value && body) body->SetVelocity(Engine::Vec::Zero());
}

void PlayerLogicRoot::SetIsFear(bool value) {
    // Fear can be cleared from more than one place, for instance by both death subscriptions. This
    // check keeps the repeat from ending the random movement or touching the button again.
    if (value == fear) return;
    if (skinController && skinController->AnimationController())
        skinController->AnimationController()->SetFear(value);
    fear = value;
    if (randomMovement) {
        if (value)
            randomMovement->StartMove();
        else
            randomMovement->EndMove();
    }
    if (!value) {
        // The hero may face another way after its random run. Taking the present facing as the new
        // base keeps the next touch turn from snapping back to the old one.
        startRotation = transform()->Rotation();
        inputRotation = 0;
    }
    SetUltaButtonEnable(!fear);
}

void PlayerLogicRoot::SwitchAI(bool enabled) {
    // Heroes run by a player have no agent, so for them this does nothing.
    if (auto* navAgent = agent.Get()) navAgent->SetEnabled(enabled);
}

void PlayerLogicRoot::StartRandomMove() {
    if (randomMovement) randomMovement->StartMove();
}

void PlayerLogicRoot::StartFlight() {
    if (skinController && skinController->AnimationController())
        skinController->AnimationController()->StartFlight();
    // Gravity stays off until EndFlight is called, so the two calls belong together.
    if (body) body->SetUseGravity(false);
}

void PlayerLogicRoot::EndFlight() {
    if (skinController && skinController->AnimationController())
        skinController->AnimationController()->EndFlight();
    if (body) body->SetUseGravity(true);
}

void PlayerLogicRoot::OnDeathFromWater() {
    if (skinController && skinController->AnimationController())
        skinController->AnimationController()->Swim();
    // A kinematic body no longer answers to forces or gravity, so the hero stays where it died.
    // Nothing in this class turns this off again.
    if (body) body->SetIsKinematic(true);
}

void PlayerLogicRoot::SetPlayerRotation(const Engine::Quaternion& rotation) {
    transform()->SetRotation(rotation);
    if (body) body->MoveRotation(rotation);
    // Base and summed input are reset together. With a sum of 30 on an old base of 0, a new facing
    // of 90 and one more unit of input would otherwise give 31 and not 91.
    startRotation = rotation;
    inputRotation = 0;
}

void PlayerLogicRoot::DisableInputController() {
    // The input controller is one shared instance, so without this check the death of a bot or of
    // another player's hero would switch off the local player's controls.
    if (!IsOwnPlayerHero()) return;
    if (auto* input = InputController::Instance()) input->SetActive(false);
    SetUltaButtonEnable(false);
}

void PlayerLogicRoot::SetUltaButtonEnable(bool value) {
    if (!IsOwnPlayerHero()) return;
    if (auto* hud = BattleHud::Current()) hud->SetUltaButtonEnable(value);
}

bool PlayerLogicRoot::PlayAudioClipNamesInRandom(AudioSystem::AudioClipTypeEnum kind,
                                                 const AudioSystem::AudioClipNames& clips,
                                                 Engine::AudioSource*& source) {
    // Cleared first, so the caller holds null and not an old source when there is no audio
    // controller.
    source = nullptr;
    auto* audio = AudioSystem::AudioController::Instance();
    if (!audio) return false;
    return audio->PlayAudioClipNamesInRandom(false, kind, clips, PlayerAudioSource, DefaultParams, source);
}

void PlayerLogicRoot::RPC_ReInitializeSkinAndWeapon(int skinId, int skinLevel, int weaponId,
                                                    int weaponLevel) {
    if (!networkView) return;
    // Sent to all, this client included, so the sender rebuilds through the same handler as the
    // others.
    networkView->Send(ReInitializeCall, Net::RpcTarget::All, skinId, skinLevel, weaponId, weaponLevel);
}

void PlayerLogicRoot::OnDeath(const HeroGlobalData& killer) {
    if (auto* collider = characterCollider.Get()) collider->SetEnabled(false);
    DisableInputController();
    SwitchAI(false);
    // Goes through the setter and not the field, so the body is also stopped.
    SetIsCanRun(false);
    SetIsFear(false);
    if (botBrain) botBrain->Death();
    // The killer's id goes first and this hero's own second.
    if (auto* mode = Heroes::BattleRoster::Current()) mode->OnSomebodyDead(killer.PlayerID, playerId);
}

Engine::Routine PlayerLogicRoot::EscortBotHook(Engine::Ref<PlayerLogicRoot> self) {
    auto* mode = Heroes::BattleRoster::Current();
    // Outside escort mode the routine ends here and the bot gets no brain from it.
    if (!mode || !mode->IsEscortMode()) co_return;
    Engine::Ref<Heroes::BattleRoster> escort(mode);
    while (self && escort && !escort->BotTeamFilled()) co_await Engine::NextFrame{};
    // Hero or roster may have been destroyed during the wait, so both are tested again before use.
    if (!self || !escort) co_return;
    const BotBrain::Factory& make = BotBrain::GetFactory();
    if (!make) {
        Engine::Log::Warning("[Hero] No bot brains are wired in: the bot stands without one");
        co_return;
    }
    self->botBrain = make(
        {self->gameObject(), self->agent.Get(), self->playerId, self->botCommanderIndex, self->playerTeam});
}

void PlayerLogicRoot::OnEndRoundTeamWin(int winner) {
    if (IsOwnPlayerHero())
        if (auto* input = InputController::Instance()) input->SetActive(false);
    SwitchAI(false);
    // The result is fixed now and captured by value; only the animation is delayed, by a random 0
    // to 2 seconds, so the heroes do not all start it in the same frame.
    const bool victory = winner == static_cast<int>(playerTeam);
    Invoke(
        [this, victory] {
            if (skinController && skinController->AnimationController())
                skinController->AnimationController()->SetEndRound(victory);
        },
        Engine::Random::RangeFloat(0, EndRoundDelayMax));
}

}  // namespace Quornix::Heroes
