#include "ai/mobs/NemesisMeleeAttack.h"

namespace Quornix::AI {

void NemesisMeleeAttack::Awake() {
    NemesisAttack::Awake();
}
void NemesisMeleeAttack::OnEnable() {
    NemesisAttack::OnEnable();
}
bool NemesisMeleeAttack::Init(const VantrelLab::Nivorn::Mobs::MobItemModel&) {
    return false;
}
void NemesisMeleeAttack::StartAttack(std::function<void()>) {}
void NemesisMeleeAttack::ResetAttack() {}
void NemesisMeleeAttack::StartAttackEffects() {}
void NemesisMeleeAttack::StartSound() {}
void NemesisMeleeAttack::StartWave() {}
void NemesisMeleeAttack::StopMeleeAttack() {}
int NemesisMeleeAttack::DealDamage() {
    return 0;
}

}  // namespace Quornix::AI
