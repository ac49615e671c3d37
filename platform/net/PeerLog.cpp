/*
 * Passes log lines that peers cause through a throttle kept per application.
 */
#include "platform/net/PeerLog.h"

#include "platform/engine/core/Application.h"
#include "platform/engine/core/LogThrottle.h"

namespace Quornix::Net {

namespace {
struct PeerLines {
    Engine::LogThrottle throttle{PeerLog::Interval};
};
}  // namespace

void PeerLog::Write(Engine::LogLevel level, std::string_view kind, std::int32_t sender,
                    const std::string& text, double nowSeconds) {
    // Without a current application there is no throttle to hold lines back, so repeats are
    // written too.
    if (!Engine::Application::Current()) return Engine::Log::Write(level, text);
    Engine::AppStatic<PeerLines>::Get().throttle.Write(level, kind, sender, text, nowSeconds);
}

}  // namespace Quornix::Net
