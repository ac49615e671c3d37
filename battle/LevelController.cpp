/*
 * Runs the battle scene's root and the lookups tied to it. Awake either leaves for the main menu
 * or publishes the instance and subscribes to the particle call. An effect request then goes from
 * RPC_CreateParticleSystem through the network view to ShowEffect on the receiving clients, which
 * draws from the object pool. The local team and the template cache are kept outside the
 * controller, so they outlast a single scene.
 */
#include "battle/LevelController.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

#include "foundation/pools/LocalObjectPool.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/FileStore.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Transform.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle {

namespace {
// Reads Standalone until SetLocalPlayerTeam is first called.
struct LocalTeamSlot {
    Heroes::Team team = Heroes::Team::Standalone;
};
// Found and missing names alike, for the client's whole run.
struct TemplateCache {
    // The transparent comparison lets a string_view be looked up without building a string first.
    std::map<std::string, bool, std::less<>> found;
};

// Registered already, or registered now from its file under the assets' "templates" folder.
bool LoadTemplate(Engine::Resources& resources, std::string_view path) {
    if (resources.HasTemplate(path)) return true;
    // Only a plain relative path names a file under the folder.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) return false;
    // For example, "UI/HudPanel" becomes templates/UI/HudPanel.json under the assets folder.
    const auto file =
        std::filesystem::path(resources.AssetsFolder()) / "templates" / (std::string(path) + ".json");
    // With an error code the check answers false instead of throwing. A missing file is not logged
    // here; GetGOResource warns about it.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    const auto text = Engine::ReadWholeFile(file);
    // Parsing without exceptions gives a discarded value for malformed text, and an unreadable
    // file gives a null one. Neither is an object, so the single check below catches both, and
    // also valid JSON of another kind, such as an array.
    const auto description = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!description.is_object()) {
        Engine::Log::Error("[Battle] the template file " + file.string() + " cannot be read");
        return false;
    }
    return resources.RegisterTemplateFromJson(std::string(path), description);
}
}  // namespace

LevelController* LevelController::Instance() {
    return Foundation::GetInstance<LevelController>();
}

Heroes::Team LevelController::LocalPlayerTeam() {
    return Engine::AppStatic<LocalTeamSlot>::Get().team;
}

void LevelController::SetLocalPlayerTeam(Heroes::Team team) {
    Engine::AppStatic<LocalTeamSlot>::Get().team = team;
}

void LevelController::SetTeam() {
    const Net::PlayerPtr local = Net::Network::Client().LocalPlayer();
    const auto team = local ? local->Get<std::int32_t>("Team") : std::nullopt;
    // The range is checked before the cast, so no number outside the enum's 0 to Mob reaches the
    // stored team. On failure the previous team stays.
    if (!team || *team < 0 || *team > static_cast<int>(Heroes::Team::Mob)) {
        Engine::Log::Error(
            "[Battle] the local player has no valid \"Team\" property; the team stays as it was");
        return;
    }
    SetLocalPlayerTeam(static_cast<Heroes::Team>(*team));
}

void LevelController::AddMob(Engine::Transform* mob) {
    if (!mob) return;
    for (const auto& known : _allBotsAndPlayers)
        if (known.Get() == mob) return;
    _allBotsAndPlayers.emplace_back(mob);
}

void LevelController::RemoveMob(Engine::Transform* mob) {
    // Emptied references are swept out along with the given transform, so one call can shrink the
    // list by more than one. Until then MobCount still includes them.
    std::erase_if(_allBotsAndPlayers, [mob](const Engine::Ref<Engine::Transform>& known) {
        return !known || known.Get() == mob;
    });
}

void LevelController::LateUpdate() {
    Net::NetworkClient& client = Net::Network::Client();
    if (client.IsConnected()) client.SendOutgoingCommands();
}

std::optional<std::string> LevelController::GetGOResource(std::string_view name) {
    auto& cache = Engine::AppStatic<TemplateCache>::Get().found;
    auto it = cache.find(name);
    if (it == cache.end()) {
        const bool found = LoadTemplate(Engine::Application::Require().GetResources(), name);
        if (!found) Engine::Log::Warning("[Battle] no template \"" + std::string(name) + "\"");
        // A miss is stored like a hit, so the warning appears once per name and the file system is
        // not asked again.
        it = cache.emplace(std::string(name), found).first;
    }
    return it->second ? std::optional<std::string>(it->first) : std::nullopt;
}

bool LevelController::IsKnownEffect(const std::string& path) {
    // "Explosions/Small" passes the folder test, while "UI/HitLabel" fails it and is refused
    // without any template lookup.
    const bool effect = std::any_of(std::begin(EffectFolders), std::end(EffectFolders),
                                    [&](std::string_view folder) { return path.starts_with(folder); });
    // Not through the cache: a peer's names would grow it without end.
    return effect && (Engine::Application::Require().GetResources().HasTemplate(path) ||
                      Foundation::LocalObjectPool::FindTemplate(path));
}

void LevelController::Awake() {
    // A battle scene without the multiplayer service has no battle: back to the main menu.
    if (requireConnection && !Net::Network::Client().IsConnected()) {
        Engine::Log::Warning("[Battle] the battle scene opened without a connection; back to the main menu");
        // Not in the middle of this scene's construction: the menu loads over the next frames.
        Engine::Application::Require().Scenes().LoadSceneAsync(kMainMenuScene);
        return;
    }
    // Marks that the base class was woken and the instance published. OnDestroy undoes both only
    // when this is set, because a scene sent back to the menu did neither.
    rooted = true;
    BattleEffects::Awake();
    Foundation::SetInstance<LevelController>(this);
    auto* view = GetComponent<Net::NetworkView>();
    // Without a view the controller still serves as the instance but hears no particle calls.
    if (!view) return;
    view->On(this, CreateParticleCall, [this](const std::string& path, const Engine::Vector3& position) {
        ShowEffect(path, position);
    });
}

void LevelController::OnDestroy() {
    if (!rooted) return;
    Foundation::ClearInstance<LevelController>(this);
    BattleEffects::OnDestroy();
}

void LevelController::ShowEffect(const std::string& path, const Engine::Vector3& position) {
    // Counts the calls handled, whatever the pool returns.
    ++effectsShown;
    lastEffectPosition = position;
    Foundation::LocalObjectPool::GetObjectFromPool(path, position, Engine::Quat::Identity(), 0);
}

// Nothing is shown directly here: the sender is among the targets, so its own effect arrives
// through the handler set in Awake, and a direct ShowEffect would double it. Without a view the
// request is dropped.
void LevelController::RPC_CreateParticleSystem(const std::string& path, const Engine::Vector3& position) {
    if (auto* view = GetComponent<Net::NetworkView>())
        view->Send(CreateParticleCall, Net::RpcTarget::All, path, position);
}

}  // namespace Quornix::Battle
