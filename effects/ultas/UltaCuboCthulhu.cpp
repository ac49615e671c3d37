/*
 * Sends a networked shark along the terrain and turns its surfacing into damage. The hero's owner
 * spawns it with a distance and a team; each copy reads them in Start, samples a path of ground
 * points and swims it in a coroutine, while trigger contacts fill a CatchCarrier that drags heroes
 * along. The end of the path, or an obstacle met after a first contact, leads to StopMove, which
 * releases the catch, raises OnStartDamage and schedules removal. The ulta listens to that event
 * on the owner's side and damages what stands around the point.
 */
#include "effects/ultas/UltaCuboCthulhu.h"
#include "effects/ultas/CreatureLayer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "effects/ultas/UltaController.h"
#include "foundation/audio/AudioController.h"
#include "foundation/pools/LocalObjectPool.h"
#include "foundation/settings/RuntimeValues.h"
#include "heroes/DamageHandler.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/WeaponsStaticLib.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/rendering/AnimationClip.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "platform/engine/rendering/SkinnedMeshRenderer.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/TweenScale.h"

namespace Quornix::Effects::Ulta {

namespace {
constexpr const char* AlphaProperty = "_Alpha";
constexpr const char* CanMoveParameter = "IsCanMove";
constexpr const char* JumpState = "Jump";
// The event falls halfway through the jump, and the whole clip fits into the one second
// StartDamage leaves before the shark is removed.
constexpr double JumpLength = 0.6, JumpEventTime = 0.3;

// Looks among direct children only and creates the child when none matches, so a template that
// already has the part keeps its own.
Engine::GameObject* ChildNamed(Engine::GameObject& g, const char* name) {
    for (auto* child : g.transform()->Children())
        if (child->gameObject()->Name() == name) return child->gameObject();
    auto* made = Engine::GameObject::Create(name);
    made->transform()->SetParent(g.transform(), false);
    return made;
}
}  // namespace

bool SharkAnimationListener::OnMessage(std::string_view name, const std::any& argument) {
    // The name must match the event placed in the jump clip by RegisterComponentTypes; it leads to
    // StartEndMovingEffect through the connection made in Init.
    if (name == "JumpCollision") {
        JumpCollision();
        return true;
    }
    return Component::OnMessage(name, argument);
}

// ---- catching and carrying

bool IsItPlayerOrBot(const Engine::Collider& collider) {
    const auto& tag = collider.gameObject()->Tag();
    return tag == "Player" || tag == "Mob";
}

// Searches the object first and then its parents, since the collider touched may sit on a child.
// An object that resolves to a hero is never tried as a creature, even when the hero is refused as
// a duplicate or a member of the skipped team.
bool CatchCarrier::RememberThisObject(Engine::GameObject& object, std::optional<Heroes::Team> skipTeam) {
    auto* hero = object.GetComponent<Heroes::PlayerLogicRoot>();
    if (!hero) hero = object.GetComponentInParent<Heroes::PlayerLogicRoot>();
    if (hero) {
        if (Holds(*hero->gameObject()) || (skipTeam && hero->PlayerTeam() == *skipTeam)) return false;
        // A caught hero can neither think nor run for itself until ClearTargets reverses both
        // switches, so each path that drops the catch has to go through there.
        hero->SwitchAI(false);
        hero->SetIsCanRun(false);
        _caughtPlayers.emplace_back(hero);
        return true;
    }
    auto* mob = object.GetComponent<Heroes::AbstractMob>();
    if (!mob) mob = object.GetComponentInParent<Heroes::AbstractMob>();
    if (!mob) return false;
    for (const auto& held : _caughtMobs)
        if (held.Get() == mob) return false;
    _caughtMobs.emplace_back(mob);
    return true;
}

bool CatchCarrier::Holds(const Engine::GameObject& hero) const {
    // A reference whose hero is gone compares as not held, so the check never dereferences it.
    return std::any_of(_caughtPlayers.begin(), _caughtPlayers.end(),
                       [&](const auto& held) { return held && held->gameObject() == &hero; });
}

void CatchCarrier::PushFoundObjects(const Engine::Vector3& position, const Engine::Vector3& forward,
                                    bool pushCreatures) {
    // Without a reference position the first difference would be measured from the origin and
    // throw the heroes across the map. For example, a first call at x = 10 moves nobody, and a
    // second at x = 10.3 moves each living held hero by 0.3.
    if (!_initialized) {
        _currentPosition = position;
        _initialized = true;
        return;
    }
    _previousPosition = _currentPosition;
    _currentPosition = position;
    const Engine::Vector3 moved = _currentPosition - _previousPosition;
    for (const auto& held : _caughtPlayers) {
        auto* hero = held.Get();
        if (!hero || hero->IsDead()) continue;
        // Adding the carrier's movement keeps each hero's offset from it, so those caught at
        // different spots are not pulled into one point.
        hero->transform()->SetPosition(hero->transform()->Position() + moved);
    }
    if (!pushCreatures) return;
    for (const auto& held : _caughtMobs)
        if (auto* mob = held.Get()) mob->PushBack(forward * 2.0f, 1, 0.1f);
}

bool CthulhuSharkMover::IsOwnShark() const {
    const auto* view = GetComponent<Net::NetworkView>();
    return view && view->IsMine();
}

void CatchCarrier::ClearTargets() {
    for (const auto& held : _caughtPlayers) {
        auto* hero = held.Get();
        if (!hero) continue;
        hero->SwitchAI(true);
        hero->SetIsCanRun(true);
    }
    // The next carry must take a fresh reference position, or its first step would include all the
    // distance covered since this release.
    _initialized = false;
    _caughtPlayers.clear();
    // With the lists empty a repeated call changes nothing, which matters because both StartDamage
    // and OnDisable release the catch.
    _caughtMobs.clear();
}

// ---- the shark

Net::ValueArray CthulhuSharkMover::Data(float moveDistance, Heroes::Team team) {
    return Payload.Write(moveDistance, static_cast<std::int32_t>(team));
}

void CthulhuSharkMover::RegisterComponentTypes(Engine::Resources& resources) {
    using json = nlohmann::json;
    resources.RegisterComponentType("SharkAnimationListener", [](Engine::GameObject& g, const json&) {
        return static_cast<Engine::Component*>(g.AddComponent<SharkAnimationListener>());
    });
    // The shark's parts: the model (hidden until it comes up) with its renderer, animator, jump event and
    // scale tween, the swimming effect and the swimming sound.
    resources.RegisterComponentType("CthulhuSharkMover", [](Engine::GameObject& g, const json&) {
        auto* mover = g.AddComponent<CthulhuSharkMover>();
        auto* model = ChildNamed(g, "SharkModel");
        model->SetActive(false);
        auto* renderer = model->GetOrAddComponent<Engine::SkinnedMeshRenderer>();
        if (!renderer->GetSharedMaterial()) renderer->SetSharedMaterial(std::make_shared<Engine::Material>());
        auto* animator = model->GetOrAddComponent<Engine::Animator>();
        // An animator that already has a swim state keeps its own states and events; the
        // substitutes are added only when it is missing.
        if (!animator->HasState("Swim")) {
            animator->AddState("Swim", Engine::AnimationClip(1, true));
            animator->AddState(
                JumpState, Engine::AnimationClip(JumpLength, false, {{JumpEventTime, "JumpCollision", {}}}));
            animator->SetBool(CanMoveParameter, true);
        }
        auto* tween = model->GetOrAddComponent<UI::TweenScale>();
        tween->from = Engine::Vector3(0.1f);
        tween->to = Engine::Vector3(1);
        tween->duration = 0.3f;
        tween->ignoreTimeScale = false;
        mover->_sharkObject.Reset(model);
        mover->_sharkRender.Reset(renderer);
        mover->_animator.Reset(animator);
        mover->_tweenScale.Reset(tween);
        mover->_animationListener.Reset(model->GetOrAddComponent<SharkAnimationListener>());
        auto* swim = ChildNamed(g, "SwimEffect");
        swim->GetOrAddComponent<Engine::ParticleSystem>()->loop = true;
        mover->_ultaDurationEffect.Reset(swim);
        auto* audio = g.GetOrAddComponent<Engine::AudioSource>();
        audio->loop = true;
        mover->_audioSource.Reset(audio);
        return static_cast<Engine::Component*>(mover);
    });
}

void CthulhuSharkMover::Start() {
    auto* view = GetComponent<Net::NetworkView>();
    // The payload is empty both when there is no view and when its data does not fit the
    // declaration, for instance a distance that is not finite.
    const auto data = view ? view->Payload(Payload) : std::nullopt;
    if (!data) {
        // Without its data the shark neither swims nor strikes; its owner takes it away.
        if (!view) Engine::Log::Error("[Ulta] Акула без данных создания: дистанция и команда");
        _isCanMove = false;
        DestroySelf();
        return;
    }
    const auto& [distance, team] = *data;
    Init(distance, static_cast<Heroes::Team>(team));
}

// The order matters: the material must be set before any fade, and the path must exist before
// MoveShark starts, because an empty path makes the shark surface at once. The flag makes later
// calls do nothing, so the path and the coroutines are set up once.
void CthulhuSharkMover::Init(float moveDistance, Heroes::Team team) {
    if (initialised) return;
    initialised = true;
    LAYER_FOR_VISIBLE = Engine::LayerMask::NameToLayer("Weapon");
    _moveDistance = moveDistance;
    _enemyWasFinded = false;
    if (auto* listener = _animationListener.Get())
        jumpConnection = listener->OnJumpCollision.Connect([this] { StartEndMovingEffect(); });
    // The team has to be known before contacts count, which is why OnTriggerEnter ignores them
    // until Init has begun.
    _team = team;
    InitMaterial();
    BuildPath();
    StartScaling();
    StartMoving();
}

void CthulhuSharkMover::InitMaterial() {
    if (auto* renderer = _sharkRender.Get()) _visualMaterial = renderer->GetMaterial();
    StartCoroutine(SetMaterialVisual(Visibility::Half, 0));
}

float CthulhuSharkMover::Alpha() const {
    return _visualMaterial ? _visualMaterial->GetFloat(AlphaProperty) : 0;
}

// Fades the material to a percentage over the given number of seconds, or sets it at once when the
// time is zero or less. From Half to Full in 1.5 seconds the alpha goes from 0.5 to 1 at about
// 0.33 per second. Without a material it ends immediately.
Engine::Routine CthulhuSharkMover::SetMaterialVisual(Visibility endValue, float delayUntill) {
    const float target = static_cast<float>(endValue) / 100.0f;
    if (!_visualMaterial) co_return;
    if (delayUntill <= 0) {
        _visualMaterial->SetFloat(AlphaProperty, target);
        co_return;
    }
    float current = _visualMaterial->GetFloat(AlphaProperty);
    const float speed = std::abs(target - current) / delayUntill;
    float remaining = delayUntill;
    while (remaining > 0) {
        const float dt = static_cast<float>(Engine::Time::DeltaTime());
        // Clamping to the target keeps a long frame from overshooting, whichever way the fade
        // runs.
        current = current < target ? std::min(target, current + speed * dt)
                                   : std::max(target, current - speed * dt);
        _visualMaterial->SetFloat(AlphaProperty, current);
        remaining -= dt;
        co_await Engine::NextFrame{};
    }
    _visualMaterial->SetFloat(AlphaProperty, target);
}

// Builds the path the shark will follow by dropping a ray every 2 units ahead. A distance of 5
// passes the loop test for 0, 2 and 4, so three points follow the starting one; a negative
// distance leaves only the start.
void CthulhuSharkMover::BuildPath() {
    _pathPoints.clear();
    _pathPoints.push_back(transform()->Position());
    const Engine::Vector3 forward = transform()->Forward();
    const auto terrain = Foundation::RuntimeValues::Layers().Terrain;
    for (int i = 2; _moveDistance >= static_cast<float>(i - 2); i += 2) {
        const Engine::Vector3 from = _pathPoints.back() + Engine::Vector3(0, 2, 0) + forward * 2.0f;
        Engine::RaycastHit hit;
        // The ray starts 2 above the last point and is 5 long, so with a level heading the ground
        // may rise by up to 2 or fall by up to 3 per step. The first miss, such as a cliff edge,
        // ends the path there.
        if (!Engine::Physics::Raycast(from, {0, -1, 0}, hit, 5, terrain)) break;
        _pathPoints.push_back(hit.point);
    }
}

void CthulhuSharkMover::StartScaling() {
    if (auto* model = _sharkObject.Get()) model->SetActive(true);
    if (auto* tween = _tweenScale.Get()) tween->PlayForward();
}

void CthulhuSharkMover::StartMoving() {
    StartCoroutine(SetMaterialVisual(Visibility::Full, 1.5f));
    StartCoroutine(MoveShark());
}

Engine::Routine CthulhuSharkMover::MoveShark() {
    for (std::size_t index = 0;; ++index) {
        // Running out of points is the normal end of the swim. If a trigger has already stopped
        // the shark, the guard in StopMove makes this call do nothing.
        if (index >= _pathPoints.size() || !_isCanMove) {
            StopMove();
            co_return;
        }
        // Measured from where the shark really is, not from the previous point, so an overshoot on
        // one stretch is corrected on the next.
        const Engine::Vector3 delta = _pathPoints[index] - transform()->Position();
        const float length = glm::length(delta);
        // The first point is where the shark stands: nothing to swim and no direction to face.
        if (length <= 0) continue;
        const Engine::Vector3 step =
            delta / length * static_cast<float>(Engine::Time::DeltaTime()) * MoveSpeed;
        transform()->SetRotation(Engine::Quat::LookRotation(delta));
        float passed = 0;
        // Both sides are squared lengths. A stretch of 2 at 0.02 seconds per frame covers 0.3 a
        // frame and ends after seven frames, when 2.1 squared exceeds 4.
        while (glm::dot(delta, delta) > passed * passed) {
            transform()->SetPosition(transform()->Position() + step);
            passed += static_cast<float>(Engine::Time::DeltaTime()) * MoveSpeed;
            // Must follow the shark's own move, since the carrier derives the heroes' shift from
            // the new position.
            carrier.PushFoundObjects(transform()->Position(), transform()->Forward(), IsOwnShark());
            co_await Engine::NextFrame{};
        }
    }
}

void CthulhuSharkMover::OnTriggerEnter(Engine::Collider* other) {
    // Once surfaced the catch has been let go: nobody is caught any more, so nobody stays held.
    if (!other || !_isCanMove || !initialised) return;
    if (IsItPlayerOrBot(*other)) {
        carrier.RememberThisObject(*other->gameObject(), _team);
        if (!_enemyWasFinded) {
            _enemyWasFinded = true;
            // From the first contact with a hero or creature the shark's object moves to the
            // "Weapon" layer; the flag keeps this to one change.
            gameObject()->SetLayer(LAYER_FOR_VISIBLE);
        }
    } else if (_enemyWasFinded) {
        // Anything that is neither hero nor creature stops the shark only after such a contact;
        // before that it swims on through.
        StopMove();
    }
}

void CthulhuSharkMover::StopMove() {
    // Several paths lead here, and this guard lets only the first one through, so OnStartDamage is
    // raised once per shark.
    if (!_isCanMove) return;
    _isCanMove = false;
    if (auto* animator = _animator.Get()) {
        animator->SetBool(CanMoveParameter, false);
        // The stand-in animator has no bool transitions: the jump follows the flag here.
        if (animator->HasState(JumpState) && animator->gameObject()->ActiveInHierarchy())
            animator->Play(JumpState);
    }
    StartDamage();
}

void CthulhuSharkMover::StartDamage() {
    // Heroes get their control back before the strike is announced, so listeners find nobody held
    // any more.
    carrier.ClearTargets();
    OnStartDamage.Invoke(transform()->Position());
    // The wait lets the jump and its effects play out before the object goes.
    Invoke([this] { DestroySelf(); }, 1.0);
}

void CthulhuSharkMover::DestroySelf() {
    auto* view = GetComponent<Net::NetworkView>();
    // Only the owner's copy may ask for the network removal; on other clients this does nothing
    // and the copy waits for the owner.
    if (view && view->IsMine()) Net::Network::Get().Destroy(view);
}

// Runs from the jump clip's event, not from StopMove, so the swimming effect and sound give way to
// the final ones partway through the jump.
void CthulhuSharkMover::StartEndMovingEffect() {
    if (auto* effect = _ultaDurationEffect.Get()) effect->SetActive(false);
    Foundation::LocalObjectPool::GetObjectFromPool(
        SHARK_END_VFX, transform()->Position() + Engine::Vector3(0, 1, 0), Engine::Quaternion(1, 0, 0, 0), 0);
    PlayEndAFX();
}

void CthulhuSharkMover::PlayEndAFX() {
    if (auto* audio = _audioSource.Get()) audio->Stop();
    if (auto* controller = AudioSystem::AudioController::Instance())
        controller->PlayControllerClipInPoint(AudioSystem::AudioClipTypeEnum::SharkSwimEnd,
                                              transform()->Position());
}

void CthulhuSharkMover::OnDisable() {
    // A shark taken away mid-swim lets its catch go.
    carrier.ClearTargets();
}

// ---- the ulta

UltaCuboCthulhu::UltaCuboCthulhu(UltaController& controller, UltaParameters parameters)
    : UltaMethodsAbstract(controller, std::move(parameters)) {
    specificUltaSettings = {{UltaSettingsType::IsDefaultWeapon, true}};
}

void UltaCuboCthulhu::InternalStartUltaTransition() {
    AddTemporary();
    CurrentUltaState = UltaState::us1_Prepare;
    // Read before spawning because the weapon supplies the shark's template and distance, and kept
    // in a member because its damage is needed later, when the shark surfaces.
    _curWeapon =
        Heroes::WeaponsStaticLib::GetWeapon(currentParameters.weaponID, currentParameters.weaponLevel);
    // One shark for every client, made by the hero's owner; the copies act on their own clients.
    if (IsMine()) SpawnShark(_curWeapon, HeroTransform());
}

void UltaCuboCthulhu::SpawnShark(const Heroes::Weapon& curWeapon, Engine::Transform& playerTransform) {
    auto* heroView = Controller().GetComponent<Net::NetworkView>();
    if (!heroView) return;
    // The shark starts 2 units ahead of the hero and takes its rotation, which gives BuildPath its
    // heading.
    const Engine::Vector3 position = playerTransform.Position() + playerTransform.Forward() * 2.0f;
    auto* shark = Net::Network::Get().InstantiateFor(
        *heroView, curWeapon.WeaponTemplate(), position, playerTransform.Rotation(), 0,
        CthulhuSharkMover::Data(curWeapon.WeaponDistance(), OwnTeam()));
    auto* mover = shark ? shark->GetComponent<CthulhuSharkMover>() : nullptr;
    if (!mover) {
        Engine::Log::Error("[Ulta] Шаблон акулы без CthulhuSharkMover: " + curWeapon.WeaponTemplate());
        return;
    }
    _ultaLogic.Reset(mover);
    // Only the spawning client gets this connection, so the shark copies elsewhere surface without
    // triggering the ulta's damage.
    strike = mover->OnStartDamage.Connect([this](const Engine::Vector3& p) { StartSharkDamage(p); });
}

void UltaCuboCthulhu::StartSharkDamage(const Engine::Vector3& damagePosition) {
    // The method is public, so ownership is checked here again: damage must come from one client,
    // not once from each.
    if (!IsMine()) return;
    const auto colliders = Engine::Physics::OverlapSphere(
        damagePosition, _damageRadius, WithCreatures(Foundation::RuntimeValues::Layers().BittablePlayer));
    std::vector<const Engine::Component*> struck;
    // A target with several colliders in the sphere is returned several times; remembering the
    // resolved component makes it take damage once.
    auto once = [&struck](const Engine::Component* target) {
        if (std::find(struck.begin(), struck.end(), target) != struck.end()) return false;
        struck.push_back(target);
        return true;
    };
    for (auto* collider : colliders) {
        if (!collider) continue;
        const auto& tag = collider->gameObject()->Tag();
        if (tag == "Player" || tag == "Beatable") {
            // The null check comes first so that a collider without a handler is never recorded as
            // struck.
            if (auto* handler = OnHeroOf<Heroes::DamageHandler>(*collider); handler && once(handler))
                ApplyDamageToTargets(*handler, _curWeapon.WeaponDamage());
        } else if (tag == "Mob") {
            // Creatures take damage through their own method, which is also given the weapon, the
            // hero's position and the team data.
            if (auto* mob = OnHeroOf<Heroes::AbstractMob>(*collider); mob && once(mob))
                mob->Damage(_curWeapon.WeaponDamage(), currentParameters.weaponID, HeroTransform().Position(),
                            _teamData());
        }
    }
}

}  // namespace Quornix::Effects::Ulta
