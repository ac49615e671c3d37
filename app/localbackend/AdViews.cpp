/*
 * Checks one more advert view against a placement's limits and, if it fits, advances the counters.
 * The work is done on a copy: an expired period is cleared first, then a full one is refused or
 * restarted, then the gap since the last view is checked. The caller's row is overwritten at the
 * very end.
 */
#include "app/localbackend/AdViews.h"

namespace Quornix::LocalBackend {

namespace N = VantrelLab::Nivorn;

std::optional<std::string> AdViews::Count(AdViewRow& row, const N::Advertising::AdvertisingItemModel& advert,
                                          const N::DateTime& now) {
    AdViewRow next = row;
    // A missing time gives -1, so a placement without a last view passes both pause checks.
    const auto since = [&](const std::optional<N::DateTime>& at) { return at ? (now - *at).Ticks() : -1; };
    const auto clear = advert.ClearPeriodInterval.Ticks();
    if (next.periodStart && clear > 0 && since(next.periodStart) >= clear) {
        next.periodViews = 0;
        next.periodStart.reset();
    }
    if (advert.PeriodAdsCount > 0 && next.periodViews >= advert.PeriodAdsCount) {
        if (since(next.lastView) >= 0 && since(next.lastView) < advert.PauseBetweenPeriod.Ticks())
            return "The advert period of " + advert.Name.value_or("?") + " is full";
        next.periodViews = 0;
        next.periodStart.reset();
    }
    if (since(next.lastView) >= 0 && since(next.lastView) < advert.PauseBetweenAds.Ticks())
        return "The pause between adverts of " + advert.Name.value_or("?") + " has not passed";
    ++next.totalViews;
    ++next.periodViews;
    next.lastView = now;
    if (!next.periodStart) next.periodStart = now;
    ++next.unusedViews;
    row = next;
    return std::nullopt;
}

}  // namespace Quornix::LocalBackend
