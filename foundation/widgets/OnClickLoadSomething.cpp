/*
 * Turns a click into a scene load or an opened web address, and the Escape key into a request to
 * quit.
 */
#include "foundation/widgets/OnClickLoadSomething.h"

#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/input/Input.h"

namespace Quornix::Foundation {

void OnClickLoadSomething::OnClick() {
    // Any value other than Web takes the scene path, where ResourceToLoad is read as a scene.
    if (ResourceTypeToLoad == ResourceTypeOption::Web)
        Engine::AppServices::Current().OpenURL(ResourceToLoad);
    else
        Engine::Application::Require().Scenes().LoadScene(ResourceToLoad);
}

void QuitOnEscapeOrBack::Update() {
    if (Engine::Input::Current().GetKeyDown(Engine::KeyCode::Escape)) Engine::AppServices::Current().Quit();
}

}  // namespace Quornix::Foundation
