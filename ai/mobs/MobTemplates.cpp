#include "ai/mobs/MobTemplates.h"

#include <string>

#include "ai/mobs/CrowSpawner.h"
#include "ai/mobs/DuckRangeAttack.h"
#include "ai/mobs/DuckSpawner.h"
#include "ai/mobs/GriffinWormSpawner.h"
#include "ai/mobs/MobAnimatorSync.h"
#include "ai/mobs/MobAudio.h"
#include "ai/mobs/MobCommon.h"
#include "ai/mobs/MobFly.h"
#include "ai/mobs/MobMeleeWeaponLogic.h"
#include "ai/mobs/MobMove.h"
#include "ai/mobs/MobSimpleBehaviourModel.h"
#include "foundation/util/TemplateBuilding.h"
#include "heroes/BodyFixedPoints.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/rendering/LineRenderer.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "platform/net/NetworkView.h"
#include "platform/net/TransformStreamView.h"

namespace Quornix::AI {

namespace {

std::shared_ptr<Engine::AudioClip> Clip(double length) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->length = length;
    return clip;
}

void BuildEffect(Engine::GameObject& go) {
    go.AddComponent<Engine::ParticleSystem>();
}

// The body every family shares, up to its attack and relation. Components that find others when they
// wake come after those they find. A body with no fly speed walks only; `dressSkin` adds to the skin.
template <class Audio, class Health = MobHealthLogic>
void BuildBody(Engine::GameObject& go, float flySpeed, void (*dressSkin)(Engine::GameObject&) = nullptr) {
    go.SetTag("Mob");
    go.SetLayer(Engine::LayerMask::NameToLayer("Mob"));
    go.AddComponent<Net::NetworkView>();
    go.AddComponent<Heroes::HeroGlobalDataComponent>();
    Engine::GameObject* skin = Foundation::AddChildObject(go, "Skin");
    auto* points = skin->AddComponent<Heroes::BodyFixedPoints>();
    points->body.Reset(Foundation::AddChildObject(*skin, "Body")->transform());
    points->body->SetLocalPosition({0, 0.8f, 0});
    points->head.Reset(Foundation::AddChildObject(*skin, "Head")->transform());
    points->head->SetLocalPosition({0, 1.4f, 0});
    skin->AddComponent<Engine::Animator>();
    if (dressSkin) dressSkin(*skin);
    auto* body = go.AddComponent<Engine::CapsuleCollider>();
    body->SetRadius(0.5f);
    body->SetHeight(1.6f);
    body->SetCenter({0, 0.8f, 0});
    go.AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    auto* agent = go.AddComponent<Engine::NavMeshAgent>();
    agent->SetEnabled(false);
    go.AddComponent<Engine::AudioSource>();
    go.AddComponent<Net::TransformStreamView>();
    go.AddComponent<Health>();
    go.AddComponent<MobAnimatorSync>();
    auto* audio = go.AddComponent<Audio>();
    audio->fly = Clip(2);
    audio->damages = {Clip(0.4), Clip(0.5)};
    audio->deathes = {Clip(1)};
    audio->attacks = {Clip(0.5)};
    audio->moves = {Clip(0.4)};
    go.AddComponent<MobMove>();
    if (flySpeed > 0) go.AddComponent<MobFly>()->_speed = flySpeed;
    go.AddComponent<MobSimpleBehaviourModel>()->SetAttackRange(MobTemplates::AttackRange);
}

MobCommon* AddCommon(Engine::GameObject& go, bool flies = true) {
    auto* common = go.AddComponent<MobCommon>();
    common->canFly = flies;
    if (Engine::Transform* skin = go.transform()->Find("Skin")) common->defaultSkin.Reset(skin->gameObject());
    return common;
}

void BuildCrow(Engine::GameObject& go) {
    BuildBody<MobAudio>(go, 10);
    auto* bite = go.AddComponent<MobMeleeWeaponLogic>();
    go.AddComponent<OneAttackLogic>()->_abstractWeaponLogic.Reset(bite);
    AddCommon(go);
    go.AddComponent<CrowSpawnerRelation>();
}

void BuildDuck(Engine::GameObject& go) {
    // The puke's lasting effect is the first child, switched on for each life.
    Engine::GameObject* effect = Foundation::AddChildObject(go, "RangeEffect");
    effect->SetActive(false);
    BuildBody<DuckAudio>(go, 14);
    auto* duckAudio = go.GetComponent<DuckAudio>();
    duckAudio->loopPuke = Clip(1.2);
    duckAudio->endPuke = Clip(0.3);
    Engine::GameObject* head = Foundation::AddChildObject(go, "DuckHead");
    head->transform()->SetLocalPosition({0, 1.2f, 0.4f});
    auto* line = head->AddComponent<Engine::LineRenderer>();
    Engine::GameObject* end = Foundation::AddChildObject(go, "PukeEnd");
    end->SetActive(false);
    Engine::GameObject* sight = Foundation::AddChildObject(go, "Sight");
    sight->SetActive(false);
    auto* bite = go.AddComponent<MobMeleeWeaponLogic>();
    auto* puke = go.AddComponent<DuckRangeAttack>();
    puke->_duckHead.Reset(head->transform());
    puke->_lineRenderer.Reset(line);
    puke->endPoint.Reset(end);
    auto* logic = go.AddComponent<TwoAttacksLogic>();
    logic->_meleeWeaponLogic.Reset(bite);
    logic->_rangeWeaponLogic.Reset(puke);
    go.AddComponent<DuckAfterFallAttack>();
    AddCommon(go);
    go.AddComponent<DuckSpawnerRelation>()->sightObject.Reset(sight);
}

// The explosion, played in place of the death, reports its end to the griffin's health.
void DressGriffinSkin(Engine::GameObject& skin) {
    auto* animator = skin.GetComponent<Engine::Animator>();
    animator->AddState("Move", Engine::AnimationClip(1, true));
    animator->AddState(std::string(GriffinHealthLogic::ExplosionState),
                       Engine::AnimationClip(MobTemplates::GriffinExplosionLength, false,
                                             {{MobTemplates::GriffinExplosionLength, "EndAttackEvent", {}}}));
    skin.AddComponent<EndAttackAnimationEvent>();
}

void BuildGriffin(Engine::GameObject& go) {
    BuildBody<MobAudio, GriffinHealthLogic>(go, 10, DressGriffinSkin);
    go.AddComponent<GriffinAttackLogic>();
    AddCommon(go);
    go.AddComponent<GriffinSpawnerRelation>();
}

void BuildWorm(Engine::GameObject& go) {
    BuildBody<MobAudio>(go, 0);
    auto* bite = go.AddComponent<MobMeleeWeaponLogic>();
    go.AddComponent<OneAttackLogic>()->_abstractWeaponLogic.Reset(bite);
    AddCommon(go, false);
    go.AddComponent<WormSpawnerRelation>();
}

}  // namespace

void MobTemplates::Register(Engine::Resources& resources) {
    if (!resources.HasTemplate(Crow)) resources.RegisterTemplate(std::string(Crow), BuildCrow);
    if (!resources.HasTemplate(Duck)) resources.RegisterTemplate(std::string(Duck), BuildDuck);
    if (!resources.HasTemplate(Griffin)) resources.RegisterTemplate(std::string(Griffin), BuildGriffin);
    if (!resources.HasTemplate(Worm)) resources.RegisterTemplate(std::string(Worm), BuildWorm);
    for (std::string_view path : {MobHealthLogic::ElectroBlow, MobHealthLogic::SmallBlood,
                                  MobFlySpawner::PuffEffect, GriffinHealthLogic::ExplosionEffect})
        if (!resources.HasTemplate(path)) resources.RegisterTemplate(std::string(path), BuildEffect);
}

}  // namespace Quornix::AI
