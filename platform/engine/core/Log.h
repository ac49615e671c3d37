#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Quornix::Engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

// One application's log. Writes from several threads are serialised; the sink runs under the lock.
class LogChannel {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    LogChannel();
    void Write(LogLevel level, std::string_view text);
    // Replaces the sink; an empty sink restores the standard output writer.
    void SetSink(Sink sink);
    // Keeps every line from now on, for tests and the client's event trace.
    void StartCapture();
    std::vector<LogLine> Captured() const;
    void ClearCaptured();
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;

private:
    mutable std::mutex mutex;
    Sink sink;
    bool capturing = false;
    std::vector<LogLine> captured;
};

// Writes to the current application's channel, or to standard error when no application is current.
struct Log {
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
};

void WriteStandard(LogLevel level, std::string_view text);

}  // namespace Quornix::Engine
