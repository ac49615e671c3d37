/*
 * Builds the tutorial on the payload objects of an escort round, which EscortSceneSetup makes and
 * hands back as pointers. AddEducationObjects creates the guide's holder, the thumb hint and the
 * stages first and the mode object last, since the mode collects references to them. It has to run
 * after AddBattleObjects with Kind::Education, which supplies the respawn system and the interface
 * that the mode looks up.
 */
#include "app/game/EducationSceneSetup.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "app/game/BattleSceneSetup.h"
#include "app/game/EscortSceneSetup.h"
#include "battle/UIRootGame.h"
#include "battle/escort/CatapultaController.h"
#include "battle/escort/GameOverExplosion.h"
#include "battle/escort/KrabController.h"
#include "education/EducationRespawnSystem.h"
#include "education/EducationStages.h"
#include "education/EducationTemplates.h"
#include "education/EscortEducationController.h"
#include "education/WarHorseGuide.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/rendering/AnimationClip.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Game {

using Engine::GameObject;
namespace Ed = Education;

namespace {

// Makes one stage as a child of parent and returns its component, so the calls can fill the mode's
// list directly. T needs the stageName and IsCheckLastPlayer fields that are set here.
template <class T>
T* AddStage(GameObject& parent, const char* name, Ed::EscortEducationStage stage, bool waitsForPlayer) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent.transform(), false);
    T* component = go->AddComponent<T>();
    component->stageName = stage;
    component->IsCheckLastPlayer = waitsForPlayer;
    return component;
}

}  // namespace

void EducationSceneSetup::Register(Engine::Application& app) {
    Ed::EducationTemplates::Register(app.GetResources());
}

void EducationSceneSetup::AddEducationObjects(const nlohmann::json& map) {
    // A map without an object of this name is accepted, and the gate is only switched off, not
    // destroyed.
    if (GameObject* gate = GameObject::Find("WoodGate")) gate->SetActive(false);
    const EscortSceneSetup::Payload payload = EscortSceneSetup::AddPayloadObjects(map);

    GameObject* horse = GameObject::Create("WarHorseParent");
    auto* holder = horse->AddComponent<Ed::WarHorseParentController>();

    GameObject* thumbObject = GameObject::Create("RightThumb");
    GameObject* backlight = GameObject::Create("Backlight");
    backlight->transform()->SetParent(thumbObject->transform(), false);
    GameObject* thumbPicture = GameObject::Create("Thumb");
    thumbPicture->transform()->SetParent(thumbObject->transform(), false);
    auto* thumbAnimator = thumbPicture->AddComponent<Engine::Animator>();
    thumbAnimator->AddState("RightThumbRotate", Engine::AnimationClip(1, true));
    // The controller gets its parts by hand, so the backlight, picture and animator must exist
    // before these assignments.
    auto* thumb = thumbObject->AddComponent<Ed::EducationRightThumbController>();
    thumb->_backlight = backlight;
    thumb->_thumbGO = thumbPicture;
    thumb->_thumbAnimator = thumbAnimator;

    // The stages after the hero choice wait for the player's hero: the choice may still be open when
    // the first stage ends, and the ulta stage reads the hero's ulta when it starts.
    GameObject* stages = GameObject::Create("Stages");
    using Stage = Ed::EscortEducationStage;
    // Keep the entries in play order. Braced initialisers are evaluated left to right, so the
    // child objects under Stages are created in the same order.
    std::vector<Engine::Ref<Ed::BaseEscortEducationStage>> list{
        AddStage<Ed::Stage0_0_SelectHero>(*stages, "SelectHero", Stage::SelectHero, false),
        AddStage<Ed::Stage0_JoystickMove>(*stages, "JoystickMove", Stage::JoystickMove, true),
        AddStage<Ed::Stage1_JoystickRotate>(*stages, "JoystickRotate", Stage::JoystickRotate, true),
        AddStage<Ed::Stage2_BotsMassacre>(*stages, "BotAttack", Stage::BotAttack, true),
        AddStage<Ed::Stage3_UltaPlay>(*stages, "UltaPlay", Stage::UltaPlay, true),
        AddStage<Ed::Stage4_KrabForward>(*stages, "KrabForward", Stage::KrabForward, true),
        AddStage<Ed::Stage5_StormCastle>(*stages, "StormCastle", Stage::StormCastle, true)};

    GameObject::Build("EducationMode", [&](GameObject& g) {
        g.AddComponent<Net::NetworkView>()->SetViewId(BattleSceneSetup::kModeViewId);
        auto* mode = g.AddComponent<Ed::EscortEducationController>();
        mode->KrabControl = payload.crab;
        mode->gameOverExplosion = payload.fall;
        // The catapult is looked up by type, so a map without one leaves this reference null.
        mode->catapultaControl = GameObject::FindObjectOfType<Battle::Escort::CatapultaController>(true);
        mode->botRespawnSystem = GameObject::FindObjectOfType<Ed::EducationRespawnSystem>(true);
        mode->HorseControl = holder;
        mode->RightThumbControl = thumb;
        mode->UIRootGame = Battle::UIRootGame::Instance();
        // The list is moved out here and must not be read after the build.
        mode->_stages = std::move(list);
    });
}

}  // namespace Quornix::Game
