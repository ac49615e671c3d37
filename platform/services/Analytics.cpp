/*
 * Takes in named events, writes one log line for each and keeps them in arrival order for later
 * queries. Both LogEvent overloads build an event and pass it to Record, which logs and stores it.
 * Events sent before a successful Start are kept too, but flagged and logged as warnings.
 */
#include "platform/services/Analytics.h"

#include "platform/engine/core/Application.h"
#include "platform/services/ServiceConfig.h"

namespace Quornix::Services {

Analytics& Analytics::Current() {
    return Engine::AppStatic<Analytics>::Get();
}

void Analytics::Start(const AnalyticsStartOptions& value) {
    // The count and the options are updated before the key is checked, so they also reflect a
    // refused start.
    ++startCount;
    options = value;
    if (!ServiceConfig::IsAnalyticsKey(value.apiKey)) {
        Engine::Log::Error("[Analytics] Start refused: the API key setting is missing or malformed");
        return;
    }
    started = true;
    Engine::Log::Info("[Analytics] Started");
}

void Analytics::LogEvent(const std::string& name) {
    Record({name, std::nullopt, !started});
}

void Analytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    Record({name, parameters, !started});
}

void Analytics::Record(AnalyticsEvent event) {
    std::string line = "[Analytics] " + event.name;
    if (event.parameters) {
        line += " {";
        bool first = true;
        for (const auto& [key, value] : *event.parameters) {
            // The map gives its keys in sorted order: mode=easy and level=3 become "{level 3, mode
            // easy}".
            line += (first ? "" : ", ") + key + " " + value;
            first = false;
        }
        line += "}";
    }
    if (event.beforeStart) line += " (before start)";
    Engine::Log::Write(event.beforeStart ? Engine::LogLevel::Warning : Engine::LogLevel::Info, line);
    events.push_back(std::move(event));
}

std::vector<AnalyticsEvent> Analytics::EventsNamed(const std::string& name) const {
    std::vector<AnalyticsEvent> out;
    for (const auto& e : events)
        if (e.name == name) out.push_back(e);
    return out;
}

std::vector<std::string> Analytics::EventNames() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
}

}  // namespace Quornix::Services
