/*
 * Groups the ticket calls: reading prices and the weapon and character properties, upgrading one
 * weapon or character, and adding test cards. Each method names an endpoint and a reply type for
 * CallServerAsync and returns the resulting handler; nothing is kept between calls. The reads are
 * typed as record lists, while an upgrade is typed as one profile relation.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class TicketsClient : public BaseServerAPI {
public:
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Tickets::TicketPriceModel>>> GetPrices()
        const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Tickets::TicketPriceModel>>(
            ServerEnvironment::Tickets::GetPrices, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Tickets::TicketWeaponProfileRelation>>>
    GetWeaponProperties() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Tickets::TicketWeaponProfileRelation>>(
            ServerEnvironment::Tickets::GetWeaponProperties, CookieAction::Ignore);
    }
    // The bare Guid is the whole request argument, with no request type around it. The reply uses
    // the relation type from Weapons, not the Tickets one that GetWeaponProperties lists, so the
    // two results can't be swapped for each other.
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Weapons::WeaponProfileRelation>>>
    UpgradeWeaponAsync(const Guid& weaponId) const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Weapons::WeaponProfileRelation>>(
            ServerEnvironment::Tickets::UpgradeWeapon, weaponId, CookieAction::Ignore);
    }
    std::shared_ptr<
        IResponseHandler<RecordList<::VantrelLab::Nivorn::Tickets::TicketCharacterProfileRelation>>>
    GetCharacterProperties() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Tickets::TicketCharacterProfileRelation>>(
            ServerEnvironment::Tickets::GetCharacterProperties, CookieAction::Ignore);
    }
    // Follows the same pattern as UpgradeWeaponAsync, with the relation type taken from
    // Characters.
    std::shared_ptr<
        IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Characters::CharacterProfileRelation>>>
    UpgradeCharacterAsync(const Guid& characterId) const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Characters::CharacterProfileRelation>>(
            ServerEnvironment::Tickets::UpgradeCharacter, characterId, CookieAction::Ignore);
    }
    // EmptyResponseData is the reply type, so the added cards aren't handed back through this
    // handler.
    std::shared_ptr<IResponseHandler<EmptyResponseData>> AddTestCardsAsync() const {
        return CallServerAsync<EmptyResponseData>(ServerEnvironment::Tickets::AddTestCards,
                                                  CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
