/*
 * Runs the session-start hook, if one is set, before requesting the scene, and leaves the step in
 * progress.
 */
#include "foundation/start/LevelLoadStep.h"

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Scene.h"

namespace Quornix::Foundation {

void LevelLoadStep::ProcessStep() {
    state = State::IN_PROGRESS;
    if (onSessionStart) onSessionStart();
    Engine::Application::Require().Scenes().LoadSceneAsync(kMainMenuScene);
}

}  // namespace Quornix::Foundation
