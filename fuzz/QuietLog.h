#pragma once
#include <string_view>

#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Fuzz {

// The entries run millions of inputs, most refused with a logged reason: the log would cost more than the
// decoding, so it goes nowhere.
inline void Quiet(Engine::Application& app) {
    app.GetLog().SetSink([](Engine::LogLevel, std::string_view) {});
}

// One quiet application for the entries whose decoder writes to the current application's log or keeps
// its tables in it.
inline Engine::Application& QuietApplication() {
    static Engine::Application* app = [] {
        auto* made = new Engine::Application();
        Quiet(*made);
        return made;
    }();
    return *app;
}

}  // namespace Quornix::Fuzz
