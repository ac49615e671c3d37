/*
 * Starts the castle's fall once, then sets off pooled explosions at random points around a centre,
 * one per interval, and records each point.
 */
#include "battle/escort/GameOverExplosion.h"

#include "battle/escort/FinaleSupport.h"

#include "foundation/audio/AudioController.h"
#include "foundation/pools/LocalObjectPool.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"

namespace Quornix::Battle {

using Finale::FrameTime;
using Finale::PlayAt;

void GameOverExplosion::StartExplosion() {
    if (started) return;
    started = true;
    if (Engine::GameObject* vfx = IslandDownVFX.Get()) vfx->SetActive(true);
    if (UI::TweenPosition* shaker = castleObjectShaker.Get()) shaker->PlayForward();
    if (UI::TweenPosition* mover = castleObjectMover.Get()) mover->PlayForward();
    StartCoroutine(Series(Engine::Ref<GameOverExplosion>(this)));
}

// Picks a height, an angle about the up axis from forward, and a distance. Height 1, angle 90 and
// radius 8 give a point 1 above the centre and 8 out to the side.
Engine::Vector3 GameOverExplosion::NextPoint(const Engine::Vector3& centre) const {
    const float h = Engine::Random::RangeFloat(HeightZone.x, HeightZone.y);
    const float a = Engine::Random::RangeFloat(FromAngle, ToAngle);
    const float r = Engine::Random::RangeFloat(RadiusZone.x, RadiusZone.y);
    const Engine::Vector3 direction = Engine::Quat::AngleAxis(a, Engine::Vec::Up()) * Engine::Vec::Forward();
    return centre + Engine::Vec::Up() * h + direction * r;
}

Engine::Routine GameOverExplosion::Series(Engine::Ref<GameOverExplosion> self) {
    // The centre is read once, so the series does not follow a transform that moves while it runs.
    const Engine::Vector3 centre =
        self->CenterExplosions ? self->CenterExplosions->Position() : self->transform()->Position();
    // The reference is tested again after each wait, since the component may be gone by then. The
    // default 50 explosions at 0.2 s take about 10 s.
    for (int i = 0; self && i < self->CountGameOverExplosions; ++i) {
        if (!self->ExplosionNames.empty()) {
            // Three names ask for RangeInt(0, 3), so the upper bound must be left out of the
            // result.
            const auto& name = self->ExplosionNames[static_cast<std::size_t>(
                Engine::Random::RangeInt(0, static_cast<int>(self->ExplosionNames.size())))];
            const Engine::Vector3 point = self->NextPoint(centre);
            Foundation::LocalObjectPool::GetObjectFromPool(name, point, Engine::Quat::Identity(), -1);
            PlayAt(AudioSystem::AudioClipTypeEnum::CastleExplosion, point);
            self->explosions.push_back(point);
        }
        co_await Engine::WaitForSeconds{self->IntervalBetweenExplosions};
    }
}

}  // namespace Quornix::Battle
