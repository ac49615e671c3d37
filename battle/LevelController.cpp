#include "battle/LevelController.h"

#include "foundation/pools/LocalObjectPool.h"
#include "foundation/util/SceneInstance.h"
#include "heroes/PeerInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle {

LevelController* LevelController::Instance() {
    return Foundation::GetInstance<LevelController>();
}

bool LevelController::GetGOResource(std::string_view name) {
    return Engine::Application::Require().GetResources().HasTemplate(name);
}

bool LevelController::IsKnownEffect(std::string_view path) {
    return !path.empty() && (GetGOResource(path) || Foundation::LocalObjectPool::FindTemplate(path));
}

void LevelController::Awake() {
    BattleEffects::Awake();
    Foundation::SetInstance<LevelController>(this);
    auto* view = GetComponent<Net::NetworkView>();
    if (!view) return;
    view->RegisterRpc(this, "CreateParticleSystem",
                      [this](const Net::ValueArray& a, const Net::MessageInfo& i) {
                          auto path = Net::NetworkView::Arg<std::string>(a, 0);
                          auto position = Net::NetworkView::Arg<Engine::Vector3>(a, 1);
                          if (a.size() != 2 || !path || !position || !Heroes::PeerInput::Finite(*position))
                              return Heroes::PeerInput::Reject("CreateParticleSystem", i, "arguments");
                          if (!IsKnownEffect(*path))
                              return Heroes::PeerInput::Reject("CreateParticleSystem", i, "unknown template");
                          ShowEffect(*path, *position);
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
        view->RPC("CreateParticleSystem", Net::RpcTarget::All, {Net::Value(path), Net::Value(position)});
}

}  // namespace Quornix::Battle
