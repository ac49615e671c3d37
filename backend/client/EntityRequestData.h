#pragma once
#include <string>
#include <string_view>

#include "backend/client/JsonBody.h"

namespace VantrelLab::Nivorn::Client {

// A request that knows its own route.
class IServerEntityOwner {
public:
    virtual ~IServerEntityOwner() = default;
    virtual const std::string& ServerEntity() const = 0;
};

// The body of every operation without an argument: {"ServerEntity": route}.
class EntityRequestData final : public IServerEntityOwner {
public:
    explicit EntityRequestData(std::string_view entity) : serverEntity(entity) {}
    const std::string& ServerEntity() const override { return serverEntity; }

private:
    std::string serverEntity;
};

namespace Json {
template <>
struct Codec<EntityRequestData> {
    static Value Write(const EntityRequestData& request) {
        return Value{{"ServerEntity", request.ServerEntity()}};
    }
};
}  // namespace Json

}  // namespace VantrelLab::Nivorn::Client
