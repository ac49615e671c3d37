/*
 * Points the static server settings at a fake backend and captures the application's log, so that
 * a test can make backend calls, wait for a handle with Finish and then read what was logged.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/client/ServerSettings.h"
#include "platform/engine/core/Application.h"
#include "tests/fixtures/backend/FakeBackend.h"
#include "tests/fixtures/backend/Replies.h"
#include "tests/fixtures/engine/LogLines.h"

namespace Quornix::Testing {

// One client application talking to one fake backend, with the log captured.
class BackendFixture : public ::testing::Test {
protected:
    BackendFixture() : scope(app) {
        app.GetLog().StartCapture();
        VantrelLab::Nivorn::Client::ServerSettings::SetServerURL(*Url(server.Base()));
    }

    static std::optional<VantrelLab::Nivorn::Client::Transport::AbsoluteUri> Url(const std::string& text) {
        return VantrelLab::Nivorn::Client::Transport::AbsoluteUri::Parse(text);
    }

    template <class Handle>
    void Finish(const Handle& handle) {
        AwaitReply(app, handle);
    }
    std::vector<std::string> Lines() { return LogLines(app); }
    std::vector<std::string> LinesWith(std::string_view fragment) { return LogLinesWith(app, fragment); }

    // Members are built in this order and destroyed in reverse: the scope needs a living
    // application, and the server outlives both.
    FakeBackend server;
    Engine::Application app;
    Engine::Application::Scope scope;
};

}  // namespace Quornix::Testing
