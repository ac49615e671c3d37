#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/CurrencyType.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace Quornix::UI {
class Button;
class Label;
class Panel;
class Sprite;
class Table;
class TweenPosition;
class TweenScale;
class UITexture;
}  // namespace Quornix::UI

namespace Quornix::Foundation {
class BaseWindow;
class WindowManager;
}  // namespace Quornix::Foundation

namespace Quornix::Store {

// The gold, gems and rank bar over the windows. The first one created is the instance and survives scene
// loads; later ones remove themselves. It follows the window on top of the current window manager. Its
// small currency reward is where every gold and gem reward reaches the local profile: at the end of the
// count-up.
class CurrencyWidget : public Engine::Component {
public:
    using CurrencyType = Data::CurrencyType;
    static constexpr float LITTLE_COIN_FLYING_TIME = 2.0f;
    static constexpr int LayerAboveWindow = 10;
    // At most this many icons fly per template and reward.
    static constexpr int kMostFlyingIcons = 20;
    // The label starts counting up after this part of the flight.
    static constexpr float kCountUpDelay = 0.8f;

    Engine::Ref<UI::Button> _toBankButton, _levelButton;
    Engine::Ref<UI::TweenPosition> _rankWidgetHider;
    Engine::Ref<UI::Label> _goldLabel, _gemsLabel;
    Engine::Ref<UI::TweenScale> _goldTweenScale, _gemsTweenScale;
    Engine::Ref<UI::Table> _widgetTable;
    Engine::Ref<UI::Label> _username;
    Engine::Ref<UI::UITexture> _rankIcon;
    Engine::Ref<UI::Label> _expValue;
    Engine::Ref<UI::Sprite> _expFill;
    Engine::Ref<Engine::GameObject> _widget;
    Engine::Ref<UI::Panel> _widgetPanel;
    // Resource paths of the flying icon templates; each carries a flying-icon mover.
    std::vector<std::string> _bankRewardAnimPrefs;
    // Set by a real-money purchase until the next currency update.
    bool realMoneyPurchaseMark = false;

    static CurrencyWidget* Instance();

    // Run on every entry into the main menu: follows the window manager and shows the amounts.
    void Init();
    void UpdateCurrency();
    void UpdateGold();
    void UpdateGems();
    void UpdateRankData();
    void SetEnableButtons(bool value);
    void OnBankButtonClick();
    void OnRankButtonClick();
    // Icons fly from `position` into the bar, the label counts up, and at the end the amount is added to
    // the local profile. The callback, when given, runs at once.
    // `grantedAt`: the revision of the local counts when the backend granted the amount, when known.
    void ShowSmallCurrencyReward(CurrencyType currency, int amount, std::function<void()> callback,
                                 const Engine::Vector3& position,
                                 std::optional<int> grantedAt = std::nullopt);

    bool IsShownOverWindow() const { return _widget && _widget->ActiveSelf(); }
    bool IsRankVisible() const { return _isRankVisible; }
    bool IsBankButtonEnabled() const { return _isEnableToBankButton; }
    // A count-up is running: its amount is not in the profile yet.
    bool IsCountingUp() const { return countUps > 0; }
    // The experience fill toward the next rank.
    static float ExpFill();

protected:
    void Awake() override;
    // Follows the window manager of the current scene.
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void OnShowWindow(Foundation::BaseWindow* window);
    void UpdateFillExp();
    void UpdateRankIcon();
    void UpdateName();
    Engine::Routine MoveCurrencyUp(CurrencyType currency, int amount, std::optional<int> grantedAt);

    bool _isEnableToBankButton = false;
    bool _isEnableRankButton = true;
    bool _isRankVisible = true;
    Engine::Connection windowHandler;
    int countUps = 0;
    Engine::Connection currencyChanged;
    Engine::Ref<Foundation::WindowManager> subscribedTo;
};

}  // namespace Quornix::Store
