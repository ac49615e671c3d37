/*
 * Turns messages sent by name into the two actions of a currency card: destroying its game object,
 * and switching off its collider if one is set.
 */
#include "store/rewards/ChestRewardGoldController.h"

namespace Quornix::Store {

void ChestRewardGoldController::HideThisReward() {
    Engine::Object::Destroy(gameObject());
}

void ChestRewardGoldController::DisableCollider() {
    if (Engine::Collider* c = _boxCollider.Get()) c->SetEnabled(false);
}

bool ChestRewardGoldController::OnMessage(std::string_view name, const std::any&) {
    if (name == "HideThisReward")
        HideThisReward();
    else if (name == "DisableCollider")
        DisableCollider();
    else
        return false;
    return true;
}

}  // namespace Quornix::Store
