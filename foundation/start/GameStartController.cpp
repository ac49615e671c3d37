/*
 * Runs the start-up steps one after another as a state machine polled each frame. Start builds the
 * steps and launches the watchdog routine; Update acts on the current step's state only while the
 * connection is up, so no step starts before the first successful probe. Probe results arrive
 * through CheckInternetCallback, which pauses or resumes the runner. Request failures are retried
 * with a growing delay, other failures at once.
 */
#include "foundation/start/GameStartController.h"

#include <cstdio>

#include "foundation/loading/LoadingVisualProgress.h"
#include "foundation/start/StartupSettings.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/ui/TweenAlpha.h"

namespace Quornix::Foundation {

namespace {
// Counts from 1 for the reader: index 4 of 20 steps gives "Step 5/20". The display name is added
// only when it is not empty.
std::string StepLabel(int index, std::size_t count, const GameStartStep& step) {
    std::string label = "[Start] Step " + std::to_string(index + 1) + "/" + std::to_string(count) + " " +
                        step.gameObject()->Name();
    if (*step.DisplayName()) label += std::string(" (") + step.DisplayName() + ")";
    return label;
}

std::string Seconds(double value) {
    char text[32];
    // "%g" drops trailing zeros, so a delay of 1 is logged as "1".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}
}  // namespace

GameStartController* GameStartController::Instance() {
    return GetInstance<GameStartController>();
}

void GameStartController::Awake() {
    SetInstance(this);
}

void GameStartController::OnDestroy() {
    ClearInstance(this);
}

namespace {
struct StepListSlot {
    std::vector<StartStepEntry> list;
};
}  // namespace

// The list lives outside the runner, so it can be set before any runner exists. Start reads it
// once; later changes do not affect steps already built.
void GameStartController::SetStepList(std::vector<StartStepEntry> list) {
    Engine::AppStatic<StepListSlot>::Get().list = std::move(list);
}

const std::vector<StartStepEntry>& GameStartController::StepList() {
    return Engine::AppStatic<StepListSlot>::Get().list;
}

void GameStartController::Start() {
    steps.clear();
    if (StepList().empty()) Engine::Log::Error("[Start] No start-up steps are set for this application");
    for (const StartStepEntry& entry : StepList())
        steps.emplace_back(entry.make(*Engine::GameObject::Create(entry.objectName)));
    StartCoroutine(CheckInternetConnection());
}

void GameStartController::Update() {
    if (!_isActiveConnection) return;
    // After the last step succeeds the index equals the step count, and the runner has nothing
    // more to do.
    if (_currentStepIndex < 0 || _currentStepIndex >= static_cast<int>(steps.size())) return;
    GameStartStep* step = steps[static_cast<std::size_t>(_currentStepIndex)].Get();
    if (!step) return;
    switch (step->state) {
        case GameStartStep::State::FAILED:
            OnStepFailed(*step);
            break;
        // Only the index moves here; the next step starts on a later Update. The back-off is
        // cleared so that the new step begins with the shortest delay.
        case GameStartStep::State::SUCCESS:
            Engine::Log::Info(StepLabel(_currentStepIndex, steps.size(), *step) + " succeeded");
            ++_currentStepIndex;
            requestFailuresInRow = 0;
            rearmAt.reset();
            break;
        case GameStartStep::State::READY_TO_START:
            _currentStep.Reset(step);
            Engine::Log::Info(StepLabel(_currentStepIndex, steps.size(), *step) + " started");
            // The step may already be finished when this returns; its new state is handled on the
            // next Update.
            step->ProcessStep();
            SetActiveVisualProgress(!step->IsNoNeedToShowProgress());
            break;
        case GameStartStep::State::IN_PROGRESS:
            break;
    }
}

void GameStartController::OnStepFailed(GameStartStep& step) {
    // A step that must not repeat stays FAILED, and the runner stays on it.
    if (!step.RepeatAfterFail()) return;
    const std::string label = StepLabel(_currentStepIndex, steps.size(), step);
    if (!step.FailedOnRequest()) {
        Engine::Log::Info(label + " failed; it starts again");
        rearmAt.reset();
        step.Rearm();
        return;
    }
    // A refused or failed request is not sent again at once: a banned or offline client would otherwise
    // ask the backend every other frame.
    const double now = Engine::Time::Realtime();
    // The first frame that sees the failure only sets the time; later frames wait for it. A third
    // failure in a row at 10 s gives a delay of 4 s and a re-arm at 14 s. The delays run 1, 2, 4,
    // 8, 16, then 30.
    if (!rearmAt) {
        ++requestFailuresInRow;
        const double delay = RequestRetryDelay(requestFailuresInRow);
        rearmAt = now + delay;
        Engine::Log::Info(label + " failed; it starts again in " + Seconds(delay) + " s");
        return;
    }
    // The small tolerance keeps rounding in the sum from costing an extra frame.
    if (now + 1e-9 < *rearmAt) return;
    rearmAt.reset();
    step.Rearm();
}

void GameStartController::SetActiveVisualProgress(bool isActive) {
    if (isActive == _isVisualProgreeActive) return;
    // Recorded even without a progress object, so the flag tells what was asked for.
    _isVisualProgreeActive = isActive;
    LoadingVisualProgress* progress = loadingVisualProgress.Get();
    if (!progress) return;
    if (isActive) {
        progress->gameObject()->SetActive(true);
        progress->ShowBulletsProgressBar();
    } else {
        progress->StopVisualProgress(true);
        progress->gameObject()->SetActive(false);
    }
}

// Waits before the first probe too, so the first step starts no sooner than one period after
// Start.
Engine::Routine GameStartController::CheckInternetConnection() {
    while (true) {
        co_await _checkInternetPeriod;
        StartProbe();
    }
}

void GameStartController::StartProbe() {
    Engine::Application& app = Engine::Application::Require();
    const double now = Engine::Time::Realtime();
    if (probeInFlight) {
        // A slow resolver: the probe counts as failed once, and its late answer still counts.
        const double bound = std::chrono::duration<double>(app.Settings().hostLookupBound).count();
        // With a bound of 5 s, a probe begun at 10 s is reported by the tick at 16 s, and later
        // ticks stay silent.
        if (!probeOverdueReported && now - probeStartedAt > bound) {
            probeOverdueReported = true;
            CheckInternetCallback(false);
        }
        return;
    }
    probeInFlight = true;
    probeOverdueReported = false;
    probeStartedAt = now;
    // The lookup can outlive the runner; the reference then yields null and the answer is dropped.
    Engine::Ref<GameStartController> self(this);
    app.Services().ResolveHostAsync(
        StartupSettings::Current().WatchdogHost(), [self](Engine::HostLookup outcome) {
            GameStartController* runner = self.Get();
            if (!runner) return;
            runner->probeInFlight = false;
            runner->CheckInternetCallback(outcome == Engine::HostLookup::Resolved);
        });
}

void GameStartController::CheckInternetCallback(bool isConnected) {
    if (isConnected) {
        // Needed for the first success, when no overlay was shown and StopVFXInternet returns
        // early.
        _isActiveConnection = true;
        StopVFXInternet();
    } else {
        StartVFXInternet();
    }
}

void GameStartController::StartVFXInternet() {
    // Repeated failed probes during one outage must not fail the step again.
    if (_isInternetVFXActive) return;
    Engine::Log::Info("[Start] Connection lost: the no-internet overlay is shown");
    if (UI::TweenAlpha* overlay = noInternetGO.Get()) {
        overlay->style = UI::TweenStyle::PingPong;
        overlay->PlayForward();
    }
    if (_currentStepIndex >= 0 && _currentStepIndex < static_cast<int>(steps.size())) {
        if (GameStartStep* step = steps[static_cast<std::size_t>(_currentStepIndex)].Get()) {
            // Routines stop first so that none can overwrite the FAILED state. Fail, unlike
            // FailOnRequest, lets the step restart without delay once the connection is back.
            step->StopAllCoroutines();
            step->Fail();
        }
    }
    _isActiveConnection = false;
    _isInternetVFXActive = true;
    SetActiveVisualProgress(false);
}

void GameStartController::StopVFXInternet() {
    if (!_isInternetVFXActive) return;
    Engine::Log::Info("[Start] Connection back: the no-internet overlay fades out");
    if (UI::TweenAlpha* overlay = noInternetGO.Get()) {
        overlay->style = UI::TweenStyle::Once;
        overlay->PlayReverse();
    }
    _isActiveConnection = true;
    _isInternetVFXActive = false;
    SetActiveVisualProgress(true);
}

}  // namespace Quornix::Foundation
