/*
 * Names the weapon list request for the shared loader, returning the client's handle directly and
 * leaving the reply to its receiver.
 */
#pragma once
#include "backend/client/ServerAPI.h"
#include "data/loaders/BaseServerDataLoader.h"

namespace Quornix::Data {

// Weapons catalogue.
class ServerWeapons final : public BaseServerDataLoader<VantrelLab::Nivorn::Weapons::WeaponItemModel> {
public:
    Handle GetDataResponse() override {
        return VantrelLab::Nivorn::Client::ServerAPI::Weapons().GetWeapons();
    }
};

}  // namespace Quornix::Data
