/*
 * Supplies the backend request through which the player's weapon cards are loaded.
 */
#include "data/inventory/WeaponTickets.h"

#include "backend/client/ServerAPI.h"

namespace Quornix::Data {

WeaponTickets::Handle WeaponTickets::GetDataResponse() {
    return VantrelLab::Nivorn::Client::ServerAPI::Tickets().GetWeaponProperties();
}

}  // namespace Quornix::Data
