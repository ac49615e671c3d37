/*
 * Gives the shared loader its mob list request; the override hands back the client's handle and
 * looks at no reply itself.
 */
#pragma once
#include "backend/client/ServerAPI.h"
#include "data/loaders/BaseServerDataLoader.h"

namespace Quornix::Data {

// Mobs catalogue.
class ServerMobs final : public BaseServerDataLoader<VantrelLab::Nivorn::Mobs::MobItemModel> {
public:
    Handle GetDataResponse() override {
        return VantrelLab::Nivorn::Client::ServerAPI::MobsClient().GetMobsAsync();
    }
};

}  // namespace Quornix::Data
