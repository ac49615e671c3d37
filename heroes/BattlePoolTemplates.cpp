#include "heroes/BattlePoolTemplates.h"

#include "heroes/LifeObjDamageHandler.h"
#include "heroes/weapons/ElectroActions.h"
#include "heroes/weapons/MeleeAction.h"

namespace Quornix::Heroes {

std::vector<Foundation::LocalObjectPool::Configured> BattlePoolTemplates::List() {
    // A hit effect plays for a second; a blast for two. The counts cover six heroes at their fastest.
    return {
        {LifeObjDamageHandler::ELECTRIC_DAMAGE_VFX, 1, 12},
        {LifeObjDamageHandler::MELEE_DAMAGE_VFX, 1, 6},
        // The slash and the chain's jump lines hand themselves back; a jump line fades for a second.
        {MeleeAction::SLASH, 0, 4},
        {ElectroChainAction::ELECTRO_LINE_FOR_SUB_VFX, 0, 6},
        {"Explosions/Normal_Small_Explosion", 2, 6},
        {"Explosions/Normal_Medium_Explosion", 2, 6},
        {"Explosions/Normal_Large_Explosion", 2, 2},
    };
}

}  // namespace Quornix::Heroes
