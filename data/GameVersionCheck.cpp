/*
 * Holds back an app that is older than the backend accepts. ProcessStep starts CheckVersion, which
 * fetches the permissions, hands them to ServerData and compares the app's version with the
 * minimum they name. The outcome is carried by `state`: SUCCESS when the version is accepted or no
 * minimum applies, while a failed request goes through FailOnRequest.
 */
#include "data/GameVersionCheck.h"

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "data/DataVersion.h"
#include "data/GameDataSettings.h"
#include "data/ServerData.h"
#include "foundation/windows/ConfirmWindow.h"
#include "platform/engine/core/AppServices.h"
#include "platform/ui/Localization.h"

namespace Quornix::Data {

namespace Nv = VantrelLab::Nivorn;

std::string GameVersionCheck::URL() {
    return GameDataSettings::Current().storeURL;
}

void GameVersionCheck::ProcessStep() {
    state = State::IN_PROGRESS;
    StartCoroutine(CheckVersion());
}

void GameVersionCheck::OpenStore() {
    Engine::AppServices::Current().OpenURL(URL());
}

Engine::Routine GameVersionCheck::CheckVersion() {
    const auto reply = co_await Nv::Client::SendAndWait(
        {"[Data] "}, [] { return Nv::Client::ServerAPI::Permissions().GetPermissions(); });
    if (!reply.Ok()) {
        FailOnRequest();
        co_return;
    }
    const auto& data = reply.Data();
    const std::shared_ptr<const Nv::Settings::PermissionsSettings> permissions = data ? *data : nullptr;
    // Passed on before the version is judged, and as null when the reply carried no settings.
    ServerData::SetPermissions(permissions);

    // An app version that is not a version counts as older than any minimum; a minimum that is missing
    // or not a version is no minimum, so a broken setting cannot shut every client out.
    const std::string& appText = Engine::AppServices::Current().Version();
    const DataVersion appVersion = DataVersion::ParseOrZero(appText, "The app version");
    std::optional<DataVersion> allowed;
    if (permissions && permissions->AllowClientVersion) {
        allowed = DataVersion::Parse(*permissions->AllowClientVersion);
        if (!allowed)
            Engine::Log::Error("[Data] AllowClientVersion is not a version: \"" +
                               *permissions->AllowClientVersion + "\"; no minimum is applied");
    } else {
        Engine::Log::Error("[Data] The permissions carry no AllowClientVersion; no minimum is applied");
    }
    // Undefined parts count in the comparison: app 1.4 is refused against a minimum of 1.4.0
    // because -1 < 0, while 1.10 passes against 1.9.
    if (!allowed || appVersion >= *allowed) {
        state = State::SUCCESS;
        co_return;
    }
    Engine::Log::Warning("[Data] The app version " + appText + " is older than the lowest accepted " +
                         allowed->ToString());
    // `state` stays IN_PROGRESS on this path; setting SUCCESS would let the old client through.
    Foundation::ConfirmWindow::ShowWindow(
        UI::Localization::Get(LOCALIZATION_TEXT), [] { Engine::AppServices::Current().OpenURL(URL()); },
        nullptr, UI::Localization::Get(LOCALIZATION_BUTTON_TEXT));
}

}  // namespace Quornix::Data
