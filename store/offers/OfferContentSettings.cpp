/*
 * Builds texture paths, icon names and the day count text for offer cards. The hero lookups
 * resolve the guid through one shared helper, which logs a hero missing from the catalogue; they
 * then return an empty string, so a caller gets an empty name rather than an exception.
 */
#include "store/offers/OfferContentSettings.h"

#include "data/CardLibEnum.h"
#include "data/CharsStaticLib.h"
#include "foundation/util/StaticUtilites.h"
#include "platform/engine/core/Log.h"
#include "platform/ui/Localization.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;

namespace {
Data::CharsStaticLib::CharacterItem Hero(const N::Guid& charId) {
    auto hero = Data::CharsStaticLib::FindCharByGuid(charId);
    if (!hero) Engine::Log::Warning("[Offers] The offer's hero " + charId.ToString() + " is in no catalogue");
    return hero;
}
}  // namespace

std::string OfferContentSettings::GetChestTexture(N::RarityLevel rarity) {
    return std::string(CHEST_TEXTURE_PATH) + std::string(IsLegendary(rarity) ? LEGENDARY_CHEST : RARE_CHEST);
}

std::string OfferContentSettings::GetCharacterTexture(const N::Guid& charId) {
    const auto hero = Hero(charId);
    if (!hero) return {};
    int scriptId = 0;
    // std::stoi throws on text that doesn't start with a number or doesn't fit an int. Catching
    // that leaves scriptId at 0, so the path is still built, with the name for 0. A hero without
    // an id also ends at 0, but without the warning.
    try {
        scriptId = std::stoi(hero->ClientScriptId.value_or("0"));
    } catch (const std::exception&) {
        Engine::Log::Warning("[Offers] The hero " + charId.ToString() + " has no number as its client id");
    }
    return std::string(CHAR_ICON_PATH) + Data::CardLibEnum::Name(scriptId);
}

std::string OfferContentSettings::GetCharacterCategoryIcon(const N::Guid& charId) {
    const auto hero = Hero(charId);
    return hero ? Foundation::StaticUtilites::GetSpecIconByCategory(hero->Category) : std::string();
}

std::string OfferContentSettings::GetCardBackgroundTexture(const N::Guid& charId) {
    const auto hero = Hero(charId);
    return hero ? Foundation::StaticUtilites::GetCardBackgroundName(hero->Rarity) : std::string();
}

std::string OfferContentSettings::GetDayCountText(int dayCount) {
    return UI::Localization::Format(MAXIMUM_DAY_COUNT_KEY, {std::to_string(dayCount)});
}

}  // namespace Quornix::Store
