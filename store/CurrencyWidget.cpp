#include "store/CurrencyWidget.h"

#include <string>
#include <typeindex>

#include "data/ProfileController.h"
#include "data/UserData.h"
#include "foundation/util/SceneInstance.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

namespace Quornix::Store {

namespace {
struct CurrencySourceSlot {
    CurrencyWidget::CurrencySource source;
};
}  // namespace

CurrencyWidget* CurrencyWidget::Instance() {
    return Foundation::GetInstance<CurrencyWidget>();
}

void CurrencyWidget::SetCurrencySource(CurrencySource source) {
    Engine::AppStatic<CurrencySourceSlot>::Get().source = std::move(source);
}

void CurrencyWidget::Awake() {
    if (!Foundation::ClaimKeptInstance(this)) return;
    currencyChanged = Data::ProfileController::OnCurrencyChanged().Connect([this] { UpdateCurrency(); });
    Subscribe();
}

void CurrencyWidget::OnDestroy() {
    Foundation::ClearInstance(this);
}

void CurrencyWidget::Update() {
    if (Instance() == this && subscribedTo.Get() != Foundation::WindowManager::Instance()) Subscribe();
}

void CurrencyWidget::Subscribe() {
    windowHandler.Disconnect();
    subscribedTo.Reset(Foundation::WindowManager::Instance());
    if (Foundation::WindowManager* m = subscribedTo.Get())
        windowHandler =
            m->OnSomeWindowVisible.Connect([this](Foundation::BaseWindow* w) { OnWindowOnTop(w); });
}

void CurrencyWidget::OnWindowOnTop(Foundation::BaseWindow* window) {
    Foundation::WindowManager* m = subscribedTo.Get();
    if (!m || !window) return;
    auto settings = m->GetCurrencyWidgetSettings(std::type_index(typeid(*window)));
    if (!settings) return;
    if (UI::Panel* p = panel.Get()) {
        p->depth = settings->lay + LayerAboveWindow;
        p->alpha = settings->isShowWidget ? 1.0f : 0.0f;
    }
    shown = settings->isShowWidget;
    levelPanelShown = settings->isShowLevelPanel;
    bankButtonEnabled = settings->isEnableToBankButton;
}

void CurrencyWidget::UpdateCurrency() {
    auto& slot = Engine::AppStatic<CurrencySourceSlot>::Get();
    const Currency c =
        slot.source ? slot.source() : Currency{Data::UserData::CurrentGold(), Data::UserData::CurrentGems()};
    if (UI::Label* l = goldLabel.Get()) l->text = std::to_string(c.soft);
    if (UI::Label* l = gemsLabel.Get()) l->text = std::to_string(c.hard);
    realMoneyPurchaseMark = false;
}

}  // namespace Quornix::Store
