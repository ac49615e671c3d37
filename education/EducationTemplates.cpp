/*
 * Registers one template, under the key WarHorseParentController::GuideTemplate, whose builder
 * puts the tutorial's guide together in code. The animator and the bubble are made first, then the
 * guide component, whose fields are pointed at the animator and at children of the same object.
 * The builder captures nothing, so it does not depend on anything in Register staying alive.
 */
#include "education/EducationTemplates.h"

#include <string>

#include "education/WarHorseGuide.h"
#include "foundation/util/TemplateBuilding.h"
#include "foundation/windows/SpeakerWindow.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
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
        SpeakerWindow::BuildGuideAnimator(*anim);
        anim->SetDefaultState("Hidden");
        GameObject* bubble = Foundation::AddChildObject(go, "Bubble");
        auto* guide = go.AddComponent<WarHorseGuide>();
        guide->_anim = anim;
        guide->_horseTexture = Foundation::AddChildObject(go, "Horse");
        guide->_bubleSprite = bubble;
        guide->_lineSprite = Foundation::AddChildObject(go, "Line");
        guide->_background = Foundation::AddChildObject(go, "Background");
        guide->_speachText = Foundation::AddChild<UI::Label>(go, "Text");
        // Both tweens sit on the bubble, the same object _bubleSprite points to, which is why it
        // is kept in a local.
        guide->_speechAlphaOn = bubble->AddComponent<UI::TweenAlpha>();
        guide->_speechAlphaOff = bubble->AddComponent<UI::TweenGroup>();
        guide->_button = Foundation::AddButton(go, "Proceed");
    });
}

}  // namespace Quornix::Education
