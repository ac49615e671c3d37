#include "ai/mobs/NemesisRocketAttack.h"

namespace Quornix::AI {

void NemesisRocketAttack::Awake() {
    NemesisAttack::Awake();
}
void NemesisRocketAttack::OnEnable() {
    NemesisAttack::OnEnable();
}
bool NemesisRocketAttack::Init(const VantrelLab::Nivorn::Mobs::MobItemModel&) {
    return false;
}
void NemesisRocketAttack::StartAttack(const Engine::Vector3&, std::function<void()>) {}
void NemesisRocketAttack::ResetAttack() {}
Engine::Vector2 NemesisRocketAttack::CalculateRocketFlyForce(float) {
    return {};
}
Engine::Routine NemesisRocketAttack::EndRocketAttackCoroutine() {
    co_return;
}
bool NemesisRocketAttack::LaunchRocket(std::size_t) {
    return false;
}
Engine::Routine NemesisRocketAttack::EndLaunch() {
    co_return;
}
void NemesisRocketAttack::RefreshRocketData() {}
Engine::Routine NemesisRocketAttack::Aim(Engine::Vector3) {
    co_return;
}
Engine::Routine NemesisFourRocketAttack::EndRocketAttackCoroutine() {
    co_return;
}

}  // namespace Quornix::AI
