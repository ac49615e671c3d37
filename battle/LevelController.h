#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "heroes/BattleServices.h"
#include "heroes/Team.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Battle {

// The battle scene's root. Its object carries a scene network view (a fixed id, the same on every
// client) for the scene-wide remote calls.
class LevelController : public Heroes::BattleEffects {
public:
    // A peer names the template: only an effect (an explosion or a particle system) this client knows as a
    // template or a pooled one is taken, never a hero, a prop or anything else that would stay in the scene.
    static bool IsKnownEffect(const std::string& path);
    static constexpr std::string_view EffectFolders[] = {"Explosions/", "ParticleSystems/"};
    // Any client shows a scene effect for all; a finite place.
    static constexpr Net::RpcDecl CreateParticleCall{
        "CreateParticleSystem", Net::RpcSender::Anyone,
        Net::RpcArg<std::string>{}.Known(&IsKnownEffect, "not an effect template"),
        Net::RpcArg<Engine::Vector3>{}.Finite()};

    static constexpr int kMainMenuScene = 2;

    // Scene setting: a battle scene opened without a connection goes back to the main menu. Offline
    // worlds (the developers' sandboxes and test worlds) clear it.
    bool requireConnection = true;

    // None outside a battle scene, and when the scene was opened without a connection.
    static LevelController* Instance();
    // The local player's team as its "Team" property gave it last; kept between battles.
    static Heroes::Team LocalPlayerTeam();
    static void SetLocalPlayerTeam(Heroes::Team team);
    // Reads the local player's "Team" property (an int32, present by now) into LocalPlayerTeam.
    static void SetTeam();

    // The transforms of the bots, mobs and heroes that register here, each once.
    void AddMob(Engine::Transform* mob);
    void RemoveMob(Engine::Transform* mob);
    std::size_t MobCount() const { return _allBotsAndPlayers.size(); }
    // The template at the resource path (its path, as the application's templates are known), loaded
    // once per client and kept across battles: one registered, or described by its file under the
    // assets' "templates" folder. A name that names none is kept as none too, and not looked for again.
    // The application's resources are also the multiplayer service's, so a networked spawn of the path
    // finds the same template.
    static std::optional<std::string> GetGOResource(std::string_view name);
    // Sends "CreateParticleSystem" (template, position) to all clients, the sender included.
    void RPC_CreateParticleSystem(const std::string& path, const Engine::Vector3& position) override;

    // The effects this client has shown for "CreateParticleSystem", and where the last one went.
    int EffectsShown() const { return effectsShown; }
    Engine::Vector3 LastEffectPosition() const { return lastEffectPosition; }

protected:
    void Awake() override;
    void OnDestroy() override;
    // At the end of every frame the queued outgoing messages go at once.
    void LateUpdate() override;
    bool WantsFrameCalls() const override { return true; }

private:
    void ShowEffect(const std::string& path, const Engine::Vector3& position);

    std::vector<Engine::Ref<Engine::Transform>> _allBotsAndPlayers;
    // Published as the root (not sent back to the menu).
    bool rooted = false;
    int effectsShown = 0;
    Engine::Vector3 lastEffectPosition{0};
};

}  // namespace Quornix::Battle
