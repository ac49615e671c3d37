// libFuzzer entry for the network message decoder; seed with tests/net/corpus/.
#include <cstddef>
#include <cstdint>

#include "platform/net/MessageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return Quornix::Net::FuzzMessageDecoder(data, size);
}
