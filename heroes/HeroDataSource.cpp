#include "heroes/HeroDataSource.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace Quornix::Heroes {

const char* BloodColorName(BloodColor color) {
    switch (color) {
        case BloodColor::Red:
            return "Red";
        case BloodColor::Black:
            return "Black";
        case BloodColor::Green:
            return "Green";
    }
    return "Green";
}

HeroDataSource& HeroDataSource::Get() {
    return Engine::AppStatic<HeroDataSource>::Get();
}

HeroDataSource::CharacterLevel HeroDataSource::Character(int characterId, int level) const {
    if (characterLevel)
        if (auto row = characterLevel(characterId, level)) return *row;
    Engine::Log::Warning("[Hero] no level row for character " + std::to_string(characterId) + " level " +
                         std::to_string(level) + "; default health");
    return {};
}

std::string HeroDataSource::Skin(int characterId) const {
    if (skinTemplate) {
        std::string path = skinTemplate(characterId);
        if (!path.empty()) return path;
    }
    return DefaultSkinTemplate;
}

HeroDataSource::WeaponRow HeroDataSource::Weapon(int weaponId) const {
    if (weapon)
        if (auto row = weapon(weaponId)) return *row;
    return {};
}

}  // namespace Quornix::Heroes
