/*
 * Switches the interface layer in the main interface camera's event mask off and on. The scene's
 * instance, registered in Awake and cleared in OnDestroy, acts as the permission: without it both
 * static calls leave the mask alone.
 */
#include "menu/TutorUiBlockHelper.h"

#include "foundation/settings/RuntimeValues.h"
#include "foundation/util/SceneInstance.h"
#include "platform/ui/UICamera.h"

namespace Quornix::Menu {

namespace {
// The runtime values' interface layer; by its name while they are not filled yet.
Engine::LayerMask UiLayer() {
    const Engine::LayerMask mask = Foundation::RuntimeValues::Layers().UILayer;
    return mask.value ? mask : Engine::LayerMask::GetMask({"UI"});
}
}  // namespace

TutorUiBlockHelper* TutorUiBlockHelper::Instance() {
    return Foundation::GetInstance<TutorUiBlockHelper>();
}

void TutorUiBlockHelper::Awake() {
    Foundation::SetInstance(this);
}
void TutorUiBlockHelper::OnDestroy() {
    Foundation::ClearInstance(this);
}

// Clears only the layer's bits: mask 0111 with layer 0100 becomes 0011, and TryUnlock's OR
// restores 0111. Repeated calls change nothing further.
void TutorUiBlockHelper::TryBlock() {
    if (!Instance()) return;
    if (UI::UICamera* camera = UI::UICamera::Main())
        camera->eventReceiverMask = camera->eventReceiverMask & ~UiLayer();
}

void TutorUiBlockHelper::TryUnlock() {
    if (!Instance()) return;
    if (UI::UICamera* camera = UI::UICamera::Main())
        camera->eventReceiverMask = camera->eventReceiverMask | UiLayer();
}

}  // namespace Quornix::Menu
