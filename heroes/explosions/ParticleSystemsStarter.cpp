/*
 * Drives the plume of a flying shell from its first frame until the shell is gone. Start ties the
 * trail to the Explosion on the same object, Update then poses the plume in the way PlumeType
 * asks, and the first collision ends both the posing and the particles. When the explosion's event
 * fires, DetachTrail hands the plume to a WaitBeforeDestroyPS timer so that it can outlive the
 * shell.
 */
#include "heroes/explosions/ParticleSystemsStarter.h"

#include "heroes/explosions/Explosion.h"
#include "heroes/explosions/WaitBeforeDestroyPS.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/rendering/ParticleSystem.h"

namespace Quornix::Heroes {

void ParticleSystemsStarter::Awake() {
    // Where the shell was made: the first frame's plume runs from here, after the shell's first move.
    previous = startPosition = transform()->Position();
}

void ParticleSystemsStarter::Start() {
    if (IsDestroyAfterExplosion)
        if (auto* boom = GetComponent<Explosion>()) {
            explosion.Reset(boom);
            subscription = boom->ExplosionGODestroyEvent.Add([this] { DetachTrail(); });
        }
    for (auto& system : ArrayOfPSystems)
        if (auto* ps = system.Get()) ps->Play();
}

void ParticleSystemsStarter::Update() {
    if (_isColHappened) return;
    const Engine::Vector3 current = transform()->Position();
    switch (PlumeType) {
        case Heroes::PlumeType::Rectilinear:
            if (auto* root = ParticlesRoot.Get()) {
                root->SetPosition(previous);
                // The plume sits one frame behind and faces back along the flight: for a move from
                // z 0 to z 2 its forward is (0, 0, -2). A shell that stood still gives no
                // direction, so the old one stays.
                if (Engine::Vec::SqrMagnitude(previous - current) > 0) root->SetForward(previous - current);
            }
            previous = current;
            break;
        case Heroes::PlumeType::Arc:
            if (Engine::Vec::SqrMagnitude(current - previous) > 0)
                transform()->SetForward(current - previous);
            previous = current;
            break;
        case Heroes::PlumeType::ToDirection:
            if (firstFrame)
                if (auto* root = ParticlesRoot.Get();
                    root && Engine::Vec::SqrMagnitude(current - startPosition) > 0)
                    root->SetForward(current - startPosition);
            break;
        case Heroes::PlumeType::SpeedDirection:
            // A per-frame step by design, not scaled by time.
            transform()->SetPosition(current + SpeedDirection);
            break;
        case Heroes::PlumeType::None:
        case Heroes::PlumeType::Spiral:
            break;
    }
    firstFrame = false;
}

void ParticleSystemsStarter::OnCollisionEnter(const Engine::Collision&) {
    if (_isColHappened) return;
    _isColHappened = true;
    for (auto& system : ArrayOfPSystems)
        if (auto* ps = system.Get()) ps->Stop();
}

void ParticleSystemsStarter::DetachTrail() {
    Engine::Transform* root = ParticlesRoot.Get();
    // A root that is the shell's own transform cannot be left behind: the fade timer would then
    // sit on the shell itself.
    if (!root || root == transform()) return;
    root->gameObject()->AddComponent<WaitBeforeDestroyPS>()->TimeBeforeDestroy = TRAIL_FADE_TIME;
    root->SetParent(nullptr, true);
    ParticlesRoot.Reset(nullptr);
}

void ParticleSystemsStarter::OnDestroy() {
    // The subscription is still -1 when Start found no Explosion or was set not to look for one.
    if (auto* boom = explosion.Get(); boom && subscription >= 0)
        boom->ExplosionGODestroyEvent.Remove(subscription);
}

}  // namespace Quornix::Heroes
