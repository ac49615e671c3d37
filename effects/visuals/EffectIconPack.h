#pragma once
#include <string>
#include <vector>

#include "backend/records/TemporaryEffectRecords.h"

namespace Quornix::Effects {

using TemporaryEffectIcon = VantrelLab::Nivorn::TemporaryEffectIcon;

struct WeaponIconPair {
    TemporaryEffectIcon iconID = TemporaryEffectIcon::None;
    std::string sprite;
};

// Which sprite of the interface atlas shows each icon kind.
struct EffectIconPack {
    std::vector<WeaponIconPair> icons;

    // The sprite of the first pair of that kind; empty when none has it.
    std::string IdToSpriteName(TemporaryEffectIcon id) const;
    std::vector<std::string> Icons() const;
};

}  // namespace Quornix::Effects
