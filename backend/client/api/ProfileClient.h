/*
 * Creates, lists, selects, deletes and transfers profiles, plus two small calls for test currency
 * and the last login date. Unlike its sibling clients, it cares about cookies: transferring,
 * selecting and deleting pass CookieAction::Save because the session is taken anew from their
 * replies, while the other calls pass Ignore. The transfer overload with consent also edits the
 * shared session before it sends.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/client/ServerSettings.h"
#include "backend/client/transport/RequestCookies.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class ProfileClient : public BaseServerAPI {
public:
    // The profile id comes first and the receiving account second. Both are Guids, so a swapped
    // pair still compiles.
    std::shared_ptr<IResponseHandler<EmptyResponseData>> ChangeOwnerAsync(const Guid& profileId,
                                                                          const Guid& newAccountId) const {
        return CallServerAsync<EmptyResponseData>(
            ServerEnvironment::Profile::ChangeOwner,
            ::VantrelLab::Nivorn::Profiles::ChangeOwnerRequest(profileId, newAccountId), CookieAction::Save);
    }
    // The move with the receiving account's consent: what that account's own sign-in set for the move
    // route alone (`receiverCookies` is the set-cookie text of that sign-in), sent beside the session,
    // which the move's reply stores anew.
    std::shared_ptr<IResponseHandler<EmptyResponseData>> ChangeOwnerAsync(
        const Guid& profileId, const Guid& newAccountId, std::string_view receiverCookies) const {
        // Narrows the sign-in's cookies to those set for the move route, so the rest of that
        // account's sign-in does not enter this session.
        const std::string consent =
            Transport::RequestCookies::ScopedTo(receiverCookies, ServerEnvironment::Profile::ChangeOwner);
        // A reference to the session held by the settings singleton, so what is stored below is
        // seen by other users of that session and not just by this call.
        CookieSession& session = *ServerSettings::Instance().Session();
        // Both parts must exist: without a current cookie there is nothing to append to, and an
        // empty consent would leave a trailing comma. For example, "s=1" with consent "m=2" is
        // stored as "s=1,m=2" under the same origin. If either is missing, the session stays as it
        // was and the move is still requested.
        if (const auto current = session.Get(); current.cookie && !consent.empty())
            session.Store(*current.cookie + "," + consent, current.origin);
        // Must follow the store, so that the consent is already in the session when the request is
        // made.
        return ChangeOwnerAsync(profileId, newAccountId);
    }
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Profile>>> NewProfileAsync()
        const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Profile>>(
            ServerEnvironment::Profile::NewProfile, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Profile>>> GetProfilesAsync() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Profile>>(
            ServerEnvironment::Profile::GetProfiles, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Profile>>> GetCurrentProfile()
        const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Profile>>(
            ServerEnvironment::Profile::GetCurrentProfile, CookieAction::Ignore);
    }
    // Uses Save, so the session follows the reply. With Ignore, the cookies sent back for the
    // newly chosen profile would be dropped.
    std::shared_ptr<IResponseHandler<EmptyResponseData>> SetCurrentProfile(const Guid& profileId) const {
        return CallServerAsync<EmptyResponseData>(ServerEnvironment::Profile::SetCurrentProfile, profileId,
                                                  CookieAction::Save);
    }
    // The id is sent explicitly even though the route constant speaks of the current profile.
    std::shared_ptr<IResponseHandler<EmptyResponseData>> DeleteProfileAsync(const Guid& profileId) const {
        return CallServerAsync<EmptyResponseData>(ServerEnvironment::Profile::DeleteCurrentProfile, profileId,
                                                  CookieAction::Save);
    }
    std::shared_ptr<IResponseHandler<EmptyResponseData>> AddTestCurrencyAsync() const {
        return CallServerAsync<EmptyResponseData>(ServerEnvironment::Profile::AddTestCurrency,
                                                  CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<EmptyResponseData>> SaveLastLoginDate() const {
        return CallServerAsync<EmptyResponseData>(ServerEnvironment::Profile::SaveLastLoginDate,
                                                  CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
