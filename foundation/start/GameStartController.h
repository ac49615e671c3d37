#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/start/GameStartStep.h"
#include "platform/engine/core/AppServices.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::UI {
class TweenAlpha;
}

namespace Quornix::Foundation {

class LoadingVisualProgress;

// One entry of the start-up list: the step's object name and how the step is made on that object.
struct StartStepEntry {
    std::string objectName;
    std::function<GameStartStep*(Engine::GameObject&)> make;

    // A step of class T, configured before its first frame (the higher subsystems' seams are set here).
    template <class T>
    static StartStepEntry Of(std::string name, std::function<void(T&)> configure = {}) {
        return {std::move(name),
                [configure = std::move(configure)](Engine::GameObject& go) -> GameStartStep* {
                    T* step = go.AddComponent<T>();
                    if (configure) configure(*step);
                    return step;
                }};
    }
};

// The start scene's step runner: builds the application's list of start-up steps on its first frame, starts
// one step at a time, moves on when it succeeds and re-arms it when it fails. A watchdog probes the backend's
// host once a second; while the probe fails the runner is paused, the current step failed and the
// connection-lost overlay pulses.
class GameStartController : public Engine::Component {
public:
    // The first re-arm of a step whose backend request failed waits this long; each further failure in a
    // row doubles the wait up to the longest.
    static constexpr double kFirstRequestRetrySeconds = 1;
    static constexpr double kLongestRequestRetrySeconds = 30;
    static constexpr double kCheckInternetPeriodSeconds = 1;

    static GameStartController* Instance();
    // The steps every start-up of this application runs, in order; the game's composition sets them.
    static void SetStepList(std::vector<StartStepEntry> list);
    static const std::vector<StartStepEntry>& StepList();

    // The wait before re-arming after `failuresInRow` request failures (1 for the first).
    static constexpr double RequestRetryDelay(int failuresInRow) {
        double delay = kFirstRequestRetrySeconds;
        for (int i = 1; i < failuresInRow && delay < kLongestRequestRetrySeconds; ++i) delay *= 2;
        return delay < kLongestRequestRetrySeconds ? delay : kLongestRequestRetrySeconds;
    }

    // Scene content.
    Engine::Ref<UI::TweenAlpha> noInternetGO;
    Engine::Ref<LoadingVisualProgress> loadingVisualProgress;

    const std::vector<Engine::Ref<GameStartStep>>& Steps() const { return steps; }
    int CurrentStepIndex() const { return _currentStepIndex; }
    GameStartStep* CurrentStep() const { return _currentStep.Get(); }
    bool IsActiveConnection() const { return _isActiveConnection; }
    bool IsInternetVFXActive() const { return _isInternetVFXActive; }
    bool IsVisualProgressActive() const { return _isVisualProgreeActive; }

    // Whether the first step of class T (or derived from it) lies before the current one.
    template <class T>
    bool StepPassed() const {
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (dynamic_cast<T*>(steps[i].Get())) return static_cast<int>(i) < _currentStepIndex;
        return false;
    }

    void SetActiveVisualProgress(bool isActive);
    // The watchdog's result, applied on the main thread.
    void CheckInternetCallback(bool isConnected);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine CheckInternetConnection();
    void StartProbe();
    void StartVFXInternet();
    void StopVFXInternet();
    void OnStepFailed(GameStartStep& step);

    std::vector<Engine::Ref<GameStartStep>> steps;
    int _currentStepIndex = 0;
    Engine::Ref<GameStartStep> _currentStep;
    Engine::WaitForSecondsRealtime _checkInternetPeriod{kCheckInternetPeriodSeconds};
    bool _isVisualProgreeActive = false;
    bool _isInternetVFXActive = false;
    bool _isActiveConnection = false;

    // One host lookup at a time; a lookup that takes longer than the bound counts as a failed probe.
    bool probeInFlight = false;
    bool probeOverdueReported = false;
    double probeStartedAt = 0;
    std::uint64_t probeGeneration = 0;

    // Back-off of the current step's request failures.
    int requestFailuresInRow = 0;
    std::optional<double> rearmAt;
};

}  // namespace Quornix::Foundation
