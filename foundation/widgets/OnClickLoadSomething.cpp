#include "foundation/widgets/OnClickLoadSomething.h"

#include "platform/engine/AppServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"

namespace Quornix::Foundation {

void OnClickLoadSomething::OnClick() {
    if (ResourceTypeToLoad == ResourceTypeOption::Web)
        Engine::AppServices::Current().OpenURL(ResourceToLoad);
    else
        Engine::Application::Require().Scenes().LoadScene(ResourceToLoad);
}

void QuitOnEscapeOrBack::Update() {
    if (Engine::Input::Current().GetKeyDown(Engine::KeyCode::Escape)) Engine::AppServices::Current().Quit();
}

}  // namespace Quornix::Foundation
