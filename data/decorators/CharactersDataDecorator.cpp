/*
 * Answers hero questions from the catalogue array as it is at the moment of the call. Single-hero
 * queries go through the base class's GetItemModel, while the random pick and the rarity filter
 * walk the array themselves.
 */
#include "data/decorators/CharactersDataDecorator.h"

#include "data/RarityOffset.h"
#include "platform/engine/core/Random.h"

namespace Quornix::Data {

std::optional<CharactersDataDecorator::Relations> CharactersDataDecorator::GetAvailableWeapons(
    const Guid& charID) const {
    if (const Item hero = GetItemModel(charID)) return hero->AvailableWeapons;
    NotFound("GetAvailableWeapons", charID.ToString());
    return std::nullopt;
}

std::optional<CharactersDataDecorator::Relations> CharactersDataDecorator::GetAvailableWeapons(
    int charID) const {
    // The number is compared as text, so a hero stored as "007" is not found for 7, although
    // GetRandomCharacterID would return 7 for it.
    if (const Item hero = GetItemModel(charID)) return hero->AvailableWeapons;
    NotFound("GetAvailableWeapons", std::to_string(charID));
    return std::nullopt;
}

std::optional<VantrelLab::Nivorn::BloodColor> CharactersDataDecorator::GetBloodColor(int charID) const {
    if (const Item hero = GetItemModel(charID)) return hero->BloodColor;
    NotFound("GetBloodColor", std::to_string(charID));
    return std::nullopt;
}

int CharactersDataDecorator::GetRandomCharacterID() const {
    const auto data = GetData();
    if (!data || data->empty()) {
        Engine::Log::Error("[Data] GetRandomCharacterID: the hero catalogue is empty; hero 0 is used");
        return 0;
    }
    // Passing the size as the upper bound relies on RangeInt leaving it out: with 3 heroes the
    // index must stay within 0 to 2.
    const auto& hero =
        (*data)[static_cast<std::size_t>(Engine::Random::RangeInt(0, static_cast<int>(data->size())))];
    // An empty record or an unreadable id also gives 0.
    return hero ? ItemId::ToNumber(hero->ClientScriptId).value_or(0) : 0;
}

std::vector<CharactersDataDecorator::Item> CharactersDataDecorator::GetPowerChars(int power) const {
    std::vector<Item> heroes;
    if (const auto data = GetData())
        for (const auto& hero : *data)
            if (hero && RarityOffset(hero->Rarity) <= power) heroes.push_back(hero);
    return heroes;
}

}  // namespace Quornix::Data
