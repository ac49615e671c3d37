/*
 * Keeps a video-ad service's state in memory, where readiness flags and a queue of scripted
 * outcomes decide what Show reports. Initialize and Show check their conditions at once but hand
 * the outcome to the delivery queue, so initialized turns true, and showing false again, only when
 * the queued lambdas run. Show therefore fails until Initialize's lambda has run and the placement
 * is ready.
 */
#include "platform/services/VideoAds.h"

#include "platform/engine/core/Application.h"
#include "platform/services/ServiceConfig.h"

namespace Quornix::Services {

const char* ToString(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    return "Unknown";
}

VideoAds& VideoAds::Current() {
    return Engine::AppStatic<VideoAds>::Get();
}

bool VideoAds::IsReady() const {
    if (!initialized) return false;
    if (readyAll) return true;
    for (const auto& [placement, ready] : readyByPlacement)
        if (ready) return true;
    return false;
}

bool VideoAds::IsReady(const std::string& placement) const {
    if (!initialized) return false;
    auto it = readyByPlacement.find(placement);
    // An entry for the placement outranks readyAll even when it is false: with readyAll true and a
    // false entry this answers false, while the overload without a placement answers true.
    return it != readyByPlacement.end() ? it->second : readyAll;
}

void VideoAds::Initialize(const std::string& id, bool test) {
    ++initializeCount;
    if (!supported) {
        Engine::Log::Error("[VideoAds] Initialisation refused: the platform is not supported");
        return;
    }
    if (!ServiceConfig::IsVideoGameId(id)) {
        Engine::Log::Error("[VideoAds] Initialisation refused: the game id setting is missing or malformed");
        return;
    }
    gameId = id;
    testMode = test;
    delivery.Deliver([this] {
        // Read at delivery, so a change made after the Initialize call still counts.
        if (failInitialization) {
            Engine::Log::Warning("[VideoAds] Initialisation failed");
            return;
        }
        initialized = true;
        Engine::Log::Info("[VideoAds] Initialised");
    });
}

void VideoAds::Show(const std::string& placement, ResultCallback callback) {
    // An index, not a reference: another Show before the delivery grows the vector and may move
    // its elements.
    const std::size_t index = shows.size();
    shows.push_back({placement, std::nullopt});
    if (!supported || !IsReady(placement) || showing) {
        shows[index].result = ShowResult::Failed;
        delivery.Deliver([callback = std::move(callback)] {
            if (callback) callback(ShowResult::Failed);
        });
        return;
    }
    Script script{ShowResult::Finished, 1};
    if (!scripts.empty()) {
        // Refused shows have returned by now, so they use up no script.
        script = scripts.front();
        scripts.pop_front();
    }
    showing = true;
    Engine::Log::Info("[VideoAds] Showing placement '" + placement + "'");
    delivery.Deliver(
        [this, index, result = script.result, callback = std::move(callback)] {
            // Cleared before the callback, so a callback that calls Show again is not refused as
            // already showing.
            showing = false;
            shows[index].result = result;
            Engine::Log::Info(std::string("[VideoAds] Video ended: ") + ToString(result));
            if (callback) callback(result);
        },
        script.frames);
}

}  // namespace Quornix::Services
