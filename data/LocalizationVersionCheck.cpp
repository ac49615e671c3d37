/*
 * Chooses between the built-in interface texts and newer ones from the server. ProcessStep
 * compares the two versions and either ends at once or starts Check, which leaves the work to
 * LocalizationStore. The other two methods offer the saved copy or a load as separate ways to
 * finish the step.
 */
#include "data/LocalizationVersionCheck.h"

#include "data/ServerData.h"
#include "data/localization/BuiltInTextsVersion.h"
#include "data/localization/LocalizationStore.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Data {

namespace {
DataVersion ServerTextVersion() {
    return ServerData::GetVersion(LocalizationStore::LocalizationFullName);
}
}  // namespace

void LocalizationVersionCheck::ProcessStep() {
    state = State::IN_PROGRESS;
    const DataVersion server = ServerTextVersion();
    const DataVersion builtIn = BuiltInTextsVersion::Get();
    // Equal versions need no update, but undefined parts rank lower: built-in 2.1 against server
    // 2.1.0 still goes to Check.
    if (builtIn >= server) {
        Engine::Log::Info("LOCALIZATION: Using Build-In Localization (ver. " + builtIn.ToString() + ")");
        state = State::SUCCESS;
        return;
    }
    Engine::Log::Info("LOCALIZATION: UPDATE NEED");
    Engine::Log::Info("LOCALIZATION: Server ver. " + server.ToString());
    Engine::Log::Info("LOCALIZATION: Build-In ver. " + builtIn.ToString());
    StartCoroutine(Check());
}

Engine::Routine LocalizationVersionCheck::Check() {
    const bool succeeded = co_await LocalizationStore::Refresh(ServerTextVersion(), true);
    if (succeeded)
        state = State::SUCCESS;
    else
        FailOnRequest();
}

void LocalizationVersionCheck::UseSavedLocalization() {
    // Needs no request, so a failure sets FAILED directly and bypasses FailOnRequest.
    state = LocalizationStore::UseSavedLocalization() ? State::SUCCESS : State::FAILED;
}

Engine::Routine LocalizationVersionCheck::LoadSaveUseLocalization() {
    const bool succeeded = co_await LocalizationStore::LoadSaveUseLocalization(ServerTextVersion());
    if (succeeded)
        state = State::SUCCESS;
    else
        FailOnRequest();
}

}  // namespace Quornix::Data
