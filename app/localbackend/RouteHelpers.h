#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/localbackend/BackendRoutes.h"
#include "app/localbackend/ServerErrors.h"
#include "backend/records/Json.h"

namespace Quornix::LocalBackend::RouteHelpers {

// The property number of the gems in a currency refusal.
inline constexpr std::int32_t kGemsProperty = 1;

template <class T>
RouteReply Ok(const T& value) {
    return RouteReply{200, VantrelLab::Nivorn::WriteJson(value)};
}

// The first member of record T that the JSON object `body` lacks (letter case aside), or none. The client
// writes every member, so a missing one is a broken request, not a zero.
struct MemberNames {
    std::vector<std::string_view> names;
    template <class F>
    void Field(std::string_view name, const F&) {
        names.push_back(name);
    }
    template <class Compute>
    void Computed(std::string_view, Compute&&) {}
};

template <class T>
std::optional<std::string> MissingMember(const T& record, std::string_view body) {
    namespace N = VantrelLab::Nivorn;
    MemberNames names;
    T::Fields(record, names);
    const N::Json json = N::Json::parse(body, nullptr, false);
    if (!json.is_object()) return std::nullopt;  // not a record body: the reader says what is wrong
    for (std::string_view name : names.names) {
        bool found = false;
        for (const auto& [key, value] : json.items()) found = found || N::EqualsIgnoreCase(key, name);
        if (!found) return std::string(name);
    }
    return std::nullopt;
}

// Reads the body as T; a body that is not a T, or a record missing a member, is refused with a message.
template <class T>
std::optional<T> ReadBody(std::string_view route, std::string_view body, RouteReply& refusal) {
    namespace N = VantrelLab::Nivorn;
    auto read = N::ReadJson<T>(body);
    if (read.error || !read.value) {
        refusal = ServerErrors::BadRequest(std::string(route) + " expects " + N::JsonTypeName<T>() + ": " +
                                           (read.error ? read.error->ToString() : std::string("no body")));
        return std::nullopt;
    }
    if constexpr (requires { T::FullName; }) {
        if (auto missing = MissingMember(*read.value, body)) {
            refusal = ServerErrors::BadRequest(std::string(route) + " expects " + N::JsonTypeName<T>() +
                                               " with " + *missing);
            return std::nullopt;
        }
    }
    return std::move(read.value);
}

}  // namespace Quornix::LocalBackend::RouteHelpers
