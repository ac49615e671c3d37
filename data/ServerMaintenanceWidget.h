#pragma once
#include <cstdint>
#include <functional>

#include "foundation/timers/Timer.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/TweenPosition.h"

namespace Quornix::Data {

// Asks the backend for its next announced maintenance when created and, when that moment lies ahead,
// slides into view with a countdown to it. It blocks nothing.
class ServerMaintenanceWidget : public Engine::Component {
public:
    static constexpr float HideDuration = 0.5f;

    Engine::Ref<UI::TweenPosition> _tweenPosition;
    // The chest slots' countdown in the scene; any countdown built on the shared timer serves.
    Engine::Ref<Foundation::Timer<float>> _timer;

    void CheckForServerWorking();
    void Hide();
    Engine::Routine GetServerInfo();
    void ShowServerWorkingWindowIfNeed(std::int64_t timeNextWork);
    void ShowWidget(std::int64_t timeDiff);

protected:
    void Start() override;

private:
    std::function<float(float)> _defaultCurve;
};

}  // namespace Quornix::Data
