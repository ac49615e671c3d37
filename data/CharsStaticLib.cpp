/*
 * Answers questions about heroes from two sources: a built-in skin table, held in one shared
 * State, and the catalogue behind ServerData. Guid lookups of a skin first become an id, then go
 * through the table. Health and power go from id to catalogue item, then to the row of the level,
 * then to one number of that row. The catalogue lookups can only find what ServerData holds at the
 * time of the call, while the skin table needs no download.
 */
#include "data/CharsStaticLib.h"

#include <nlohmann/json.hpp>

#include "data/ServerData.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/storage/Preferences.h"

namespace Quornix::Data {

namespace Nv = VantrelLab::Nivorn;

struct CharsStaticLib::State {
    std::map<Nv::BloodColor, std::string> blood{
        {Nv::BloodColor::Red, "Red"}, {Nv::BloodColor::Black, "Black"}, {Nv::BloodColor::Green, "Green"}};
    // Iron (4) comes last: the hero catalogue offers it too, so it needs a skin of its own.
    std::vector<Char> chars{{0, "Character/Fatcop"},    {3, "Character/Mario"},  {1, "Character/Vader"},
                            {5, "Character/Batcula"},   {6, "Character/Cat"},    {7, "Character/Predator"},
                            {9, "Character/Dowakin"},   {11, "Character/Mouse"}, {10, "Character/Terminator"},
                            {12, "Character/Deadpool"}, {15, "Character/Fin"},   {17, "Character/Cthulhu"},
                            {4, "Character/Iron"}};

    // The table is already filled when this body runs, and it is written to the preferences as one
    // JSON text, replacing what was stored there. The ordered JSON type keeps the order of the
    // table; the plain one would sort the keys as text, with "10" before "3".
    State() {
        nlohmann::ordered_json map = nlohmann::ordered_json::object();
        // Each hero becomes an entry under its id, such as "3": {"CharID": 3, "SkinName":
        // "Character/Mario"}. Ids must be unique: a repeated one would overwrite the entry here,
        // while GetSkinName would return the first.
        for (const Char& c : chars)
            map[std::to_string(c.CharID)] = {{"CharID", c.CharID}, {"SkinName", c.SkinName}};
        auto& prefs = Engine::Preferences::Current();
        prefs.SetString("CharsList", map.dump());
        prefs.Save();
    }
};

CharsStaticLib::State& CharsStaticLib::Get() {
    return Engine::AppStatic<State>::Get();
}

// Hands out a reference into the shared State, not a copy.
const std::map<Nv::BloodColor, std::string>& CharsStaticLib::bloodTypeVFX() {
    return Get().blood;
}
const std::vector<CharsStaticLib::Char>& CharsStaticLib::_charsDictionary() {
    return Get().chars;
}

// An unknown id is logged and gets the skin of the first row, "Character/Fatcop", so callers
// always receive a usable name. The table must therefore keep at least one row, and its first row
// serves as the default.
std::string CharsStaticLib::GetSkinName(int charID) {
    for (const Char& c : Get().chars)
        if (c.CharID == charID) return c.SkinName;
    Engine::Log::Error("[CharsStaticLib::GetSkinName] нет персонажа с таким ID " + std::to_string(charID));
    return Get().chars.front().SkinName;
}

std::string CharsStaticLib::GetSkinName(const Guid& charGuid) {
    return GetSkinName(GetID(charGuid));
}

int CharsStaticLib::GetID(const Guid& charGuid) {
    return ServerData::GetItemID(ItemType::Char, charGuid);
}

int CharsStaticLib::GetRandomSkinIdEducation() {
    // Each of these ids (10, 6, 9 and 17) has a row in the skin table.
    constexpr CharTypes heroes[] = {CharTypes::cubonator, CharTypes::cubocat, CharTypes::cubokin,
                                    CharTypes::cthulhu};
    // The 4 is the length of the array written by hand, so it has to change along with the list.
    return static_cast<int>(heroes[Engine::Random::RangeInt(0, 4)]);
}

std::optional<Nv::BloodColor> CharsStaticLib::GetBloodColor(int charID) {
    return ServerData::Characters().GetBloodColor(charID);
}

std::string CharsStaticLib::GetBloodNameByChar(int charID) {
    const auto color = GetBloodColor(charID);
    const auto& words = bloodTypeVFX();
    // Red stands in twice: for a hero without a known colour here, and for a colour without a word
    // in the line below.
    const auto found = words.find(color.value_or(Nv::BloodColor::Red));
    return found != words.end() ? found->second : "Red";
}

CharsStaticLib::CharacterItem CharsStaticLib::FindCharacterItemByID(int characterID) {
    // The cast gives null when there is no item or when it is not a hero record, so callers have
    // to test the result.
    return std::dynamic_pointer_cast<Nv::Characters::CharacterItemModel>(
        ServerData::GetItemModel(ItemType::Char, characterID));
}

CharsStaticLib::CharacterItem CharsStaticLib::FindCharByGuid(const Guid& guid) {
    return std::dynamic_pointer_cast<Nv::Characters::CharacterItemModel>(
        ServerData::GetItemModel(ItemType::Char, guid));
}

CharsStaticLib::LevelRow CharsStaticLib::FindLevelModelInItem(const CharacterItem& itemModel, int level) {
    // The name is used only in the log lines; it stays empty without an item or a name.
    const std::string name = itemModel && itemModel->Name ? *itemModel->Name : std::string();
    if (itemModel && itemModel->Levels && !itemModel->Levels->empty()) {
        // Compares the level number stored in the row, not its position, and skips null rows.
        for (const auto& row : *itemModel->Levels)
            if (row && row->LevelNumber == level) return row;
        Engine::Log::Error("Не найден уровень " + std::to_string(level) + " у персонажа " + name +
                           " \n был возращен первый уровень \n\n (call stack not available)");
        // With rows 0 to 9, a request for level 12 is logged and gets row 0. Callers cannot tell
        // this from a real match unless they compare LevelNumber.
        return itemModel->Levels->front();
    }
    // Separates a missing list from an empty one; the count may only be read when the list exists.
    const bool missing = !itemModel || !itemModel->Levels;
    Engine::Log::Error(
        "Уровани модели персонажа " + name + " isNull = " + (missing ? "True" : "False") +
        " или их count = " + (missing ? std::string() : std::to_string(itemModel->Levels->size())));
    return nullptr;
}

CharsStaticLib::LevelRow CharsStaticLib::FindLevelModelByIDandLevel(int characterID, int level) {
    return FindLevelModelInItem(FindCharacterItemByID(characterID), level);
}

std::optional<Nv::ClassCategory> CharsStaticLib::GetCharSpecialization(int characterID) {
    if (const auto hero = FindCharacterItemByID(characterID)) return hero->Category;
    Engine::Log::Error("[CharsStaticLib] GetCharSpecialization: no hero " + std::to_string(characterID));
    return std::nullopt;
}

// Empty only when no row comes back, as for an unknown hero or one without levels. A level that
// does not exist still gives the health of the first row.
std::optional<float> CharsStaticLib::GetMaxHP(int ID, int level) {
    const auto row = FindLevelModelByIDandLevel(ID, level);
    return row ? std::optional<float>(static_cast<float>(row->CharacterHP)) : std::nullopt;
}

std::optional<float> CharsStaticLib::GetPower(int ID, int level) {
    const auto row = FindLevelModelByIDandLevel(ID, level);
    return row ? std::optional<float>(static_cast<float>(row->PowerLevel)) : std::nullopt;
}

}  // namespace Quornix::Data
