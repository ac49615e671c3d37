#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/MainThreadDelivery.h"

namespace Quornix::Services {

enum class ShowResult { Failed, Skipped, Finished };
const char* ToString(ShowResult result);

struct VideoAdShow {
    std::string placement;
    // None while the video is on screen.
    std::optional<ShowResult> result;
};

// The video-ad service, one per application. Initialisation completes at the next frame; a show's result
// reaches its callback on the main thread at a later frame, never inside Show.
class VideoAds {
public:
    using ResultCallback = std::function<void(ShowResult)>;
    static VideoAds& Current();

    // ---- the game's side ----
    bool IsSupported() const { return supported; }
    bool IsInitialized() const { return initialized; }
    // A video of any placement is ready.
    bool IsReady() const;
    bool IsReady(const std::string& placement) const;
    // `gameId`: 7 decimal digits; anything else is refused with a logged error (the id is not logged).
    void Initialize(const std::string& gameId, bool testMode = false);
    // Not ready, not initialised or already showing: the callback gets Failed.
    void Show(const std::string& placement, ResultCallback resultCallback);
    bool IsShowing() const { return showing; }

    // ---- test controls ----
    void SetSupported(bool value) { supported = value; }
    // Readiness of every placement, and of one placement over that.
    void SetReady(bool value) { readyAll = value; }
    void SetReady(const std::string& placement, bool value) { readyByPlacement[placement] = value; }
    // Results of the next shows, in order, each after `frames` frames on screen; unscripted shows finish.
    void ScriptShowResult(ShowResult result, int frames = 1) { scripts.push_back({result, frames}); }
    void FailInitialization(bool value) { failInitialization = value; }
    const std::vector<VideoAdShow>& Shows() const { return shows; }
    int InitializeCount() const { return initializeCount; }
    const std::string& GameId() const { return gameId; }
    bool TestMode() const { return testMode; }

private:
    struct Script {
        ShowResult result;
        int frames;
    };

    MainThreadDelivery delivery;
    bool supported = true;
    bool initialized = false;
    bool failInitialization = false;
    bool readyAll = false;
    std::map<std::string, bool> readyByPlacement;
    bool showing = false;
    std::deque<Script> scripts;
    std::vector<VideoAdShow> shows;
    int initializeCount = 0;
    std::string gameId;
    bool testMode = false;
};

}  // namespace Quornix::Services
