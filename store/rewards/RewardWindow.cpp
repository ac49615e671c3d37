/*
 * Presents one granted reward: ShowWindow packs its type and data into settings, OnShow unpacks
 * them and starts the one routine that fits the type. Currency, experience, item and new-map
 * rewards share a path: CreateReward stores a template instance in _triggerToProceed,
 * WaitWhileRewardExists polls that reference, and the routine moves on once the object is gone. A
 * chest instead uses a model the window already holds and waits until it turns inactive. Gold and
 * gems are credited as part of their presentation; the other routines only display.
 */
#include "store/rewards/RewardWindow.h"

#include "data/ProfileController.h"
#include "data/UserData.h"
#include "foundation/audio/AudioController.h"
#include "foundation/windows/WindowManager.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/ui/Widget.h"
#include "store/CurrencyWidget.h"
#include "store/rewards/BankRewardGoldGemController.h"
#include "store/rewards/ChestRewardCardController.h"
#include "store/rewards/ChestRewardGoldController.h"
#include "store/rewards/LevelUpRewardController.h"

namespace Quornix::Store {

namespace N = VantrelLab::Nivorn;

namespace {
void PlayLootGet() {
    if (AudioSystem::AudioController* audio = AudioSystem::AudioController::Instance())
        audio->PlayUIClip(AudioSystem::AudioClipTypeEnum::LootGet);
}
}  // namespace

// OnShow casts back to exactly RewardWindowSettings, so the payload type here and the cast there
// must change together.
Foundation::WindowShowSettings RewardWindow::GetSettings(RewardType rewardType, const RewardData& data) {
    return Foundation::WindowShowSettings{RewardWindowSettings{rewardType, data}};
}

RewardWindow* RewardWindow::ShowWindow(RewardType rewardType, const RewardData& data) {
    Foundation::WindowManager* manager = Foundation::WindowManager::Instance();
    if (!manager) {
        Engine::Log::Error("[Rewards] No window manager shows the reward");
        return nullptr;
    }
    const auto settings = GetSettings(rewardType, data);
    return manager->ShowWindow<RewardWindow>(&settings);
}

// The background button goes off first and comes back on only in WaitWhileRewardExists, once the
// reward object is gone. A payload of another type leaves the window open with no presentation,
// and Shown and Showings keep their earlier values.
void RewardWindow::OnShow(const std::any& windowData) {
    showWidget = true;
    BaseWindow::OnShow(windowData);
    SetBackgroundButton(false);
    const auto* settings = std::any_cast<RewardWindowSettings>(&windowData);
    if (!settings) {
        Engine::Log::Error("[Rewards] The reward window was shown without a reward");
        return;
    }
    shown = *settings;
    ++showings;
    // The routines take RewardData by value because they run on over later frames, while settings
    // only points into the caller's windowData.
    switch (settings->rewardType) {
        case RewardType::Gold:
            StartCoroutine(ShowCurrency(CurrencyType::Gold, settings->data, true));
            break;
        case RewardType::Gems:
            StartCoroutine(ShowCurrency(CurrencyType::Gems, settings->data, true));
            break;
        case RewardType::Chest:
            StartCoroutine(ShowChest(settings->data.rarity));
            break;
        case RewardType::NewMap:
            StartCoroutine(ShowNewMap());
            break;
        case RewardType::Expirience:
            StartCoroutine(ShowExperience(settings->data));
            break;
        case RewardType::Weapon:
        case RewardType::Character:
            StartCoroutine(ShowCard(settings->data));
            break;
    }
}

// Destroys a reward still on screen before the base class hides the window, so the next showing
// starts with an empty _triggerToProceed.
void RewardWindow::Hide() {
    if (Engine::GameObject* reward = _triggerToProceed.Get()) Engine::Object::Destroy(reward);
    _triggerToProceed.Reset();
    BaseWindow::Hide();
}

void RewardWindow::SetBackgroundButton(bool enabled) {
    if (UI::Button* button = _backgroundButton.Get()) button->SetIsEnabled(enabled);
}

// Parents the card to the reward container, or to the window itself when there is none. On a
// missing template _triggerToProceed is left as it was, normally empty, so a following
// WaitWhileRewardExists finishes at once instead of hanging.
Engine::GameObject* RewardWindow::CreateReward(const std::string& path) {
    Engine::Transform* parent = _rewardContainer ? _rewardContainer->transform() : transform();
    Engine::GameObject* reward = Engine::Application::Require().GetResources().Instantiate(path, parent);
    if (!reward) {
        Engine::Log::Error("[Rewards] No reward template " + path);
        return nullptr;
    }
    if (auto* widget = reward->GetComponent<UI::Widget>()) widget->depth = 10;
    _triggerToProceed.Reset(reward);
    return reward;
}

Engine::Routine RewardWindow::WaitWhileRewardExists() {
    while (_triggerToProceed) co_await Engine::NextFrame{};
    SetBackgroundButton(true);
}

// Does not hide the window after its wait: the card can be gone while the currency bar is still
// counting, so closing is left to the callback handed to the bar.
Engine::Routine RewardWindow::ShowCurrency(CurrencyType currency, RewardData data, bool closing) {
    PlayLootGet();
    Engine::GameObject* reward = CreateReward(_reward);
    auto* card = reward ? reward->GetComponent<BankRewardGoldGemController>() : nullptr;
    if (!card) {
        // Without the card the amount would never reach the profile: it is credited at once.
        Engine::Log::Error("[Rewards] The currency card cannot be shown; the amount is credited directly");
        if (Data::ProfileController* profiles = Data::UserData::profileController()) {
            if (currency == CurrencyType::Gold)
                profiles->AddGold(data.amount);
            else
                profiles->AddGems(data.amount);
        }
        // The template may have loaded without the expected controller. The reference is cleared
        // here so that Hide does not destroy the same object a second time.
        if (reward) Engine::Object::Destroy(reward);
        _triggerToProceed.Reset();
        Hide();
        co_return;
    }
    card->Init(currency, data);
    // The callback holds a Ref, not a bare this, because the count-up may finish after the window
    // has been destroyed; the close step then does nothing.
    Engine::Ref<RewardWindow> self(this);
    card->callbackAction = [self, currency, amount = data.amount, grantedAt = data.grantedAt,
                            closing](const Engine::Vector3& from) {
        std::function<void()> close;
        if (closing)
            close = [self] {
                if (RewardWindow* w = self.Get()) w->Hide();
            };
        // With a bar, crediting and closing are both handed over and the early return keeps the
        // amount from being added twice. Without one, both happen right here.
        if (CurrencyWidget* bar = CurrencyWidget::Instance()) {
            bar->ShowSmallCurrencyReward(currency, amount, close, from, grantedAt);
            return;
        }
        Engine::Log::Error("[Rewards] No currency bar counts the amount up; it is credited directly");
        if (Data::ProfileController* profiles = Data::UserData::profileController()) {
            if (currency == CurrencyType::Gold)
                profiles->AddGold(amount);
            else
                profiles->AddGems(amount);
        }
        if (close) close();
    };
    co_await WaitWhileRewardExists();
}

// Middle, Epic and Special have their own models and every other rarity uses the wooden one, which
// also stands in for a model that is not assigned.
Engine::Routine RewardWindow::ShowChest(N::RarityLevel rarity) {
    ChestItem* model = rarity == N::RarityLevel::Middle    ? _blueChest.Get()
                       : rarity == N::RarityLevel::Epic    ? _pinkChest.Get()
                       : rarity == N::RarityLevel::Special ? _redChest.Get()
                                                           : _woodChest.Get();
    if (!model) model = _woodChest.Get();
    if (!model) {
        Engine::Log::Error("[Rewards] The reward window has no chest model");
        Hide();
        co_return;
    }
    falling.Reset(model);
    Engine::Ref<ChestItem> chest(model);
    Engine::Transform* t = model->transform();
    // The model is reused between showings and still stands where it last landed, so it is put
    // back at the top before it becomes visible.
    t->SetLocalPosition(DEFAULT_CHEST_POSITION());
    model->gameObject()->SetActive(true);
    // Falls from y 430 to -76, 506 units at 3314 per second, or about 0.15 s. With a fixed step of
    // 0.02 s each step is 66.28 units, so the eighth ends the loop at about -100: the last step
    // may overshoot, as y is not clamped.
    while (chest && t->LocalPosition().y > Y_POINT_FOR_CHEST_OPEN) {
        co_await Engine::WaitForFixedStep{};
        // The model can be destroyed during the wait, and t is a plain pointer into it, so the
        // reference is tested again before t is used.
        if (!chest) break;
        Engine::Vector3 p = t->LocalPosition();
        p.y -= static_cast<float>(DELTA_PATH * Engine::Time::FixedDeltaTime());
        t->SetLocalPosition(p);
    }
    if (chest) chest->OpenFull();
    while (chest && chest->gameObject()->ActiveSelf()) co_await Engine::NextFrame{};
    falling.Reset();
    Hide();
}

// Reuses the gold card template, switching its experience picture and label on and its usual icon
// off. For an amount of 25 the label reads "[5ce6c0]Exp[-] 25", where the brackets start and end
// the colour.
Engine::Routine RewardWindow::ShowExperience(RewardData data) {
    PlayLootGet();
    Engine::GameObject* reward = CreateReward(_gold);
    if (reward) {
        reward->transform()->SetLocalPosition(Engine::Vector3(0));
        if (auto* card = reward->GetComponent<ChestRewardGoldController>()) {
            if (Engine::GameObject* picture = card->_rewardPictureExp.Get()) picture->SetActive(true);
            if (UI::Label* label = card->_expLabel.Get()) {
                label->gameObject()->SetActive(true);
                std::string text = "[";
                text += EXP_TEXT_COLOR;
                text += "]Exp[-] ";
                text += std::to_string(data.amount);
                label->text = std::move(text);
            }
            if (Engine::GameObject* icon = card->_rewardIcon.Get()) icon->SetActive(false);
        }
    }
    co_await WaitWhileRewardExists();
    Hide();
}

// Serves both heroes and weapons, since the card is filled from the item id and amount alone. If
// no card could be made, the wait ends at once and the window hides.
Engine::Routine RewardWindow::ShowCard(RewardData data) {
    PlayLootGet();
    if (Engine::GameObject* reward = CreateReward(_card))
        if (auto* card = reward->GetComponent<ChestRewardCardController>())
            card->InitReward(data.itemId, data.amount);
    co_await WaitWhileRewardExists();
    Hide();
}

// Here the card's own callback hides the window, which also destroys the card; the routine itself
// never calls Hide.
Engine::Routine RewardWindow::ShowNewMap() {
    if (Engine::GameObject* reward = CreateReward(_levelUpReward)) {
        if (auto* card = reward->GetComponent<LevelUpRewardController>()) {
            card->Init();
            Engine::Ref<RewardWindow> self(this);
            card->callbackAction = [self] {
                if (RewardWindow* w = self.Get()) w->Hide();
            };
        }
    }
    co_await WaitWhileRewardExists();
}

}  // namespace Quornix::Store
