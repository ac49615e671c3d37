#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/Guid.h"
#include "backend/records/ProfileRecords.h"
#include "backend/records/TutorialRecords.h"
#include "data/CurrencyType.h"
#include "data/LoginProvider.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Data {

// Signs the player in at start-up, decides which of the two backend accounts (game services or device)
// is played, and keeps the played profile. Local currency and experience changes mirror what the backend
// has already booked; nothing here writes the profile back.
class ProfileController {
public:
    using Profile = VantrelLab::Nivorn::Profile;
    using ProfilePtr = std::shared_ptr<Profile>;
    using Guid = VantrelLab::Nivorn::Guid;
    using TutorialVariants = VantrelLab::Nivorn::Tutorial::TutorialVariants;

    // Bounds of the pause before a call that failed is sent again: the account check, the profile list
    // of the entry and the sign-in again after a refusal all use it.
    static constexpr double kFirstCheckRetrySeconds = 1;
    static constexpr double kLongestCheckRetrySeconds = 30;
    static constexpr float kDeletionSignInWaitMs = 10000;

    // The pause before retry number `failuresInRow` (1 for the first).
    static constexpr double CheckRetryDelay(int failuresInRow) {
        double delay = kFirstCheckRetrySeconds;
        for (int i = 1; i < failuresInRow && delay < kLongestCheckRetrySeconds; ++i) delay *= 2;
        return delay < kLongestCheckRetrySeconds ? delay : kLongestCheckRetrySeconds;
    }

    Engine::Event<> OnSetCurrentProfile;
    // The sign-in leaves the choice of account to the player: the account window listens.
    static Engine::Event<>& OnAccountChoiceNeeded();
    // Gold or gems were spent locally: the currency bar listens.
    static Engine::Event<>& OnCurrencyChanged();

    ProfileController();

    void Init(Engine::Component& host);

    const ProfilePtr& CurrentProfile() const { return _currentProfile; }
    void SetCurrentProfile(ProfilePtr profile);
    const ProfilePtr& NativeProfile() const { return _nativeProfile; }
    const ProfilePtr& RemoteProfile() const { return _remoteProfile; }
    bool IsReady() const { return _isReady; }

    int CurrentGold() const { return _currentProfile ? _currentProfile->SoftCurrencyCount : 0; }
    int CurrentGems() const { return _currentProfile ? _currentProfile->HardCurrencyCount : 0; }
    void AddGold(int value);
    void AddGems(int value);
    void RemoveGold(int value);
    void RemoveGems(int value);
    void AddExp(int value);

    // A currency credit shown before it is added (a count-up): begun when it starts and added when it ends,
    // unless the local counts are taken from the server (a new profile, the server's counts) after the
    // backend granted it, for the server's counts hold every credit it has granted. A credit granted at
    // revision `grantedAt` of the local counts that have been taken again since begins as nothing to add
    // (0). So no credit is ever counted twice, however long it waits to be shown.
    int BeginCredit(CurrencyType currency, int amount, std::optional<int> grantedAt = std::nullopt);
    // Goes up each time the local counts are taken from the server.
    int CountsRevision() const { return _countsRevision; }
    // Adds the credit when it is still pending and `add`; either way it is no longer pending.
    void EndCredit(int credit, bool add = true);
    // What the pending credits of `currency` will still add.
    int PendingCredit(CurrencyType currency) const;
    // The local counts become the given ones (the server's, less what a presentation still adds).
    void TakeServerCurrency(int gold, int gems);

    // Routines for the account window, which runs them inside its waiting window.
    Engine::Routine EnterWithGoogle();
    Engine::Routine EnterWithNative();
    void EnterWithCurrentProfile();
    void OverwriteNativeToGoogle();
    void ShowAccountWindowOverwrite();
    // Sign in again (the backend client's action for a refused session). Every request refused while
    // the session is lost asks for it; one sign-in at a time answers them all, and a sign-in that fails
    // is sent again after the same growing pause as the account check.
    void GoogleAuth();
    void NativeAuth();

    void SetTutorialComplete(TutorialVariants tutorial, bool value);
    bool IsTutorialComplete(TutorialVariants tutorial) const;
    void UpdateData();

    // The account levels the account choice compares: the profile's level, or -1 without progress.
    int GetGoogleAccLevel() const;
    int GetNativeAccLevel() const;
    bool GoogleAccountExists() const { return _googleAccExistInSKSystem; }
    bool NativeAccountExists() const { return _nativeAccExistInSKSystem; }
    // Account checks sent since start-up, failures included.
    int AccountCheckCount() const { return accountCheckCount; }

private:
    // What a sign-in left: the account it reached, none when it failed.
    struct SignInResult {
        std::optional<Guid> accountId;
    };

    Engine::RoutineHandle StartRoutine(Engine::Routine routine);
    static std::string LoginOf(LoginProvider provider);

    Engine::Routine StartAuthorization();
    Engine::Routine CheckAccount(LoginProvider provider);
    Engine::Routine CheckForProgress(LoginProvider provider);
    Engine::Routine AccAuth(LoginProvider provider);
    void StartSignInAgain(LoginProvider provider);
    Engine::Routine SignInAgain(LoginProvider provider);
    // Logs why a call is sent again and waits the pause before its next attempt.
    static Engine::Routine RetryPause(int failuresInRow, std::string what);
    Engine::Routine AccLogOut(LoginProvider provider);
    Engine::Routine ShowAccountWindowIfNeed();
    Engine::Routine ShowAccountWindow();
    Engine::Routine EnterWithAcc(LoginProvider provider);
    Engine::Routine CreateAcc(LoginProvider provider);
    Engine::Routine EnterWithActiveProfile();
    Engine::Routine DeleteProfile(LoginProvider provider);
    Engine::Routine OverwriteNativeAccToGoogle();
    Engine::Routine GetTutorialData();
    Engine::Routine CompleteTutorialForProfile(TutorialVariants tutorial, bool value);
    Engine::Routine UpdateDataWithDelay();

    // The profile of the list to enter: the one asked for once (a moved profile), else the first.
    ProfilePtr PreferredOrFirst(const std::vector<ProfilePtr>& list);
    void CopyTutorialFlags(const VantrelLab::Nivorn::Tutorial::ProfileTutorialItemModel& flags);
    void UpdateLevelIfNeed();
    ProfilePtr& ProfileOf(LoginProvider provider) {
        return provider == LoginProvider::Google ? _remoteProfile : _nativeProfile;
    }
    bool& ExistsFlag(LoginProvider provider) {
        return provider == LoginProvider::Google ? _googleAccExistInSKSystem : _nativeAccExistInSKSystem;
    }
    bool& ProgressFlag(LoginProvider provider) {
        return provider == LoginProvider::Google ? _googleAccHasProgress : _nativeAccHasProgress;
    }

    struct PendingCreditEntry {
        int id = 0;
        CurrencyType currency = CurrencyType::Gold;
        int amount = 0;
    };
    std::vector<PendingCreditEntry> _pendingCredits;
    int _lastCreditId = 0;
    int _countsRevision = 0;
    ProfilePtr _currentProfile;
    ProfilePtr _nativeProfile;
    ProfilePtr _remoteProfile;
    bool _isReady = false;
    Engine::Ref<Engine::Component> _initScript;
    bool _googleAccExistInSKSystem = false;
    bool _nativeAccExistInSKSystem = false;
    bool _nativeAccHasProgress = false;
    bool _googleAccHasProgress = false;
    std::map<TutorialVariants, bool> _tutorialProgress;
    SignInResult lastSignIn;
    // Sign-ins that failed since the last one that reached an account.
    int signInFailuresInRow = 0;
    bool signingInAgain = false;
    int accountCheckCount = 0;
    std::optional<Guid> preferredProfile;
};

}  // namespace Quornix::Data
