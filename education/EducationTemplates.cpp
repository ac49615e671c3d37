#include "education/EducationTemplates.h"

#include <string>

#include "education/WarHorseGuide.h"
#include "foundation/util/TemplateBuilding.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/rendering/AnimationClip.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenGroup.h"

namespace Quornix::Education {

using Engine::GameObject;

void EducationTemplates::Register(Engine::Resources& resources) {
    resources.RegisterTemplate(std::string(WarHorseParentController::GuideTemplate), [](GameObject& go) {
        auto* anim = go.AddComponent<Engine::Animator>();
        anim->AddState("Hidden", Engine::AnimationClip(1, true));
        anim->AddState("Idle", Engine::AnimationClip(1, true));
        anim->AddState("Appear", Engine::AnimationClip(0.5, false, {{0.5, "Appeared", {}}}), "Idle");
        anim->AddState("Talk", Engine::AnimationClip(0.3, false, {{0.3, "ActivateProceed", {}}}), "Idle");
        anim->AddState("Dissapear", Engine::AnimationClip(0.5, false, {{0.5, "Dissaper", {}}}), "Hidden");
        anim->SetDefaultState("Hidden");
        for (const char* state : {"Appear", "Talk", "Dissapear"}) anim->AddTriggerTransition(state, state);
        GameObject* bubble = Foundation::AddChildObject(go, "Bubble");
        auto* guide = go.AddComponent<WarHorseGuide>();
        guide->_anim = anim;
        guide->_horseTexture = Foundation::AddChildObject(go, "Horse");
        guide->_bubleSprite = bubble;
        guide->_lineSprite = Foundation::AddChildObject(go, "Line");
        guide->_background = Foundation::AddChildObject(go, "Background");
        guide->_speachText = Foundation::AddChild<UI::Label>(go, "Text");
        guide->_speechAlphaOn = bubble->AddComponent<UI::TweenAlpha>();
        guide->_speechAlphaOff = bubble->AddComponent<UI::TweenGroup>();
        guide->_button = Foundation::AddButton(go, "Proceed");
    });
}

}  // namespace Quornix::Education
