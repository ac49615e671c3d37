/*
 * Simulates rewarded videos, an offer wall and interstitials: outcomes come from queued scripts,
 * and the matching events are raised. Requests update counters and flags directly, while events
 * are raised from callbacks handed to `delivery`, which also carry the later state changes. Init
 * has to have its callback run before any unit counts as present. Videos and the offer wall depend
 * on availability flags, whereas an interstitial has to be loaded before each show.
 */
#include "platform/services/AdMediation.h"

#include <algorithm>

#include "platform/engine/core/Application.h"
#include "platform/services/ServiceConfig.h"

namespace Quornix::Services {

namespace {
using Engine::Log;
const AdError NotInitialised{508, "Not initialised"};
const AdError NoFill{509, "No ads to show"};

// Scripts are used in the order they were queued; an empty queue gives a default T, so a show
// works without one.
template <class T>
T Next(std::deque<T>& scripts) {
    if (scripts.empty()) return T{};
    T script = std::move(scripts.front());
    scripts.pop_front();
    return script;
}
}  // namespace

AdMediation& AdMediation::Current() {
    return Engine::AppStatic<AdMediation>::Get();
}

// False for every unit until Init's callback has run, even for those already asked for.
bool AdMediation::HasUnit(AdUnit unit) const {
    return initialized && std::find(units.begin(), units.end(), unit) != units.end();
}

// A refused key changes no state and raises no event. Otherwise the key is stored directly, and
// the callback, holding its own copy of `wanted`, replaces the unit list.
void AdMediation::Init(const std::string& key, const std::vector<AdUnit>& wanted) {
    if (!ServiceConfig::IsMediationAppKey(key)) {
        Log::Error("[Mediation] Initialisation refused: the app key setting is missing or malformed");
        return;
    }
    appKey = key;
    delivery.Deliver([this, wanted] {
        units = wanted;
        initialized = true;
        Log::Info("[Mediation] Initialised with " + std::to_string(units.size()) + " ad units");
        RefreshAvailability();
    });
}

void AdMediation::ValidateIntegration() {
    ++validateCount;
    Log::Info(initialized ? "[Mediation] Integration valid"
                          : "[Mediation] Integration check: not initialised");
}

// ---- availability ----

bool AdMediation::IsRewardedVideoAvailable() const {
    return HasUnit(AdUnit::RewardedVideo) && videoAvailable && !videoShowing;
}

bool AdMediation::IsOfferwallAvailable() const {
    return HasUnit(AdUnit::Offerwall) && offerwallAvailable && !offerwallShowing;
}

void AdMediation::RefreshAvailability() {
    if (bool now = IsRewardedVideoAvailable(); now != reportedVideo) {
        // The reported value is updated before the event, so a listener that leads back here does
        // not raise the same change again.
        reportedVideo = now;
        RewardedVideoAvailabilityChanged.Invoke(now);
    }
    if (bool now = IsOfferwallAvailable(); now != reportedOfferwall) {
        reportedOfferwall = now;
        OfferwallAvailable.Invoke(now);
    }
}

void AdMediation::QueueRefresh() {
    // The state is compared when the callback runs, so a flag switched off and on again before
    // then raises no event.
    delivery.Deliver([this] { RefreshAvailability(); });
}

void AdMediation::SetRewardedVideoAvailable(bool value) {
    videoAvailable = value;
    QueueRefresh();
}

void AdMediation::SetOfferwallAvailable(bool value) {
    offerwallAvailable = value;
    QueueRefresh();
}

// ---- rewarded video ----

void AdMediation::ShowRewardedVideo(const std::string& name) {
    // Recorded before the availability test, so refused shows are listed too.
    videoShows.push_back(name);
    if (!IsRewardedVideoAvailable()) {
        AdError error = initialized ? NoFill : NotInitialised;
        delivery.Deliver([this, error] { RewardedVideoShowFailed.Invoke(error); });
        return;
    }
    RewardedVideoScript script = Next(videoScripts);
    // Set before any callback, so a second show requested meanwhile is refused with NoFill and
    // uses up no script.
    videoShowing = true;
    if (script.outcome == RewardedVideoOutcome::ShowFailed) {
        // The refresh raises an event only if another one reported the video unavailable while
        // videoShowing was set.
        delivery.Deliver([this, error = script.error] {
            videoShowing = false;
            RewardedVideoShowFailed.Invoke(error);
            RefreshAvailability();
        });
        return;
    }
    // A copy, so a name given for this show does not alter the stored placement; an empty name
    // keeps the stored one.
    AdPlacement shown = placement;
    if (!name.empty()) shown.placementName = name;
    delivery.Deliver([this] {
        RefreshAvailability();
        RewardedVideoOpened.Invoke();
    });
    delivery.Deliver(
        [this, shown, watched = script.outcome == RewardedVideoOutcome::Watched] {
            // Cleared before the events, so a listener may start the next video from them. If one
            // does, videoShowing is set again and the refresh at the end reports nothing.
            videoShowing = false;
            if (watched) RewardedVideoRewarded.Invoke(shown);
            RewardedVideoClosed.Invoke();
            RefreshAvailability();
        },
        1 + std::max(1, script.frames));
}

// ---- offer wall ----

void AdMediation::ShowOfferwall() {
    ++offerwallShows;
    if (!IsOfferwallAvailable()) {
        AdError error = initialized ? NoFill : NotInitialised;
        delivery.Deliver([this, error] { OfferwallShowFailed.Invoke(error); });
        return;
    }
    OfferwallScript script = Next(offerwallScripts);
    offerwallShowing = true;
    if (script.outcome == OfferwallOutcome::ShowFailed) {
        // The script's error travels by value because `script` is gone once this function returns.
        delivery.Deliver([this, error = script.error] {
            offerwallShowing = false;
            OfferwallShowFailed.Invoke(error);
            RefreshAvailability();
        });
        return;
    }
    delivery.Deliver([this] {
        RefreshAvailability();
        OfferwallOpened.Invoke();
    });
    delivery.Deliver(
        [this, earned = script.creditsEarned] {
            offerwallShowing = false;
            // Added before the closed event, so a listener asking for credits there finds them.
            // Negative earnings count as 0, and earnings add up until collected: walls paying 30
            // and 20 leave 50.
            pendingCredits += std::max(0, earned);
            OfferwallClosed.Invoke();
            RefreshAvailability();
        },
        1 + std::max(1, script.frames));
}

void AdMediation::GetOfferwallCredits() {
    ++creditsRequests;
    delivery.Deliver([this] {
        if (!HasUnit(AdUnit::Offerwall)) {
            OfferwallGetCreditsFailed.Invoke(NotInitialised);
            return;
        }
        // A queued failure answers one request and leaves pendingCredits alone, so a later request
        // can still pay them out.
        if (!creditsFailures.empty()) {
            AdError error = Next(creditsFailures);
            OfferwallGetCreditsFailed.Invoke(error);
            return;
        }
        // With nothing to pay out, the request ends without any event.
        if (pendingCredits <= 0) return;
        const int credits = pendingCredits;
        // Emptied before the event, so a listener that asks again is not paid twice. With 50
        // pending and 100 paid before, the event carries credits 50 and totalCredits 150.
        pendingCredits = 0;
        totalCredits += credits;
        nlohmann::json map = {
            {"credits", credits}, {"totalCredits", totalCredits}, {"totalCreditsFlag", false}};
        OfferwallAdCredited.Invoke(map);
    });
}

void AdMediation::FailNextCreditsRequest(AdError error) {
    creditsFailures.push_back(std::move(error));
}

// Sends the given data as it is; pendingCredits and totalCredits do not change.
void AdMediation::RaiseOfferwallCredited(nlohmann::json credits) {
    delivery.Deliver([this, credits = std::move(credits)] { OfferwallAdCredited.Invoke(credits); });
}

// ---- interstitial ----

void AdMediation::LoadInterstitial() {
    ++interstitialLoads;
    if (!HasUnit(AdUnit::Interstitial)) {
        delivery.Deliver([this] { InterstitialLoadFailed.Invoke(NotInitialised); });
        return;
    }
    // A repeated load is dropped without an event or a script. Loading during a show is allowed,
    // since showing has cleared interstitialReady.
    if (interstitialLoading || interstitialReady) return;
    interstitialLoading = true;
    InterstitialScript script = Next(interstitialScripts);
    delivery.Deliver([this, script] {
        interstitialLoading = false;
        if (!script.loads) {
            InterstitialLoadFailed.Invoke(script.error);
            return;
        }
        interstitialReady = true;
        // Kept for the show, whose outcome, error and length come from the script taken at load
        // time.
        loadedInterstitial = script;
        InterstitialReady.Invoke();
    });
}

void AdMediation::ShowInterstitial() {
    ++interstitialShows;
    // Refused while another is showing, but the loaded one stays ready for a later attempt.
    if (!interstitialReady || interstitialShowing) {
        delivery.Deliver([this] { InterstitialShowFailed.Invoke(NoFill); });
        return;
    }
    // The load is used up even if the show then fails, so another needs a new LoadInterstitial.
    interstitialReady = false;
    const InterstitialScript script = loadedInterstitial;
    if (script.outcome == InterstitialOutcome::ShowFailed) {
        delivery.Deliver([this, error = script.error] { InterstitialShowFailed.Invoke(error); });
        return;
    }
    interstitialShowing = true;
    delivery.Deliver([this, clicked = script.outcome == InterstitialOutcome::Clicked] {
        InterstitialOpened.Invoke();
        InterstitialShowSucceeded.Invoke();
        if (clicked) InterstitialClicked.Invoke();
    });
    // The second argument is at least 2: frames of 0 or 1 give 2, and 5 gives 6.
    delivery.Deliver(
        [this] {
            interstitialShowing = false;
            InterstitialClosed.Invoke();
        },
        1 + std::max(1, script.frames));
}

}  // namespace Quornix::Services
