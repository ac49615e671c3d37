/*
 * Fetches the server's advertising rules and answers from them whether an advert may be shown.
 * UpdateData starts a coroutine that sends the request; a usable reply goes through LoadData,
 * which copies the record, parses the win counts and starts a second request for the skip period,
 * and then the success event fires. A reply without a record fires the exception event instead.
 * The queries read the copied record, which stays null until then. The skip flag may still be on
 * its way when success fires, so a listener can't count on it at that moment.
 */
#include "ads/AdvertisingController.h"

#include <cctype>
#include <charconv>
#include <string>

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "data/ProfileController.h"
#include "data/UserData.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Ads {

namespace Client = VantrelLab::Nivorn::Client;
using Client::ServerAPI;

AdvertisingController* AdvertisingController::Instance() {
    return Foundation::GetInstance<AdvertisingController>();
}

AdvertisingController& AdvertisingController::Ensure() {
    if (AdvertisingController* existing = Instance()) return *existing;
    return *Engine::GameObject::Create("AdvertisingController")->AddComponent<AdvertisingController>();
}

void AdvertisingController::Awake() {
    Engine::Object::DontDestroyOnLoad(gameObject());
    // A later controller destroys its own object and returns before registering, so the settings
    // and listeners held by the first stay in use.
    if (Instance()) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    Foundation::SetInstance(this);
}

void AdvertisingController::OnDestroy() {
    Foundation::ClearInstance(this);
}

void AdvertisingController::UpdateData() {
    StartCoroutine(LoadSettingsData());
}

Engine::Routine AdvertisingController::LoadSettingsData() {
    const auto reply = co_await Client::SendAndWait(
        {"[Start] ", "Advertising settings"}, [] { return ServerAPI::Advertising().GetSettingsAsync(); });
    // The reply may carry no data, or data that is itself null; LoadData below needs both levels
    // dereferenced.
    if (!reply.Data() || !*reply.Data()) {
        std::string error = "no answer";
        // The error record is read for an Exception failure alone; other failures keep the default
        // text.
        if (reply.Failure() == Client::CallFailure::Exception) error = reply.Error()->message;
        Engine::Log::Error("Error on load advertising settings: '" + error + "'");
        exceptionCallBack.Invoke();
        co_return;
    }
    LoadData(**reply.Data());
    succsessCallBack.Invoke();
}

void AdvertisingController::LoadData(const VantrelLab::Nivorn::Advertising::AdvertisingSettings& settings) {
    _adSettings = std::make_shared<VantrelLab::Nivorn::Advertising::AdvertisingSettings>(settings);
    for (int count : ParseWinsPeriod(settings.WinsPeriod.value_or(""))) _winsPeriod.push_back(count);
    StartCoroutine(CheckDonatePeriod());
}

// Cuts the text at each comma and keeps the order and any duplicates. For "2, 5,x" the pieces are
// "2", " 5" and "x": the result is [2, 5], with a warning for "x". A trailing comma leaves an
// empty last piece, which is warned about too.
std::vector<int> AdvertisingController::ParseWinsPeriod(std::string_view text) {
    if (text.empty()) return {2};
    std::vector<int> counts;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view piece = text.substr(0, comma);
        std::string_view trimmed = piece;
        // from_chars does not skip leading spaces, so they are trimmed here. The cast matters
        // because isspace is undefined for negative char values.
        while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front())))
            trimmed.remove_prefix(1);
        while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
            trimmed.remove_suffix(1);
        int value = 0;
        const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
        // The end check rejects partly numeric pieces: "7a" parses as 7 but stops before the "a".
        if (trimmed.empty() || error != std::errc{} || end != trimmed.data() + trimmed.size())
            Engine::Log::Warning("Unable to parse '" + std::string(piece) + "'");
        else
            counts.push_back(value);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return counts;
}

Engine::Routine AdvertisingController::CheckDonatePeriod() {
    const auto reply = co_await Client::SendAndWait({"[Ads] ", "IsOnSkipAdvertisingPeriod"}, [] {
        return ServerAPI::Advertising().IsOnSkipAdvertisingPeriod();
    });
    // A failed reply leaves the player outside the skip period.
    if (reply.Ok() && reply.Data()) isDonatePeriodDone = reply.Data()->Value;
}

bool AdvertisingController::IsShow() const {
    return _adSettings && _adSettings->Show;
}

bool AdvertisingController::ShowWhenLosing() const {
    return _adSettings && _adSettings->ShowWhenLosing;
}

float AdvertisingController::DelayToGoMainScreen() const {
    return _adSettings ? _adSettings->DelayGoToMainScreen : 0;
}

bool AdvertisingController::CheckUserLevelForAds() const {
    if (!_adSettings) return false;
    const Data::ProfileController* profiles = Data::UserData::profileController();
    const auto profile = profiles ? profiles->CurrentProfile() : nullptr;
    // Level is 0-based and the setting 1-based: with a setting of 5, a stored Level of 4 passes (4
    // + 1 >= 5) and 3 does not.
    return profile && profile->Level + 1 >= _adSettings->ShowAdvertisingAfterLevel;
}

bool AdvertisingController::CheckWinsPeriod(int WinCount) const {
    if (!_adSettings) return false;
    const int threshold = _adSettings->WinsCountAfterShow;
    // With a threshold of 5 and the list [2, 5], win 6 passes here and win 2 passes through the
    // list. Win 5 fails although listed, since it is neither above nor below the threshold.
    if (threshold < WinCount) return true;
    for (int count : _winsPeriod)
        if (count == WinCount) return WinCount < threshold;
    return false;
}

}  // namespace Quornix::Ads
