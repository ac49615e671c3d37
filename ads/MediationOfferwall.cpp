/*
 * Opens the network's offer wall and, after a credit, adds the gems the local profile lacks. A
 * credit event arrives through the connections made in Awake, is checked in
 * OfferwallAdCreditedEvent and starts the UpdateHardCurrency coroutine, which fetches the profile
 * from the server and compares the counts. The amount in the event is never added itself; it only
 * decides whether the server is asked.
 */
#include "ads/MediationOfferwall.h"

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "data/CurrencyType.h"
#include "data/ProfileController.h"
#include "data/UserData.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Log.h"
#include "platform/services/AdMediation.h"
#include "store/CurrencyWidget.h"

namespace Quornix::Ads {

namespace Client = VantrelLab::Nivorn::Client;
using Services::AdMediation;

MediationOfferwall* MediationOfferwall::instance() {
    return Foundation::GetInstance<MediationOfferwall>();
}

void MediationOfferwall::Awake() {
    Foundation::SetInstance(this);
    Engine::Log::Info("Реклама: стена предложений слушает события");
    AdMediation& network = AdMediation::Current();
    closed = network.OfferwallClosed.Connect([] { Engine::Log::Info("Реклама: стена предложений закрыта"); });
    opened = network.OfferwallOpened.Connect([] { Engine::Log::Info("Реклама: стена предложений открыта"); });
    showFailed = network.OfferwallShowFailed.Connect([](const Services::AdError& error) {
        Engine::Log::Warning("Реклама: стена предложений не показана: " + error.description);
    });
    credited = network.OfferwallAdCredited.Connect(
        [this](const nlohmann::json& credits) { OfferwallAdCreditedEvent(credits); });
    creditsFailed = network.OfferwallGetCreditsFailed.Connect([](const Services::AdError& error) {
        Engine::Log::Warning("Реклама: кредиты стены предложений не получены: " + error.description);
    });
    available = network.OfferwallAvailable.Connect([](bool value) {
        Engine::Log::Info(std::string("Реклама: стена предложений доступна: ") + (value ? "True" : "False"));
    });
}

void MediationOfferwall::OnDestroy() {
    Engine::Log::Info("Реклама: стена предложений больше не слушает события");
    // The credit handler captures this, so the connections are cut while the component still
    // exists.
    for (Engine::Connection* c : {&closed, &opened, &showFailed, &credited, &creditsFailed, &available})
        c->Disconnect();
    Foundation::ClearInstance(this);
}

void MediationOfferwall::CheckNewOfferWallCredits() {
    Engine::Log::Info("Реклама: запрос кредитов стены предложений");
    AdMediation::Current().GetOfferwallCredits();
}

void MediationOfferwall::ShowOfferwall() {
    AdMediation& network = AdMediation::Current();
    // Read once, so that the log line and the decision below agree.
    const bool availableNow = network.IsOfferwallAvailable();
    Engine::Log::Info(std::string("Реклама: стена предложений доступна: ") +
                      (availableNow ? "True" : "False"));
    if (availableNow) network.ShowOfferwall();
}

void MediationOfferwall::OfferwallAdCreditedEvent(const nlohmann::json& credits) {
    // A payload that is not an object gives end(), the same as a missing key, so the next line
    // rejects both.
    const auto entry = credits.is_object() ? credits.find("credits") : credits.end();
    // Only a whole number above zero passes: 5 does, while 0, -3, 5.0 and the text "5" are
    // dropped. The type is tested before get, which throws on a value that is not a number.
    if (entry == credits.end() || !entry->is_number_integer() || entry->get<long long>() <= 0) return;
    StartCoroutine(UpdateHardCurrency());
}

Engine::Routine MediationOfferwall::UpdateHardCurrency() {
    // Counted before the request, so updates that fail are included.
    ++updates;
    const auto reply = co_await Client::SendAndWait(
        {"[Ads] ", "GetCurrentProfile"}, [] { return Client::ServerAPI::Profiles().GetCurrentProfile(); });
    // The reply can lack data, or hold data that is itself a null profile; both must be ruled out
    // before the double dereference below.
    if (!reply.Ok() || !reply.Data() || !*reply.Data()) {
        Engine::Log::Error("Error update hard currency: " + reply.FailureText());
        co_return;
    }
    Data::ProfileController* profiles = Data::UserData::profileController();
    // The local profile is read after the wait, so gems gained or spent during the request are in
    // the comparison.
    const auto local = profiles ? profiles->CurrentProfile() : nullptr;
    // A missing controller leaves local null as well, so this check also covers the uses of
    // profiles below.
    if (!local) co_return;
    // What the count-ups still running will add is in the server's count already.
    const int diff = (*reply.Data())->HardCurrencyCount - local->HardCurrencyCount -
                     profiles->PendingCredit(Data::CurrencyType::Gems);
    // With 120 gems on the server, 100 local and 5 pending, diff is 15. At zero or below nothing
    // is added, and the local count is not lowered either.
    if (diff <= 0) co_return;
    // The count-up adds the difference at its end, so the local count then equals the server's.
    if (Store::CurrencyWidget* bar = Store::CurrencyWidget::Instance())
        bar->ShowSmallCurrencyReward(Data::CurrencyType::Gems, diff, nullptr, Engine::Vector3{});
    else
        profiles->AddGems(diff);
}

}  // namespace Quornix::Ads
