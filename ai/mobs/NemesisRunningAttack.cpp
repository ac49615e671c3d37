#include "ai/mobs/NemesisRunningAttack.h"

namespace Quornix::AI {

void NemesisRunningAttack::Awake() {
    NemesisAttack::Awake();
}
void NemesisRunningAttack::FixedUpdate() {}
void NemesisRunningAttack::OnTriggerEnter(Engine::Collider*) {}
bool NemesisRunningAttack::Init(const VantrelLab::Nivorn::Mobs::MobItemModel&) {
    return false;
}
void NemesisRunningAttack::StartAttack(const Engine::Vector3&, std::function<void()>) {}
void NemesisRunningAttack::ResetAttack() {}
void NemesisRunningAttack::EnableAttackEffects() {}
void NemesisRunningAttack::EndAttackEffect() {}
Engine::Vector3 NemesisRunningAttack::RunEnd(const Engine::Vector3& from, const Engine::Vector3& target) {
    return from + (target - from) * Overshoot;
}
float NemesisRunningAttack::SpeedMultiplier() const {
    return _speedMultiplier;
}

}  // namespace Quornix::AI
