/*
 * Collects text and passes it on when a write ends in a line feed; "a\nb" therefore stays buffered
 * whole.
 */
#include "foundation/util/EngineLogWriter.h"

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Foundation {

// The link is null when no application is current; Flush then uses the general log call.
EngineLogWriter::EngineLogWriter()
    : owner(Engine::Application::Current() ? Engine::Application::Current()->Link() : nullptr) {}

void EngineLogWriter::Write(std::string_view value) {
    buffer.append(value);
    if (!value.empty() && value.back() == '\n') Flush();
}

void EngineLogWriter::Write(char value) {
    buffer.push_back(value);
    if (value == '\n') Flush();
}

void EngineLogWriter::Write(const char* chars, int index, int count) {
    if (!chars || index < 0 || count <= 0) return;
    Write(std::string_view(chars + index, static_cast<std::size_t>(count)));
}

void EngineLogWriter::Flush() {
    if (buffer.empty()) return;
    // A false result from WriteLog sends the entry to standard output instead.
    if (!owner)
        Engine::Log::Info(buffer);
    else if (!owner->WriteLog(Engine::LogLevel::Info, buffer))
        Engine::WriteStandard(Engine::LogLevel::Info, buffer);
    buffer.clear();
}

}  // namespace Quornix::Foundation
