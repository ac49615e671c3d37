/*
 * Reads the booster catalogue and settings, lists how boosters relate to a profile, and buys
 * boosters for a weapon or a character. The reads take no arguments and the purchases take one id.
 * A purchase answers with the same BoosterRewardModel that the price list is made of, so code that
 * handles a price entry can handle a purchase result too.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class BoostersClient : public BaseServerAPI {
public:
    // The reply is a list of reward models, not bare numbers, so a price has to be read out of its
    // model.
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Boosters::BoosterRewardModel>>>
    GetPrices() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Boosters::BoosterRewardModel>>(
            ServerEnvironment::Boosters::Prices, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Boosters::BoostersOffersSettings>>>
    GetSettings() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Boosters::BoostersOffersSettings>>(
            ServerEnvironment::Boosters::Settings, CookieAction::Ignore);
    }
    // Weapon and character relations are separate record types on separate routes, so a full
    // picture of a profile's boosters needs this call and GetCharacterProperties.
    std::shared_ptr<
        IResponseHandler<RecordList<::VantrelLab::Nivorn::Boosters::BoosterWeaponProfileRelation>>>
    GetWeaponProperties() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Boosters::BoosterWeaponProfileRelation>>(
            ServerEnvironment::Boosters::WeaponProperties, CookieAction::Ignore);
    }
    std::shared_ptr<
        IResponseHandler<RecordList<::VantrelLab::Nivorn::Boosters::BoosterCharacterProfileRelation>>>
    GetCharacterProperties() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Boosters::BoosterCharacterProfileRelation>>(
            ServerEnvironment::Boosters::CharacterProprties, CookieAction::Ignore);
    }
    // The id goes out as the whole payload. BuyCharacterBooster also takes a plain Guid, so the
    // compiler will not notice a character id passed here; the caller must keep the two kinds
    // apart.
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Boosters::BoosterRewardModel>>>
    BuyWeaponBooster(const Guid& weaponId) const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Boosters::BoosterRewardModel>>(
            ServerEnvironment::Boosters::BuyWeaponBooster, weaponId, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Boosters::BoosterRewardModel>>>
    BuyCharacterBooster(const Guid& characterId) const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Boosters::BoosterRewardModel>>(
            ServerEnvironment::Boosters::BuyCharacterBooster, characterId, CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
