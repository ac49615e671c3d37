/*
 * Declares the hero lookups as static functions, so no object is made. A failed lookup shows in
 * different ways: skin and blood names fall back to a default, item and level lookups can return
 * null, and numbers come back as an empty optional.
 */
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/records/CharacterRecords.h"

namespace Quornix::Data {

// The static hero library: the hero skin table, blood colour words and hero lookups over the catalogue.
class CharsStaticLib {
public:
    using Guid = VantrelLab::Nivorn::Guid;
    using CharacterItem = std::shared_ptr<VantrelLab::Nivorn::Characters::CharacterItemModel>;
    using LevelRow = std::shared_ptr<VantrelLab::Nivorn::Characters::CharacterLevelModel>;

    // Only the heroes that GetRandomSkinIdEducation draws from; the values must match CharID in
    // the skin table.
    enum class CharTypes { cubocat = 6, cubokin = 9, cubonator = 10, cthulhu = 17 };

    struct Char {
        Char(int charID, std::string skinName) : CharID(charID), SkinName(std::move(skinName)) {}
        // Being const, the id keeps a Char from being assigned, so a vector of them cannot be
        // sorted or erased from in place.
        const int CharID;
        std::string SkinName;
    };

    static const std::map<VantrelLab::Nivorn::BloodColor, std::string>& bloodTypeVFX();
    // The skin table in its order.
    static const std::vector<Char>& _charsDictionary();

    static std::string GetSkinName(int charID);
    static std::string GetSkinName(const Guid& charGuid);
    static int GetID(const Guid& charGuid);
    static int GetRandomSkinIdEducation();
    static std::optional<VantrelLab::Nivorn::BloodColor> GetBloodColor(int charID);
    static std::string GetBloodNameByChar(int charID);
    static CharacterItem FindCharacterItemByID(int characterID);
    static CharacterItem FindCharByGuid(const Guid& guid);
    static LevelRow FindLevelModelInItem(const CharacterItem& itemModel, int level);
    static LevelRow FindLevelModelByIDandLevel(int characterID, int level);
    static std::optional<VantrelLab::Nivorn::ClassCategory> GetCharSpecialization(int characterID);
    static std::optional<float> GetMaxHP(int ID, int level);
    static std::optional<float> GetPower(int ID, int level);

private:
    // Defined in the .cpp, which keeps the JSON and preferences headers out of this one.
    struct State;
    static State& Get();
};

}  // namespace Quornix::Data
