/*
 * Ties the shared loader to the ticket price request, whose handle goes back to the base untouched
 * and not yet awaited.
 */
#pragma once
#include "backend/client/ServerAPI.h"
#include "data/loaders/BaseServerDataLoader.h"

namespace Quornix::Data {

// Card upgrade prices catalogue.
class ServerTicketPrices final : public BaseServerDataLoader<VantrelLab::Nivorn::Tickets::TicketPriceModel> {
public:
    Handle GetDataResponse() override { return VantrelLab::Nivorn::Client::ServerAPI::Tickets().GetPrices(); }
};

}  // namespace Quornix::Data
