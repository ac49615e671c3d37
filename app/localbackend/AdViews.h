#pragma once
#include <optional>
#include <string>

#include "app/localbackend/ProfileStore.h"
#include "backend/records/Records.h"

namespace Quornix::LocalBackend {

// The period rules of an advert placement: at most PeriodAdsCount views a period, PauseBetweenAds
// between two views, PauseBetweenPeriod after a full period, and a period forgotten ClearPeriodInterval
// after it began.
struct AdViews {
    // Counts a view at `now` into `row`; the reason when the rules refuse it (the row is then unchanged).
    static std::optional<std::string> Count(
        AdViewRow& row, const VantrelLab::Nivorn::Advertising::AdvertisingItemModel& advert,
        const VantrelLab::Nivorn::DateTime& now);
};

}  // namespace Quornix::LocalBackend
