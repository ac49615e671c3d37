/*
 * Swaps the hero's skin for a running form that picks up whoever it touches. The ulta itself
 * handles the states and the change effect, shown at both the start and the end, while the mover
 * component on the form does the catching. Trigger contacts hand objects to the mover's carrier,
 * and each frame the carrier is given the form's current pose to push them along.
 */
#include "effects/ultas/UltaFinCube.h"

#include <nlohmann/json.hpp>

#include "effects/ultas/UltaController.h"
#include "heroes/PlayerLogicRoot.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Effects::Ulta {

void UltaFinCubeMover::RegisterComponentTypes(Engine::Resources& resources) {
    using json = nlohmann::json;
    // The animator is bound here, on the same object, and added if the template has none.
    resources.RegisterComponentType("UltaFinAnimationController", [](Engine::GameObject& g, const json&) {
        auto* controller = g.AddComponent<UltaFinAnimationController>();
        controller->animator.Reset(g.GetOrAddComponent<Engine::Animator>());
        return static_cast<Engine::Component*>(controller);
    });
    resources.RegisterComponentType("UltaFinCubeMover", [](Engine::GameObject& g, const json&) {
        return static_cast<Engine::Component*>(g.AddComponent<UltaFinCubeMover>());
    });
}

void UltaFinCubeMover::OnTriggerEnter(Engine::Collider* other) {
    if (!other || !IsItPlayerOrBot(*other)) return;
    // The dog's own hero runs inside the form: it carries everybody else, allies too.
    auto* own = GetComponentInParent<Heroes::PlayerLogicRoot>();
    auto* touched = other->GetComponentInParent<Heroes::PlayerLogicRoot>();
    // With no hero above the form, own is null and nobody is left out.
    if (own && touched == own) return;
    carrier.RememberThisObject(*other->gameObject(), std::nullopt);
}

void UltaFinCubeMover::Update() {
    const auto* view = GetComponentInParent<Net::NetworkView>();
    // The pose is read anew each frame so that the caught objects follow the run. Without a
    // network view the form counts as not owned by this client.
    carrier.PushFoundObjects(transform()->Position(), transform()->Forward(), view && view->IsMine());
}

UltaFinCube::UltaFinCube(UltaController& controller, UltaParameters parameters)
    : UltaMethodsAbstract(controller, std::move(parameters)) {
    specificUltaSettings = {{UltaSettingsType::IsAlwaysRun, true},
                            {UltaSettingsType::IsHideWeaponDuringUlta, true},
                            {UltaSettingsType::IsReplaceSkin, std::string(FIN_ULT_SKIN)}};
}

void UltaFinCube::InternalStartUltaTransition() {
    AddTemporary();
    // The prepare state is set by the routine and not here, so the ulta does not move on until the
    // change effect has had its 0.2 seconds.
    Controller().StartCoroutine(CreateChangeSkinVFX());
}

Engine::Routine UltaFinCube::CreateChangeSkinVFX() {
    CreateChangeHeroVFX();
    co_await Engine::WaitForSeconds{ChangeDelay};
    CurrentUltaState = UltaState::us1_Prepare;
}

void UltaFinCube::DoLogic_us3_UsingEnd() {
    // The using phase ends straight in the complete state; InstantUltaEnd takes this same path, so
    // an early end shows the change effect too.
    CurrentUltaState = UltaState::us5_StatesComplete;
    CreateChangeHeroVFX();
}

}  // namespace Quornix::Effects::Ulta
