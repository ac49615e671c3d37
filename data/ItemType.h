#pragma once

namespace Quornix::Data {

// Which catalogue a ServerData query reads.
enum class ItemType { Weapon = 0, Char = 1 };

}  // namespace Quornix::Data
