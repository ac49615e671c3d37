#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "backend/records/Json.h"
#include "devtools/localbackend/BackendRoutes.h"
#include "devtools/localbackend/ServerErrors.h"

namespace Quornix::LocalBackend::RouteHelpers {

template <class T>
RouteReply Ok(const T& value) {
    return RouteReply{200, VantrelLab::Nivorn::WriteJson(value)};
}

// Reads the body as T; a body that is not a T is refused with the reader's message.
template <class T>
std::optional<T> ReadBody(std::string_view route, std::string_view body, RouteReply& refusal) {
    namespace N = VantrelLab::Nivorn;
    auto read = N::ReadJson<T>(body);
    if (read.error || !read.value) {
        refusal = ServerErrors::BadRequest(std::string(route) + " expects " + N::JsonTypeName<T>() + ": " +
                                           (read.error ? read.error->ToString() : std::string("no body")));
        return std::nullopt;
    }
    return std::move(read.value);
}

}  // namespace Quornix::LocalBackend::RouteHelpers
