/*
 * Drives the server's testing routes for chests, so that chests can be added or cleared on demand.
 * These routes come from the Testing group and are distinct from the Chests group used by
 * ChestsClient, even where the names look alike.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class ChestsTestClient : public BaseServerAPI {
public:
    // Clears by slot although the route constant is plural. Chests::ClearChests, which
    // ChestsClient calls without an argument, is a different constant and takes no slot.
    std::shared_ptr<IResponseHandler<EmptyResponseData>> ClearChest(std::int32_t slot) const {
        return CallServerAsync<EmptyResponseData>(ServerEnvironment::Testing::ClearChests, slot,
                                                  CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<EmptyResponseData>> ClearAllChests() const {
        return CallServerAsync<EmptyResponseData>(ServerEnvironment::Testing::ClearAllChests,
                                                  CookieAction::Ignore);
    }
    // Differs from AddBattleChest only in the route; both send nothing and return the relation of
    // the chest concerned.
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Chests::ChestProfileRelation>>>
    AddChest() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Chests::ChestProfileRelation>>(
            ServerEnvironment::Testing::TestChest, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Chests::ChestProfileRelation>>>
    AddBattleChest() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Chests::ChestProfileRelation>>(
            ServerEnvironment::Testing::TestBattleChest, CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
