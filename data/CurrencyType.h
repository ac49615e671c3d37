#pragma once
#include <cstdint>

namespace Quornix::Data {

// The currency of a price, a reward card or a count-up.
enum class CurrencyType : std::int32_t { Gold = 0, Gems = 1 };

}  // namespace Quornix::Data
