/*
 * Answers time queries from the current context's TimeState and converts clock readings to Unix
 * milliseconds, ticks and a local offset. DeltaTime and SinceStart switch to fixed-step values
 * during a fixed step; the other getters do not.
 */
#include "platform/engine/core/Time.h"

#include <ctime>

#include "platform/engine/core/AppContext.h"

namespace Quornix::Engine {

namespace {
TimeState& Now() {
    return *AppContext::Require().time;
}
}  // namespace

double Time::DeltaTime() {
    auto& t = Now();
    return t.inFixedStep ? TimeState::FixedDeltaTime : t.deltaTime;
}
double Time::UnscaledDeltaTime() {
    return Now().unscaledDeltaTime;
}
double Time::SinceStart() {
    auto& t = Now();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::UnscaledSinceStart() {
    return Now().unscaledTime;
}
double Time::Realtime() {
    return Now().realtimeSinceStartup;
}
double Time::TimeScale() {
    return Now().timeScale;
}
void Time::SetTimeScale(double scale) {
    // A negative scale is stored as zero, so scaled time can stop but not be asked to run
    // backwards.
    Now().timeScale = scale < 0 ? 0 : scale;
}
double Time::SmoothDeltaTime() {
    return Now().smoothDeltaTime;
}
std::int64_t Time::FrameCount() {
    return Now().frameCount;
}

std::int64_t Clock::UnixMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(UtcNow().time_since_epoch()).count();
}

std::int64_t Clock::Ticks() const {
    // Ticks from 0001-01-01 to 1970-01-01.
    constexpr std::int64_t epochTicks = 621355968000000000LL;
    auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(UtcNow().time_since_epoch()).count();
    // A tick is 100 nanoseconds, so one second past 1970 adds 10,000,000.
    return epochTicks + since / 100;
}

void ManualClock::Advance(double seconds) {
    now += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
}

int SystemClock::LocalOffsetMinutes() const {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // The offset is in seconds east of UTC and includes daylight saving: 19800 gives 330 minutes.
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace Quornix::Engine
