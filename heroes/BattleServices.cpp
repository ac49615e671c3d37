/*
 * Holds the access points of the battle's services. HeroRespawner and BattleEffects register per
 * scene in Awake and withdraw in OnDestroy, while the bot brain factory is kept per application.
 */
#include "heroes/BattleServices.h"

#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Application.h"

namespace Quornix::Heroes {

HeroRespawner* HeroRespawner::Current() {
    return Foundation::GetInstance<HeroRespawner>();
}

void HeroRespawner::Awake() {
    Foundation::SetInstance<HeroRespawner>(this);
}

void HeroRespawner::OnDestroy() {
    Foundation::ClearInstance<HeroRespawner>(this);
}

BattleEffects* BattleEffects::Current() {
    return Foundation::GetInstance<BattleEffects>();
}

void BattleEffects::Awake() {
    Foundation::SetInstance<BattleEffects>(this);
}

void BattleEffects::OnDestroy() {
    Foundation::ClearInstance<BattleEffects>(this);
}

namespace {
// The factory starts as an empty std::function, so callers must test what GetFactory returns
// before calling it.
struct BotBrainFactorySlot {
    BotBrain::Factory factory;
};
}  // namespace

void BotBrain::SetFactory(Factory factory) {
    Engine::AppStatic<BotBrainFactorySlot>::Get().factory = std::move(factory);
}

const BotBrain::Factory& BotBrain::GetFactory() {
    return Engine::AppStatic<BotBrainFactorySlot>::Get().factory;
}

}  // namespace Quornix::Heroes
