/*
 * Turns a character id into an effect path: the hero data gives the colour, then the strings are
 * joined, so Fountain yields "ParticleSystems/Blood/BloodFountain_" followed by the colour's name.
 */
#include "heroes/BloodVFX.h"

namespace Quornix::Heroes {

std::string_view BloodVFX::Prefix(BloodEffectType type) {
    switch (type) {
        case BloodEffectType::Fountain:
            return "BloodFountain_";
        case BloodEffectType::Explode:
            return "DeathExplosion_";
        case BloodEffectType::Small:
            break;
    }
    // Small ends here, as would a value outside the enum, so a prefix is always returned.
    return "Blood_damage_";
}

std::string BloodVFX::GetBloodTemplateBySkinID(int characterId, BloodEffectType type) {
    return GetBloodTemplateByColor(GetBloodColor(characterId), type);
}

std::string BloodVFX::GetBloodTemplateByColor(BloodColor color, BloodEffectType type) {
    std::string path(Root);
    path += Prefix(type);
    path += BloodColorName(color);
    return path;
}

BloodColor BloodVFX::GetBloodColor(int characterId) {
    return HeroDataSource::Get().Blood(characterId);
}

}  // namespace Quornix::Heroes
