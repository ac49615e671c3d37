#pragma once
#include <cstdint>
#include <string_view>

namespace Quornix::Data {

// The backend account a sign-in used: the game-services account or the device account.
enum class LoginProvider : std::int32_t { Google = 0, Native = 1, None = 2 };

constexpr std::string_view LoginProviderName(LoginProvider provider) {
    switch (provider) {
        case LoginProvider::Google:
            return "Google";
        case LoginProvider::Native:
            return "Native";
        case LoginProvider::None:
            return "None";
    }
    return "None";
}

}  // namespace Quornix::Data
