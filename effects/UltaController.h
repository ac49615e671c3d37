#pragma once
#include "heroes/HeroSeams.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

namespace Quornix::Effects {

// A hero's ulta component: the hooks the hero's health and regeneration use. The ulta behaviours
// themselves drive StartUlta and EndUlta.
class UltaController : public Engine::Component, public Heroes::HeroUlta {
public:
    bool IsUsingNow() const override { return usingNow; }

    void StartUlta() { SetWorking(true); }
    void EndUlta() { SetWorking(false); }
    // Forwarded to the hero's damage handler.
    void EnableInvulnerable();
    void DisableInvulnerable();

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    void SetWorking(bool value) {
        if (usingNow == value) return;
        usingNow = value;
        OnUltaWork.Invoke(value);
    }
    bool usingNow = false;
};

// The battle HUD's ulta button.
class UltaButtonController : public Engine::Component {
public:
    void SetEnable(bool value) { enabled = value; }
    bool IsEnable() const { return enabled; }

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    bool enabled = true;
};

// Which ulta animation each character plays.
struct UltaAssigner {
    // 0 for a character without ulta data.
    static float GetUltaAnimationByID(int characterId);
};

}  // namespace Quornix::Effects
