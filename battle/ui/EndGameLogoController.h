#pragma once
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/ui/TweenColor.h"

namespace Quornix::Battle {

// The win or defeat logo with its text and backgrounds, and the "attack" or "defend" intro at the hero
// choice. The draw logo is never shown.
class EndGameLogoController : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> _redBackground, _blueBackground;
    Engine::Ref<UI::TweenColor> _attackTween, _defendTween;
    Engine::Ref<Engine::GameObject> _winLogo, _drawLogo, _defeatLogo, _winText, _defeatText;
    bool IsShowIntroLabel = true;

    // The other logo is left as it is.
    void ShowWinOrDefeatLogo(bool isWin, bool isShowText);
    void HideLogo();
    void SetBlueBackgroundActive(bool value) { SetShown(_blueBackground, value); }
    void SetRedBackgroundActive(bool value) { SetShown(_redBackground, value); }
    void ShowAttackOrDefend(bool isAttack);

    static bool IsShown(const Engine::Ref<Engine::GameObject>& object) {
        return object && object->ActiveSelf();
    }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    static void SetShown(const Engine::Ref<Engine::GameObject>& object, bool value) {
        if (auto* o = object.Get()) o->SetActive(value);
    }
};

// A button that shows one set of objects and hides another.
class PauseButtonClick : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> EnableOnClick;
    std::vector<Engine::Ref<Engine::GameObject>> DisableOnClick;

    void OnClick() {
        for (auto& o : EnableOnClick)
            if (o) o->SetActive(true);
        for (auto& o : DisableOnClick)
            if (o) o->SetActive(false);
    }

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Battle
