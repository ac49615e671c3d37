#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "backend/client/TextWriter.h"

namespace Quornix::Engine {
class AppLink;
}

namespace VantrelLab::Nivorn::Client {

// One client's log output: writes from every thread reach the writer one at a time, so the lines of
// different calls never mix within a line. Without a writer of its own, whole lines go to the engine log
// of the owning application (the HTTP worker writes there without making it current), or to the log of
// the application current on the writing thread when there is no owner.
class LogOutput {
public:
    explicit LogOutput(std::shared_ptr<Quornix::Engine::AppLink> owner = nullptr);

    void Write(std::string_view text);
    void SetWriter(std::shared_ptr<TextWriter> writer);

private:
    void ForwardToEngine(std::string_view text);

    std::mutex mutex;
    std::shared_ptr<TextWriter> writer;
    std::string pending;
    std::shared_ptr<Quornix::Engine::AppLink> owner;
};

}  // namespace VantrelLab::Nivorn::Client
