#include "battle/LevelController.h"

#include "foundation/pools/LocalObjectPool.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Resources.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle {

LevelController* LevelController::Instance() {
    return Foundation::GetInstance<LevelController>();
}

bool LevelController::GetGOResource(std::string_view name) {
    return Engine::Application::Require().GetResources().HasTemplate(name);
}

bool LevelController::IsKnownEffect(const std::string& path) {
    return !path.empty() && (GetGOResource(path) || Foundation::LocalObjectPool::FindTemplate(path));
}

void LevelController::Awake() {
    BattleEffects::Awake();
    Foundation::SetInstance<LevelController>(this);
    auto* view = GetComponent<Net::NetworkView>();
    if (!view) return;
    view->On(this, CreateParticleCall, [this](const std::string& path, const Engine::Vector3& position) {
        ShowEffect(path, position);
    });
}

void LevelController::OnDestroy() {
    Foundation::ClearInstance<LevelController>(this);
    BattleEffects::OnDestroy();
}

void LevelController::ShowEffect(const std::string& path, const Engine::Vector3& position) {
    ++effectsShown;
    lastEffectPosition = position;
    Foundation::LocalObjectPool::GetObjectFromPool(path, position, Engine::Quat::Identity(), 0);
}

void LevelController::RPC_CreateParticleSystem(const std::string& path, const Engine::Vector3& position) {
    if (auto* view = GetComponent<Net::NetworkView>())
        view->Send(CreateParticleCall, Net::RpcTarget::All, path, position);
}

}  // namespace Quornix::Battle
