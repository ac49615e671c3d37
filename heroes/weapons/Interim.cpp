#include "heroes/weapons/Interim.h"

#include <algorithm>
#include <cmath>

#include "foundation/pools/LocalObjectPool.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/net/ByteReader.h"
#include "platform/net/ByteWriter.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Heroes {

using Engine::Vector3;

void ObjectDamageHandler::DamageInternal(float& damage, int, const HeroGlobalData&, std::optional<Vector3>) {
    damage = std::ceil(damage);
    if (damage <= 0) return;
    ++hitsTaken;
    OnDamage.Invoke();
}

}  // namespace Quornix::Heroes

namespace Quornix::Battle {

namespace {
struct LevelSlot {
    Engine::Ref<LevelController> instance;
};
}  // namespace

LevelController* LevelController::Instance() {
    auto* slot = Engine::AppStatic<LevelSlot>::Find();
    return slot ? slot->instance.Get() : nullptr;
}

void LevelController::Awake() {
    Engine::AppStatic<LevelSlot>::Get().instance.Reset(this);
}

void LevelController::Start() {
    auto* view = GetComponent<Net::NetworkView>();
    if (!view) return;
    view->RegisterRpc(
        this, "CreateParticleSystem", [this](const Net::ValueArray& a, const Net::MessageInfo&) {
            auto path = Net::NetworkView::Arg<std::string>(a, 0);
            auto position = Net::NetworkView::Arg<glm::vec3>(a, 1);
            if (!path || !position) return;
            ++effectsShown;
            lastEffectPosition = *position;
            Foundation::LocalObjectPool::GetObjectFromPool(*path, *position, Engine::Quat::Identity(), 0);
        });
}

void LevelController::RPC_CreateParticleSystem(const std::string& path, const Engine::Vector3& position) {
    if (auto* view = GetComponent<Net::NetworkView>())
        view->RPC("CreateParticleSystem", Net::RpcTarget::All,
                  {Net::Value(path), Net::Value(glm::vec3(position))});
}

}  // namespace Quornix::Battle
