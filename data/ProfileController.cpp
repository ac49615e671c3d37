/*
 * Signs the player in with the game-services or the device account, enters a profile and keeps a
 * local mirror of it. Start-up checks which accounts exist and how far each has come, then enters
 * one or asks the player to choose. The flows are routines on the host given to Init, and they
 * share the signed-in provider in UserData, `lastSignIn` and the flags and profile kept for each
 * account. AccAuth must therefore run before calls that depend on the session. Once a profile is
 * current, experience, currency and credits change the mirror, and an answer from the server
 * replaces it.
 */
#include "data/ProfileController.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "backend/client/CallResult.h"
#include "backend/client/ServerAPI.h"
#include "backend/client/ServerSettings.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Log.h"
#include "platform/services/GameServices.h"

namespace Quornix::Data {

namespace N = VantrelLab::Nivorn;
using N::Client::ServerAPI;

namespace {

const N::Client::AuthClient& AuthOf(LoginProvider provider) {
    return provider == LoginProvider::Google ? ServerAPI::Auth::Google() : ServerAPI::Auth::Native();
}

LoginProvider Other(LoginProvider provider) {
    return provider == LoginProvider::Google ? LoginProvider::Native : LoginProvider::Google;
}

std::string Label(LoginProvider provider) {
    return provider == LoginProvider::Google ? "GoogleAuth" : "NativeAuth";
}

// Sends one call and waits for its reply; a call that cannot be sent counts as failed.
template <class Call>
auto Send(std::string_view what, Call call) {
    return N::Client::SendAndWait({"[Start] ", what}, std::move(call));
}

// The backend client raises this on a worker thread, but hands it to the main thread of the client it
// belongs to; it looks the controller up there, so a late call after shutdown does nothing.
void ReSignIn(LoginProvider provider) {
    // A controller that is already gone has nothing to sign in again.
    ProfileController* controller = UserData::profileController();
    if (!controller) return;
    if (provider == LoginProvider::Google)
        controller->GoogleAuth();
    else
        controller->NativeAuth();
}

}  // namespace

ProfileController::ProfileController() {
    OnSetCurrentProfile.Add([] {});
    for (TutorialVariants tutorial : {TutorialVariants::BattleAndChest, TutorialVariants::CharacterUpgrade,
                                      TutorialVariants::SecondCharacter, TutorialVariants::SecondWeapon})
        _tutorialProgress[tutorial] = false;
}

// Must be called before the methods that start routines, because they all run on this host; it
// also begins the sign-in.
void ProfileController::Init(Engine::Component& host) {
    _initScript.Reset(&host);
    StartRoutine(StartAuthorization());
}

Engine::RoutineHandle ProfileController::StartRoutine(Engine::Routine routine) {
    Engine::Component* host = _initScript.Get();
    // The empty handle tells the caller that nothing was started, which StartSignInAgain relies on
    // to release its flag.
    if (!host) {
        Engine::Log::Error("[Profile] No routine host: the routine does not run");
        return {};
    }
    return host->StartCoroutine(std::move(routine));
}

// The login differs by account: the game-services user id for Google, the device identifier
// otherwise.
std::string ProfileController::LoginOf(LoginProvider provider) {
    if (provider == LoginProvider::Google) return Services::GameServices::Current().UserId();
    return Engine::AppServices::Current().DeviceUniqueIdentifier();
}

void ProfileController::SetCurrentProfile(ProfilePtr profile) {
    // The server's profile holds every credit still being shown.
    if (profile != _currentProfile) {
        _pendingCredits.clear();
        // Credits granted against the old counts carry the old revision, so BeginCredit turns them
        // down from here on. Profiles are compared by pointer: setting the same object again keeps
        // the pending credits, but listeners are still told.
        ++_countsRevision;
    }
    _currentProfile = std::move(profile);
    OnSetCurrentProfile.Invoke();
}

// ---- sign-in at start-up ----

Engine::Routine ProfileController::StartAuthorization() {
    // Without game services there is no login for the Google account, so only the device account
    // is checked and entered, and no choice is offered.
    if (Services::GameServices::Current().IsAuthenticated()) {
        co_await CheckAccount(LoginProvider::Google);
        co_await CheckAccount(LoginProvider::Native);
        co_await ShowAccountWindowIfNeed();
    } else {
        co_await CheckAccount(LoginProvider::Native);
        co_await EnterWithAcc(LoginProvider::Native);
    }
}

Engine::Routine ProfileController::RetryPause(int failuresInRow, std::string what) {
    const double delay = CheckRetryDelay(failuresInRow);
    Engine::Log::Warning("[Profile] " + what + "; asking again in " +
                         std::to_string(static_cast<int>(delay)) + " s");
    co_await Engine::WaitForSecondsRealtime{delay};
}

Engine::Routine ProfileController::CheckAccount(LoginProvider provider) {
    // Sent again until the backend answers; a backend that fails at once is not asked every frame.
    int failuresInRow = 0;
    while (true) {
        ++accountCheckCount;
        const std::string login = LoginOf(provider);
        const auto reply =
            co_await Send("account check", [&] { return AuthOf(provider).CheckAccountAsync(login); });
        if (reply.Data()) {
            // Any answer ends the loop, including "does not exist"; only a missing answer leads to
            // another round.
            ExistsFlag(provider) = reply.Data()->Value;
            break;
        }
        co_await RetryPause(++failuresInRow, Label(provider) + " account check failed");
    }
    if (!ExistsFlag(provider)) co_return;
    co_await CheckForProgress(provider);
    // CheckForProgress signs in, so the session is closed again; the next check, or the entry,
    // starts without this account's session.
    co_await AccLogOut(provider);
}

Engine::Routine ProfileController::CheckForProgress(LoginProvider provider) {
    co_await AccAuth(provider);
    // Without a session of this account the list would be another account's (or none).
    if (!lastSignIn.accountId) {
        ProgressFlag(provider) = false;
        co_return;
    }
    const auto reply = co_await Send("profile list", [] { return ServerAPI::Profiles().GetProfilesAsync(); });
    if (reply.Data() && !reply.Data()->empty() && reply.Data()->front()) {
        ProgressFlag(provider) = true;
        // Only the first listed profile stands for the account when levels are compared; later
        // ones are not looked at.
        ProfileOf(provider) = reply.Data()->front();
    } else {
        ProgressFlag(provider) = false;
    }
}

Engine::Routine ProfileController::AccAuth(LoginProvider provider) {
    const std::string login = LoginOf(provider);
    const auto reply = co_await Send("sign-in", [&] {
        auto sent = AuthOf(provider).LoginAsync(login);
        // Armed once the sign-in is on its way: a refusal of the sign-in itself goes to the action before.
        N::Client::ServerSettings::SetUnauthorizedCallback([provider] { ReSignIn(provider); });
        return sent;
    });
    // Set even when the sign-in failed, since SignInAgain goes on only while this still names its
    // provider. Success has to be read from `lastSignIn`, which is cleared first so that an
    // earlier account id cannot pass for this one.
    UserData::SetLogedWith(provider);
    lastSignIn = {};
    if (reply.Data() && *reply.Data()) lastSignIn.accountId = (*reply.Data())->AccountId;
    // Counts over all flows that sign in, so SignInAgain knows whether to pause and whether
    // another flow has succeeded meanwhile.
    signInFailuresInRow = lastSignIn.accountId ? 0 : signInFailuresInRow + 1;
}

void ProfileController::StartSignInAgain(LoginProvider provider) {
    // Several calls can be refused at about the same time; one loop serves them all.
    if (signingInAgain) return;
    signingInAgain = true;
    // Without a host the routine never reaches the line that clears the flag, and later refusals
    // would be ignored for good.
    if (!StartRoutine(SignInAgain(provider))) signingInAgain = false;
}

Engine::Routine ProfileController::SignInAgain(LoginProvider provider) {
    // A refused sign-in answers with a refusal too: without the pause it would be sent again at once,
    // for ever. Ends once signed in, or once another flow has signed in, off or over to the other account.
    while (UserData::LogedWith() == provider) {
        // With no failure behind it the first round signs in at once. If that fails, the count is
        // 1 and the next round pauses before trying again.
        if (signInFailuresInRow > 0) {
            co_await RetryPause(signInFailuresInRow, Label(provider) + " sign-in failed");
            // The pause gives other flows time to act, so both conditions are read again: a count
            // back at 0 means that one of them has signed in.
            if (UserData::LogedWith() != provider || signInFailuresInRow == 0) break;
        }
        co_await AccAuth(provider);
        if (lastSignIn.accountId) break;
    }
    signingInAgain = false;
}

Engine::Routine ProfileController::AccLogOut(LoginProvider provider) {
    co_await Send("log-off", [&] { return AuthOf(provider).Logoff(); });
    UserData::SetLogedWith(LoginProvider::None);
}

// -1 stands for no progress, which ranks below a real profile of level 0. The pointer is tested
// too, because DeleteProfile clears the profile after the flags have been refreshed.
int ProfileController::GetGoogleAccLevel() const {
    return _googleAccHasProgress && _remoteProfile ? _remoteProfile->Level : -1;
}

int ProfileController::GetNativeAccLevel() const {
    return _nativeAccHasProgress && _nativeProfile ? _nativeProfile->Level : -1;
}

namespace {
// Held per application instead of in a controller, so listeners can be added without one.
struct ProfileEvents {
    Engine::Event<> accountChoiceNeeded;
    Engine::Event<> currencyChanged;
};
}  // namespace

Engine::Event<>& ProfileController::OnAccountChoiceNeeded() {
    return Engine::AppStatic<ProfileEvents>::Get().accountChoiceNeeded;
}

Engine::Event<>& ProfileController::OnCurrencyChanged() {
    return Engine::AppStatic<ProfileEvents>::Get().currencyChanged;
}

Engine::Routine ProfileController::ShowAccountWindowIfNeed() {
    // Google is entered without asking when there is no device account, or when its level is at
    // least the device's. Levels 5 and 5 enter Google; Google 3 against device 7 asks. A device
    // account without a Google account also asks, even if it has no progress.
    if (!_nativeAccExistInSKSystem ||
        (_googleAccExistInSKSystem && GetGoogleAccLevel() >= GetNativeAccLevel()))
        co_await EnterWithAcc(LoginProvider::Google);
    else
        co_await ShowAccountWindow();
}

Engine::Routine ProfileController::ShowAccountWindow() {
    // The sign-in ends here; the player's choice in the window enters a profile.
    if (!OnAccountChoiceNeeded().HasListeners())
        Engine::Log::Error("[Profile] The account window cannot be shown: nothing shows it");
    OnAccountChoiceNeeded().Invoke();
    co_return;
}

void ProfileController::ShowAccountWindowOverwrite() {
    StartRoutine(ShowAccountWindow());
}

// ---- entry ----

Engine::Routine ProfileController::EnterWithGoogle() {
    return EnterWithAcc(LoginProvider::Google);
}

Engine::Routine ProfileController::EnterWithNative() {
    return EnterWithAcc(LoginProvider::Native);
}

// Anything but a Google sign-in, including none at all, enters with the device account.
void ProfileController::EnterWithCurrentProfile() {
    StartRoutine(UserData::LogedWith() == LoginProvider::Google ? EnterWithGoogle() : EnterWithNative());
}

Engine::Routine ProfileController::EnterWithAcc(LoginProvider provider) {
    // The other account's session is closed first, so that the calls below work on this provider's
    // account.
    if (UserData::LogedWith() == Other(provider)) co_await AccLogOut(Other(provider));
    if (!ExistsFlag(provider)) co_await CreateAcc(provider);
    co_await AccAuth(provider);
    co_await EnterWithActiveProfile();
}

Engine::Routine ProfileController::CreateAcc(LoginProvider provider) {
    Engine::Log::Warning(provider == LoginProvider::Google ? "IEnumerator CreateGoogleAcc()"
                                                           : "IEnumerator CreateNativeAcc()");
    // Runs before registering, because DeleteProfile signs in and off by itself and would end a
    // session opened here.
    if (ProgressFlag(provider)) co_await DeleteProfile(provider);
    const std::string login = LoginOf(provider);
    co_await Send("register", [&] { return AuthOf(provider).RegisterAsync(login); });
    // The new profile belongs to the signed-in account, so the sign-in has to come between
    // registering and creating it.
    co_await AccAuth(provider);
    co_await Send("new profile", [] { return ServerAPI::Profiles().NewProfileAsync(); });
}

// `list` must not be empty. The wish is used up by this call whether or not it is found, so a
// later entry falls back to the first profile. The first entry can be null, which the caller's
// loop treats as no profile yet.
ProfileController::ProfilePtr ProfileController::PreferredOrFirst(const std::vector<ProfilePtr>& list) {
    const std::optional<Guid> wanted = std::exchange(preferredProfile, std::nullopt);
    if (wanted)
        for (const ProfilePtr& p : list)
            if (p && p->Id == *wanted) return p;
    return list.front();
}

Engine::Routine ProfileController::EnterWithActiveProfile() {
    // Only an answered empty list makes a profile: a failed list may hide one, and a second profile
    // would never be played. A failed list is asked again after a growing pause and a new sign-in.
    ProfilePtr first;
    int failuresInRow = 0;
    while (!first) {
        auto list = co_await Send("profile list", [] { return ServerAPI::Profiles().GetProfilesAsync(); });
        if (list.Data()) {
            if (list.Data()->empty()) {
                co_await Send("new profile", [] { return ServerAPI::Profiles().NewProfileAsync(); });
                // Listed again because the entry needs the profile's data, and the reply to the
                // creation is not used. If this list fails or is still empty, `first` stays null
                // and the loop pauses.
                list = co_await Send("profile list", [] { return ServerAPI::Profiles().GetProfilesAsync(); });
            }
            if (list.Data() && !list.Data()->empty()) first = PreferredOrFirst(*list.Data());
        }
        if (first) break;
        co_await RetryPause(++failuresInRow, "No profile to enter");
        // The session may be what failed, so sign in again before asking.
        const LoginProvider provider = UserData::LogedWith();
        // With no provider signed in there is nothing to renew, and the list is simply asked for
        // again.
        if (provider != LoginProvider::None) co_await AccAuth(provider);
    }
    // The server is told first, then the local mirror follows; `first` is not null here, as the
    // loop ends only with a profile.
    co_await Send("choose profile", [&] { return ServerAPI::Profiles().SetCurrentProfile(first->Id); });
    SetCurrentProfile(first);
    if (UserData::LogedWith() == LoginProvider::Google)
        _remoteProfile = first;
    else
        _nativeProfile = first;
    co_await GetTutorialData();
    // Set last, after the tutorial flags were asked for. A failed flags request does not hold it
    // back; the flags then keep their earlier values.
    _isReady = true;
}

// ---- deletion and move ----

Engine::Routine ProfileController::DeleteProfile(LoginProvider provider) {
    // A copy of the pointer, since CheckAccount below may replace the stored one while this
    // profile is still being handled.
    const ProfilePtr profile = ProfileOf(provider);
    if (!profile) {
        Engine::Log::Info("[Profile] " + Label(provider) + " has no profile: nothing is deleted");
    } else {
        co_await AccAuth(provider);
        if (!lastSignIn.accountId) {
            Engine::Log::Error("[Profile] Profile " + profile->Id.ToString() + " is not deleted: the " +
                               Label(provider) + " sign-in failed");
        } else {
            // Deleted only while the signed-in account still lists it (a moved profile is not its own).
            auto list =
                co_await Send("profile list", [] { return ServerAPI::Profiles().GetProfilesAsync(); });
            // A failed list counts as not owned, so a profile is deleted only on a positive
            // answer.
            const bool owned =
                list.Data() && std::any_of(list.Data()->begin(), list.Data()->end(),
                                           [&](const ProfilePtr& p) { return p && p->Id == profile->Id; });
            if (owned) {
                co_await Send("delete profile",
                              [&] { return ServerAPI::Profiles().DeleteProfileAsync(profile->Id); });
            } else {
                Engine::Log::Error("[Profile] Profile " + profile->Id.ToString() +
                                   " is not deleted: " + Label(provider) + " does not list it");
            }
        }
    }
    // Brings the exists and progress flags up to date after the deletion. It returns early for an
    // account that does not exist, without logging off, which is why the log-off follows
    // separately. The stored profile is cleared last because the check can fill it again.
    co_await CheckAccount(provider);
    co_await AccLogOut(provider);
    ProfileOf(provider) = nullptr;
}

void ProfileController::OverwriteNativeToGoogle() {
    StartRoutine(OverwriteNativeAccToGoogle());
}

Engine::Routine ProfileController::OverwriteNativeAccToGoogle() {
    // The device profile moves first and the game-services profile it replaces is deleted only once the
    // move has succeeded, so a failure on the way loses neither profile.
    _isReady = false;
    // Starts from no session, whichever account was in use. After that the Google account is
    // signed in just long enough to collect its id and cookie, and the device account then gives
    // its profile away.
    if (UserData::LogedWith() == LoginProvider::Google)
        co_await AccLogOut(LoginProvider::Google);
    else if (UserData::LogedWith() == LoginProvider::Native)
        co_await AccLogOut(LoginProvider::Native);
    co_await AccAuth(LoginProvider::Google);
    // Must be copied now: the device sign-in below overwrites `lastSignIn`.
    const std::optional<Guid> googleAccount = lastSignIn.accountId;
    // The receiving account consents to the move with what its own sign-in gave this client.
    const std::string googleCookies = N::Client::ServerSettings::Cookie().value_or("");
    co_await AccLogOut(LoginProvider::Google);
    co_await AccAuth(LoginProvider::Native);
    const bool nativeSignedIn = lastSignIn.accountId.has_value();
    // Kept here because DeleteProfile clears the stored device profile, while its id is still
    // needed for `preferredProfile`.
    const ProfilePtr moving = _nativeProfile;
    bool moved = false;
    if (!moving) {
        Engine::Log::Error("[Profile] No device profile: nothing is moved");
    } else if (!googleAccount || !nativeSignedIn) {
        Engine::Log::Error(std::string("[Profile] The device profile is not moved: the ") +
                           (!googleAccount ? "GoogleAuth" : "NativeAuth") + " sign-in failed");
    } else {
        const auto reply = co_await Send("move profile", [&] {
            return ServerAPI::Profiles().ChangeOwnerAsync(moving->Id, *googleAccount, googleCookies);
        });
        moved = reply.Ok();
        if (!moved) Engine::Log::Error("[Profile] The device profile is not moved: nothing is deleted");
    }
    if (moved) {
        co_await DeleteProfile(LoginProvider::Google);
        // After the move the device account should no longer list the profile, so DeleteProfile
        // finds it not owned and leaves it alone; the call then serves to refresh the device
        // account's flags and forget its profile.
        co_await DeleteProfile(LoginProvider::Native);
        // Entered even when the old profile outlived its deletion.
        preferredProfile = moving->Id;
    }
    // Also reached when nothing was moved, so the player ends up in the Google account's own
    // profile and `_isReady` is set again.
    co_await EnterWithAcc(LoginProvider::Google);
}

void ProfileController::GoogleAuth() {
    StartSignInAgain(LoginProvider::Google);
}

void ProfileController::NativeAuth() {
    StartSignInAgain(LoginProvider::Native);
}

// ---- tutorial flags ----

void ProfileController::CopyTutorialFlags(const N::Tutorial::ProfileTutorialItemModel& flags) {
    _tutorialProgress[TutorialVariants::BattleAndChest] = flags.BattleAndChestTutorialComplete;
    _tutorialProgress[TutorialVariants::SecondCharacter] = flags.SecondCharacterTutorialComplete;
    _tutorialProgress[TutorialVariants::SecondWeapon] = flags.SecondWeaponTutorialComplete;
    _tutorialProgress[TutorialVariants::CharacterUpgrade] = flags.CharacterUpgradeTutorialComplete;
}

Engine::Routine ProfileController::GetTutorialData() {
    const auto reply = co_await Send("tutorial flags",
                                     [] { return ServerAPI::Tutorial().GetProfileTutorialProgressAsync(); });
    if (reply.Data() && *reply.Data()) CopyTutorialFlags(**reply.Data());
}

void ProfileController::SetTutorialComplete(TutorialVariants tutorial, bool value) {
    StartRoutine(CompleteTutorialForProfile(tutorial, value));
}

Engine::Routine ProfileController::CompleteTutorialForProfile(TutorialVariants tutorial, bool value) {
    const auto reply = co_await Send("set tutorial flag", [&] {
        return ServerAPI::Tutorial().SetProfileTutorialProgressAsync(tutorial, value);
    });
    // The local flag changes only with the server's answer; after a failed request
    // IsTutorialComplete still gives the old value.
    if (reply.Data() && *reply.Data()) CopyTutorialFlags(**reply.Data());
}

bool ProfileController::IsTutorialComplete(TutorialVariants tutorial) const {
    const auto found = _tutorialProgress.find(tutorial);
    // A tutorial without an entry counts as not complete.
    return found != _tutorialProgress.end() && found->second;
}

// ---- reload and local changes ----

void ProfileController::UpdateData() {
    StartRoutine(UpdateDataWithDelay());
}

Engine::Routine ProfileController::UpdateDataWithDelay() {
    const auto reply =
        co_await Send("current profile", [] { return ServerAPI::Profiles().GetCurrentProfile(); });
    // A failed reload keeps the current profile. A successful one goes through SetCurrentProfile,
    // which drops pending credits if the object is a new one.
    if (reply.Data() && *reply.Data()) SetCurrentProfile(*reply.Data());
}

void ProfileController::AddExp(int value) {
    if (!_currentProfile) return;
    _currentProfile->Exp += value;
    UpdateLevelIfNeed();
}

void ProfileController::UpdateLevelIfNeed() {
    // Needs a current profile, which AddExp checks beforehand. The rows are copied because the
    // shared table must not be reordered.
    std::vector<std::shared_ptr<N::Progress::ProgressLevelModel>> levels;
    if (const auto table = ServerData::ProgressLevels())
        for (const auto& row : *table)
            if (row) levels.push_back(row);
    std::stable_sort(levels.begin(), levels.end(),
                     [](const auto& a, const auto& b) { return a->Scores < b->Scores; });
    int level = 0;
    // The last row whose score is reached wins. With levels 1, 2 and 3 at scores 0, 100 and 250,
    // an Exp of 120 gives level 2. Without a table, or below the lowest score, the level is 0.
    for (const auto& row : levels)
        if (row->Scores <= _currentProfile->Exp) level = row->Number;
    _currentProfile->Level = level;
}

namespace {
// The local mirror never shows less than nothing.
void Change(std::int32_t& count, long long by) {
    // The sum is made in 64 bits before it is clamped, so it cannot overflow: 30 less 50 gives 0,
    // and a sum above INT32_MAX stays at that limit.
    count = static_cast<std::int32_t>(std::clamp<long long>(count + by, 0, INT32_MAX));
}
}  // namespace

// Does not raise OnCurrencyChanged, unlike RemoveGold; EndCredit comes through here as well, so
// listeners hear nothing of a finished credit.
void ProfileController::AddGold(int value) {
    if (_currentProfile) Change(_currentProfile->SoftCurrencyCount, value);
}

void ProfileController::AddGems(int value) {
    if (_currentProfile) Change(_currentProfile->HardCurrencyCount, value);
}

void ProfileController::RemoveGold(int value) {
    // Widened before the sign is turned, because negating the lowest int would overflow.
    if (_currentProfile) Change(_currentProfile->SoftCurrencyCount, -static_cast<long long>(value));
    OnCurrencyChanged().Invoke();
}

void ProfileController::RemoveGems(int value) {
    if (_currentProfile) Change(_currentProfile->HardCurrencyCount, -static_cast<long long>(value));
    OnCurrencyChanged().Invoke();
}

int ProfileController::BeginCredit(CurrencyType currency, int amount, std::optional<int> grantedAt) {
    // `grantedAt` is the revision of the counts when the credit was granted. If it was 4 and the
    // counts are now at 5, the server's newer counts have replaced them, and adding the credit
    // would count it twice. The 0 tells the caller that nothing was noted.
    if (grantedAt && *grantedAt != _countsRevision) return 0;
    _pendingCredits.push_back({++_lastCreditId, currency, amount});
    return _lastCreditId;
}

void ProfileController::EndCredit(int credit, bool add) {
    const auto it = std::find_if(_pendingCredits.begin(), _pendingCredits.end(),
                                 [credit](const PendingCreditEntry& e) { return e.id == credit; });
    // An unknown id is normal: new server counts clear the list, and a credit finished twice is
    // gone after the first time. Neither may add anything.
    if (it == _pendingCredits.end()) return;
    // Copied first, since erasing ends the life of the element `it` points to.
    const PendingCreditEntry entry = *it;
    _pendingCredits.erase(it);
    if (!add) return;
    if (entry.currency == CurrencyType::Gold)
        AddGold(entry.amount);
    else
        AddGems(entry.amount);
}

int ProfileController::PendingCredit(CurrencyType currency) const {
    // These amounts are not in the profile's counts yet. Pending credits of 50 and 20 Gold beside
    // 5 of another currency give 70 for Gold.
    int sum = 0;
    for (const PendingCreditEntry& e : _pendingCredits)
        if (e.currency == currency) sum += e.amount;
    return sum;
}

void ProfileController::TakeServerCurrency(int gold, int gems) {
    _pendingCredits.clear();
    // Done even without a profile, so credits granted before this answer are turned down later
    // too.
    ++_countsRevision;
    if (!_currentProfile) return;
    // Negative counts are raised to 0, in line with the limit that Change keeps.
    _currentProfile->SoftCurrencyCount = std::max(gold, 0);
    _currentProfile->HardCurrencyCount = std::max(gems, 0);
    OnCurrencyChanged().Invoke();
}

}  // namespace Quornix::Data
