/*
 * Animates the map camera after a death with two coroutines, a rise above the target and a slide
 * backwards. Both run frame by frame until the respawn window reports ready or the camera is
 * destroyed. The rise alone is guarded by _isRunning, set before its coroutine starts and cleared
 * when it ends.
 */
#include "battle/ui/CameraResurrection.h"

#include "battle/UIRootGame.h"
#include "battle/ui/RespawnWindowController.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Battle {

void CameraResurrection::MoveCameraWhenWaterDeath(Engine::Transform* camera, const Engine::Vector3& target) {
    if (_isRunning || !camera) return;
    _startTime = Engine::Time::SinceStart();
    _isRunning = true;
    StartCoroutine(Rise(Engine::Ref<Engine::Transform>(camera), target));
    if (auto* root = UIRootGame::Instance()) root->isDeadFromWater = false;
}

Engine::Routine CameraResurrection::Rise(Engine::Ref<Engine::Transform> camera, Engine::Vector3 target) {
    const Engine::Vector3 start = camera ? camera->Position() : Engine::Vector3(0);
    const Engine::Vector3 end = target + height * Engine::Vec::Up();
    while (camera) {
        if (RespawnWindowController::IsReady()) break;
        const float t =
            duration > 0 ? static_cast<float>((Engine::Time::SinceStart() - _startTime) / duration) : 1;
        // With duration 2, half a second gives t = 0.25, a quarter of the way up. Each such frame
        // recomputes the position from start, so the upward drift added below does not accumulate
        // until t reaches 1; from then on the camera climbs one unit a second.
        if (t < 1) {
            camera->SetPosition(start + (end - start) * t);
            camera->LookAt(target);
        }
        camera->SetPosition(camera->Position() +
                            Engine::Vec::Up() * static_cast<float>(Engine::Time::DeltaTime()));
        co_await Engine::NextFrame{};
    }
    _isRunning = false;
}

void CameraResurrection::MoveCameraWhenDeath(Engine::Transform* camera) {
    if (camera) StartCoroutine(SlideBack(Engine::Ref<Engine::Transform>(camera)));
}

Engine::Routine CameraResurrection::SlideBack(Engine::Ref<Engine::Transform> camera) {
    while (camera && !RespawnWindowController::IsReady()) {
        camera->SetLocalPosition(camera->LocalPosition() - camera->Forward() * cameraMoveBackSpeed);
        co_await Engine::NextFrame{};
    }
}

}  // namespace Quornix::Battle
