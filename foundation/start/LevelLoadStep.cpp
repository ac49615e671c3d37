#include "foundation/start/LevelLoadStep.h"

#include "ads/AnalyticsEvents.h"
#include "data/UserData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"

namespace Quornix::Foundation {

void LevelLoadStep::ProcessStep() {
    state = State::IN_PROGRESS;
    Ads::AnalyticsEvents::PlayerStartSessions(Data::UserData::CurrentLevel());
    Engine::Application::Require().Scenes().LoadSceneAsync(kMainMenuScene);
}

}  // namespace Quornix::Foundation
