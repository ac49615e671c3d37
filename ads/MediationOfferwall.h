#pragma once
#include <nlohmann/json.hpp>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::Ads {

// Listens to the mediation network's offer wall and turns credited offers into gems: the server's gem
// count is the truth, so the local count is brought up to it.
class MediationOfferwall : public Engine::Component {
public:
    static MediationOfferwall* instance();

    void ShowOfferwall();
    static void CheckNewOfferWallCredits();
    void OfferwallAdCreditedEvent(const nlohmann::json& credits);
    int Updates() const { return updates; }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Routine UpdateHardCurrency();

    Engine::Connection closed, opened, showFailed, credited, creditsFailed, available;
    int updates = 0;
};

}  // namespace Quornix::Ads
