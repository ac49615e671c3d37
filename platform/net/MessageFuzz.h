#pragma once
#include <cstddef>
#include <cstdint>

namespace Quornix::Net {

// The fuzz entry of the message decoder: decodes `data` as a packet, with and without custom types, and
// re-encodes what decoded; must never crash, hang or leak. A relay's decoding, which passes value lists on
// unread, must accept and write back the same bytes, or it aborts. Returns 0, as libFuzzer expects.
int FuzzMessageDecoder(const std::uint8_t* data, std::size_t size);

}  // namespace Quornix::Net
