#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/net/ByteWriter.h"

namespace Quornix::Net {

// Milliseconds of a client's wall clock.
using TimeSource = std::function<std::int64_t()>;

struct TransportEvent {
    enum class Kind { Connected, Received, Disconnected };
    Kind kind = Kind::Received;
    Bytes data;
};

// A client's link to the relay: packets in order, reliable, both ways.
class Transport {
public:
    virtual ~Transport() = default;
    // Starts connecting; false when the attempt is refused at once.
    virtual bool Open() = 0;
    virtual void Send(Bytes packet) = 0;
    // Moves what has arrived (and any change of the link) into `events`.
    virtual void Poll(std::vector<TransportEvent>& events) = 0;
    // Takes back a received packet's buffer once it has been read, for the link's next packets; a link
    // that makes its own buffers lets it go.
    virtual void Recycle(Bytes&& /*packet*/) {}
    // Pushes queued packets out now.
    virtual void Flush() {}
    virtual void Close() = 0;
};

}  // namespace Quornix::Net
