#include "backend/client/LogOutput.h"

#include "platform/engine/Log.h"

namespace VantrelLab::Nivorn::Client {

void LogOutput::Write(std::string_view text) {
    std::lock_guard lock(mutex);
    if (writer)
        writer->Write(text);
    else
        ForwardToEngine(text);
}

void LogOutput::SetWriter(std::shared_ptr<TextWriter> newWriter) {
    std::lock_guard lock(mutex);
    if (!pending.empty()) ForwardToEngine("\n");
    writer = std::move(newWriter);
}

void LogOutput::ForwardToEngine(std::string_view text) {
    pending += text;
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        const std::string_view line(pending.data(), end);
        if (line.starts_with("[DAL ERROR]"))
            Quornix::Engine::Log::Error(line);
        else
            Quornix::Engine::Log::Info(line);
        pending.erase(0, end + 1);
    }
}

}  // namespace VantrelLab::Nivorn::Client
