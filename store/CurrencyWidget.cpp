/*
 * Keeps the currency and rank bar in step with two sources: profile currency events refresh the
 * amounts, and window events set the depth, visibility, bank button and rank panel. The window
 * connection belongs to one manager, so the frame update reconnects when the current manager
 * changes. A small reward spawns flying icons and then starts a coroutine that opens a credit on
 * the profile controller, counts the label up and closes the credit when the coroutine's frame is
 * destroyed. Opening the bank or the rank road goes through the store seams.
 */
#include "store/CurrencyWidget.h"

#include <algorithm>
#include <string>
#include <typeindex>

#include "data/ProfileController.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/audio/AudioController.h"
#include "foundation/util/SceneInstance.h"
#include "foundation/visuals/LittleStarMover.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Table.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/TweenScale.h"
#include "platform/ui/UITexture.h"
#include "store/StoreSeams.h"

namespace Quornix::Store {

CurrencyWidget* CurrencyWidget::Instance() {
    return Foundation::GetInstance<CurrencyWidget>();
}

void CurrencyWidget::Awake() {
    // A widget that fails to claim the instance leaves before connecting, so a duplicate never
    // handles currency or window events.
    if (!Foundation::ClaimKeptInstance(this)) return;
    currencyChanged = Data::ProfileController::OnCurrencyChanged().Connect([this] { UpdateCurrency(); });
    Subscribe();
}

void CurrencyWidget::Init() {
    Subscribe();
    UpdateGold();
    UpdateGems();
}

void CurrencyWidget::OnDestroy() {
    Foundation::ClearInstance(this);
}

void CurrencyWidget::Update() {
    // This widget can outlive a scene's window manager, so the held reference is compared with the
    // current one each frame. The instance check keeps a duplicate from subscribing.
    if (Instance() == this && subscribedTo.Get() != Foundation::WindowManager::Instance()) Subscribe();
}

void CurrencyWidget::Subscribe() {
    Foundation::WindowManager* current = Foundation::WindowManager::Instance();
    // Both tests are needed: the manager must be the same and the connection still live. Otherwise
    // the old connection is dropped first, so one event never reaches two handlers; without a
    // manager the widget stays disconnected until one appears.
    if (subscribedTo.Get() == current && windowHandler.Connected()) return;
    windowHandler.Disconnect();
    subscribedTo.Reset(current);
    if (current)
        windowHandler =
            current->OnSomeWindowVisible.Connect([this](Foundation::BaseWindow* w) { OnShowWindow(w); });
}

void CurrencyWidget::OnShowWindow(Foundation::BaseWindow* window) {
    Foundation::WindowManager* m = subscribedTo.Get();
    if (!m || !window) return;
    // The lookup uses the window's runtime class, not BaseWindow, so each concrete window type can
    // have its own settings.
    const auto settings = m->GetCurrencyWidgetSettings(std::type_index(typeid(*window)));
    // A window without settings leaves the bar exactly as the previous window set it.
    if (!settings) return;
    if (UI::Panel* p = _widgetPanel.Get()) p->depth = settings->lay + LayerAboveWindow;
    if (Engine::GameObject* w = _widget.Get()) w->SetActive(settings->isShowWidget);
    _isEnableToBankButton = settings->isEnableToBankButton;
    UpdateRankData();
    // The tween plays only when the wanted state differs from the remembered one, so moving
    // between two windows with the same setting does not replay it.
    if (_isRankVisible && !settings->isShowLevelPanel) {
        if (UI::TweenPosition* hider = _rankWidgetHider.Get()) hider->PlayForward();
        _isRankVisible = false;
    } else if (!_isRankVisible && settings->isShowLevelPanel) {
        if (UI::TweenPosition* hider = _rankWidgetHider.Get()) hider->PlayReverse();
        _isRankVisible = true;
    }
}

void CurrencyWidget::UpdateCurrency() {
    UpdateGold();
    UpdateGems();
    realMoneyPurchaseMark = false;
}

void CurrencyWidget::UpdateGold() {
    if (UI::Label* l = _goldLabel.Get()) l->text = std::to_string(Data::UserData::CurrentGold());
}

void CurrencyWidget::UpdateGems() {
    if (UI::Label* l = _gemsLabel.Get()) l->text = std::to_string(Data::UserData::CurrentGems());
}

void CurrencyWidget::UpdateRankData() {
    if (UI::Label* l = _expValue.Get()) l->text = std::to_string(Data::UserData::CurrentExp());
    UpdateFillExp();
    UpdateRankIcon();
    UpdateName();
    if (UI::Table* table = _widgetTable.Get()) table->Reposition();
}

// Measures progress between the current rank's score and the next one's: with scores 100 and 300,
// 150 experience gives 0.25. A missing table or row, the top rank and equal scores give 0, and so
// does experience exactly at the next score. The result is not clamped here.
float CurrencyWidget::ExpFill() {
    const auto ranks = Data::ServerData::ProgressRanks();
    if (!ranks || ranks->empty()) return 0;
    int highest = 0;
    for (const auto& row : *ranks)
        if (row) highest = std::max(highest, row->Number);
    const int rank = Data::UserData::CurrentRank();
    if (rank >= highest) return 0;
    const auto from = Data::ServerData::GetProgressRankModel(rank);
    const auto to = Data::ServerData::GetProgressRankModel(rank + 1);
    if (!from || !to || to->Scores == from->Scores) return 0;
    const int exp = Data::UserData::CurrentExp();
    if (exp == to->Scores) return 0;
    return static_cast<float>(exp - from->Scores) / static_cast<float>(to->Scores - from->Scores);
}

void CurrencyWidget::UpdateFillExp() {
    if (UI::Sprite* fill = _expFill.Get()) fill->SetFillAmount(ExpFill());
}

void CurrencyWidget::UpdateRankIcon() {
    UI::UITexture* icon = _rankIcon.Get();
    const auto& source = StoreSeams::Current().myRankIcon;
    if (icon && source) icon->mainTexture = source();
}

void CurrencyWidget::UpdateName() {
    UI::Label* label = _username.Get();
    // Before a profile is loaded the label keeps its old text; a loaded profile without a name
    // shows an empty one.
    Data::ProfileController* profiles = Data::UserData::profileController();
    if (label && profiles && profiles->CurrentProfile())
        label->text = profiles->CurrentProfile()->Name.value_or("");
}

void CurrencyWidget::SetEnableButtons(bool value) {
    if (UI::Button* b = _levelButton.Get()) b->SetIsEnabled(value);
    if (UI::Button* b = _toBankButton.Get()) b->SetIsEnabled(value);
}

void CurrencyWidget::OnBankButtonClick() {
    // The flag starts false and is set from window settings, so the button does nothing until a
    // window that allows it has been shown.
    if (!_isEnableToBankButton) return;
    StoreSeams::ShowBank();
}

void CurrencyWidget::OnRankButtonClick() {
    if (!_isEnableRankButton) return;
    if (const auto& show = StoreSeams::Current().showRankRoad)
        show(false);
    else
        Engine::Log::Warning("[Store] No rank road window is set up");
}

void CurrencyWidget::ShowSmallCurrencyReward(CurrencyType currency, int amount,
                                             std::function<void()> callback, const Engine::Vector3& position,
                                             std::optional<int> grantedAt) {
    const bool gold = currency == CurrencyType::Gold;
    UI::TweenScale* pulse = gold ? _goldTweenScale.Get() : _gemsTweenScale.Get();
    const std::string icon = gold ? "coin_icon" : "gem_icon";
    // Icons are parented to the bank button when there is one, otherwise to the bar itself.
    Engine::Transform* parent = _toBankButton ? _toBankButton->transform() : transform();
    Engine::Vector3 offset{0};
    if (Foundation::WindowManager* m = Foundation::WindowManager::Instance())
        if (Foundation::BaseWindow* top = m->TopWindow()) offset = top->transform()->LocalPosition();
    const int depth = (_widgetPanel ? _widgetPanel->depth : 0) + 1;
    Engine::Resources& resources = Engine::Application::Require().GetResources();
    for (const std::string& path : _bankRewardAnimPrefs) {
        // An amount below 1 spawns no icons, but the callback and the count-up below still run.
        if (amount < 1) break;
        // The cap applies to each template: an amount of 50 with two templates makes 40 icons,
        // while an amount of 3 makes 6.
        for (int i = 0; i < std::min(amount, kMostFlyingIcons); ++i) {
            Engine::GameObject* copy = resources.Instantiate(path, parent);
            if (!copy) continue;
            copy->transform()->SetLocalScale(Engine::Vector3(1));
            copy->transform()->SetPosition(position);
            if (auto* widget = copy->GetComponent<UI::Widget>()) widget->depth = depth;
            auto* mover = copy->GetComponent<Foundation::LittleStarMover>();
            if (!mover) continue;
            mover->targetIconTweeenScale.Reset(pulse);
            // Without a pulse tween for this currency, the icons fly to their parent instead.
            mover->finish.Reset(pulse ? pulse->transform() : parent);
            mover->offset = offset;
            mover->minSpeed = 0.7f;
            mover->maxSpeed = 1.4f;
            if (UI::Sprite* sprite = mover->sprite.Get()) sprite->spriteName = icon;
        }
    }
    // The callback runs before the count-up is created, so any change it makes to the counts is
    // already in the starting amount read there.
    if (callback) callback();
    StartCoroutine(MoveCurrencyUp(currency, amount, grantedAt));
}

Engine::Routine CurrencyWidget::MoveCurrencyUp(CurrencyType currency, int amount,
                                               std::optional<int> grantedAt) {
    const bool gold = currency == CurrencyType::Gold;
    // Counted while the routine lives, stopped or not; a count-up stopped early credits nothing.
    struct Running {
        int& count;
        int credit = 0;
        bool done = false;
        explicit Running(int& c) : count(c) { ++count; }
        // Runs when the coroutine frame is destroyed, whether it finished or was stopped, so each
        // begun count-up is matched by one decrement and one EndCredit call. The count is a
        // reference to the widget's member, so the widget must still exist at that point.
        ~Running() {
            --count;
            if (Data::ProfileController* profiles = Data::UserData::profileController())
                profiles->EndCredit(credit, done);
        }
    } running(countUps);
    if (Data::ProfileController* profiles = Data::UserData::profileController())
        running.credit = profiles->BeginCredit(currency, amount, grantedAt);
    const int start = gold ? Data::UserData::CurrentGold() : Data::UserData::CurrentGems();
    bool soundPlayed = false;
    double t = 0;
    // The time counts from the frame after the tap.
    co_await Engine::NextFrame{};
    while (true) {
        t += Engine::Time::DeltaTime();
        if (t > kCountUpDelay) {
            // Half the amount is added per second from t = 0, so the full sum is reached at 2
            // seconds, matching LITTLE_COIN_FLYING_TIME; change the two together. From 50 with a
            // reward of 100, the label shows 100 at 1 second and 150 at 2. Because the delay only
            // hides the start, the first visible value already includes about 40% of the reward.
            // The minimum stops a long frame from overshooting.
            const double shown = std::min<double>(start + amount, start + t * amount * 0.5);
            if (UI::Label* label = gold ? _goldLabel.Get() : _gemsLabel.Get())
                label->text = std::to_string(static_cast<long long>(shown));
            if (!soundPlayed) {
                soundPlayed = true;
                if (AudioSystem::AudioController* audio = AudioSystem::AudioController::Instance())
                    audio->PlayUIClip(AudioSystem::AudioClipTypeEnum::AddCurrency,
                                      AudioSystem::ACParams(0.1f));
            }
        }
        if (t >= LITTLE_COIN_FLYING_TIME) {
            // Must be set before returning, because the destructor of `running` passes it on to
            // tell a finished count-up from a stopped one.
            running.done = true;
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

}  // namespace Quornix::Store
