#include "ads/InitAnalyticsStep.h"

#include "platform/engine/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/ServiceConfig.h"

namespace Quornix::Ads {

void InitAnalyticsStep::ProcessStep() {
    state = State::IN_PROGRESS;
    const std::string& key = Services::ServiceConfig::Current().Settings().analyticsApiKey;
    if (key.empty())
        Engine::Log::Info("[Analytics] No analytics key is set; events stay on this device");
    else
        Services::Analytics::Current().Start(Services::AnalyticsStartOptions{.apiKey = key});
    state = State::SUCCESS;
}

}  // namespace Quornix::Ads
