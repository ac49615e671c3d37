/*
 * Creates the viewer if needed and reports success while initialisation still runs.
 */
#include "ads/InitAdvStep.h"

#include "ads/AdvertisingViewer.h"

namespace Quornix::Ads {

void InitAdvStep::ProcessStep() {
    state = State::IN_PROGRESS;
    AdvertisingViewer::Ensure().StartInit();
    state = State::SUCCESS;
}

}  // namespace Quornix::Ads
