#pragma once
#include <string>
#include <string_view>

#include "heroes/BattleServices.h"
#include "platform/engine/core/Math.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Battle {

// The battle scene's root. Its object carries a scene network view (a fixed id, the same on every
// client) for the scene-wide remote calls.
class LevelController : public Heroes::BattleEffects {
public:
    // A peer names the template: only one this client knows as a template or a pooled one is taken.
    static bool IsKnownEffect(const std::string& path);
    // Any client shows a scene effect for all; a finite place.
    static constexpr Net::RpcDecl CreateParticleCall{
        "CreateParticleSystem", Net::RpcSender::Anyone,
        Net::RpcArg<std::string>{}.Known(&IsKnownEffect, "unknown template"),
        Net::RpcArg<Engine::Vector3>{}.Finite()};

    static LevelController* Instance();
    // Whether the template at the resource path exists; the application's resources are both this
    // cache and the multiplayer service's, so a networked spawn of the path finds it.
    static bool GetGOResource(std::string_view name);
    // Sends "CreateParticleSystem" (template, position) to all clients, the sender included.
    void RPC_CreateParticleSystem(const std::string& path, const Engine::Vector3& position) override;

    // The effects this client has shown for "CreateParticleSystem", and where the last one went.
    int EffectsShown() const { return effectsShown; }
    Engine::Vector3 LastEffectPosition() const { return lastEffectPosition; }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void ShowEffect(const std::string& path, const Engine::Vector3& position);

    int effectsShown = 0;
    Engine::Vector3 lastEffectPosition{0};
};

}  // namespace Quornix::Battle
