/*
 * Plugs the chest list request into the shared loader: GetDataResponse passes on the backend
 * client's handle as it is, without awaiting it.
 */
#pragma once
#include "backend/client/ServerAPI.h"
#include "data/loaders/BaseServerDataLoader.h"

namespace Quornix::Data {

// Chests catalogue.
class ServerChests final : public BaseServerDataLoader<VantrelLab::Nivorn::Chests::ChestItemModel> {
public:
    Handle GetDataResponse() override {
        return VantrelLab::Nivorn::Client::ServerAPI::Chests().GetChestsAsync();
    }
};

}  // namespace Quornix::Data
