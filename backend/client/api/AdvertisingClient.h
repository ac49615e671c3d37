/*
 * Asks the backend for the advertising settings, the ads and their views, and reports a viewed ad.
 * Each method passes a route and the expected reply type to the inherited CallServerAsync and
 * returns the handler through which the caller gets the reply. The class has no state of its own,
 * and its calls all pass CookieAction::Ignore.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class AdvertisingClient : public BaseServerAPI {
public:
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Advertising::AdvertisingSettings>>>
    GetSettingsAsync() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Advertising::AdvertisingSettings>>(
            ServerEnvironment::Advertising::GetSettings, CookieAction::Ignore);
    }
    // The only call here with a request body: the id goes between the route and the cookie action.
    // The reply type is empty, so the handler carries no record back.
    std::shared_ptr<IResponseHandler<EmptyResponseData>> ViewAdsAsync(const Guid& advertisingId) const {
        return CallServerAsync<EmptyResponseData>(ServerEnvironment::Advertising::ViewAds, advertisingId,
                                                  CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Advertising::AdvertisingItemModel>>>
    GetAllAdsAsync() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Advertising::AdvertisingItemModel>>(
            ServerEnvironment::Advertising::GetAllAds, CookieAction::Ignore);
    }
    std::shared_ptr<
        IResponseHandler<RecordList<::VantrelLab::Nivorn::Advertising::AdvertisingProfileRelation>>>
    GetAllViewsAsync() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Advertising::AdvertisingProfileRelation>>(
            ServerEnvironment::Advertising::GetAllViews, CookieAction::Ignore);
    }
    // Returns a handler like the methods named Async, not the answer itself. The bare bool is
    // wrapped in StructResponseData to serve as a reply type.
    std::shared_ptr<IResponseHandler<StructResponseData<bool>>> IsOnSkipAdvertisingPeriod() const {
        return CallServerAsync<StructResponseData<bool>>(
            ServerEnvironment::Advertising::IsOnSkipAdvertisingPeriod, CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
