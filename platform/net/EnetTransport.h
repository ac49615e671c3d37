#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/Transport.h"

namespace Quornix::Net {

// A client link over ENet: one reliable ordered channel to the relay, serviced without blocking.
std::unique_ptr<Transport> CreateEnetTransport(const std::string& host, std::uint16_t port);

}  // namespace Quornix::Net
