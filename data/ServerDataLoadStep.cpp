#include "data/ServerDataLoadStep.h"

#include "data/UserData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"

namespace Quornix::Data {

namespace Nv = VantrelLab::Nivorn;
using Nv::Client::ResponseHelper;
using Nv::Client::ServerAPI;

void ServerDataLoadStep::ProcessStep() {
    StopAllCoroutines();
    const int current = ++attempt;
    state = State::IN_PROGRESS;
    chainsRunning = 2;
    compareFailed = false;
    ServerData::LoadAllData();
    StartCoroutine(WaitForLoad(current));
    StartCoroutine(LoadData(current));
}

void ServerDataLoadStep::FailAttempt(int forAttempt) {
    if (forAttempt == attempt) FailOnRequest();
}

void ServerDataLoadStep::ChainEnded(int forAttempt) {
    if (forAttempt != attempt) return;
    if (--chainsRunning == 0 && state == State::IN_PROGRESS) state = State::SUCCESS;
}

namespace {
// Waits for one request; the reply's record when it succeeded, none otherwise.
template <class HandlePtr, class Apply>
Engine::Routine Request(HandlePtr handle, Apply apply) {
    co_await ResponseHelper::WaitUntilComplete(handle, ResponseWaitMs);
    if (Failed(handle)) {
        Engine::Log::Warning("[Data] A settings request failed: " + FailureText(handle));
        co_return;
    }
    if (const auto& data = handle->Data()) apply(*data);
}
}  // namespace

Engine::Routine ServerDataLoadStep::LoadConstantsFormServer() {
    auto& consts = ServerData::Consts();
    co_await Request(StartCall([] { return ServerAPI::Progress().GetRankSettings(); }), [&](const auto& s) {
        if (s) consts.RankUpGemsPerExp = s->RankUpGemsPerExp;
    });
    co_await Request(StartCall([] { return ServerAPI::Economics().StoreRatingRewardSettingsAsync(); }),
                     [&](const auto& s) {
                         if (s) consts.RateUsGemReward = s->GemReward;
                     });
    co_await Request(StartCall([] { return ServerAPI::Nicks().GetSettingsAsync(); }), [&](const auto& s) {
        if (s) consts.Nickname.ChangeNickPrice = s->ChangeNickPrice;
    });
    co_await Request(StartCall([] { return ServerAPI::Chests().GetSettingsAsync(); }), [&](const auto& s) {
        if (s) consts.Chests.SpeedUpCostPerMinute = s->CostPerMinute;
    });
    co_await Request(StartCall([] { return ServerAPI::Battles().GetSettingsAsync(); }), [&](const auto& s) {
        if (!s) return;
        if (s->Victory) consts.Battle.IsAddChestVictory = s->Victory->AddChest;
        if (s->Defeat) consts.Battle.IsAddChestDefeat = s->Defeat->AddChest;
        consts.Battle.VictoryForSpecialRewardCount = s->VictoryForSpecialRewardCount;
    });
    co_await Request(StartCall([] { return ServerAPI::Censure().GetSettingsAsync(); }), [&](const auto& s) {
        if (!s) return;
        consts.Censure.Words = s->Words;
        consts.Censure.WordsArray = s->WordsArray();
    });
    co_await Request(StartCall([] { return ServerAPI::Nicks().GetAllNicksAsync(); }), [&](const auto& nicks) {
        std::vector<std::string> names;
        names.reserve(nicks.size());
        for (const auto& nick : nicks) names.push_back(nick && nick->Name ? *nick->Name : std::string());
        consts.Nickname.ZarnNicks = std::move(names);
    });
}

Engine::Routine ServerDataLoadStep::WaitForLoad(int forAttempt) {
    co_await LoadConstantsFormServer();
    if (!ServerData::IsReady()) co_await Engine::WaitUntil{[] { return ServerData::IsReady(); }};
    ChainEnded(forAttempt);
}

Engine::Routine ServerDataLoadStep::LoadData(int forAttempt) {
    auto versions = StartCall([] { return ServerAPI::Versions().GetAllVersions(); });
    co_await ResponseHelper::WaitUntilComplete(versions, ResponseWaitMs);
    if (Failed(versions) || !versions->Data() || !*versions->Data()) {
        Engine::Log::Error("[Data] The data-version list could not be loaded: " + FailureText(versions));
        FailAttempt(forAttempt);
        co_return;
    }
    std::shared_ptr<const ServerData::Versions> list = *versions->Data();
    ServerData::SetAllVersions(list);

    auto compare = [&]<class T>() -> Engine::Routine {
        const std::string key(ServerTable<T>::Key);
        return ServerToSavedCompare<T>(list, key, VersionedCache::VersionKey(key));
    };
    co_await compare.template operator()<Nv::Tickets::TicketPriceModel>();
    if (!compareFailed) co_await compare.template operator()<Nv::Advertising::AdvertisingItemModel>();
    if (!compareFailed) co_await compare.template operator()<Nv::Progress::ProgressRankModel>();
    if (!compareFailed) co_await compare.template operator()<Nv::Progress::ProgressLevelModel>();
    if (!compareFailed) co_await compare.template operator()<Nv::Progress::ProgressTierModel>();
    if (!compareFailed) co_await compare.template operator()<Nv::Economics::EconomicsProductModel>();
    if (!compareFailed) co_await compare.template operator()<Nv::Offers::OfferModel>();
    if (compareFailed) {
        FailAttempt(forAttempt);
        co_return;
    }

    auto time = StartCall([] { return ServerAPI::Time().GetServerTime(); });
    co_await ResponseHelper::WaitUntilComplete(time, ResponseWaitMs);
    if (Failed(time) || !time->Data()) {
        Engine::Log::Error("[Data] The server time could not be loaded: " + FailureText(time));
        FailAttempt(forAttempt);
        co_return;
    }
    const auto now = Engine::Application::Require().GetClock().UtcNow();
    ServerData::SetTimeDifference(time->Data()->Value.ToTimePoint() - now);

    auto views = StartCall([] { return ServerAPI::Advertising().GetAllViewsAsync(); });
    co_await ResponseHelper::WaitUntilComplete(views, ResponseWaitMs);
    if (Failed(views)) {
        Engine::Log::Error("[Data] The ad views could not be loaded: " + FailureText(views));
        FailAttempt(forAttempt);
        co_return;
    }
    const auto& viewData = views->Data();
    UserData::SetPlayerAdvertisingInfo(viewData ? MakeTable(*viewData) : nullptr);
    ChainEnded(forAttempt);
}

}  // namespace Quornix::Data
