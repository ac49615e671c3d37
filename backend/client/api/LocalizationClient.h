/*
 * Fetches localization data in one of two shapes: a single text or a list of item records.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class LocalizationClient : public BaseServerAPI {
public:
    // The reply type is a plain string and not a record, so splitting it into rows and columns is
    // left to the caller. Use GetLocalizationAsync where ready-made item records are wanted.
    std::shared_ptr<IResponseHandler<std::string>> GetFullCsvAsync() const {
        return CallServerAsync<std::string>(ServerEnvironment::Localization::GetFullCsv,
                                            CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Localization::LocalizationItemModel>>>
    GetLocalizationAsync() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Localization::LocalizationItemModel>>(
            ServerEnvironment::Localization::GetLocalization, CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
