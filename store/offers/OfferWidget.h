#pragma once

#include "foundation/windows/BaseWindow.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/TweenScale.h"

namespace Quornix::Store {

// The main menu's offers button: slides in while offers exist, out once one is bought, pulses on every
// fourth showing of the menu, and opens the bank on its offers.
class OfferWidget : public Engine::Component {
public:
    static constexpr int SHOW_MAIN_WINDOW_COUNT = 3;

    Engine::Ref<Engine::GameObject> _vfx;
    Engine::Ref<UI::TweenPosition> _moveTweener;
    Engine::Ref<UI::TweenScale> _scaleTweener;

    void OnClickButton();
    int ShowMainWindowCount() const { return _showMainWindowCount; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowIfNeed();
    void CheckTopWindow(Foundation::BaseWindow* top);
    int _showMainWindowCount = 0;
    Engine::Connection offersReady, topWindow, offersBought;
};

}  // namespace Quornix::Store
