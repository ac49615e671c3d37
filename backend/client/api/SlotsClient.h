/*
 * Builds the slot calls on top of BaseServerAPI: one reads the list of slot relations, two put a
 * character or a weapon into a slot. Each method picks an endpoint from ServerEnvironment::Slots,
 * hands it to CallServerAsync and returns the response handler it gets, so the reply reaches the
 * caller through that handler. The class adds no fields, which is why its methods can be const.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class SlotsClient : public BaseServerAPI {
public:
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Slots::SlotProfileRelation>>>
    GetSlotCharactersAsync() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Slots::SlotProfileRelation>>(
            ServerEnvironment::Slots::GetSlotCharacters, CookieAction::Ignore);
    }
    // The id and category travel together in one request object. The reply is typed as a single
    // relation, not as the list that GetSlotCharactersAsync yields.
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Slots::SlotProfileRelation>>>
    SetCharacterInSlotAsync(const Guid& characterId, ClassCategory category) const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Slots::SlotProfileRelation>>(
            ServerEnvironment::Slots::SetCharacterInSlot,
            ::VantrelLab::Nivorn::Slots::SetCharacterInSlotRequest(characterId, category),
            CookieAction::Ignore);
    }
    // Both setters take a plain Guid, so the compiler won't notice a character id passed here.
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Slots::SlotProfileRelation>>>
    SetWeaponInSlotAsync(const Guid& weaponId, ClassCategory category) const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Slots::SlotProfileRelation>>(
            ServerEnvironment::Slots::SetWeaponInSlot,
            ::VantrelLab::Nivorn::Slots::SetWeaponInSlotRequest(weaponId, category), CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
