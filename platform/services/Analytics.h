#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quornix::Services {

enum class AnalyticsLogLevel { Verbose, Debug, Info, Warning, Error };

struct AnalyticsStartOptions {
    std::string apiKey;
    bool crashReporting = false;
    bool logging = false;
    AnalyticsLogLevel logLevel = AnalyticsLogLevel::Warning;
};

using AnalyticsParameters = std::map<std::string, std::string>;

// One event as the service received it.
struct AnalyticsEvent {
    std::string name;
    // None for an event sent without a parameter map.
    std::optional<AnalyticsParameters> parameters;
    // Sent before the service was started: a real service would queue it.
    bool beforeStart = false;
};

// The analytics service, one per application: named events with text parameters, kept for tests and the
// client's event trace. Sending reports nothing back.
class Analytics {
public:
    static Analytics& Current();

    // ---- the game's side ----
    // A key that is not 20 upper-case letters and digits is refused with a logged error (the key is not
    // logged).
    void Start(const AnalyticsStartOptions& options);
    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters);

    // ---- test controls ----
    bool IsStarted() const { return started; }
    int StartCount() const { return startCount; }
    // The options of the last start, key included (it never leaves this object).
    const AnalyticsStartOptions& StartOptions() const { return options; }
    const std::vector<AnalyticsEvent>& Events() const { return events; }
    std::vector<AnalyticsEvent> EventsNamed(const std::string& name) const;
    std::vector<std::string> EventNames() const;
    void Clear() { events.clear(); }

private:
    void Record(AnalyticsEvent event);

    bool started = false;
    int startCount = 0;
    AnalyticsStartOptions options;
    std::vector<AnalyticsEvent> events;
};

}  // namespace Quornix::Services
