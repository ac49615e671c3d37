#pragma once
#include <string>
#include <string_view>

#include "backend/records/Json.h"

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

    // Written only: the backend reads the route from it.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v.Computed("ServerEntity", [&self] { return self.serverEntity; });
    }

private:
    std::string serverEntity;
};

}  // namespace VantrelLab::Nivorn::Client
