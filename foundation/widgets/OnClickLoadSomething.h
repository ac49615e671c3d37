#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/ui/UIEventHandler.h"

namespace Quornix::Foundation {

enum class ResourceTypeOption : std::uint8_t { Scene = 0, Web = 1 };

// A button that opens a scene (replacing the current one) or a web address.
class OnClickLoadSomething : public Engine::Component, public UI::UIEventHandler {
public:
    ResourceTypeOption ResourceTypeToLoad = ResourceTypeOption::Scene;
    std::string ResourceToLoad;

    void OnClick() override;

protected:
    bool WantsFrameCalls() const override { return false; }
};

// Quits the app when the back key goes down.
class QuitOnEscapeOrBack : public Engine::Component {
protected:
    void Update() override;
};

}  // namespace Quornix::Foundation
