#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Foundation {
class BaseWindow;
}

namespace Quornix::Ads {

// The main menu's offer-wall button; its highlight shows only while the main menu is on top.
class OfferwallWidget : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> _vfx;

    void OnClickButton();
    void CheckForTopWindow(Foundation::BaseWindow* topWindow);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Connection topWindowHandler;
};

}  // namespace Quornix::Ads
