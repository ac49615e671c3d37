/*
 * Assembles the boss in code and plays its clips by flag. Build puts the components on the object,
 * adds the skin with its animator, and wires the attacks to the effects, the agent, the voice and
 * the launch points. At run time AnimatorFlagStates watches the animator's flags and plays the
 * matching state, and the events in the attack clips reach the attacks through the one
 * EndAttackAnimationEvent on the skin. The order inside Build matters: the skin and shared parts
 * exist before the attacks that refer to them, and the body goes on last.
 */
#include "ai/mobs/BossTemplates.h"

#include <memory>

#include "ai/mobs/BossAnimatorSync.h"
#include "ai/mobs/BossAudio.h"
#include "ai/mobs/BossBehaviourModel.h"
#include "ai/mobs/BossCommon.h"
#include "ai/mobs/MobHealthLogic.h"
#include "ai/mobs/MobMeleeWeaponLogic.h"
#include "ai/mobs/MobMove.h"
#include "ai/mobs/NemesisMeleeAttack.h"
#include "ai/mobs/NemesisRocketAttack.h"
#include "ai/mobs/NemesisRunningAttack.h"
#include "foundation/util/TemplateBuilding.h"
#include "heroes/BodyFixedPoints.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "platform/net/NetworkView.h"
#include "platform/net/TransformStreamView.h"

namespace Quornix::AI {

void AnimatorFlagStates::Awake() {
    if (!animator) animator.Reset(GetComponent<Engine::Animator>());
}

// Works in two passes: the first notes which flags have just risen and whether a listed state is
// still playing, the second starts at most one waiting state per frame.
void AnimatorFlagStates::Update() {
    Engine::Animator* a = animator.Get();
    if (!a) return;
    // New entries start as false, so a flag that is already on when first seen counts as just
    // risen.
    was.resize(states.size(), false);
    pending.resize(states.size(), false);
    bool playing = false;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const bool on = a->GetBool(states[i].first);
        if (on && !was[i]) pending[i] = true;
        // A flag that falls before its turn loses its place, and its state is not played late.
        if (!on) pending[i] = false;
        was[i] = on;
        if (on && a->IsInState(states[i].second)) playing = true;
    }
    // Flags that rose together play one after another, each once, in list order.
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (!pending[i]) continue;
        // If the melee and the shoulder flags rise in one frame, the melee plays and the shoulder
        // attack stays pending. While the melee state runs, this line ends the pass; once the clip
        // has gone back to Idle, the shoulder attack gets its turn. Idle and Move do not hold
        // anything up, and entry 0 does not wait at all.
        if (playing && !a->IsInState("Idle") && !a->IsInState("Move") && i != 0) break;
        a->Play(states[i].second);
        pending[i] = false;
        break;
    }
}

namespace {

// The clip is given a length and nothing else here. The length still matters: BossAudio waits for
// the death cry's length before it plays the bubbling.
std::shared_ptr<Engine::AudioClip> Clip(double length) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->length = length;
    return clip;
}

Engine::GameObject* Effect(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject* effect = Foundation::AddChildObject(parent, name);
    effect->AddComponent<Engine::ParticleSystem>();
    // Starts switched off, so the effect does not show until something activates it.
    effect->SetActive(false);
    return effect;
}

// The skin's animator: idle and walk loop; the attack clips carry the events that pace the attacks.
Engine::GameObject* AddSkin(Engine::GameObject& go) {
    Engine::GameObject* skin = Foundation::AddChildObject(go, "Skin");
    auto* points = skin->AddComponent<Heroes::BodyFixedPoints>();
    points->body.Reset(Foundation::AddChildObject(*skin, "Body")->transform());
    points->body->SetLocalPosition({0, 1.4f, 0});
    points->head.Reset(Foundation::AddChildObject(*skin, "Head")->transform());
    points->head->SetLocalPosition({0, 2.6f, 0});
    auto* animator = skin->AddComponent<Engine::Animator>();
    using BT = BossTemplates;
    animator->AddState("Idle", Engine::AnimationClip(1, true));
    animator->AddState("Move", Engine::AnimationClip(1, true));
    // Both events carry the same name and no arguments, so a listener can tell the cry at 0.4 from
    // the blow at 0.8 only by their order or time.
    animator->AddState(
        "MeleeAttack",
        Engine::AnimationClip(BT::MeleeClip, false,
                              {{BT::MeleeCry, "EndAttackEvent", {}}, {BT::MeleeBlow, "EndAttackEvent", {}}}),
        "Idle");
    // The event sits at the very end of the clip, so the wind-up has played in full when it fires.
    animator->AddState("ShoulderAttack",
                       Engine::AnimationClip(BT::WindUpClip, false, {{BT::WindUpClip, "EndAttackEvent", {}}}),
                       "Idle");
    animator->AddState(
        "RangeAttack",
        Engine::AnimationClip(BT::ThrowClip, false, {{BT::ThrowRelease, "EndAttackEvent", {}}}), "Idle");
    // Unlike the attack states it names no state to go on to, so the body is not sent back to
    // Idle.
    animator->AddState("Death", Engine::AnimationClip(1.5, false));
    skin->AddComponent<EndAttackAnimationEvent>();
    auto* flags = skin->AddComponent<AnimatorFlagStates>();
    // The death has to stay first: AnimatorFlagStates lets entry 0 interrupt a playing attack, and
    // the list order also decides which of several waiting states goes first.
    flags->states = {{"isDeath", "Death"},
                     {"isAttackMelee", "MeleeAttack"},
                     {"isShoulderAttack", "ShoulderAttack"},
                     {"isAttackRange", "RangeAttack"},
                     {"isMove", "Move"}};
    return skin;
}

}  // namespace

void BossTemplates::Build(Engine::GameObject& go, const Boss& boss) {
    go.SetTag("Mob");
    go.SetLayer(Engine::LayerMask::NameToLayer("Mob"));
    // A view that the caller has already added is kept, as a second one is not wanted on the same
    // object.
    if (!go.GetComponent<Net::NetworkView>()) go.AddComponent<Net::NetworkView>();
    go.AddComponent<Heroes::HeroGlobalDataComponent>();
    Engine::GameObject* skin = AddSkin(go);
    auto* body = go.AddComponent<Engine::CapsuleCollider>();
    body->SetRadius(1.0f);
    body->SetHeight(3.0f);
    body->SetCenter({0, 1.5f, 0});
    // The charge's contact zone, off except while the boss runs.
    auto* trigger = go.AddComponent<Engine::SphereCollider>();
    trigger->SetRadius(1.6f);
    trigger->SetIsTrigger(true);
    trigger->SetEnabled(false);
    // Kinematic, so that physics forces do not move the boss; its movement is left to the agent
    // and the scripts.
    go.AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    auto* agent = go.AddComponent<Engine::NavMeshAgent>();
    agent->radius = 1.0f;
    agent->SetEnabled(false);
    go.AddComponent<Engine::AudioSource>();
    go.AddComponent<Net::TransformStreamView>();
    go.AddComponent<MobHealthLogic>()->scoreForDeath = 100;
    go.AddComponent<BossAnimatorSync>();
    auto* audio = go.AddComponent<BossAudio>();
    audio->damages = {Clip(0.4)};
    audio->deathes = {Clip(2)};
    audio->attacks = {Clip(0.6), Clip(0.7)};
    audio->moves = {Clip(0.5)};
    go.AddComponent<MobMove>();
    // The effects and the launch points.
    Engine::GameObject* fist = Effect(go, "FistGlow");
    Engine::GameObject* wave = Effect(go, "Wave");
    wave->transform()->SetLocalPosition({0, 0, 2});
    Engine::GameObject* fire = Effect(go, "RunningFire");
    Engine::GameObject* dust = Effect(go, "RunningDust");
    Engine::GameObject* windUp = Effect(go, "PrepareDust");
    std::vector<Engine::GameObject*> launchPoints;
    for (int i = 0; i < 4; ++i) {
        Engine::GameObject* point = Foundation::AddChildObject(go, "RocketPoint" + std::to_string(i));
        // The four points form a row across the boss: x is -0.9, -0.3, 0.3 and 0.9 for i from 0 to
        // 3, at height 3.2 and slightly forward.
        point->transform()->SetLocalPosition({-0.9f + 0.6f * static_cast<float>(i), 3.2f, 0.6f});
        launchPoints.push_back(point);
    }
    // One event component serves the three attacks, since their clips play on the same animator.
    auto* endEvent = skin->GetComponent<EndAttackAnimationEvent>();
    audio->runLoop = Clip(1);
    audio->runEnd = Clip(0.6);
    audio->bossBoil = Clip(2.5);
    audio->greetings = {Clip(1.5), Clip(1.8)};
    auto* melee = go.AddComponent<NemesisMeleeAttack>();
    melee->_endAttackEvent.Reset(endEvent);
    melee->_fistGlow.Reset(fist);
    melee->_wave.Reset(wave);
    melee->_agent.Reset(agent);
    melee->_bossAudio.Reset(audio);
    auto* charge = go.AddComponent<NemesisRunningAttack>();
    charge->_endAnimationEvent.Reset(endEvent);
    charge->_runningFireEffect.Reset(fire);
    charge->_runningDustEffect.Reset(dust);
    charge->_prepareDustEffect.Reset(windUp);
    charge->_agent.Reset(agent);
    charge->_trigger.Reset(trigger);
    charge->_speedMultiplier = boss.speedMultiplier;
    charge->_bossAudio.Reset(audio);
    // Both kinds are held through the base type, so the wiring below is the same for a single
    // rocket and for a volley.
    NemesisRocketAttack* rocket = boss.fourRockets ? go.AddComponent<NemesisFourRocketAttack>()
                                                   : go.AddComponent<NemesisRocketAttack>();
    rocket->_endAttackEvent.Reset(endEvent);
    for (Engine::GameObject* point : launchPoints) rocket->_rocketRespawn.emplace_back(point);
    // Nothing here hands the brain to the body: BossCommon looks it up on this object when it
    // wakes.
    go.AddComponent<BossBehaviourModel>();
    auto* common = go.AddComponent<BossCommon>();
    common->_nemesisMeleeAttack.Reset(melee);
    common->_nemesisRunningAttack.Reset(charge);
    common->_nemesisRocketAttack.Reset(rocket);
    common->_bossServerName = boss.bossServerName;
    common->defaultSkin.Reset(skin);
}

}  // namespace Quornix::AI
