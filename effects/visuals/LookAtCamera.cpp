/*
 * Turns its object towards the main camera found at start, on each update until the game ends;
 * without a camera it does nothing.
 */
#include "effects/visuals/LookAtCamera.h"

#include "heroes/BattleHud.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/rendering/Camera.h"

namespace Quornix::Effects {

void LookAtCamera::Start() {
    _camera.Reset(Engine::Camera::Main());
}

void LookAtCamera::Update() {
    if (Heroes::BattleHud::IsGameEnd()) return;
    if (auto* camera = _camera.Get()) transform()->LookAt(camera->transform()->Position());
}

}  // namespace Quornix::Effects
