/*
 * Carries a log line from the static Log calls to its output. Log::Write picks the channel of the
 * current application context, or goes straight to WriteStandard when there is none. A channel
 * first records the line if capture is on, then hands it to its sink, or to WriteStandard if no
 * sink is set.
 */
#include "platform/engine/core/Log.h"

#include <cstdio>

#include "platform/engine/core/AppContext.h"

namespace Quornix::Engine {

void WriteStandard(LogLevel level, std::string_view text) {
    const char* prefix = level == LogLevel::Error ? "E " : level == LogLevel::Warning ? "W " : "I ";
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    // Entries written whole by line writers carry their own line feed.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    // The view need not end in a null character, so its length is passed as the precision.
    std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    std::fflush(out);
}

LogChannel::LogChannel() = default;

void LogChannel::Write(LogLevel level, std::string_view text) {
    // Held through the sink call as well. The mutex is not recursive, so a sink must not log to
    // this channel or call its other methods.
    std::lock_guard lock(mutex);
    if (capturing) captured.push_back({level, std::string(text)});
    if (sink)
        sink(level, text);
    else
        WriteStandard(level, text);
}

void LogChannel::SetSink(Sink newSink) {
    std::lock_guard lock(mutex);
    sink = std::move(newSink);
}

void LogChannel::StartCapture() {
    std::lock_guard lock(mutex);
    capturing = true;
}

// Returns a copy, which the caller can read after the lock is released while other threads go on
// writing.
std::vector<LogLine> LogChannel::Captured() const {
    std::lock_guard lock(mutex);
    return captured;
}

// Capture stays on; only the lines kept so far are dropped.
void LogChannel::ClearCaptured() {
    std::lock_guard lock(mutex);
    captured.clear();
}

bool LogChannel::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex);
    for (const auto& line : captured)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogChannel::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex);
    for (const auto& line : captured)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::Write(LogLevel level, std::string_view text) {
    if (auto* context = AppContext::Current(); context && context->log)
        context->log->Write(level, text);
    else
        WriteStandard(level, text);
}
void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

}  // namespace Quornix::Engine
