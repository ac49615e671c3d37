#pragma once
#include "backend/records/Repository.h"

namespace Quornix::Data {

// The power offset of a rarity: 0 Simple, 4 Middle, 7 Epic, 100 for any other.
constexpr int RarityOffset(VantrelLab::Nivorn::RarityLevel rarity) {
    switch (rarity) {
        case VantrelLab::Nivorn::RarityLevel::Simple:
            return 0;
        case VantrelLab::Nivorn::RarityLevel::Middle:
            return 4;
        case VantrelLab::Nivorn::RarityLevel::Epic:
            return 7;
        default:
            return 100;
    }
}

}  // namespace Quornix::Data
