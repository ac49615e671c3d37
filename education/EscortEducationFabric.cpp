/*
 * Makes one tutorial bot per GenerateBot call: a random tutorial hero gives a weapon list, the
 * list gives a random weapon, and both go into a team record that the respawn system spawns. The
 * record's id comes from the running count in the shared state, and the count moves on only once
 * the bot stands and its brain has started. A failed spawn therefore leaves the same number for
 * the next attempt. GetBot answers from the list of bots noted so far.
 */
#include "education/EscortEducationFabric.h"

#include "data/CharsStaticLib.h"
#include "data/ServerData.h"
#include "data/decorators/ItemId.h"
#include "education/EducationBotBehaviourModel.h"
#include "education/EducationRespawnSystem.h"
#include "education/EscortEducationController.h"
#include "foundation/util/StaticUtilites.h"
#include "heroes/WeaponsStaticLib.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"

namespace Quornix::Education {

namespace {
// The fabric's numbering and the bots it made, kept for the application's run.
struct FabricState {
    std::int16_t ID = 1;
    std::vector<EscortEducationFabric::BotInfo> _botInfos;
};
FabricState& State() {
    return Engine::AppStatic<FabricState>::Get();
}
constexpr int kRangeWeaponId = 1;
}  // namespace

std::int16_t EscortEducationFabric::NextCount() {
    return State().ID;
}

// When MakeId gives no id for the count, the base id is returned instead.
std::int16_t EscortEducationFabric::IdOf(std::int16_t count) {
    // The bot ids of the escort commanders, commander 0 of team 1: above every player's id.
    return AI::BotIds::MakeId(BotTeam, 0, count).value_or(AI::BotIds::IdBase);
}

// Returns a copy, so the answer stays valid when later spawns make the list grow.
std::optional<EscortEducationFabric::BotInfo> EscortEducationFabric::GetBot(int id) {
    for (const BotInfo& info : State()._botInfos)
        if (info.id == id) return info;
    return std::nullopt;
}

// The first usable weapon is taken whatever its rarity. With power 1 and scatter 1 the limit is 2:
// after the first, an offset of 2 is listed and an offset of 3 is left out.
std::vector<int> EscortEducationFabric::FillRandomWeapons(int weaponPower, int skinId) {
    std::vector<int> weapons;
    const auto relations = Data::ServerData::Characters().GetAvailableWeapons(skinId);
    if (!relations || !*relations) return weapons;
    bool first = true;
    for (const auto& relation : **relations) {
        if (!relation) continue;
        const auto model = Data::ServerData::GetItemModel(Data::ItemType::Weapon, relation->WeaponId);
        const std::optional<int> id = model ? Data::ItemId::ToNumber(model->ClientScriptId) : std::nullopt;
        if (!id) continue;
        if (first ||
            weaponPower + SCATTER_WEAPON_POWER >= Foundation::StaticUtilites::GetOffsetRarity(model->Rarity))
            weapons.push_back(*id);
        // Cleared only after the skips above, so an entry without a model or a numeric id does not
        // use up the free first place.
        first = false;
    }
    return weapons;
}

// An empty list gives 0, which GenerateBot reads as no weapon. The index relies on RangeInt
// leaving out its upper bound: three weapons need 0, 1 or 2.
int EscortEducationFabric::GetRandomItem(const std::vector<int>& list) {
    if (list.empty()) return 0;
    return list[static_cast<std::size_t>(Engine::Random::RangeInt(0, static_cast<int>(list.size())))];
}

// Reads the count without moving it: two records made before FillListSpawnedBots runs share one
// id.
AI::BotTeamRecord EscortEducationFabric::MakeRecord(int skinId, int weaponId) {
    AI::BotTeamRecord record;
    record.ID = IdOf(State().ID);
    record.team = BotTeam;
    record.nickname = "enemy " + std::to_string(record.ID);
    record.commandorIndex = 0;
    record.generalData.SetChar(skinId, 0);
    record.generalData.SetWeapon(weaponId, 0);
    return record;
}

void EscortEducationFabric::FillListSpawnedBots(const AI::BotTeamRecord& record) {
    FabricState& state = State();
    state._botInfos.push_back({record.ID, record.nickname, static_cast<std::int16_t>(record.team)});
    ++state.ID;
}

Engine::GameObject* EscortEducationFabric::GenerateBot() {
    const int skinId = Data::CharsStaticLib::GetRandomSkinIdEducation();
    const int weaponId = GetRandomItem(FillRandomWeapons(WeaponPower, skinId));
    if (weaponId == 0)
        Engine::Log::Error("[Education] the hero " + std::to_string(skinId) + " has no weapon");
    const AI::BotTeamRecord record = MakeRecord(skinId, weaponId);
    EscortEducationController* education = EscortEducationController::EducationInstance();
    // A missing controller and a respawn system of another type both end as null here, so one test
    // below covers them.
    auto* respawns =
        education ? dynamic_cast<EducationRespawnSystem*>(education->botRespawnSystem.Get()) : nullptr;
    if (!respawns) {
        Engine::Log::Error("[Education] no tutorial respawn system: the bot " + std::to_string(record.ID) +
                           " is not made");
        return nullptr;
    }
    Engine::GameObject* bot = respawns->SpawnBot(record);
    if (!bot) return nullptr;
    auto* brain = bot->AddComponent<EducationBotBehaviourModel>();
    // Every tutorial bot fights at the first weapon's distance, whatever it carries.
    brain->SetData(Heroes::WeaponsStaticLib::GetWeapon(kRangeWeaponId, 0).WeaponDistance());
    brain->StartBehaviour();
    FillListSpawnedBots(record);
    Engine::Log::Info("[Education] bot " + std::to_string(record.ID) + " with hero " +
                      std::to_string(skinId) + " and weapon " + std::to_string(weaponId));
    return bot;
}

}  // namespace Quornix::Education
