/*
 * Passes log text straight to the writer when one is set, and otherwise gathers it in pending
 * until a newline completes a line for the engine log. ForwardToEngine takes no lock itself and
 * relies on its callers holding the mutex.
 */
#include "backend/client/LogOutput.h"

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"

namespace VantrelLab::Nivorn::Client {

LogOutput::LogOutput(std::shared_ptr<Quornix::Engine::AppLink> owner) : owner(std::move(owner)) {}

void LogOutput::Write(std::string_view text) {
    std::lock_guard lock(mutex);
    if (writer)
        writer->Write(text);
    else
        ForwardToEngine(text);
}

void LogOutput::SetWriter(std::shared_ptr<TextWriter> newWriter) {
    std::lock_guard lock(mutex);
    // Ends a half-written line, so its text reaches the engine log before the writer changes and
    // cannot join a later line.
    if (!pending.empty()) ForwardToEngine("\n");
    writer = std::move(newWriter);
}

void LogOutput::ForwardToEngine(std::string_view text) {
    using Quornix::Engine::LogLevel;
    pending += text;
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        const std::string_view line(pending.data(), end);
        const LogLevel level = line.starts_with("[DAL ERROR]") ? LogLevel::Error : LogLevel::Info;
        // Once the owner is gone its lines go to standard output, never to another application's log.
        if (!owner)
            Quornix::Engine::Log::Write(level, line);
        else if (!owner->WriteLog(level, line))
            Quornix::Engine::WriteStandard(level, line);
        // line points into pending, so the erase has to come after the write.
        pending.erase(0, end + 1);
    }
}

}  // namespace VantrelLab::Nivorn::Client
