#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "heroes/HeroDataSource.h"

namespace Quornix::Heroes {

// Resource paths of the blood effects: root + kind prefix + colour word.
struct BloodVFX {
    enum class BloodEffectType : std::uint8_t { Small = 0, Fountain = 1, Explode = 2 };

    static constexpr std::string_view Root = "ParticleSystems/Blood/";
    static std::string_view Prefix(BloodEffectType type);

    static std::string GetBloodTemplateBySkinID(int characterId, BloodEffectType type);
    static std::string GetBloodTemplateByColor(BloodColor color, BloodEffectType type);
    static BloodColor GetBloodColor(int characterId);
};

}  // namespace Quornix::Heroes
