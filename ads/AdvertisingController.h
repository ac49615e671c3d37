#pragma once
#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Routine.h"

namespace VantrelLab::Nivorn::Advertising {
struct AdvertisingSettings;
}

namespace Quornix::Ads {

// The server's advertising rules. For now it loads the settings record; the rule queries come later.
// One per application, on an object kept across scene loads.
class AdvertisingController : public Engine::Component {
public:
    static AdvertisingController* Instance();
    // The controller, made on a kept object when there is none yet.
    static AdvertisingController& Ensure();

    Engine::Event<> succsessCallBack;
    Engine::Event<> exceptionCallBack;

    // Starts loading the settings from the backend.
    void UpdateData();
    const VantrelLab::Nivorn::Advertising::AdvertisingSettings* Settings() const { return _adSettings.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine LoadSettingsData();

    std::shared_ptr<VantrelLab::Nivorn::Advertising::AdvertisingSettings> _adSettings;
};

}  // namespace Quornix::Ads
