#include "battle/LevelModeControllerAbstract.h"

#include "foundation/util/SceneInstance.h"
#include "foundation/util/VantrelLinkedListExtensions.h"
#include "heroes/DamageHandler.h"
#include "heroes/SkinController.h"

namespace Quornix::Battle {

LevelModeControllerAbstract* LevelModeControllerAbstract::Instance() {
    return Foundation::GetInstance<LevelModeControllerAbstract>();
}

void LevelModeControllerAbstract::Awake() {
    Foundation::SetInstance<LevelModeControllerAbstract>(this);
}

void LevelModeControllerAbstract::OnDestroy() {
    Foundation::ClearInstance<LevelModeControllerAbstract>(this);
}

PlayerInBattle LevelModeControllerAbstract::GetPlayer(int playerID) const {
    return Foundation::VantrelLinkedListExtensions::FindFirstByID(players, playerID);
}

void LevelModeControllerAbstract::OnSomebodyAwake(std::int16_t id, Engine::Transform* hero,
                                                  Heroes::Team team) {
    PlayerInBattle entry;
    entry.ID = id;
    entry.team = team;
    entry.transform.Reset(hero);
    if (hero) {
        if (auto* skin = hero->GetComponent<Heroes::SkinController>(); skin && skin->FixedBodyPoints())
            entry.body.Reset(skin->FixedBodyPoints()->body.Get());
        if (!entry.body) entry.body.Reset(hero);
        Engine::Ref<Heroes::DamageHandler> handler(hero->GetComponent<Heroes::DamageHandler>());
        entry.damageHandlerInvulnerable = [handler] { return handler && handler->IsInvulnerable(); };
    }
    players.push_back(std::move(entry));
}

void LevelModeControllerAbstract::OnSomebodyDead(std::int16_t /*killerId*/, std::int16_t deadId) {
    Foundation::VantrelLinkedListExtensions::RemoveFirstByKey(players, deadId);
}

}  // namespace Quornix::Battle
