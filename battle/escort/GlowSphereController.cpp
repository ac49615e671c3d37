/*
 * Colours and sizes the sphere around the crab. InitSphereColor shows it and starts Pulse, the
 * crab's move event then switches between Grow and Pulse, and DisableSphere ends both. One routine
 * at a time changes _sphereCurrentSize, which is kept across a switch.
 */
#include "battle/escort/GlowSphereController.h"

#include "battle/escort/FinaleSupport.h"

#include "battle/escort/KrabController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/rendering/Renderer.h"

namespace Quornix::Battle {

using Finale::FrameTime;
using Finale::PlayAt;

void GlowSphereController::Start() {
    if (KrabController* crab = KrabController::Instance())
        moveConnection = crab->OnCrabMove.Connect([this](bool moving) { OnCrabMove(moving); });
}

void GlowSphereController::OnDestroy() {
    // The handler captures this, so it is dropped before the component goes.
    moveConnection.Disconnect();
}

void GlowSphereController::InitSphereColor(bool isFriend) {
    Engine::GameObject* sphere = glowSphere.Get();
    if (!sphere) return;
    sphere->SetActive(true);
    if (auto* renderer = sphere->GetComponent<Engine::Renderer>())
        if (auto material = renderer->GetMaterial())
            material->SetColor("_TintColor", isFriend ? friendColor : enemyColor);
    // A crab that stands pulses until it walks.
    StopCoroutine(_currentSphereMover);
    _currentSphereMover = StartCoroutine(Pulse(Engine::Ref<GlowSphereController>(this)));
}

void GlowSphereController::DisableSphere() {
    StopCoroutine(_currentSphereMover);
    if (Engine::GameObject* sphere = glowSphere.Get()) sphere->SetActive(false);
}

void GlowSphereController::OnCrabMove(bool moving) {
    // A hidden sphere ignores the crab's moves, so no routine starts before InitSphereColor or
    // after DisableSphere.
    if (!IsShown()) return;
    // Without this stop the old routine would go on changing the same size alongside the new one.
    StopCoroutine(_currentSphereMover);
    _currentSphereMover = StartCoroutine(moving ? Grow(Engine::Ref<GlowSphereController>(this))
                                                : Pulse(Engine::Ref<GlowSphereController>(this)));
}

void GlowSphereController::Apply() {
    if (Engine::GameObject* sphere = glowSphere.Get())
        sphere->transform()->SetLocalScale({_sphereCurrentSize, glowHeight, _sphereCurrentSize});
}

Engine::Routine GlowSphereController::Grow(Engine::Ref<GlowSphereController> self) {
    while (self) {
        // Grows at twice the pulse's speed: 8 * 2 = 16 units a second, so from 0 to 16 takes one
        // second, and the size then holds there.
        self->_sphereCurrentSize =
            std::min(_sphereMaxSize, self->_sphereCurrentSize + self->sphereSpeed * 2 * FrameTime());
        self->Apply();
        co_await Engine::NextFrame{};
    }
}

Engine::Routine GlowSphereController::Pulse(Engine::Ref<GlowSphereController> self) {
    while (self) {
        self->_sphereCurrentSize += self->sphereSpeed * FrameTime();
        // At speed 8 a pulse takes about two seconds. After a full Grow the first step already
        // passes 16, so the pulse restarts from 0 at once.
        if (self->_sphereCurrentSize >= _sphereMaxSize) self->_sphereCurrentSize = 0;
        self->Apply();
        co_await Engine::NextFrame{};
    }
}

}  // namespace Quornix::Battle
