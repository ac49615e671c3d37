/*
 * Turns the "arena" object of a map's JSON into scene objects. AddArenaObjects drives it: the
 * helpers read the keys, create the objects and return what has to be linked, which it ties into
 * the round spawner and then into the arena mode. Absent keys leave defaults, so a map without an
 * arena still gets the controllers. View ids are dealt out in the order of the JSON from fixed
 * ranges, so clients that build from the same map agree on them. The battle interface has to exist
 * before the call, or the HUD is left out.
 */
#include "app/game/ArenaSceneSetup.h"

#include <nlohmann/json.hpp>

#include "ai/mobs/BossCommon.h"
#include "ai/mobs/BossTemplates.h"
#include "ai/mobs/CrowSpawner.h"
#include "ai/mobs/DuckSpawner.h"
#include "ai/mobs/GriffinWormSpawner.h"
#include "ai/mobs/MobRoundSpawnerController.h"
#include "ai/mobs/NemesisSpawner.h"
#include "ai/mobs/TwoPointsHolder.h"
#include "app/game/BattleSceneSetup.h"
#include "arena/ArenaModeController.h"
#include "arena/ArenaTemplates.h"
#include "arena/RescuedCharacters.h"
#include "battle/UIRootGame.h"
#include "battle/net/NetworkObjectPool.h"
#include "foundation/util/TemplateBuilding.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Game {

using Engine::GameObject;
using nlohmann::json;

namespace {

// The range holds 50 ids: 25 spawners of two views, or 16 griffin families of three with one
// smaller one. It must not run into the boss range below or the mode's own view id.
constexpr std::int32_t kFirstCreatureViewId = 900;
constexpr std::int32_t kLastCreatureViewId = 949;
// The boss spawner's view, then one per boss.
constexpr std::int32_t kBossSpawnerViewId = 950;
// 950 is the spawner's, which leaves 951 to 959: nine bosses.
constexpr std::int32_t kLastBossViewId = 959;

std::optional<Engine::Vector3> ReadPoint(const json& value) {
    if (!value.is_array() || value.size() != 3) return std::nullopt;
    for (const auto& n : value)
        if (!n.is_number()) return std::nullopt;
    return Engine::Vector3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
}

// A missing key or a value that isn't an integer gives the fallback as it is; only a value from
// the map is raised to least. With least 0, -3 becomes 0 while 2.5 gives the fallback. json's own
// value() would throw on a string instead.
int ReadInt(const json& object, const char* key, int fallback, int least) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return fallback;
    return std::max(it->get<int>(), least);
}

// The spawn pairs under one holder: each child a pair with its landing and sky points.
void AddSpawnPairs(const json& arena) {
    GameObject* holder = GameObject::Create("TwoPointsHolder");
    holder->AddComponent<AI::TwoPointsHolder>();
    const auto pairs = arena.find("spawnPairs");
    if (pairs == arena.end() || !pairs->is_array()) return;
    int index = 0;
    for (const auto& pair : *pairs) {
        const auto island =
            pair.is_object() && pair.contains("island") ? ReadPoint(pair["island"]) : std::nullopt;
        const auto sky = pair.is_object() && pair.contains("sky") ? ReadPoint(pair["sky"]) : std::nullopt;
        if (!island || !sky) {
            Engine::Log::Error("[Arena] spawn pair " + std::to_string(index) +
                               " needs an island and a sky point");
            continue;
        }
        // The pair goes directly under the holder, because TwoPointsHolder takes its direct
        // children as the pairs.
        GameObject* child = Foundation::AddChildObject(*holder, "Pair" + std::to_string(index++));
        auto* wrap = child->AddComponent<AI::TwoPointsWrap>();
        GameObject* islandPoint = Foundation::AddChildObject(*child, "Island");
        GameObject* skyPoint = Foundation::AddChildObject(*child, "Sky");
        islandPoint->transform()->SetPosition(*island);
        skyPoint->transform()->SetPosition(*sky);
        // The wrap builds its points when it starts or is first asked, so both references and
        // positions have to be in place by then.
        wrap->islandPoint.Reset(islandPoint->transform());
        wrap->skyPoint.Reset(skyPoint->transform());
    }
}

// A family's networked pool, stocked when the arena starts (the round spawner's Init), with every player
// in the room.
Battle::NetworkObjectPool* AddPool(const std::string& name, const std::string& templateName, int startNumber,
                                   std::int32_t& viewId) {
    GameObject* poolObject = GameObject::Create(name);
    // Switched off before its components go on, so the pool isn't active while _name and
    // _startNumber are still unset; nothing in this function turns it on again.
    poolObject->SetActive(false);
    poolObject->AddComponent<Net::NetworkView>()->SetViewId(viewId++);
    auto* pool = poolObject->AddComponent<Battle::NetworkObjectPool>();
    pool->_name = templateName;
    pool->_startNumber = startNumber;
    return pool;
}

// One family's pool and spawner (the griffins' also their worms' pool); none for an unknown family.
AI::MobSpawner* AddSpawner(const json& entry, std::int32_t& viewId) {
    // Ids are taken in the order pool, spawner, worm pool: a griffin entry that comes first gets
    // 900, 901 and 902, and a crow after it 903 and 904. viewId is the caller's running counter,
    // so reordering the calls here changes the ids.
    const std::string family = entry.value("family", std::string());
    const std::string name = entry.value("name", family + "Spawner");
    // A pool and a spawner, and the griffins' worms their own pool.
    const int views = family == "Griffin" ? 3 : 2;
    // Checked before anything is made, so an entry left out uses no ids. At viewId 948 a crow
    // still fits (948 + 1 = 949), but a griffin would need 950, the boss spawner's.
    if (viewId + views - 1 > kLastCreatureViewId) {
        Engine::Log::Error("[Arena] too many creature spawners: " + name + " left out");
        return nullptr;
    }
    Battle::NetworkObjectPool* pool =
        AddPool(name + "Pool", entry.value("template", std::string()),
                ReadInt(entry, "poolSize", Battle::NetworkObjectPool::DefaultStartNumber, 0), viewId);
    GameObject* object = GameObject::Create(name);
    object->AddComponent<Net::NetworkView>()->SetViewId(viewId++);
    AI::MobFlySpawner* spawner = nullptr;
    if (family == "Crow") {
        spawner = object->AddComponent<AI::CrowSpawner>();
    } else if (family == "Duck") {
        // The spawner's first child holds the puke's lasting effect, switched off after each duck.
        Foundation::AddChildObject(*object, "RangeAttackEffect");
        spawner = object->AddComponent<AI::DuckSpawner>();
    } else if (family == "Griffin") {
        auto* griffins = object->AddComponent<AI::GriffinWormSpawner>();
        griffins->wormPool.Reset(AddPool(
            name + "WormPool", entry.value("wormTemplate", std::string()),
            ReadInt(entry, "wormPoolSize", Battle::NetworkObjectPool::DefaultStartNumber, 0), viewId));
        if (auto it = entry.find("wormServerName"); it != entry.end() && it->is_string())
            griffins->_wormName = it->get<std::string>();
        spawner = griffins;
    } else {
        Engine::Log::Error("[Arena] unknown creature family \"" + family + "\"");
        return nullptr;
    }
    spawner->mobPool.Reset(pool);
    spawner->mobServerName = entry.value("mobServerName", family);
    // A map value of 0 or less is raised to 1.
    spawner->_oneTimeSpawnNumber = ReadInt(entry, "oneTimeSpawnNumber", 1, 1);
    return spawner;
}

std::vector<AI::ZombieBirdSpawnDataList> ReadRounds(const json& arena) {
    std::vector<AI::ZombieBirdSpawnDataList> rounds;
    const auto tables = arena.find("spawnRounds");
    if (tables == arena.end() || !tables->is_array()) return rounds;
    for (const auto& table : *tables) {
        AI::ZombieBirdSpawnDataList list;
        if (table.is_array())
            for (const auto& row : table) {
                if (!row.is_object()) continue;
                AI::ZombiBirdSpawnData data;
                data.name = row.value("name", std::string());
                data.probability = ReadInt(row, "probability", 0, 0);
                data.points = ReadInt(row, "points", 0, 0);
                list.mobs.push_back(std::move(data));
            }
        // A table that isn't an array still adds an empty list, so the tables after it keep their
        // place.
        rounds.push_back(std::move(list));
    }
    return rounds;
}

// The boss spawner with its acid pool and respawn point, and the bosses of the map's "boss" key in the
// order they come, each hidden until its round.
AI::NemesisSpawner* AddBosses(const json& arena) {
    // Null when the map has no "boss" object; the caller passes that on as an empty reference.
    const auto it = arena.find("boss");
    if (it == arena.end() || !it->is_object()) return nullptr;
    const json& data = *it;
    GameObject* point = GameObject::Create("BossRespawnPoint");
    if (auto at = data.contains("respawnPoint") ? ReadPoint(data["respawnPoint"]) : std::nullopt)
        point->transform()->SetPosition(*at);
    else
        Engine::Log::Error("[Arena] the boss has no respawn point: it rises at the arena's centre");
    AI::NemesisSpawner* spawner = nullptr;
    GameObject::Build("NemesisSpawner", [&](GameObject& g) {
        g.AddComponent<Net::NetworkView>()->SetViewId(kBossSpawnerViewId);
        spawner = g.AddComponent<AI::NemesisSpawner>();
        GameObject* acid = Foundation::AddChildObject(g, "Acid");
        acid->AddComponent<Engine::ParticleSystem>();
        // Copies the point's position as it is now, so the point must have been placed before
        // this.
        acid->transform()->SetPosition(point->transform()->Position());
        GameObject* vfx = Foundation::AddChildObject(*acid, "AcidBossVFX");
        vfx->AddComponent<Engine::ParticleSystem>();
        acid->SetActive(false);
        spawner->_acidMain.Reset(acid);
        spawner->_acidBossVFX.Reset(vfx);
        spawner->_respawnPoint.Reset(point->transform());
    });
    std::int32_t viewId = kBossSpawnerViewId + 1;
    if (auto bosses = data.find("bosses"); bosses != data.end() && bosses->is_array())
        for (const auto& entry : *bosses) {
            if (!entry.is_object()) continue;
            AI::BossTemplates::Boss boss;
            // Unnamed bosses are numbered from their id: the first has viewId 951, so 951 - 950
            // gives "Boss1". Entries that aren't objects use up no number.
            boss.name = entry.value("name", "Boss" + std::to_string(viewId - kBossSpawnerViewId));
            boss.bossServerName = entry.value("bossServerName", boss.bossServerName);
            boss.fourRockets = entry.value("rockets", 1) == 4;
            if (auto speed = entry.find("speedMultiplier");
                speed != entry.end() && speed->is_number() && speed->get<float>() > 0)
                boss.speedMultiplier = speed->get<float>();
            // The tenth boss would need 960. No id comes free again, so the loop ends here and the
            // entries after it are dropped too.
            if (viewId > kLastBossViewId) {
                Engine::Log::Error("[Arena] too many bosses: " + boss.name + " left out");
                break;
            }
            GameObject* object = GameObject::Build(boss.name, [&](GameObject& g) {
                g.AddComponent<Net::NetworkView>()->SetViewId(viewId++);
                AI::BossTemplates::Build(g, boss);
                g.transform()->SetPosition(point->transform()->Position());
            });
            spawner->_bosses.emplace_back(object->GetComponent<AI::BossCommon>());
        }
    return spawner;
}

}  // namespace

void ArenaSceneSetup::AddArenaObjects(const json& map) {
    // A map without an arena object is read as an empty one, so the lookups below miss and fall to
    // their defaults.
    const json arena = map.contains("arena") && map["arena"].is_object() ? map["arena"] : json::object();
    AddSpawnPairs(arena);
    auto* spawner =
        GameObject::Create("MobRoundSpawner")->AddComponent<AI::ZombieBirdRoundSpawnerController>();
    std::int32_t viewId = kFirstCreatureViewId;
    if (auto it = arena.find("spawners"); it != arena.end() && it->is_array())
        for (const auto& entry : *it)
            if (entry.is_object()) spawner->_mobSpawners.emplace_back(AddSpawner(entry, viewId));
    spawner->spawnDataRounds = ReadRounds(arena);
    spawner->_nemesisSpawner.Reset(AddBosses(arena));
    auto* rescued =
        GameObject::Create("RescuedCharacters")->AddComponent<Arena::RescuedCharactersController>();
    GameObject::Build("ArenaMode", [&](GameObject& g) {
        g.AddComponent<Net::NetworkView>()->SetViewId(BattleSceneSetup::kModeViewId);
        auto* mode = g.AddComponent<Arena::ArenaModeController>();
        mode->_mobRoundSpawner.Reset(spawner);
        mode->_rescueCharacterController.Reset(rescued);
        const auto maxRound = arena.find("maxRound");
        // 0 is accepted; a negative, fractional or missing maxRound leaves the controller's own
        // value. The delay below may be whole or fractional.
        if (maxRound != arena.end() && maxRound->is_number_integer() && maxRound->get<int>() >= 0)
            mode->_maxRound = maxRound->get<int>();
        const auto delay = arena.find("delayBetweenRounds");
        if (delay != arena.end() && delay->is_number() && delay->get<float>() >= 0)
            mode->DelayBetweenRounds = delay->get<float>();
    });
    // The interface is made with the scene and wakes after it: found by type, not by its instance.
    auto* ui = GameObject::FindObjectOfType<Battle::UIRootGame>(true);
    // Both a missing interface and one without its arena object end in the error below; the arena
    // itself is kept and only the HUD is absent.
    if (GameObject* hud = ui ? ui->_arenaUIController.Get() : nullptr)
        Arena::ArenaTemplates::BuildHud(*hud);
    else
        Engine::Log::Error("[Arena] the battle interface has no arena object: the arena has no HUD");
}

}  // namespace Quornix::Game
