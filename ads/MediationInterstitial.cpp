/*
 * Loads an interstitial on request and shows it as soon as the network reports it ready.
 * LoadInterstitial stores the caller's two callbacks and starts the load; the events connected in
 * Awake drive everything after that. The request ends in one of the two callbacks: a failed load
 * calls the fail one, and closing the ad calls the success one.
 */
#include "ads/MediationInterstitial.h"

#include "platform/engine/core/Log.h"
#include "platform/services/AdMediation.h"

namespace Quornix::Ads {

using Services::AdMediation;

void MediationInterstitial::Awake() {
    Engine::Log::Info("Реклама: межстраничная реклама слушает события");
    AdMediation& network = AdMediation::Current();
    ready = network.InterstitialReady.Connect([] {
        Engine::Log::Info("Реклама: межстраничная реклама загружена и показывается");
        AdMediation::Current().ShowInterstitial();
    });
    loadFailed = network.InterstitialLoadFailed.Connect([this](const Services::AdError& error) {
        Engine::Log::Warning("Реклама: межстраничная реклама не загружена: " + error.description);
        if (_failCallback) _failCallback();
    });
    showFailed = network.InterstitialShowFailed.Connect([this](const Services::AdError& error) {
        Engine::Log::Warning("Реклама: межстраничная реклама не показана: " + error.description);
        // An ad that loaded but could not be shown counts as success, so the caller carries on
        // just as it does after a closed ad.
        Succeed();
    });
    closed = network.InterstitialClosed.Connect([this] { Succeed(); });
    showSucceeded = network.InterstitialShowSucceeded.Connect(
        [] { Engine::Log::Info("Реклама: межстраничная реклама показана"); });
    clicked = network.InterstitialClicked.Connect(
        [] { Engine::Log::Info("Реклама: межстраничная реклама нажата"); });
    opened = network.InterstitialOpened.Connect(
        [] { Engine::Log::Info("Реклама: межстраничная реклама открыта"); });
}

void MediationInterstitial::OnDestroy() {
    Engine::Log::Info("Реклама: межстраничная реклама больше не слушает события");
    // The handlers for load failure, show failure and closing capture this, so they must be cut
    // before the component goes.
    for (Engine::Connection* c :
         {&ready, &loadFailed, &showSucceeded, &showFailed, &clicked, &opened, &closed})
        c->Disconnect();
}

void MediationInterstitial::Succeed() {
    // An event may arrive before a request has stored a callback, and calling an empty
    // std::function would throw.
    if (_succesCallback) _succesCallback();
}

void MediationInterstitial::LoadInterstitial(std::function<void()> succesAction,
                                             std::function<void()> failAction) {
    // Both are stored before the load starts, so an event raised during the call already finds
    // them. A new request replaces the callbacks of the one before.
    _succesCallback = std::move(succesAction);
    _failCallback = std::move(failAction);
    AdMediation::Current().LoadInterstitial();
    Engine::Log::Info("Реклама: межстраничная реклама загружается");
}

}  // namespace Quornix::Ads
