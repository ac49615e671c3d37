/*
 * Runs analytics start-up synchronously, so success also covers a missing key.
 */
#include "ads/InitAnalyticsStep.h"

#include "ads/AnalyticsEvents.h"

namespace Quornix::Ads {

void InitAnalyticsStep::ProcessStep() {
    state = State::IN_PROGRESS;
    AnalyticsEvents::Initialize();
    state = State::SUCCESS;
}

}  // namespace Quornix::Ads
