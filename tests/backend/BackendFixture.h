#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/client/ServerSettings.h"
#include "platform/engine/core/Application.h"
#include "tests/backend/LoopbackServer.h"

namespace QuornixTests {

// One client application talking to one loopback server, with the log captured.
class BackendFixture : public ::testing::Test {
protected:
    BackendFixture() : scope(app) {
        app.GetLog().StartCapture();
        VantrelLab::Nivorn::Client::ServerSettings::SetServerURL(*Url(server.Base()));
    }

    static std::optional<VantrelLab::Nivorn::Client::Transport::AbsoluteUri> Url(const std::string& text) {
        return VantrelLab::Nivorn::Client::Transport::AbsoluteUri::Parse(text);
    }

    // The reply arrives on a worker thread of the HTTP client: wait for it, then run one frame so that
    // work posted to the main thread runs.
    template <class Handle>
    void Finish(const Handle& handle) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (handle->IsLoading() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        ASSERT_FALSE(handle->IsLoading()) << "no reply";
        app.Step(0.0);
    }

    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const auto& line : app.GetLog().Captured()) lines.push_back(line.text);
        return lines;
    }
    std::vector<std::string> LinesWith(std::string_view fragment) {
        std::vector<std::string> lines;
        for (const auto& line : Lines())
            if (line.find(fragment) != std::string::npos) lines.push_back(line);
        return lines;
    }

    LoopbackServer server;
    Quornix::Engine::Application app;
    Quornix::Engine::Application::Scope scope;
};

}  // namespace QuornixTests
