/*
 * Keeps the list of fighters that the rest of the battle reads. OnSomebodyAwake appends an entry,
 * GetPlayer looks one up by id and OnSomebodyDead takes it out again.
 */
#include "heroes/BattleRoster.h"

#include "foundation/util/SceneInstance.h"
#include "foundation/util/VantrelLinkedListExtensions.h"
#include "heroes/DamageHandler.h"
#include "heroes/SkinController.h"

namespace Quornix::Heroes {

BattleRoster* BattleRoster::Current() {
    return Foundation::GetInstance<BattleRoster>();
}

void BattleRoster::Awake() {
    Foundation::SetInstance<BattleRoster>(this);
}

void BattleRoster::OnDestroy() {
    Foundation::ClearInstance<BattleRoster>(this);
}

bool PlayerInBattle::IsInvulnerable() const {
    // An empty entry counts as invulnerable, but a filled one without a damage handler counts as
    // vulnerable.
    if (IsEmpty()) return true;
    const DamageHandler* handler = damageHandler.Get();
    return handler && handler->IsInvulnerable();
}

// Returns by value, so assigning to the result's fields leaves the listed entry as it was.
PlayerInBattle BattleRoster::GetPlayer(int playerID) const {
    return Foundation::VantrelLinkedListExtensions::FindFirstByID(players, playerID);
}

void BattleRoster::OnSomebodyAwake(std::int16_t id, Engine::Transform* hero,
                                                  Team team) {
    PlayerInBattle entry;
    entry.ID = id;
    entry.team = team;
    entry.transform.Reset(hero);
    // A null hero is still listed, with only its id and team set.
    if (hero) {
        if (auto* skin = hero->GetComponent<SkinController>(); skin && skin->FixedBodyPoints())
            entry.body.Reset(skin->FixedBodyPoints()->body.Get());
        // Without a skin, or a body point from it, the root stands in.
        if (!entry.body) entry.body.Reset(hero);
        entry.damageHandler.Reset(hero->GetComponent<DamageHandler>());
    }
    players.push_back(std::move(entry));
}

void BattleRoster::OnSomebodyDead(std::int16_t /*killerId*/, std::int16_t deadId) {
    Foundation::VantrelLinkedListExtensions::RemoveFirstByKey(players, deadId);
}

}  // namespace Quornix::Heroes
