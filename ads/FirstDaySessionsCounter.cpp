/*
 * Adds up frame times to measure the first session and the play time within 24 hours of the first
 * start. Start calls Init, which restores the first start and the earlier sum and must run before
 * Update, since the day test compares the clock with the restored start. Update then adds each
 * frame to the running totals, and OnDestroy writes them to the preferences. A missing
 * first-session key is what marks a session as the first.
 */
#include "ads/FirstDaySessionsCounter.h"

#include <cstdio>

#include "backend/records/DateTime.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/storage/Preferences.h"

namespace Quornix::Ads {

namespace N = VantrelLab::Nivorn;

namespace {
// A span of 24 hours from the first start, not a calendar day.
constexpr auto kDay = std::chrono::hours(24);

// The round-trip form: seconds with seven fraction digits and the UTC marker.
std::string RoundTrip(const N::DateTime& time) {
    // The fraction is padded to seven digits, so 42 ticks become ".0000042"; without the padding
    // the digits would read as a larger fraction.
    const auto p = time.ToParts();
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lldZ", p.year, p.month, p.day, p.hour,
                  p.minute, p.second, static_cast<long long>(p.fractionTicks));
    return text;
}
}  // namespace

FirstDaySessionsCounter* FirstDaySessionsCounter::Instance() {
    return Foundation::GetInstance<FirstDaySessionsCounter>();
}

void FirstDaySessionsCounter::Awake() {
    if (!Instance()) Foundation::SetInstance(this);
}

void FirstDaySessionsCounter::OnDestroy() {
    Engine::Preferences& prefs = Engine::Preferences::Of(Engine::Application::Require());
    // Later sessions leave _firstSessionTime at 0, so writing it then would wipe the stored value.
    // Writing the key also ends the first-session state for the next run.
    if (isFirstSession) {
        prefs.SetFloat(_firstSessionTimePrefs, _firstSessionTime);
        prefs.Save();
    }
    prefs.SetFloat(_firstDaySessionsTimeSumPrefs, _firstDaySessionsTimeSum);
    prefs.Save();
    Foundation::ClearInstance(this);
}

void FirstDaySessionsCounter::Start() {
    Init();
}

void FirstDaySessionsCounter::Init() {
    Engine::Application& app = Engine::Application::Require();
    Engine::Preferences& prefs = Quornix::Engine::Preferences::Of(app);
    const auto now = app.GetClock().UtcNow();
    std::optional<N::DateTime> stored;
    if (prefs.HasKey(_firstStartPrefs)) {
        // Text that cannot be parsed is treated like a missing value: the current time becomes the
        // new first start.
        stored = N::DateTime::Parse(prefs.GetString(_firstStartPrefs));
        if (!stored) Engine::Log::Error("[Analytics] The stored first start cannot be read; it is set anew");
    }
    if (!stored) {
        stored = N::DateTime::FromTimePoint(now);
        if (stored) {
            prefs.SetString(_firstStartPrefs, RoundTrip(*stored));
            prefs.Save();
        }
    }
    // If the current time could not be converted either, it is used directly and not stored.
    _firstStart = stored ? stored->ToTimePoint() : now;
    isFirstSession = !prefs.HasKey(_firstSessionTimePrefs);
    _firstDaySessionsTimeSum = prefs.GetFloat(_firstDaySessionsTimeSumPrefs, 0);
    // Whole days, as the per-frame count measures them: past the first day nothing is counted any more.
    sendSumTimeOnThisSessionEnd = WithinFirstDay();
    // A first session stays enabled even past the day, because its own length is still being
    // measured.
    if (!sendSumTimeOnThisSessionEnd && !isFirstSession) SetEnabled(false);
}

bool FirstDaySessionsCounter::WithinFirstDay() const {
    // The comparison is strict: exactly 24 hours after the first start is already outside.
    return Engine::Application::Require().GetClock().UtcNow() - _firstStart < kDay;
}

void FirstDaySessionsCounter::Update() {
    const auto dt = static_cast<float>(Engine::Time::DeltaTime());
    if (isFirstSession) _firstSessionTime += dt;
    // A session that starts at hour 23 and runs two hours adds about one hour to the sum. The
    // first frame past the limit saves it, and clearing saveTotalTime prevents a write on each
    // later frame.
    if (WithinFirstDay()) {
        _firstDaySessionsTimeSum += dt;
    } else if (saveTotalTime) {
        saveTotalTime = false;
        Engine::Preferences& prefs = Engine::Preferences::Of(Engine::Application::Require());
        prefs.SetFloat(_firstDaySessionsTimeSumPrefs, _firstDaySessionsTimeSum);
        prefs.Save();
    }
}

}  // namespace Quornix::Ads
