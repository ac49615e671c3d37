#pragma once
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/services/MainThreadDelivery.h"

namespace Quornix::Services {

enum class AdUnit { RewardedVideo, Offerwall, Interstitial };

struct AdError {
    int code = 0;
    std::string description;
};

struct AdPlacement {
    std::string placementName = "DefaultRewardedVideo";
    std::string rewardName = "Virtual Item";
    int rewardAmount = 1;
};

// How the next rewarded video goes once on screen.
enum class RewardedVideoOutcome { Watched, ClosedEarly, ShowFailed };
struct RewardedVideoScript {
    RewardedVideoOutcome outcome = RewardedVideoOutcome::Watched;
    int frames = 1;  // on screen between opened and closed
    AdError error{509, "Show failed"};
};

enum class OfferwallOutcome { Closed, ShowFailed };
struct OfferwallScript {
    OfferwallOutcome outcome = OfferwallOutcome::Closed;
    int creditsEarned = 0;  // earned while the wall was open; reported at the next credits request
    int frames = 1;
    AdError error{509, "Show failed"};
};

enum class InterstitialOutcome { Shown, Clicked, ShowFailed };
struct InterstitialScript {
    bool loads = true;
    InterstitialOutcome outcome = InterstitialOutcome::Shown;
    int frames = 1;
    AdError error{509, "No fill"};
};

// The ad mediation network, one per application: rewarded video, offer wall and interstitial. Every
// event is raised on the main thread at a later frame, never inside the call that caused it.
class AdMediation {
public:
    AdMediation() = default;
    static AdMediation& Current();

    // ---- the game's side ----
    // `appKey`: 8 lower-case hexadecimal characters; anything else is refused with a logged error.
    void Init(const std::string& appKey, const std::vector<AdUnit>& units);
    bool IsInitialized() const { return initialized; }
    void SetUserId(const std::string& id) { userId = id; }
    void ValidateIntegration();
    void OnApplicationPause(bool paused) { pauseStates.push_back(paused); }

    bool IsRewardedVideoAvailable() const;
    void ShowRewardedVideo(const std::string& placement = {});
    Engine::Event<bool> RewardedVideoAvailabilityChanged;
    Engine::Event<> RewardedVideoOpened;
    Engine::Event<const AdPlacement&> RewardedVideoRewarded;
    Engine::Event<> RewardedVideoClosed;
    Engine::Event<const AdError&> RewardedVideoShowFailed;

    bool IsOfferwallAvailable() const;
    void ShowOfferwall();
    // Answered by OfferwallAdCredited ({"credits", "totalCredits", "totalCreditsFlag"}) when credits are
    // due, by OfferwallGetCreditsFailed on failure, by nothing when none are due.
    void GetOfferwallCredits();
    Engine::Event<bool> OfferwallAvailable;
    Engine::Event<> OfferwallOpened;
    Engine::Event<> OfferwallClosed;
    Engine::Event<const AdError&> OfferwallShowFailed;
    Engine::Event<const nlohmann::json&> OfferwallAdCredited;
    Engine::Event<const AdError&> OfferwallGetCreditsFailed;

    void LoadInterstitial();
    bool IsInterstitialReady() const { return interstitialReady; }
    void ShowInterstitial();
    Engine::Event<> InterstitialReady;
    Engine::Event<const AdError&> InterstitialLoadFailed;
    Engine::Event<> InterstitialShowSucceeded;
    Engine::Event<const AdError&> InterstitialShowFailed;
    Engine::Event<> InterstitialClicked;
    Engine::Event<> InterstitialOpened;
    Engine::Event<> InterstitialClosed;

    // ---- test controls ----
    void SetRewardedVideoAvailable(bool value);
    void SetOfferwallAvailable(bool value);
    void SetPlacement(AdPlacement value) { placement = std::move(value); }
    void ScriptRewardedVideo(RewardedVideoScript script) { videoScripts.push_back(std::move(script)); }
    void ScriptOfferwall(OfferwallScript script) { offerwallScripts.push_back(std::move(script)); }
    void ScriptInterstitial(InterstitialScript script) { interstitialScripts.push_back(std::move(script)); }
    // Credits the network holds for the player until the next credits request.
    void AddOfferwallCredits(int credits) { pendingCredits += credits; }
    void FailNextCreditsRequest(AdError error);
    // Raises the credited event with any map at the next frame (malformed ones included).
    void RaiseOfferwallCredited(nlohmann::json credits);

    const std::string& AppKey() const { return appKey; }
    const std::vector<AdUnit>& Units() const { return units; }
    const std::string& UserId() const { return userId; }
    int ValidateCount() const { return validateCount; }
    const std::vector<bool>& PauseStates() const { return pauseStates; }
    const std::vector<std::string>& RewardedVideoShows() const { return videoShows; }
    int OfferwallShowCount() const { return offerwallShows; }
    int CreditsRequestCount() const { return creditsRequests; }
    int InterstitialLoadCount() const { return interstitialLoads; }
    int InterstitialShowCount() const { return interstitialShows; }
    int PendingCredits() const { return pendingCredits; }

private:
    bool HasUnit(AdUnit unit) const;
    // Raises the availability events whose value changed since last raised.
    void RefreshAvailability();
    void QueueRefresh();

    MainThreadDelivery delivery;
    bool initialized = false;
    std::string appKey;
    std::vector<AdUnit> units;
    std::string userId;
    int validateCount = 0;
    std::vector<bool> pauseStates;
    AdPlacement placement;

    bool videoAvailable = false;
    bool videoShowing = false;
    bool reportedVideo = false;
    std::deque<RewardedVideoScript> videoScripts;
    std::vector<std::string> videoShows;

    bool offerwallAvailable = false;
    bool offerwallShowing = false;
    bool reportedOfferwall = false;
    std::deque<OfferwallScript> offerwallScripts;
    int offerwallShows = 0;
    int pendingCredits = 0;
    int totalCredits = 0;
    int creditsRequests = 0;
    std::deque<AdError> creditsFailures;

    bool interstitialReady = false;
    bool interstitialLoading = false;
    bool interstitialShowing = false;
    std::deque<InterstitialScript> interstitialScripts;
    InterstitialScript loadedInterstitial;
    int interstitialLoads = 0;
    int interstitialShows = 0;
};

}  // namespace Quornix::Services
