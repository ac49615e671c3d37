#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace Quornix::UI {
class Label;
class Panel;
}  // namespace Quornix::UI

namespace Quornix::Foundation {
class BaseWindow;
class WindowManager;
}  // namespace Quornix::Foundation

namespace Quornix::Store {

// The gold, gems and rank bar over the windows. The first one created is the instance and survives scene
// loads; later ones remove themselves. It places itself above the window on top of the window stack.
class CurrencyWidget : public Engine::Component {
public:
    static constexpr int LayerAboveWindow = 10;

    // Gold and gems shown; without a source set, the current profile's.
    struct Currency {
        int soft = 0;
        int hard = 0;
    };
    using CurrencySource = std::function<Currency()>;

    Engine::Ref<UI::Label> goldLabel;
    Engine::Ref<UI::Label> gemsLabel;
    Engine::Ref<UI::Panel> panel;
    // Set by a real-money purchase until the next currency update.
    bool realMoneyPurchaseMark = false;

    static CurrencyWidget* Instance();
    static void SetCurrencySource(CurrencySource source);

    // Rewrites the gold and gems labels from the current profile and clears the purchase mark.
    void UpdateCurrency();
    bool IsShownOverWindow() const { return shown; }
    bool IsLevelPanelShown() const { return levelPanelShown; }
    bool IsBankButtonEnabled() const { return bankButtonEnabled; }

protected:
    void Awake() override;
    // Follows the window manager of the current scene.
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void OnWindowOnTop(Foundation::BaseWindow* window);
    bool shown = false;
    bool levelPanelShown = false;
    bool bankButtonEnabled = false;
    Engine::Connection windowHandler;
    Engine::Connection currencyChanged;
    Engine::Ref<Foundation::WindowManager> subscribedTo;
};

}  // namespace Quornix::Store
