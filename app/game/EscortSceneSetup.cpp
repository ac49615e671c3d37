/*
 * Builds the objects of an escort round from the map's "escort" section and connects the bot AI to
 * the battle code. AddEscortObjects links the bots, creates their commander, then calls
 * AddPayloadObjects for the crab, final camera, castle and ship, and gives the crab and the
 * castle's explosion to the mode it creates last. The tutorial calls AddPayloadObjects by itself,
 * so that method must not depend on the bots or the escort mode. The bot link outlives a scene,
 * and its callbacks therefore find the current commander when they are called.
 */
#include "app/game/EscortSceneSetup.h"

#include <nlohmann/json.hpp>

#include "ai/BotTeamRecord.h"
#include "ai/EscortBotBehaviourModelSetter.h"
#include "ai/EscortBrains.h"
#include "app/game/BattleSceneSetup.h"
#include "battle/RespawnSystem.h"
#include "battle/escort/CatapultaController.h"
#include "battle/escort/EscortBotLink.h"
#include "battle/escort/EscortModeController.h"
#include "battle/escort/FinalExplosions.h"
#include "battle/escort/GameOverExplosion.h"
#include "battle/escort/GlowSphereController.h"
#include "battle/escort/KrabAudioListener.h"
#include "battle/escort/KrabCameraMover.h"
#include "battle/escort/KrabController.h"
#include "battle/escort/KrabDestroyer.h"
#include "battle/escort/ShipOpenTrail.h"
#include "battle/escort/SplineManager.h"
#include "battle/escort/WoodGateControl.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Game {

using Engine::GameObject;
using nlohmann::json;

namespace {

// Takes the array whole or not at all: [1, 2] or [1, "a", 3] yields the fallback, not a mix of
// read and default components. Integers are accepted and converted to float.
Engine::Vector3 ReadVector(const json& object, const char* key, Engine::Vector3 fallback) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->size() != 3) return fallback;
    for (const auto& v : *it)
        if (!v.is_number()) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// Callers often pass the component's present value as the fallback, so a key that is absent or not
// a number leaves the component's own default in place.
float ReadFloat(const json& object, const char* key, float fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<float>() : fallback;
}

// Returns a copy, and an empty object when the section is absent or of another type, so lookups
// can be chained unchecked. With no "escort" key the crab section is empty too, and the crab lands
// at its fallback position (0, 0, 0).
json Section(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : json::object();
}

// The crab's animation graph: it turns on the spot, rolls to the track, stands or walks, hits the gate
// with its claw and explodes.
void BuildKrabAnimator(Engine::Animator& animator) {
    animator.AddState("Inactive", Engine::AnimationClip(1, true));
    animator.AddState("RotateOnSpot", Engine::AnimationClip(1, true));
    animator.AddState("Roll", Engine::AnimationClip(1, true));
    animator.AddState("Walk", Engine::AnimationClip(1, true));
    animator.AddState("Claw_Hit", Engine::AnimationClip(1.5, false), "Walk");
    animator.AddState("Explode", Engine::AnimationClip(1, true));
    animator.SetDefaultState("Inactive");
    // The arguments are the trigger, the target and the state left. The first three form a loop,
    // Inactive to RotateOnSpot to Roll and back; the last two name no source state, so they are
    // not tied to a step of it.
    animator.AddTriggerTransition("RotateOnSpot", "RotateOnSpot", "Inactive");
    animator.AddTriggerTransition("PrepareToRoll", "Roll", "RotateOnSpot");
    animator.AddTriggerTransition("StopRolling", "Inactive", "Roll");
    animator.AddTriggerTransition("Gate_Claw_Hit", "Claw_Hit");
    animator.AddTriggerTransition("Explode", "Explode");
}

}  // namespace

void EscortSceneSetup::Register(Engine::Application& app) {
    ResultSceneSetup::Register(app);
}

// Returns plain pointers to components that belong to the scene's objects; callers store them in
// the mode and do not delete them. Values missing from the map have defaults here or in the
// components, so an empty description still builds every object.
EscortSceneSetup::Payload EscortSceneSetup::AddPayloadObjects(const json& map) {
    const json escort = Section(map, "escort");
    GameObject::Create("SplineManager")->AddComponent<Battle::SplineManager>();

    const json crabData = Section(escort, "crab");
    Battle::KrabController* crab = nullptr;
    GameObject* crabObject = GameObject::Build("Krab", [&](GameObject& g) {
        g.SetTag("Krab");
        g.transform()->SetPosition(ReadVector(crabData, "position", {0, 0, 0}));
        auto* animator = g.AddComponent<Engine::Animator>();
        BuildKrabAnimator(*animator);
        g.AddComponent<Battle::KrabAnimationFlags>()->animator = animator;
        g.AddComponent<Engine::AudioSource>();
        g.AddComponent<Battle::KrabAudioListener>();
        // The crab's body, which the graves and cover spheres feel: a trigger on the default layer, so it
        // stops neither heroes nor shots, moved with the crab by a kinematic body.
        g.AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        auto* body = g.AddComponent<Engine::BoxCollider>();
        body->SetSize(ReadVector(crabData, "bodySize", {4, 3, 5}));
        body->SetCenter(ReadVector(crabData, "bodyCenter", {0, 1.5f, 0}));
        body->SetIsTrigger(true);
        crab = g.AddComponent<Battle::KrabController>();
        crab->_krabAnimator = animator;
        crab->PregameSpeed = ReadFloat(crabData, "pregameSpeed", crab->PregameSpeed);
        crab->GameSpeed = ReadFloat(crabData, "gameSpeed", crab->GameSpeed);
        crab->JumpSpeed = ReadFloat(crabData, "jumpSpeed", crab->JumpSpeed);
    });
    GameObject* sphere = GameObject::Create("GlowSphere");
    sphere->transform()->SetParent(crabObject->transform(), false);
    sphere->SetActive(false);
    auto* glow = crabObject->AddComponent<Battle::GlowSphereController>();
    glow->glowSphere = sphere;
    glow->sphereSpeed = ReadFloat(crabData, "sphereSpeed", glow->sphereSpeed);
    crab->KrabGlowSphere = glow;
    GameObject* wreck = GameObject::Create("DestroyedKrab");
    wreck->transform()->SetParent(crabObject->transform(), false);
    // Switched off before the destroyer is added, so that component is not on an active object at
    // any time during setup.
    wreck->SetActive(false);
    wreck->AddComponent<Battle::KrabDestroyer>();
    crab->_destroyedKrab = wreck;

    const json cameraData = Section(escort, "finalCamera");
    GameObject* rig = GameObject::Create("KrabCameraRig");
    rig->transform()->SetPosition(ReadVector(cameraData, "position", {0, 14, 30}));
    rig->transform()->SetRotation(Engine::Quat::Euler(ReadVector(cameraData, "rotation", {25, 0, 0})));
    GameObject* finalCamera = GameObject::Create("FinalCamera");
    finalCamera->transform()->SetParent(rig->transform(), false);
    auto* camera = finalCamera->AddComponent<Engine::Camera>();
    finalCamera->SetActive(false);
    auto* mover = rig->AddComponent<Battle::KrabCameraMover>();
    mover->finalCamera = camera;
    mover->moveDuration = ReadFloat(cameraData, "moveDuration", mover->moveDuration);
    crab->_krabCameraMover = mover;

    const json castleData = Section(escort, "castle");
    GameObject* castle = GameObject::Create("CastleExplosion");
    castle->transform()->SetPosition(ReadVector(castleData, "center", {0, 4, 60}));
    GameObject* island = GameObject::Create("IslandDownVFX");
    island->transform()->SetParent(castle->transform(), false);
    island->SetActive(false);
    auto* fall = castle->AddComponent<Battle::GameOverExplosion>();
    fall->CenterExplosions = castle->transform();
    fall->IslandDownVFX = island;
    // The castle body sinks (its mover) while a child of it shakes (its shaker), on game time.
    GameObject* body = GameObject::Create("Castle");
    body->transform()->SetParent(castle->transform(), false);
    auto* sink = body->AddComponent<UI::TweenPosition>();
    // sinkDepth is given as a positive distance and negated here: 10 moves the body to a local y
    // of -10.
    sink->to = {0, -ReadFloat(castleData, "sinkDepth", 10), 0};
    sink->duration = ReadFloat(castleData, "sinkTime", 10);
    sink->ignoreTimeScale = false;
    fall->castleObjectMover = sink;
    GameObject* shaking = GameObject::Create("CastleShake");
    // Both tweens set a position, so they need separate transforms; on one object they would
    // overwrite each other. Nested like this, the shake is added to the sinking.
    shaking->transform()->SetParent(body->transform(), false);
    auto* shake = shaking->AddComponent<UI::TweenPosition>();
    const float amplitude = ReadFloat(castleData, "shakeAmplitude", 0.15f);
    shake->from = {-amplitude, 0, 0};
    shake->to = {amplitude, 0, 0};
    shake->duration = ReadFloat(castleData, "shakePeriod", 0.1f);
    shake->style = UI::TweenStyle::PingPong;
    shake->ignoreTimeScale = false;
    fall->castleObjectShaker = shake;

    // The attackers' ship lowers its gangway after the start.
    GameObject::Build("Ship", [&](GameObject& g) {
        g.transform()->SetPosition(ReadVector(Section(escort, "ship"), "position", {0, 0, -64}));
        auto* animator = g.AddComponent<Engine::Animator>();
        animator->AddState("Closed", Engine::AnimationClip(1, true));
        animator->AddState("Open", Engine::AnimationClip(1, true));
        // There is no transition back, so an opened gangway stays open.
        animator->AddTriggerTransition("OpenTrail", "Open", "Closed");
        g.AddComponent<Battle::ShipOpenTrail>()->_animator = animator;
    });
    // The props the castle's fall hits: the map's props named in its castle section.
    auto* hits = GameObject::Create("FinalExplosions")->AddComponent<Battle::FinalExplosions>();
    if (const auto names = castleData.find("props"); names != castleData.end() && names->is_array())
        for (const json& name : *names) {
            // A wrong type, an unknown name and a prop without a damage handler all end in the
            // same error, and the loop goes on. dump prints any JSON value, so an entry such as 7
            // can be logged as well.
            GameObject* prop = name.is_string() ? GameObject::Find(name.get<std::string>()) : nullptr;
            auto* handler = prop ? prop->GetComponentInChildren<Heroes::DamageHandler>() : nullptr;
            if (handler)
                hits->destroyingObjects.emplace_back(handler);
            else
                Engine::Log::Error("[Escort] the castle's fall names a prop the map lacks: " + name.dump());
        }
    return {crab, fall};
}

void EscortSceneSetup::AddEscortObjects(const json& map) {
    LinkBotCommanders();
    const json escort = Section(map, "escort");
    GameObject::Create("BotCommandors")->AddComponent<AI::BotCommandorController>();
    // A client that becomes master brings in the bots that wait for their respawn, on time.
    if (auto* respawns = GameObject::FindObjectOfType<Battle::EscortRespawnSystem>(true))
        respawns->waitingBots = [] {
            // Looked up on each call instead of captured, so no pointer to an old scene's
            // commander is kept; without one, the list is empty.
            AI::BotCommandorController* commanders = AI::BotCommandorController::Instance();
            return commanders ? commanders->WaitingBots() : std::vector<Battle::BotRespawnRecord>{};
        };
    const Payload payload = AddPayloadObjects(map);
    GameObject::Build("EscortMode", [&](GameObject& g) {
        g.AddComponent<Net::NetworkView>()->SetViewId(BattleSceneSetup::kModeViewId);
        auto* mode = g.AddComponent<Battle::EscortModeController>();
        mode->KrabControl = payload.crab;
        mode->gameOverExplosion = payload.fall;
        // The map's props bring the gate and the catapult.
        mode->gateControl = GameObject::FindObjectOfType<Battle::Escort::WoodGateControl>(true);
        mode->catapultaControl = GameObject::FindObjectOfType<Battle::Escort::CatapultaController>(true);
        mode->woodGatePosition = ReadFloat(escort, "woodGatePosition", mode->woodGatePosition);
        mode->_replaceSpawnPointFactor =
            ReadFloat(escort, "_replaceSpawnPointFactor", mode->_replaceSpawnPointFactor);
    });
}

// Can run for each scene. The payload finder is set every time, while the link's callbacks are
// installed once: HasCommanders ends later calls early, and the installed callbacks keep working
// because they look up the current commander.
void EscortSceneSetup::LinkBotCommanders() {
    // The defenders guard the running round's crab.
    AI::BotEscortBehaviourModel::SetPayloadFinder([]() -> Engine::Transform* {
        auto* mode = Battle::EscortModeController::EscortInstance();
        auto* crab = mode ? mode->KrabControl.Get() : nullptr;
        return crab ? crab->transform() : nullptr;
    });
    Battle::EscortBotLink& link = Battle::EscortBotLink::Current();
    if (link.HasCommanders()) return;
    struct Relay {
        Engine::Ref<AI::BotCommandorController> source;
        Engine::Connection ready;
    };
    // One relay is shared by all the callbacks through the pointer they copy. With a relay each,
    // several would connect to the same commander and each would pass on the same ready event.
    auto relay = std::make_shared<Relay>();
    // The commanders are made anew with each battle scene: the relay follows the current one.
    const auto commanders = [relay]() -> AI::BotCommandorController* {
        AI::BotCommandorController* current = AI::BotCommandorController::Instance();
        // Connects only when the commander has changed. With commander A, the first call connects
        // and the next ones skip this; after a new scene brings B, the next call stores B and
        // connects to it. With no commander the relay is left as it is.
        if (current && relay->source.Get() != current) {
            relay->source = current;
            relay->ready = current->OnBotTeamReady.Connect(
                [](bool ready) { Battle::EscortBotLink::Current().OnBotTeamReady.Invoke(ready); });
        }
        return current;
    };
    // The two team types are separate and the copy is by position, so this order must follow the
    // field order of AI::TeamInfo.
    const auto toAi = [](const Battle::TeamInfo& t) {
        return AI::TeamInfo{t.teamNumber, t.playerCount, t.averageWeaponPower, t.averageCharPower};
    };
    link.prepareTeams = [commanders, toAi](const Battle::TeamInfo& one, const Battle::TeamInfo& two,
                                           int max) {
        // commanders() connects the ready event before PrepareTeams starts, so an event raised
        // during that call is still forwarded.
        if (AI::BotCommandorController* c = commanders()) {
            c->PrepareTeams(toAi(one), toAi(two), max);
        } else {
            Engine::Log::Error("[Escort] the battle has no bot commanders; the free places stay empty");
            // Ready is reported even so, to keep listeners from waiting for teams that nobody
            // prepares.
            Battle::EscortBotLink::Current().OnBotTeamReady.Invoke(true);
        }
    };
    link.playerInTeamDisconnected = [commanders](int team) {
        if (AI::BotCommandorController* c = commanders()) c->PlayerInTeamDisconnected(team);
    };
    link.playerInTeamConnected = [commanders](int team) {
        if (AI::BotCommandorController* c = commanders()) c->PlayerInTeamConnected(team);
    };
    link.botData = [commanders](std::int16_t id) -> std::optional<Battle::EscortBotIdentity> {
        // An absent commander and an unknown id look the same to the caller: both give nullopt.
        AI::BotCommandorController* c = commanders();
        const auto bot = c ? c->GetBotData(id) : nullptr;
        if (!bot) return std::nullopt;
        return Battle::EscortBotIdentity{bot->nickname, bot->team};
    };
    link.botKey = [](std::int16_t id) { return AI::BotIds::KeyOf(id); };
    link.roundEnd = [commanders] {
        if (AI::BotCommandorController* c = commanders()) c->RoundEnd();
    };
}

}  // namespace Quornix::Game
