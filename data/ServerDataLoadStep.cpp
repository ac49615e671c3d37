/*
 * Runs one loading attempt against the backend. ProcessStep starts Load, which awaits two
 * branches: one applies settings records to ServerData::Consts and then waits for
 * ServerData::IsReady, the other compares data versions, fills the tables and stores the server
 * clock offset and the player's ad views. A failed settings request is passed over, while a
 * failure in the second branch goes through FailOnTables. Within each branch the requests go out
 * one after another, and the version list has to arrive before a table is compared.
 */
#include "data/ServerDataLoadStep.h"

#include "data/UserData.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Data {

namespace Nv = VantrelLab::Nivorn;
using Nv::Client::SendAndWait;
using Nv::Client::ServerAPI;

// Coroutines left from an earlier attempt are stopped before the state changes, so a late reply of
// theirs cannot mark this attempt as succeeded.
void ServerDataLoadStep::ProcessStep() {
    StopAllCoroutines();
    state = State::IN_PROGRESS;
    ServerData::LoadAllData();
    StartCoroutine(Load());
}

Engine::Routine ServerDataLoadStep::Load() {
    // Element 1 of the tuple is the result of LoadData, the second argument, so the index depends
    // on the argument order.
    const bool tablesLoaded = std::get<1>(co_await Engine::WhenAll(WaitForLoad(), LoadData()));
    // SUCCESS is set only from IN_PROGRESS, so a state that changed during the wait is not
    // overwritten.
    if (tablesLoaded && state == State::IN_PROGRESS) state = State::SUCCESS;
}

// Gives false so that a caller can fail the step and end its own coroutine in a single co_return.
bool ServerDataLoadStep::FailOnTables() {
    FailOnRequest();
    return false;
}

namespace {
// One settings request; its record is applied when it succeeded, a failure is only logged.
template <class Send, class Apply>
Engine::Routine Request(Send send, Apply apply) {
    const auto reply = co_await SendAndWait({"[Data] "}, std::move(send));
    if (!reply.Ok()) {
        Engine::Log::Warning("[Data] A settings request failed: " + reply.FailureText());
        co_return;
    }
    // A reply can succeed and still carry no data; the constants then keep their present values.
    if (const auto& data = reply.Data()) apply(*data);
}
}  // namespace

Engine::Routine ServerDataLoadStep::LoadConstantsFormServer() {
    auto& consts = ServerData::Consts();
    co_await Request([] { return ServerAPI::Progress().GetRankSettings(); },
                     [&](const auto& s) {
                         if (s) consts.RankUpGemsPerExp = s->RankUpGemsPerExp;
                     });
    co_await Request([] { return ServerAPI::Economics().StoreRatingRewardSettingsAsync(); },
                     [&](const auto& s) {
                         if (s) consts.RateUsGemReward = s->GemReward;
                     });
    co_await Request([] { return ServerAPI::Nicks().GetSettingsAsync(); },
                     [&](const auto& s) {
                         if (s) consts.Nickname.ChangeNickPrice = s->ChangeNickPrice;
                     });
    co_await Request([] { return ServerAPI::Chests().GetSettingsAsync(); },
                     [&](const auto& s) {
                         if (s) consts.Chests.SpeedUpCostPerMinute = s->CostPerMinute;
                     });
    co_await Request([] { return ServerAPI::Battles().GetSettingsAsync(); },
                     [&](const auto& s) {
                         if (!s) return;
                         // Victory and Defeat may be absent one by one, and a missing part leaves
                         // its flag unchanged; the reward count is copied whenever the record
                         // exists.
                         if (s->Victory) consts.Battle.IsAddChestVictory = s->Victory->AddChest;
                         if (s->Defeat) consts.Battle.IsAddChestDefeat = s->Defeat->AddChest;
                         consts.Battle.VictoryForSpecialRewardCount = s->VictoryForSpecialRewardCount;
                     });
    co_await Request([] { return ServerAPI::Censure().GetSettingsAsync(); },
                     [&](const auto& s) {
                         if (!s) return;
                         consts.Censure.Words = s->Words;
                         consts.Censure.WordsArray = s->WordsArray();
                     });
    co_await Request([] { return ServerAPI::Nicks().GetAllNicksAsync(); },
                     [&](const auto& nicks) {
                         std::vector<std::string> names;
                         names.reserve(nicks.size());
                         // A null entry or a missing name becomes an empty string, so the list
                         // keeps the reply's length and positions: three entries with a null in
                         // the middle still give three names.
                         for (const auto& nick : nicks)
                             names.push_back(nick && nick->Name ? *nick->Name : std::string());
                         consts.Nickname.ZarnNicks = std::move(names);
                     });
}

Engine::Routine ServerDataLoadStep::WaitForLoad() {
    co_await LoadConstantsFormServer();
    if (!ServerData::IsReady()) co_await Engine::WaitUntil{[] { return ServerData::IsReady(); }};
}

Engine::Task<bool> ServerDataLoadStep::LoadData() {
    const auto versions =
        co_await SendAndWait({"[Data] "}, [] { return ServerAPI::Versions().GetAllVersions(); });
    if (!versions.Data() || !*versions.Data()) {
        Engine::Log::Error("[Data] The data-version list could not be loaded: " + versions.FailureText());
        co_return FailOnTables();
    }
    std::shared_ptr<const ServerData::Versions> list = *versions.Data();
    ServerData::SetAllVersions(list);

    // T cannot be deduced from arguments, hence the explicit operator() calls below. The lambda is
    // no coroutine itself: it returns the task of ServerToSavedCompare, whose by-value parameters
    // copy `key` before that local goes out of scope.
    auto compare = [&]<class T>() -> Engine::Task<bool> {
        const std::string key(ServerTable<T>::Key);
        return ServerToSavedCompare<T>(list, key, VersionedCache::VersionKey(key));
    };
    bool tables = co_await compare.template operator()<Nv::Tickets::TicketPriceModel>();
    // After the first false the remaining tables are neither compared nor downloaded.
    if (tables) tables = co_await compare.template operator()<Nv::Advertising::AdvertisingItemModel>();
    if (tables) tables = co_await compare.template operator()<Nv::Progress::ProgressRankModel>();
    if (tables) tables = co_await compare.template operator()<Nv::Progress::ProgressLevelModel>();
    if (tables) tables = co_await compare.template operator()<Nv::Progress::ProgressTierModel>();
    if (tables) tables = co_await compare.template operator()<Nv::Economics::EconomicsProductModel>();
    if (tables) tables = co_await compare.template operator()<Nv::Offers::OfferModel>();
    if (!tables) co_return FailOnTables();

    const auto time = co_await SendAndWait({"[Data] "}, [] { return ServerAPI::Time().GetServerTime(); });
    if (!time.Data()) {
        Engine::Log::Error("[Data] The server time could not be loaded: " + time.FailureText());
        co_return FailOnTables();
    }
    const auto now = Engine::Application::Require().GetClock().UtcNow();
    // The offset is server minus device: a server at 12:00:05 and a device at 12:00:00 give +5
    // seconds, to be added to device time. The device clock is read after the reply has arrived.
    ServerData::SetTimeDifference(time.Data()->Value.ToTimePoint() - now);

    const auto views =
        co_await SendAndWait({"[Data] "}, [] { return ServerAPI::Advertising().GetAllViewsAsync(); });
    // Here Ok decides rather than Data, because a successful reply without data is accepted and
    // stored as a null table.
    if (!views.Ok()) {
        Engine::Log::Error("[Data] The ad views could not be loaded: " + views.FailureText());
        co_return FailOnTables();
    }
    const auto& viewData = views.Data();
    UserData::SetPlayerAdvertisingInfo(viewData ? MakeTable(*viewData) : nullptr);
    co_return true;
}

}  // namespace Quornix::Data
