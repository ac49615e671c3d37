/*
 * Builds the result screen of an escort round in code and registers it together with the
 * data-version scene. The scene builder hangs the logos, the statistics table, the chest panel and
 * the Continue button under one root and hands them to a single EscortResultController. That
 * controller reaches the store's chest objects and the adverts through function hooks filled here.
 * Registering only stores the builders; the objects are made when a builder runs.
 */
#include "app/game/ResultSceneSetup.h"

#include "ads/AdvertisingController.h"
#include "ads/AdvertisingViewer.h"
#include "battle/results/EscortResultController.h"
#include "battle/results/EscortStatisticPanelController.h"
#include "data/ServerDataVersionController.h"
#include "foundation/util/TemplateBuilding.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/ui/TweenPosition.h"
#include "store/chests/ChestScaleContainer.h"
#include "store/chests/ChestShower.h"
#include "store/chests/SpeedUpInfoController.h"

namespace Quornix::Game {

using Engine::GameObject;
using Foundation::AddChild;
using Foundation::AddChildObject;

namespace {

// The child is switched off at once, so whoever keeps the returned pointer has to activate it
// before it can be seen.
GameObject* Hidden(GameObject& parent, const std::string& name) {
    GameObject* child = AddChildObject(parent, name);
    child->SetActive(false);
    return child;
}

// Each call adds a new tween instead of reusing one, so an object can carry several: the chest
// holder gets one from 0 to 1 and another from 1 to 1.1. All three axes take the same value.
UI::TweenScale* ScaleTween(GameObject& on, float from, float to, float duration) {
    auto* tween = on.AddComponent<UI::TweenScale>();
    tween->from = {from, from, from};
    tween->to = {to, to, to};
    tween->duration = duration;
    return tween;
}

// After a win: the rules' switch, no purchase period running and a due win count; after a defeat: the
// switch and the losing switch. Never below the rules' level.
bool WantsAdvert(bool win, int victories) {
    // Without a controller the answer is no, for a win and a defeat alike. The victory count
    // matters after a win and is not looked at after a defeat.
    const Ads::AdvertisingController* ads = Ads::AdvertisingController::Instance();
    if (!ads || !ads->CheckUserLevelForAds()) return false;
    if (win) return ads->IsShow() && !ads->isDonatePeriodDone && ads->CheckWinsPeriod(victories);
    return ads->IsShow() && ads->ShowWhenLosing();
}

// The holder, the shower and the pop-up are made first, because the icons and the hooks further
// down capture them.
void BuildChestPanel(GameObject& root, Battle::EscortResultController& result) {
    GameObject* panel = Hidden(root, "ChestPanel");
    result._chestPanel = panel;

    auto* holder = AddChild<Store::ChestScaleContainer>(*panel, "ChestHolder");
    // Zero matches the start of the _scale tween, so the chest has no size until that tween runs.
    // The bump starts from 1 and so belongs after the growth.
    holder->transform()->SetLocalScale({0, 0, 0});
    holder->_scale.Reset(ScaleTween(*holder->gameObject(), 0, 1, 0.3f));
    holder->_bump.Reset(ScaleTween(*holder->gameObject(), 1, 1.1f, 0.1f));

    auto* shower = AddChild<Store::ChestShower>(*holder->gameObject(), "ChestShower");
    GameObject& models = *shower->gameObject();
    shower->_emptyChest = Hidden(models, "EmptyChest");
    shower->_woodChest = Hidden(models, "WoodChest");
    shower->_blueChest = Hidden(models, "BlueChest");
    shower->_pinkChest = Hidden(models, "PinkChest");
    shower->woodDestroyingVFX = Hidden(models, "WoodDestroying");
    shower->blueDestroyingVFX = Hidden(models, "BlueDestroying");
    result.chestStar = Hidden(*panel, "ChestStar");

    auto* info = AddChild<Store::SpeedUpInfoController>(*panel, "SlotsBusyInfo");
    info->_label = info->gameObject()->AddComponent<UI::Label>();
    info->_tweenScale = AddChild<UI::TweenScale>(*info->gameObject(), "Scale");
    info->_tweenAlpha = AddChild<UI::TweenAlpha>(*info->gameObject(), "Fade");

    // Each icon carries one reward label, so it flies the chest's amount of its kind.
    const auto icon = [&](const std::string& name, Engine::Ref<UI::Label>& reward) {
        auto* item = AddChild<Battle::EscortResultIcon>(*panel, name + "Icon");
        GameObject& g = *item->gameObject();
        g.transform()->SetLocalScale({0, 0, 0});
        // The reference is one of the controller's own label fields, so the controller and the
        // icon share one label, which reads 0 until an amount is written.
        reward.Reset(AddChild<UI::Label>(g, name));
        reward->text = "0";
        item->_value = reward;
        item->_scaleUp.Reset(ScaleTween(g, 0, 1, 0.2f));
        auto* mover = g.AddComponent<UI::TweenPosition>();
        mover->to = {0, 0, 0};
        mover->duration = 0.4f;
        item->_iconMover.Reset(mover);
        item->_icon = AddChildObject(g, "Picture");
        GameObject* star = Hidden(g, "Star");
        auto* rotate = star->AddComponent<UI::TweenRotation>();
        rotate->duration = 0.5f;
        ScaleTween(*star, 0.5f, 1, 0.3f);
        item->_star = star;
        // The closure keeps a Ref and tests it on each call, so the bump does nothing once the Ref
        // is empty.
        Engine::Ref<Store::ChestScaleContainer> chest(holder);
        item->chest = [chest] {
            if (chest) chest->Bump();
        };
        result.icons.emplace_back(item);
    };
    // The order of these calls is the order of result.icons: gold is entry 0 and the blue cards
    // are entry 3.
    icon("Gold", result._currencyReward);
    icon("Experience", result._levelReward);
    icon("GreenCards", result._greenCardReward);
    icon("BlueCards", result._blueCardReward);

    Engine::Ref<Store::ChestScaleContainer> chest(holder);
    Engine::Ref<Store::ChestShower> shows(shower);
    Engine::Ref<Store::SpeedUpInfoController> popUp(info);
    Battle::EscortResultHooks& hooks = result.hooks;
    hooks.scaleChest = [chest](std::function<void()> finished) {
        if (chest) chest->Scale(std::move(finished));
    };
    hooks.bumpChest = [chest] {
        if (chest) chest->Bump();
    };
    hooks.showNewChest = [shows](VantrelLab::Nivorn::RarityLevel rarity) {
        if (shows) shows->ShowNewChest(rarity);
    };
    hooks.showFakeChest = [shows](std::function<void()> done) {
        if (shows) shows->ShowFakeChest(std::move(done));
    };
    hooks.showSlotsBusy = [popUp](const std::string& text) {
        if (popUp) popUp->ShowText(text);
    };
}

}  // namespace

void ResultSceneSetup::BuildResultScene(Engine::Scene&) {
    GameObject* root = GameObject::Create("EscortResult");
    Foundation::AddInterfaceCamera(*root);
    auto* result = root->AddComponent<Battle::EscortResultController>();
    result->backgroundTexture.Reset(AddChild<UI::UITexture>(*root, "Background"));

    GameObject* teams = AddChildObject(*root, "TeamResultPanel");
    result->_teamResultPanel = teams;
    result->winLogo = Hidden(*teams, "WinLogo");
    result->defeatLogo = Hidden(*teams, "DefeatLogo");
    auto* table = AddChild<Battle::EscortStatisticPanelController>(*teams, "Statistics");
    // Filled once from the last battle, never from a room.
    table->updateEveryFrame = false;
    // The table and the result controller point at the same two grids, so both fields have to be
    // changed together.
    table->_allyGrid = AddChildObject(*table->gameObject(), "AllyGrid");
    table->_enemyGrid = AddChildObject(*table->gameObject(), "EnemyGrid");
    table->_allyGrid->AddComponent<Battle::EscortResultRefrestGrid>();
    table->_enemyGrid->AddComponent<Battle::EscortResultRefrestGrid>();
    result->_statisticPanelController.Reset(table);
    result->_AllyGrid = table->_allyGrid;
    result->_EnemyGrid = table->_enemyGrid;

    BuildChestPanel(*root, *result);

    auto* button = Foundation::AddButton(*root, "ContinueButton");
    result->_continueButton.Reset(button);
    Engine::Ref<Battle::EscortResultController> self(result);
    // The click goes through a Ref to the controller and does nothing if that is empty.
    button->onClick.Add([self] {
        if (self) self->HideWindow();
    });
    result->hooks.wantsAdvert = WantsAdvert;
    // With no viewer the failure callback is run instead, if there is one, so the caller still
    // gets an answer and does not wait for an advert that cannot come.
    result->hooks.showSkipping = [](std::function<void()> success, std::function<void()> failure) {
        if (Ads::AdvertisingViewer* viewer = Ads::AdvertisingViewer::Singleton())
            viewer->ShowSkipping(std::move(success), std::move(failure));
        else if (failure)
            failure();
    };
}

void ResultSceneSetup::Register(Engine::Application& app) {
    app.Scenes().Register(kResultSceneIndex, std::string(kResultScene), BuildResultScene);
    app.Scenes().Register(kVersionCheckSceneIndex, std::string(kVersionCheckScene), [](Engine::Scene&) {
        GameObject::Create("ServerDataVersionCheck")->AddComponent<Data::ServerDataVersionController>();
    });
}

}  // namespace Quornix::Game
