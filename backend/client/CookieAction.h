#pragma once
#include <cstdint>

namespace VantrelLab::Nivorn::Client {

// What a 200 reply does to the session cookie; chosen per operation by its route client.
enum class CookieAction : std::int32_t {
    Ignore = 0,
    Save = 1,
    Reset = 2,
};

}  // namespace VantrelLab::Nivorn::Client
