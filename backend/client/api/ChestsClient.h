/*
 * Covers the chest calls: reading settings, the chest catalogue and the profile's own chests, then
 * adding, buying, opening, speeding up and clearing them. Calls about one particular chest
 * identify it by an integer slot, not by an id. Depending on the call, the reply is chest
 * contents, a chest relation or nothing at all, and callers with an empty reply must read the
 * relations again to see the new state. No chest state is cached in the class.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class ChestsClient : public BaseServerAPI {
public:
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Chests::ChestsSettings>>>
    GetSettingsAsync() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Chests::ChestsSettings>>(
            ServerEnvironment::Chests::GetSettings, CookieAction::Ignore);
    }
    // Returns the chest item models, whereas GetPropertiesAsync returns the relations between
    // chests and a profile; the two lists have different record types and are fetched separately.
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Chests::ChestItemModel>>>
    GetChestsAsync() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Chests::ChestItemModel>>(
            ServerEnvironment::Chests::GetChests, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Chests::ChestProfileRelation>>>
    GetPropertiesAsync() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Chests::ChestProfileRelation>>(
            ServerEnvironment::Chests::GetProperties, CookieAction::Ignore);
    }
    // Takes no slot and no rarity, so the caller learns what was added, and where, only from the
    // returned relation. AddTestChest is the variant that lets the caller choose the rarity.
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Chests::ChestProfileRelation>>>
    AddChestAsync() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Chests::ChestProfileRelation>>(
            ServerEnvironment::Chests::AddChest, CookieAction::Ignore);
    }
    // The slot is sent exactly as given, with no range check on this side. OpenChestAsync has the
    // same parameter and reply type and differs only in its route, so choosing the right method is
    // what separates buying from opening.
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Chests::ChestContentInfo>>>
    BuyChestAsync(std::int32_t slot) const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Chests::ChestContentInfo>>(
            ServerEnvironment::Chests::BuyChest, slot, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Chests::ChestContentInfo>>>
    OpenChestAsync(std::int32_t slot) const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Chests::ChestContentInfo>>(
            ServerEnvironment::Chests::OpenChest, slot, CookieAction::Ignore);
    }
    // The empty reply does not tell which state the chest ended up in; GetPropertiesAsync is the
    // way to read it back.
    std::shared_ptr<IResponseHandler<EmptyResponseData>> SwitchOpeningChest(std::int32_t slot) const {
        return CallServerAsync<EmptyResponseData>(ServerEnvironment::Chests::SwitchOpeningChest, slot,
                                                  CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<EmptyResponseData>> ClearChests() const {
        return CallServerAsync<EmptyResponseData>(ServerEnvironment::Chests::ClearChests,
                                                  CookieAction::Ignore);
    }
    // Answers with a single relation record, so the caller can update one chest without reloading
    // the whole list.
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Chests::ChestProfileRelation>>>
    ReduceWaitingTime(std::int32_t slot) const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Chests::ChestProfileRelation>>(
            ServerEnvironment::Chests::ReduceWaitingTime, slot, CookieAction::Ignore);
    }
    // The rarity enum value is itself the payload; no slot is sent with it.
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Chests::ChestProfileRelation>>>
    AddTestChest(RarityLevel rarity) const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Chests::ChestProfileRelation>>(
            ServerEnvironment::Chests::AddTestChest, rarity, CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
