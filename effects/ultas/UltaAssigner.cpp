/*
 * Keeps one constant table of hero ultas, keyed by hero id, and answers lookups from it: the
 * factory for the ulta logic, the weapon, the animation, the sounds and the object held during the
 * start. The lookups go through Row, so an unknown id ends in a fixed fallback value instead of an
 * error. The numbers of an ulta do not come from this table; GetUltaParametres reads them from the
 * hero's backend record and its level model. UltaController combines both sources when it sets up
 * a hero.
 */
#include "effects/ultas/UltaAssigner.h"

#include <map>
#include <vector>

#include "data/CharsStaticLib.h"
#include "effects/catalogue/DalExtinsions.h"
#include "effects/catalogue/TemporaryFactory.h"
#include "effects/ultas/UltaCuboCat.h"
#include "effects/ultas/UltaCuboCthulhu.h"
#include "effects/ultas/UltaCuboKin.h"
#include "effects/ultas/UltaCuboMario.h"
#include "effects/ultas/UltaCuboMouse.h"
#include "effects/ultas/UltaCuboVader.h"
#include "effects/ultas/UltaFinCube.h"
#include "effects/ultas/UltaHeroes.h"
#include "effects/ultas/UltaPlainCubes.h"

namespace Quornix::Effects::Ulta {

namespace {

using AudioSystem::AudioClipNames;
using AudioSystem::AudioClipTypeEnum;
using Anim = UltaAssigner::UltaAnimation;
using Part = UltaAssigner::PlayerPart;

// Each instantiation is a plain function with the UltaFactory signature, so a table row can name a
// logic class by address and nothing is built until a controller calls it.
template <class T>
std::unique_ptr<UltaMethodsAbstract> Make(UltaController& controller, UltaParameters parameters) {
    return std::make_unique<T>(controller, std::move(parameters));
}

// A row as it is written in the table, with bare clip names. The rows are filled by position, so
// the order of these fields must match the order of the values below.
struct Row {
    int id;
    UltaAssigner::UltaFactory logic;
    int weapon;
    Anim animation;
    std::vector<std::string> start, duration;
    UltaAssigner::SpecialUltaObject object;
};

// Turns clip names into full paths: "ult_cop_start_1" with the folder "ultaStart" becomes
// "Audio/ultaStart/ult_cop_start_1". An empty list stays empty.
std::vector<std::string> Paths(const std::vector<std::string>& names, const char* folder) {
    std::vector<std::string> paths;
    for (const auto& name : names)
        paths.push_back(std::string(UltaAssigner::FOLDER_FOR_AUDIO) + "/" + folder + "/" + name);
    return paths;
}

// Built once; the table is constant for the application's life.
const std::map<int, UltaAssigner::UltaData>& Table() {
    // A function-local static is built on the first call, and the language makes that first call
    // thread-safe. The map is const afterwards, so pointers to its entries stay valid.
    static const std::map<int, UltaAssigner::UltaData> table = [] {
        // The ids have gaps (2, 8, 13, 14 and 16 have no row), so they must be looked up and not
        // used as indexes. Empty braces in the last column mean that no object is held.
        const std::vector<Row> rows = {
            {0, &Make<UltaCuboCop>, 0, Anim::Default, {"ult_cop_start_1", "ult_cop_start_2", "ult_cop_start_3"},
             {"ult_cop_duration"}, {"Ulta/Fatcop/Flasher", Part::head}},
            {1, &Make<UltaCuboVader>, 1003, Anim::Vader,
             {"ult_vader_start_1", "ult_vader_start_2", "ult_vader_start_3"}, {}, {}},
            {3, &Make<UltaCuboMario>, 153, Anim::Mario, {"ult_mario_start"}, {},
             {"Ulta/Mario/Mario_Bottle", Part::rightHand}},
            {4, &Make<UltaIronCube>, 142, Anim::Default, {"ult_iron_start"}, {"ult_iron_duration"}, {}},
            {5, &Make<UltaCuboBatman>, 151, Anim::Batman, {"ult_bat_start"}, {}, {}},
            {6, &Make<UltaCuboCat>, 155, Anim::Default, {"ult_cat_start"}, {"ult_cat_duration"}, {}},
            {7, &Make<UltaCubodator>, 144, Anim::Default, {"ult_dator_start"}, {"ult_dator_duration"}, {}},
            {9, &Make<UltaCuboKin>, 139, Anim::Dowakin,
             {"ult_dovakin_start_1", "ult_dovakin_start_2", "ult_dovakin_start_3"}, {}, {}},
            {10, &Make<UltaCubonator>, 149, Anim::Default,
             {"ult_nator_start_1", "ult_nator_start_2", "ult_nator_start_3", "ult_nator_start_4"},
             {"ult_nator_minigun_duration"}, {}},
            {11, &Make<UltaCuboMouse>, 143, Anim::Mouse, {"ult_mouse_start"}, {},
             {"Ulta/Mouse/Mouse_RedButton", Part::rightHand}},
            {12, &Make<UltaCuboDeadpool>, 148, Anim::Default,
             {"ult_deadpool_start_1", "ult_deadpool_start_2", "ult_deadpool_start_3"}, {}, {}},
            {15, &Make<UltaFinCube>, 154, Anim::Default, {"ult_fin_start"}, {"ult_fin_duration"}, {}},
            {17, &Make<UltaCuboCthulhu>, 156, Anim::Cthulhu,
             {"ult_cthulhu_start_1", "ult_cthulhu_start_2", "ult_cthulhu_start_3"}, {}, {}},
        };
        std::map<int, UltaAssigner::UltaData> built;
        for (const auto& row : rows) {
            AudioClipNames clips;
            // Both groups are entered for each hero, even with no clips: hero 1 has three start
            // paths and an empty duration list.
            clips._clipsInGroups = {{AudioClipTypeEnum::UltaStart, Paths(row.start, UltaAssigner::ULTA_START_SOUND)},
                                    {AudioClipTypeEnum::UltaDuration,
                                     Paths(row.duration, UltaAssigner::ULTA_DURATION_SOUND)}};
            // Assigning by key means that a repeated id would silently replace the earlier row.
            built[row.id] = {row.logic, row.weapon, row.animation, std::move(clips), row.object};
        }
        return built;
    }();
    return table;
}

}  // namespace

// Null for an id without a row; each public lookup below turns that into its own fallback.
const UltaAssigner::UltaData* UltaAssigner::Row(int id) {
    const auto& table = Table();
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}

// Null tells UltaController to create no logic, which leaves the hero without an ulta.
UltaAssigner::UltaFactory UltaAssigner::GetUltaByCharID(int id) {
    const auto* row = Row(id);
    return row ? row->usingLogic : nullptr;
}

// The fallback is -1 because 0 is a value in use: hero 0 has weapon 0 in its row.
int UltaAssigner::GetUltaWeaponByType(int id) {
    const auto* row = Row(id);
    return row ? row->usingWeapon : -1;
}

// Gives the enumerator's number as a float, 2.0 for Vader. A missing row gives 0, the same as
// Default, so the result cannot tell the two apart.
float UltaAssigner::GetUltaAnimationByID(int id) {
    const auto* row = Row(id);
    return row ? static_cast<float>(row->ultaAnimationValue) : 0.0f;
}

std::optional<AudioSystem::AudioClipNames> UltaAssigner::GetAudioForUlta(int id) {
    const auto* row = Row(id);
    if (!row) return std::nullopt;
    return row->ultaAudioClips;
}

// The fallback has an empty name, which callers detect with IsEmpty.
UltaAssigner::SpecialUltaObject UltaAssigner::GetPrepareUltaObject(int id) {
    const auto* row = Row(id);
    return row ? row->ultaObject : SpecialUltaObject{};
}

// Only a missing hero record gives no result. A missing level model still gives parameters,
// without the values that depend on the level.
std::optional<UltaParameters> UltaAssigner::GetUltaParametres(int id, int level) {
    const auto item = Data::CharsStaticLib::FindCharacterItemByID(id);
    if (!item) return std::nullopt;
    const auto levelModel = Data::CharsStaticLib::FindLevelModelInItem(item, level);
    return TransformCharacterItemToUlta(*item, levelModel.get());
}

UltaParameters UltaAssigner::TransformCharacterItemToUlta(
    const VantrelLab::Nivorn::Characters::CharacterItemModel& itemModel,
    const VantrelLab::Nivorn::Characters::CharacterLevelModel* levelModel) {
    UltaParameters p;
    p.scoreMurder = static_cast<float>(itemModel.UltimateRecoveryByMurder);
    p.scorePerSecond = itemModel.UltimateRecoveryBySecond;
    p.radius = itemModel.UltimateDistance;
    p.rateOfFire = itemModel.UltimateTicksInterval;
    // Without a level model the damage, duration, health and effects keep the defaults of
    // UltaParameters.
    if (levelModel) {
        p.damage = static_cast<float>(levelModel->UltimateDamage);
        p.duration = levelModel->UltimateDuration;
        p.health = static_cast<float>(levelModel->UltimateHP);
        // The effects take the hero's level explicitly, for their own rows and their damage over time.
        const int level = levelModel->LevelNumber;
        // Empty records, and records for which the factory gives nothing, are skipped, so the list
        // can be shorter than the hero's rows.
        for (const auto& record : DalExtinsions::Rows(itemModel.TemporaryEffect)) {
            if (!record) continue;
            if (auto chain = TemporaryFactory::CreateTemporary(*record, level, level)) p.temporary.push_back(chain);
        }
    }
    return p;
}

}  // namespace Quornix::Effects::Ulta
