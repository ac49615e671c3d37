#pragma once
#include <chrono>
#include <string_view>

#include "platform/engine/core/Component.h"

namespace Quornix::Ads {

// Measures the play time of the first session on this device and the sum over the sessions of the first
// day, kept in the stored preferences. Nothing reads the values yet.
class FirstDaySessionsCounter : public Engine::Component {
public:
    static constexpr std::string_view _firstStartPrefs = "firstStart";
    static constexpr std::string_view _firstSessionTimePrefs = "firstSessionTime";
    static constexpr std::string_view _firstDaySessionsTimeSumPrefs = "firstDaySessionsTimeSum";

    bool isFirstSession = false;
    bool sendSumTimeOnThisSessionEnd = false;
    bool saveTotalTime = true;

    static FirstDaySessionsCounter* Instance();
    // Reads the first start (storing it on the very first) and the sums so far. After the first day the
    // counter only stores the day's sum once more, then stops counting.
    void Init();
    float FirstSessionTime() const { return _firstSessionTime; }
    float FirstDaySessionsTimeSum() const { return _firstDaySessionsTimeSum; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool WithinFirstDay() const;
    std::chrono::system_clock::time_point _firstStart{};
    float _firstSessionTime = 0;
    float _firstDaySessionsTimeSum = 0;
};

}  // namespace Quornix::Ads
