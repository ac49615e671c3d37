#include "platform/engine/core/AppContext.h"

#include <exception>

#include "platform/engine/core/Log.h"

namespace Quornix::Engine {

namespace {
// The one piece of thread-wide state: which client this thread works for.
thread_local AppContext* current = nullptr;
}  // namespace

AppContext* AppContext::Current() {
    return current;
}

AppContext& AppContext::Require() {
    if (!current) {
        WriteStandard(LogLevel::Error, "No current application on this thread");
        std::terminate();
    }
    return *current;
}

AppContext* AppContext::MakeCurrent(AppContext* context) {
    AppContext* previous = current;
    current = context;
    return previous;
}

}  // namespace Quornix::Engine
