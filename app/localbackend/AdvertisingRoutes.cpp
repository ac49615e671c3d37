/*
 * Registers the advert routes: counting a view, listing a profile's views, and telling whether
 * adverts are paused after a purchase. A view is read, checked by AdViews::Count and saved inside
 * one store transaction, so two requests cannot both count from the same old row. The other two
 * routes only read.
 */
#include "app/localbackend/AdViews.h"
#include "app/localbackend/BackendRoutes.h"
#include "app/localbackend/RouteHelpers.h"
#include "app/localbackend/ServerErrors.h"
#include "backend/client/ReplyRecords.h"

namespace Quornix::LocalBackend {

namespace N = VantrelLab::Nivorn;
using RouteHelpers::Ok;
using RouteHelpers::ReadBody;

void BackendRoutes::AddAdvertisingRoutes() {
    Add(Env::Advertising::ViewAds, Needs::Profile, [this](Call& call) {
        RouteReply refusal;
        const auto id = ReadBody<N::Guid>(call.route, call.body, refusal);
        if (!id) return refusal;
        const auto advert = data.Advert(*id);
        if (!advert) return ServerErrors::BadRequest("No advert placement has the id " + id->ToString());
        const auto profile = CurrentProfile(*call.session);
        if (!profile) return ServerErrors::ProfileNotFound(N::Guid{});
        // This reply stands if the lambda does not run or SaveAdView refuses the row; the other
        // paths replace it.
        RouteReply reply = ServerErrors::StoreFailure();
        store.Transaction([&] {
            // A profile without a row for this placement starts from a fresh one, which needs its
            // id set here because Count does not touch it.
            AdViewRow row;
            row.advertisingId = advert->Id;
            for (const auto& held : store.AdViews(profile->Id))
                if (held.advertisingId == advert->Id) row = held;
            if (const auto why = AdViews::Count(row, *advert, UtcNow())) {
                reply = ServerErrors::BadRequest(*why);
                return false;
            }
            if (!store.SaveAdView(profile->Id, row)) return false;
            reply = RouteReply{200, "{}"};
            return true;
        });
        return reply;
    });
    Add(Env::Advertising::GetAllViews, Needs::Profile, [this](Call& call) {
        const auto profile = CurrentProfile(*call.session);
        if (!profile) return ServerErrors::ProfileNotFound(N::Guid{});
        N::RecordList<N::Advertising::AdvertisingProfileRelation> list;
        for (const auto& row : store.AdViews(profile->Id)) {
            auto relation = std::make_shared<N::Advertising::AdvertisingProfileRelation>();
            relation->AdvertisingId = row.advertisingId;
            relation->Advertising = data.Advert(row.advertisingId);
            relation->TotalViewCount = row.totalViews;
            relation->PeriodViewsCount = row.periodViews;
            relation->LastViewTime = row.lastView;
            // Views of a placement that is no longer in the game data are left out of the list.
            if (relation->Advertising) list.push_back(relation);
        }
        return Ok(list);
    });
    // No advert follows a won battle for some days after the last real-money purchase.
    Add(Env::Advertising::IsOnSkipAdvertisingPeriod, Needs::Profile, [this](Call& call) {
        const auto profile = CurrentProfile(*call.session);
        if (!profile) return ServerErrors::ProfileNotFound(N::Guid{});
        N::Client::StructResponseData<bool> answer;
        const auto last = store.LastRealPurchase(profile->Id);
        const auto days = data.AdRules().StopShowAdvertisingAfterDonateForDays;
        if (last && days > 0) {
            // Widened to 64 bits before multiplying, as 32 bits would overflow above 24855 days.
            // With 3 days the pause lasts 259200 seconds from the purchase. An end too late for a
            // DateTime comes back empty and counts as not reached yet.
            const auto until = last->Add(N::TimeSpan::FromSeconds(std::int64_t{days} * 24 * 60 * 60));
            answer.Value = !until || UtcNow() < *until;
        }
        return Ok(answer);
    });
}

}  // namespace Quornix::LocalBackend
