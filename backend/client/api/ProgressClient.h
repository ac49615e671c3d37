/*
 * Reads the progress tables and settings, and offers two calls that change progress. Tiers, levels
 * and ranks are three separate lists with their own record types, so a full view of the
 * progression takes several requests. Replies may finish independently, so code that joins the
 * lists should wait until it has them all.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class ProgressClient : public BaseServerAPI {
public:
    // General progress settings; the rank settings are a different record, fetched by
    // GetRankSettings.
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Progress::ProgressSettings>>>
    GetSettings() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Progress::ProgressSettings>>(
            ServerEnvironment::Progress::GetSettings, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Progress::ProgressTierModel>>>
    GetTiers() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Progress::ProgressTierModel>>(
            ServerEnvironment::Progress::GetTiers, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Progress::ProgressLevelModel>>>
    GetLevels() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Progress::ProgressLevelModel>>(
            ServerEnvironment::Progress::GetLevels, CookieAction::Ignore);
    }
    // Returns the rank rows only. Settings that apply to ranks as a whole come from
    // GetRankSettings.
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Progress::ProgressRankModel>>>
    GetRanks() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Progress::ProgressRankModel>>(
            ServerEnvironment::Progress::GetRanks, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Progress::ProgressRankSettings>>>
    GetRankSettings() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Progress::ProgressRankSettings>>(
            ServerEnvironment::Progress::GetRanksSettings, CookieAction::Ignore);
    }
    // The number is sent unchecked, negative values included. The reply is empty, so the resulting
    // progress has to be read again.
    std::shared_ptr<IResponseHandler<EmptyResponseData>> AddTestScores(std::int32_t scores) const {
        return CallServerAsync<EmptyResponseData>(ServerEnvironment::Progress::AddTestScores, scores,
                                                  CookieAction::Ignore);
    }
    // No target rank is sent, so the server decides which milestone comes next. The returned
    // profile lets the caller refresh its copy without another request.
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Profile>>>
    UpgradeToNextMilestoneRank() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Profile>>(
            ServerEnvironment::Progress::UpgradeToNextMilestoneRank, CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
