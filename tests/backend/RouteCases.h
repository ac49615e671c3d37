#pragma once
#include <functional>
#include <string>
#include <vector>

#include "backend/client/CookieAction.h"

namespace Quornix::Testing {

// One operation of the route table: the route and body it sends, what its reply does to the session
// cookie, and the call that sends it.
struct RouteCase {
    std::string operation;
    std::string route;
    std::string body;
    VantrelLab::Nivorn::Client::CookieAction cookie;
    std::function<void()> call;
};

// The table in two halves, compiled apart: every call instantiates the decoder of its own reply.
std::vector<RouteCase> AccountRouteCases();
std::vector<RouteCase> GameRouteCases();

}  // namespace Quornix::Testing
