/*
 * Deals the scream's hits and throws, and runs the visual effect that goes with such a scream.
 * When the ulta starts, StartEnemyAttack makes one box search, applies damage at once and queues
 * the targets to be thrown in _pushEnemy and _pushMob. FixedUpdateUltaState then spends those
 * queues as impulses over the following physics steps, and InstantUltaEnd drops what is left.
 * DovakinWhiteScreaMover is purely visual: its coroutine places ground pieces step by step while
 * Update moves the dome and advances a GroundObjectAnimation for each placed piece.
 */
#include "effects/ultas/UltaCuboKin.h"
#include "effects/ultas/CreatureLayer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "effects/ultas/UltaController.h"
#include "foundation/pools/LocalObjectPool.h"
#include "foundation/settings/RuntimeValues.h"
#include "heroes/DamageHandler.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/MeshRenderer.h"

namespace Quornix::Effects::Ulta {

// ---- ground pieces

void GroundObjectAnimation::StartAnimation(Engine::Transform& groundObject, const Engine::Vector3& downPoint,
                                           const Engine::Vector3& upPoint, float timeAnimation) {
    // Resets every running field, so the same object can be started again. The piece jumps to
    // DownPoint immediately instead of waiting for the first update.
    _isAnimationEnd = false;
    _toggleUpDown = true;
    GroundObject.Reset(&groundObject);
    DownPoint = downPoint;
    UpPoint = upPoint;
    TimeAnimation = timeAnimation;
    _timerAnimation = 0;
    _countCycle = 1;
    groundObject.SetPosition(DownPoint);
}

// Runs two legs of TimeAnimation seconds each, up and then down, with _toggleUpDown telling which
// one is active. A piece that has been destroyed meanwhile ends the animation.
void GroundObjectAnimation::UpdateAnimation(float deltaTime) {
    if (_isAnimationEnd) return;
    auto* piece = GroundObject.Get();
    if (!piece) {
        _isAnimationEnd = true;
        return;
    }
    _timerAnimation += deltaTime;
    // The division is reached only when the timer is below TimeAnimation, so a duration of zero
    // skips it and goes straight to the end of the leg.
    if (_timerAnimation < TimeAnimation) {
        const float t = _timerAnimation / TimeAnimation;
        piece->SetPosition(_toggleUpDown ? glm::mix(DownPoint, UpPoint, t) : glm::mix(UpPoint, DownPoint, t));
        return;
    }
    // Time beyond the end of a leg is dropped, not carried over. The exact end point is set below,
    // so a long frame cannot leave the piece short of it.
    _timerAnimation = 0;
    if (_toggleUpDown) {
        piece->SetPosition(UpPoint);
    } else {
        piece->SetPosition(DownPoint);
        // StartAnimation sets one cycle, so the first return to DownPoint finishes the animation
        // and puts the piece 10 units lower, under the ground.
        if (--_countCycle <= 0) {
            _isAnimationEnd = true;
            piece->SetPosition(DownPoint - Engine::Vector3(0, 10, 0));
        }
    }
    _toggleUpDown = !_toggleUpDown;
}

// ---- the scream effect

void DovakinWhiteScreaMover::RegisterComponentTypes(Engine::Resources& resources) {
    using json = nlohmann::json;
    // Builds the dome as a child with its own new material, so tinting it does not touch another
    // effect's material. A missing or non-numeric rightOffset keeps the default.
    resources.RegisterComponentType("DovakinWhiteScreaMover", [](Engine::GameObject& g, const json& j) {
        auto* mover = g.AddComponent<DovakinWhiteScreaMover>();
        auto* dome = Engine::GameObject::Create("Dome");
        dome->transform()->SetParent(g.transform(), false);
        dome->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<Engine::Material>());
        mover->DomeGO.Reset(dome->transform());
        if (const auto it = j.find("rightOffset"); it != j.end() && it->is_number())
            mover->RightOffset = it->get<float>();
        return static_cast<Engine::Component*>(mover);
    });
}

void DovakinWhiteScreaMover::OnEnable() {
    StartCoroutine(Init());
}

// The one-frame wait lets the factory finish setting DomeGO and RightOffset before they are read.
// Update does nothing until _isInit is set at the end.
Engine::Routine DovakinWhiteScreaMover::Init() {
    co_await Engine::NextFrame{};
    transform()->SetLocalScale(Engine::Vector3(1));
    if (auto* dome = DomeGO.Get())
        if (auto* renderer = dome->gameObject()->GetComponent<Engine::MeshRenderer>())
            if (auto material = renderer->GetMaterial()) material->SetColor("_TintColor", TintColor);
    StartGroundObject();
    _isInit = true;
}

void DovakinWhiteScreaMover::Update() {
    if (!_isInit) return;
    const float dt = static_cast<float>(Engine::Time::DeltaTime());
    if (auto* dome = DomeGO.Get()) {
        dome->Translate(Engine::Vector3(0, 0, dt * AdwanceSpeed));
        _y = 10;
        // Width and depth grow at half the travel speed: at 30 units a second, one second moves
        // the dome by 30 and adds 15 to both. The height scale stays at 10.
        _x += dt * AdwanceSpeed * 0.5f;
        _z += dt * AdwanceSpeed * 0.5f;
        dome->SetLocalScale({_x, _y, _z});
    }
    UpdateGroundObjects();
}

void DovakinWhiteScreaMover::StartGroundObject() {
    _goAnimations.clear();
    // The slots must exist before the coroutine starts, because it stores pieces by step index.
    // The clamp keeps a negative CountSteps from turning into a huge unsigned size.
    _goAnimations.resize(static_cast<std::size_t>(std::max(CountSteps, 0)));
    StartCoroutine(RaiseGroundObjects());
}

// Position and axes are read once at the start, so the row of pieces stays straight even if the
// effect moves or turns between steps.
Engine::Routine DovakinWhiteScreaMover::RaiseGroundObjects() {
    float offset = 0;
    const Engine::Vector3 origin = transform()->Position();
    const Engine::Vector3 forward = transform()->Forward();
    const Engine::Vector3 right = transform()->Right();
    _curStepPos = origin + forward * StartOffset;
    _stepRotation = transform()->Rotation();
    for (int i = 0; i < CountSteps; ++i) {
        // The ray starts 10 above the step and is 20 long, so it finds ground from 10 above to 10
        // below the effect's height. Each call draws its own sideways shift.
        auto probe = [&](float ahead, Engine::RaycastHit& hit) {
            const Engine::Vector3 from = _curStepPos + Engine::Vector3(0, 10, 0) + forward * ahead +
                                         right * Engine::Random::RangeFloat(-RightOffset, RightOffset);
            return Engine::Physics::Raycast(from, {0, -1, 0}, hit, 20, Engine::LayerMask(GroundLayerMask));
        };
        Engine::RaycastHit first, second;
        // 1000 marks a miss, and the test against 900 below rejects it. Ground at a height of 900
        // or more would therefore count as missing too.
        const float y1 = probe(RayInterval.x, first) ? first.point.y : 1000.0f;
        // The second probe comes first in the condition so that its hit is filled before it is
        // read. Both probes must find ground, and the lower hit wins: heights 2.0 and 1.4 place
        // the piece at 1.4.
        if (probe(RayInterval.y, second) && y1 < 900 && second.point.y < 900)
            InstantiateGroundObject(i, std::min(y1, second.point.y));
        // The running offset starts from 0, not from StartOffset. With draws of 3 and 2.5 the
        // first three steps lie 1.5, 3 and 5.5 ahead of the origin.
        offset += Engine::Random::RangeFloat(LengthBetweenSteps.x, LengthBetweenSteps.y);
        _curStepPos = origin + forward * offset;
        co_await Engine::WaitForSeconds{StepTime};
    }
}

void DovakinWhiteScreaMover::InstantiateGroundObject(int i, float y) {
    auto* piece = Foundation::LocalObjectPool::GetObjectFromPool(
        GroundPiece, {_curStepPos.x, y, _curStepPos.z}, _stepRotation, 0);
    // Without a piece the slot stays null, which UpdateGroundObjects skips.
    if (!piece) return;
    const Engine::Vector3 at = piece->transform()->Position();
    auto animation = std::make_unique<GroundObjectAnimation>();
    // With the default DownUpCoof, a piece placed at height 2 moves between 1.9 and 2.1.
    animation->StartAnimation(*piece->transform(), at - Engine::Vector3(0, DownUpCoof.x, 0),
                              at + Engine::Vector3(0, DownUpCoof.y, 0), TimeStepAnimation);
    _goAnimations[static_cast<std::size_t>(i)] = std::move(animation);
}

void DovakinWhiteScreaMover::UpdateGroundObjects() {
    const float dt = static_cast<float>(Engine::Time::DeltaTime());
    for (auto& piece : _goAnimations)
        if (piece) piece->UpdateAnimation(dt);
}

// ---- the ulta

UltaCuboKin::UltaCuboKin(UltaController& controller, UltaParameters parameters)
    : UltaMethodsAbstract(controller, std::move(parameters)) {
    specificUltaSettings = {{UltaSettingsType::IsDefaultWeapon, true}};
}

void UltaCuboKin::InternalStartUltaTransition() {
    AddTemporary();
    _screamRot = HeroTransform().Rotation();
    CurrentUltaState = UltaState::us1_Prepare;
    StartEnemyAttack();
    Foundation::LocalObjectPool::GetObjectFromPool(ScreamEffect, HeroTransform().Position(), _screamRot,
                                                   _lifeTime);
}

// The radius parameter serves as the length of the box. For a radius of 20 the centre is 10 ahead
// and the half depth is 10, so the box runs from the hero to 20 ahead, 4 wide and 20 high.
BoxAttackingParams UltaCuboKin::ScreamBox() const {
    const float half = currentParameters.radius * 0.5f;
    BoxAttackingParams box;
    box.center = HeroTransform().Position() + HeroTransform().Forward() * half;
    box.halfExtents = {2, 10, half};
    box.damagedMask = WithCreatures(Foundation::RuntimeValues::Layers().BittablePlayer);
    return box;
}

// Only the owning client deals damage and fills the push lists; on other clients the search
// changes nothing.
void UltaCuboKin::StartEnemyAttack() {
    _count = 0;
    const bool mine = IsMine();
    // A hero is struck and thrown once, whichever of its colliders are in the box.
    std::vector<const Engine::Component*> struck;
    for (auto* collider : FindByBox(ScreamBox(), HeroTransform().Rotation())) {
        if (!collider) continue;
        const auto& tag = collider->gameObject()->Tag();
        if ((tag == "Player" || tag == "Beatable") && mine) {
            auto* handler = OnHeroOf<Heroes::DamageHandler>(*collider);
            if (!handler || std::find(struck.begin(), struck.end(), handler) != struck.end()) continue;
            struck.push_back(handler);
            ApplyDamageToTargets(*handler, currentParameters.damage);
            // The team test follows the damage call, so teammates also pass through
            // ApplyDamageToTargets but are never thrown or counted.
            if (handler->TeamNumber() == OwnTeam()) continue;
            if (auto* push = OnHeroOf<Heroes::BodyPush>(*collider)) {
                _pushEnemy.emplace_back(push);
                ++_count;
            }
        } else if (tag == "Mob") {
            auto* mob = OnHeroOf<Heroes::AbstractMob>(*collider);
            if (!mob || std::find(struck.begin(), struck.end(), mob) != struck.end()) continue;
            struck.push_back(mob);
            // A creature's hit and throw reach every client through the creature itself: the client that
            // dealt the hit sends them.
            if (!mine) continue;
            mob->Damage(currentParameters.damage, currentParameters.weaponID, HeroTransform().Position(),
                        _teamData());
            _pushMob.emplace_back(mob);
        }
    }
    if (_count > 0) _curPushTimes = 0;
}

// With only heroes caught, the first step gives each one an upward and a forward impulse, the
// second a forward one only, and the third empties the list.
void UltaCuboKin::FixedUpdateUltaState() {
    const Engine::Vector3 up(0, 1, 0);
    const Engine::Vector3 forward = glm::normalize(HeroTransform().Forward());
    if (!_pushEnemy.empty()) {
        // Targets destroyed since the last step are removed first, which is why the loop uses
        // Get() without a null check.
        std::erase_if(_pushEnemy, [](const auto& entry) { return !entry; });
        for (const auto& entry : _pushEnemy) {
            auto* push = entry.Get();
            if (_curPushTimes < _pushTimesUp) push->AddForce(up * _throwUp, Engine::ForceMode::Impulse);
            if (_curPushTimes >= _pushTimesForward) {
                // Clearing invalidates the loop's iterators, so the break must follow at once.
                _pushEnemy.clear();
                break;
            }
            push->AddForce(forward * _throwForward, Engine::ForceMode::Impulse);
        }
        ++_curPushTimes;
    }
    if (!_pushMob.empty()) {
        std::erase_if(_pushMob, [](const auto& entry) { return !entry; });
        for (const auto& entry : _pushMob) {
            auto* mob = entry.Get();
            if (_curPushTimes < _pushTimesUp) mob->PushBack(up * _throwUp, 1, 1);
            if (_curPushTimes >= _pushTimesForward) {
                _pushMob.clear();
                break;
            }
            mob->PushBack(forward * _throwForward, 1, 1);
        }
        ++_curPushTimes;
    }
}

// Creatures still queued get SetCanRun(true) before the list is dropped; those already released by
// FixedUpdateUltaState are no longer in it.
void UltaCuboKin::InstantUltaEnd() {
    _pushEnemy.clear();
    for (const auto& entry : _pushMob)
        if (auto* mob = entry.Get()) mob->SetCanRun(true);
    _pushMob.clear();
    UltaMethodsAbstract::DoLogic_us3_UsingEnd();
}

}  // namespace Quornix::Effects::Ulta
