#include "battle/escort/WoodGateControl.h"

namespace Quornix::Battle::Escort {

Engine::Routine WoodGateControl::GateOpen(float delay) {
    co_await Engine::WaitForSeconds{delay - LeadTime};
    Open();
}

void WoodGateControl::Open() {
    IsGateOpen = true;
}

}  // namespace Quornix::Battle::Escort
