#include "foundation/start/LevelLoadStep.h"

#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"

namespace Quornix::Foundation {

void LevelLoadStep::ProcessStep() {
    state = State::IN_PROGRESS;
    if (onSessionStart) onSessionStart();
    Engine::Application::Require().Scenes().LoadSceneAsync(kMainMenuScene);
}

}  // namespace Quornix::Foundation
