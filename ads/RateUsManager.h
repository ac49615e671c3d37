#pragma once
#include <string>
#include <string_view>

#include "foundation/windows/BaseWindow.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::UI {
class Button;
class Label;
}  // namespace Quornix::UI

namespace Quornix::Ads {

// Asks a player from stored level 3 on, after the first battle of an app run, to rate the game; a player
// back from the store page claims the gem reward once.
class RateUsManager : public Engine::Component {
public:
    static constexpr int LEVEL_FOR_RATE_US = 3;
    static constexpr std::string_view RATE_US_BEFORE_KEY = "msg.WarHorse.rateus.query";
    static constexpr std::string_view RATE_US_REWARD_KEY = "msg.WarHorse.rateus.reward";
    static constexpr int kClaimWaitMs = 100000;

    static void ShowRateUsIfNeed();
    static bool IsNeedShowRateUs();
    static void WaitForComplete();
    static bool IsWaitingForRate();

    void RateUsComplete();
    Engine::Routine GetRateRewardFromServer();
    static Engine::Routine ShowRewardForRate(int gemAmount);

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::Connection resumeHandler;
};

// The prompt: the gem reward, a button to the store page and one for later.
class RateUsWindow : public Foundation::BaseWindow {
public:
    std::string STORE_URL = "https://play.google.com/store/apps/details?id=com.vantrellab.quornix";
    Engine::Ref<UI::Label> _rewardCount;
    Engine::Ref<UI::Button> reviewButton;
    Engine::Ref<UI::Button> laterButton;

    static RateUsWindow* ShowWindow();

    void OnShow(const std::any& windowData) override;
    void OnReviewButtonClick();
    void OnLaterButtonClick() { Hide(); }

protected:
    void Awake() override;
};

// Opens a store link from a button.
class OpenStorePage : public Engine::Component {
public:
    std::string Android;
    void OpenStore();

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Ads
