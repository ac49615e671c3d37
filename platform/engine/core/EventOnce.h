#pragma once
#include <memory>
#include <utility>

#include "platform/engine/core/Event.h"

namespace Quornix::Engine {

// A handler that runs at most once, on the first run of the event after it was connected, however often
// the event (or a copy of it) is raised later; a run nested in its own call does not see it again. Once
// spent it stays in the list, doing nothing, until its connection goes, as every connected handler does.
template <class... Args, class Handler>
[[nodiscard]] Connection ConnectOnce(Event<Args...>& event, Handler handler) {
    auto spent = std::make_shared<bool>(false);
    return event.Connect([spent, handler = std::move(handler)](Args... args) mutable {
        if (std::exchange(*spent, true)) return;
        handler(args...);
    });
}

}  // namespace Quornix::Engine
