/*
 * Runs a ranged attack as a chain of coroutines, from the aiming test to the callback that ends
 * it. Attack keeps the callback and sends a call to all machines; on each receiver Puke computes
 * and draws a series of arcs, while only the master deals damage at their ends. Puke then hands
 * its last arc to Decline, which erases it, stamps the time that Aiming measures the reload from,
 * and runs the callback. Strike reads its centre from the end marker, so Puke must place the
 * marker first.
 */
#include "ai/mobs/DuckRangeAttack.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "ai/mobs/DuckSpawner.h"
#include "ai/mobs/MobAnimatorSync.h"
#include "ai/mobs/MobArena.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/util/StaticUtilites.h"
#include "heroes/PlayerDamageHandler.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/rendering/LineRenderer.h"
#include "platform/net/NetworkView.h"

namespace Quornix::AI {

void DuckRangeAttack::Awake() {
    AbstractWeaponLogic::Awake();
    if (!_networkView) _networkView.Reset(GetComponentInParent<Net::NetworkView>());
    if (!_duckAudio) _duckAudio.Reset(GetComponentInParent<DuckAudio>());
    if (!_duckHead) _duckHead.Reset(transform());
    if (Net::NetworkView* view = _networkView.Get())
        view->On(this, StartAttackCall, [this] { StartAttack(); });
}

bool DuckRangeAttack::Aiming() {
    // _lastUsingTime is stamped when Decline finishes, so the reload counts from the end of an
    // attack, not from its launch. Its initial -1e9 lets the first attack through at once.
    if (Engine::Time::SinceStart() - _lastUsingTime < fireRate) return false;
    MobArena* arena = MobArena::Current();
    Engine::Transform* head = _duckHead.Get();
    if (!arena || !head) return false;
    const Engine::Vector3 at = transform()->Root()->Position();
    for (Engine::Transform* player : arena->GetOnlyPlayers()) {
        const float d = glm::length(player->Position() - at);
        // Only the outer half of the reach qualifies: with a distance of 10, a player at 7 passes,
        // while 5 and 10 are both refused.
        if (!(d > distance / 2 && d < distance)) continue;
        const Engine::Vector3 to = player->Position() - head->Position();
        const float length = glm::length(to);
        if (length > 1e-6f && Engine::Physics::Raycast(head->Position(), to / length)) return true;
    }
    return false;
}

void DuckRangeAttack::Attack(std::function<void()> endAttackAction) {
    _endAttackAction = std::move(endAttackAction);
    if (Net::NetworkView* view = _networkView.Get()) view->Send(StartAttackCall, Net::RpcTarget::All);
}

void DuckRangeAttack::StartAttack() {
    StartCoroutine(Puke());
}

std::vector<Engine::Vector3> DuckRangeAttack::Trajectory(float velocity) const {
    const Engine::Transform* head = _duckHead.Get();
    const Engine::Vector3 start = head ? head->Position() : transform()->Position();
    const Engine::Vector3 forward = head ? head->Forward() : Engine::Vector3(0, 0, 1);
    const Engine::Vector3 up = head ? head->Up() : Engine::Vector3(0, 1, 0);
    const float g = std::abs(Engine::Physics::Gravity().y);
    const float radians = glm::radians(_angle);
    std::vector<Engine::Vector3> points{start};
    Engine::Vector3 previous{0};
    float t = 0;
    for (int appended = 0; appended < MaxArcPoints; ++appended) {
        t += ArcStep;
        // With speed 8, angle 60 and gravity 10, the first step (t = 0.1) ends 0.4 forward and
        // about 0.64 up: 8 * 0.866 * 0.1 - 10 * 0.01 / 2.
        const Engine::Vector3 offset = forward * (velocity * std::cos(radians) * t) +
                                       up * (velocity * std::sin(radians) * t - g * t * t / 2);
        const Engine::Vector3 step = offset - previous;
        const float length = glm::length(step);
        // Each ray covers just the segment from the previous point. A zero-length step casts none,
        // since it has no direction to divide out.
        const bool hit =
            length > 0 && Engine::Physics::Raycast(start + previous, step / length, length, PukeMask);
        points.push_back(start + offset);
        if (hit) break;
        previous = offset;
    }
    return points;
}

void DuckRangeAttack::Draw(const std::vector<Engine::Vector3>& points) {
    if (Engine::LineRenderer* line = _lineRenderer.Get()) line->SetPositions(points);
}

Engine::Routine DuckRangeAttack::Puke() {
    isStopAttack = false;
    lastSpeeds.clear();
    if (MobAnimatorSync* anim = _mobAnimatorSync.Get()) anim->RPC_StartRangeAttack();
    co_await Engine::WaitForSeconds{WindUp};
    if (DuckAudio* audio = _duckAudio.Get()) audio->StartPuke();
    std::vector<Engine::Vector3> points;
    co_await Engine::WaitForSeconds{_pauseBetweenRecount};
    for (int i = 0; i < Recounts && !isStopAttack; ++i) {
        if (i > 0) co_await Engine::WaitForSeconds{_pauseBetweenRecount};
        // The stop flag can be raised during the wait, so it is tested again before another arc is
        // drawn and struck.
        if (isStopAttack) break;
        const float speed = _velocityModificator + static_cast<float>(i);
        lastSpeeds.push_back(speed);
        points = Trajectory(speed);
        Draw(points);
        if (Engine::GameObject* end = endPoint.Get()) {
            end->SetActive(true);
            // The last point is the end of the step that hit and may lie past the surface, so the
            // marker takes the one before it. Trajectory returns at least two points, which keeps
            // this index valid.
            end->transform()->SetPosition(points[points.size() - 2]);
        }
        if (IsMaster()) Strike();
    }
    if (DuckAudio* audio = _duckAudio.Get()) audio->StopPlay();
    StartCoroutine(Decline(std::move(points)));
    if (MobAnimatorSync* anim = _mobAnimatorSync.Get()) anim->RPC_EndRangeAttack();
}

void DuckRangeAttack::Strike() {
    const Engine::GameObject* end = endPoint.Get();
    if (!end) return;
    const Engine::Vector3 centre = end->transform()->Position();
    // A hero with several colliders is struck once a recount.
    for (Engine::Collider* c :
         scratch.Sphere(centre, distance, Foundation::RuntimeValues::Layers().BittablePlayer)) {
        if (!c->gameObject()->CompareTag("Player")) continue;
        if (!Foundation::StaticUtilites::InTagetGrenadeSphere(centre, *c->transform(), _damageRadius))
            continue;
        auto* handler = c->GetComponentInParent<Heroes::PlayerDamageHandler>();
        if (handler && scratch.First(handler)) {
            handler->Damage(damage, 1, myTeamData);
            ++strikes;
        }
    }
}

Engine::Routine DuckRangeAttack::Decline(std::vector<Engine::Vector3> points) {
    // An attack stopped before its first recount arrives with no points: the loop is skipped, but
    // the reload stamp and the callback still follow.
    while (!points.empty()) {
        co_await Engine::WaitForSeconds{DeclineStep};
        points.erase(points.begin());
        Draw(points);
    }
    co_await Engine::WaitForSeconds{DeclineEnd};
    _lastUsingTime = Engine::Time::SinceStart();
    if (_endAttackAction) {
        // Once: the end lets the attack logic aim again.
        std::function<void()> action = std::move(_endAttackAction);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly. Doing
        // that before the call keeps a callback that action() may install through Attack from
        // being wiped.
        _endAttackAction = nullptr;
        action();
    }
    if (Engine::GameObject* end = endPoint.Get()) end->SetActive(false);
}

}  // namespace Quornix::AI
