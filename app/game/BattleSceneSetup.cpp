/*
 * Registers a scene for each battle map and fills that scene when it is loaded. Register first
 * loads the templates, then ties each readable map's build index to a builder that makes the
 * objects later. The builder lays out the map, calls AddBattleObjects for the common objects, then
 * runs the setup of the map's own mode. That order must hold, since the escort and tutorial setups
 * look up respawn systems, props or the interface that the earlier steps made. The map's mode
 * string decides both the Kind and the extra setup.
 */
#include "app/game/BattleSceneSetup.h"

#include "app/game/ArenaSceneSetup.h"
#include "app/game/BattleTestSceneSetup.h"
#include "app/game/EducationSceneSetup.h"
#include "app/game/EscortSceneSetup.h"

#include <nlohmann/json.hpp>

#include "app/game/SceneSetup.h"
#include "arena/ArenaTemplates.h"
#include "arena/RescuedCharacters.h"
#include "battle/HeroTemplates.h"
#include "battle/LevelController.h"
#include "battle/PlayerSpawner.h"
#include "battle/RespawnPoint.h"
#include "battle/RespawnSystem.h"
#include "battle/escort/EscortTemplateTypes.h"
#include "foundation/windows/InternetProblemWindow.h"
#include "battle/props/LevelPropTypes.h"
#include "battle/ui/BattleUiTemplates.h"
#include "education/EducationRespawnSystem.h"
#include "education/EscortEducationController.h"
#include "foundation/pools/LocalObjectPool.h"
#include "foundation/windows/WindowManager.h"
#include "heroes/BattlePoolTemplates.h"
#include "heroes/weapons/WeaponTemplateTypes.h"
#include "platform/engine/core/FileStore.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/navigation/MapLoader.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Game {

using Engine::GameObject;

void BattleSceneSetup::Register(Engine::Application& app) {
    Engine::Resources& resources = app.GetResources();
    Engine::MapLoader::RegisterComponentTypes(resources);
    Heroes::WeaponTemplateTypes::Register(resources);
    Battle::Escort::EscortTemplateTypes::Register(resources);
    resources.LoadTemplateFolder();
    Heroes::HeroTemplates::Register(resources);
    Battle::BattleUiTemplates::Register(resources);
    Arena::ArenaTemplates::Register(resources);
    EducationSceneSetup::Register(app);
    for (const std::string& sceneName : SceneMaps()) {
        const auto file = app.Settings().assetsFolder / "maps" / (sceneName + ".json");
        const auto text = Engine::ReadWholeFile(file);
        // With exceptions off, malformed text parses to a discarded value, and an unreadable file
        // gives a null one. Neither is an object, so the check below catches both and only that
        // map is skipped.
        auto description = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        // The contains test comes first because operator[] on a mutable object would insert the
        // missing key. An index of 3 passes, while 3.5 or "3" is refused.
        if (!description.is_object() || !description.contains("buildIndex") ||
            !description["buildIndex"].is_number_integer()) {
            Engine::Log::Error("[Battle] the battle map " + file.string() + " cannot be read");
            continue;
        }
        // The builder keeps its own copy of the description, because the loop's variable is gone
        // by the time the scene is loaded.
        app.Scenes().Register(description["buildIndex"].get<int>(), sceneName,
                              [description](Engine::Scene&) {
                                  Engine::MapLoader::Build(description);
                                  // A map with no mode key gives an empty string: it gets the
                                  // escort spawner and respawn system through the fallback below,
                                  // but no mode setup runs for it.
                                  const std::string mode = description.value("mode", "");
#ifdef QUORNIX_DEBUG_ROOM
                                  // The sandbox leaves early: it takes the escort spawner but
                                  // hands in its own respawn system, and the path below would add
                                  // the common objects a second time.
                                  if (mode == "BattleTest") {
                                      AddBattleObjects(Kind::Escort, &BattleTestSceneSetup::AddRespawnSystem);
                                      BattleTestSceneSetup::AddBattleTestObjects(description);
                                      return;
                                  }
#endif
                                  AddBattleObjects(mode == "Arena"             ? Kind::Arena
                                                   : mode == "EscortEducation" ? Kind::Education
                                                                               : Kind::Escort);
                                  if (mode == "Escort") EscortSceneSetup::AddEscortObjects(description);
                                  if (mode == "Arena") ArenaSceneSetup::AddArenaObjects(description);
                                  if (mode == "EscortEducation")
                                      EducationSceneSetup::AddEducationObjects(description);
                              });
    }
}

// Kind picks the spawner and, unless addRespawnSystem is given, the respawn system as well; a
// non-null function replaces only the latter. Without a current application the interface is left
// out and the rest is still built.
void BattleSceneSetup::AddBattleObjects(Kind kind, void (*addRespawnSystem)(GameObject&)) {
    GameObject::Build("Pool", [](GameObject& g) {
        g.AddComponent<Foundation::LocalObjectPool>()->PoolableTemplates = Heroes::BattlePoolTemplates::List();
    });
    GameObject::Build("Level", [](GameObject& g) {
        g.AddComponent<Net::NetworkView>()->SetViewId(kLevelViewId);
        g.AddComponent<Battle::LevelController>();
    });
    GameObject* spawner = GameObject::Create("PlayerSpawner");
    if (kind == Kind::Arena)
        spawner->AddComponent<Arena::ArenaPlayerSpawner>();
    else if (kind == Kind::Education)
        spawner->AddComponent<Education::EscortEducationPlayerSpawner>();
    else
        spawner->AddComponent<Battle::EscortPlayerSpawner>();
    // Each spawn point takes its view before its respawn component, which listens on it.
    std::int32_t viewId = kFirstPointViewId;
    for (Engine::MapPoint* point : GameObject::FindObjectsOfType<Engine::MapPoint>(true)) {
        // Points of other teams are passed over before the counter moves, so the ids stay
        // consecutive: teams 1, 0, 2 give 100, none, 101. Prop ids start at 200, which leaves room
        // for 100 team points.
        if (point->team != 1 && point->team != 2) continue;
        point->gameObject()->AddComponent<Net::NetworkView>()->SetViewId(viewId++);
        point->gameObject()->AddComponent<Battle::RespawnPoint>();
    }
    Battle::LevelPropTypes::NumberPropViews(kFirstPropViewId);
    GameObject::Build("RespawnSystem", [kind, addRespawnSystem](GameObject& g) {
        g.AddComponent<Net::NetworkView>()->SetViewId(kRespawnViewId);
        if (addRespawnSystem)
            addRespawnSystem(g);
        else if (kind == Kind::Arena)
            g.AddComponent<Arena::ArenaRespawnSystem>();
        else if (kind == Kind::Education)
            g.AddComponent<Education::EducationRespawnSystem>();
        else
            g.AddComponent<Battle::EscortRespawnSystem>();
    });
    // The battle's own windows: the connectivity notice and the leave-battle question.
    GameObject::Build("WindowManager", [](GameObject& g) {
        g.AddComponent<Foundation::WindowManager>()->windowTemplates = {
            std::string(Foundation::InternetProblemWindow::TemplatePath),
            std::string(SceneSetup::kConfirmWindow)};
    });
    // The interface last: it binds to the spawner when it starts.
    if (auto* app = Engine::Application::Current())
        app->GetResources().Instantiate(std::string(Battle::BattleUiTemplates::Root));
}

// The names come from Maps, so a map added there gets a scene too: three names in a plain build,
// four with the debug room.
std::vector<std::string> BattleSceneSetup::SceneMaps() {
    std::vector<std::string> names;
    for (const auto& map : Maps()) names.push_back(map.sceneName);
    names.emplace_back(Battle::MultiplayerManager::EducationSceneName);
    return names;
}

std::vector<Battle::MultiplayerManager::MapToLoad> BattleSceneSetup::Maps() {
    using Battle::GameModeType;
    using Battle::MapTheme;
    std::vector<Battle::MultiplayerManager::MapToLoad> maps = {
        {std::string(kEscortMap), GameModeType::Escort, MapTheme::Oil, 10},
        {std::string(kArenaMap), GameModeType::Arena, MapTheme::Oil, 10}};
#ifdef QUORNIX_DEBUG_ROOM
    // This condition must match the one around the BattleTest branch in Register; otherwise the
    // map's scene would fall through to the ordinary escort path.
    maps.push_back({std::string(BattleTestSceneSetup::kMap), GameModeType::BattleTest, MapTheme::Oil, 10});
#endif
    return maps;
}

}  // namespace Quornix::Game
