#pragma once
#include "data/StoreItemData.h"

namespace Quornix::Store {
// The player data read it for a paid upgrade, so its definition lies with them.
using StoreItemData = Data::StoreItemData;
}  // namespace Quornix::Store
