/*
 * Builds the object trees of the store's windows, cards and widgets in code and registers each
 * builder under a path constant. A builder adds the main component to the root, creates the named
 * children, stores them in that component's fields and wires clicks and animation events to its
 * methods. Windows refer to the cards they show by path string only. AddToMainMenu and
 * AddChestStrip instantiate registered templates, so RegisterTemplates has to run before them. The
 * click handlers hold plain pointers to components of the same tree, which therefore has to stay
 * together.
 */
#include "store/StoreTemplates.h"

#include "foundation/util/ConnectionState.h"
#include "foundation/util/TemplateBuilding.h"
#include "foundation/visuals/LittleStarMover.h"
#include "foundation/widgets/FocusOnButton.h"
#include "foundation/widgets/TweenScaleController.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/rendering/AnimationClip.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Table.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/TweenScale.h"
#include "platform/ui/UITexture.h"
#include "store/CurrencyWidget.h"
#include "store/bank/BankWindow.h"
#include "store/bank/BoosterTimer.h"
#include "store/bank/ProductBooster.h"
#include "store/bank/ProductChest.h"
#include "store/bank/ProductOffer.h"
#include "store/bank/ProductSimple.h"
#include "store/chests/ChestInSlot.h"
#include "store/chests/ChestItem.h"
#include "store/chests/ChestWindow.h"
#include "store/chests/MainMenuWindowChests.h"
#include "store/chests/WinstreakWidget.h"
#include "store/offers/OfferContentSettings.h"
#include "store/offers/OfferWidget.h"
#include "store/offers/OfferWindow.h"
#include "store/rankroad/BattlePassController.h"
#include "store/rankroad/BattlePassWindow.h"
#include "store/rankroad/RankItemController.h"
#include "store/rewards/BankRewardGoldGemController.h"
#include "store/rewards/ChestRewardCardController.h"
#include "store/rewards/ChestRewardGoldController.h"
#include "store/rewards/LevelUpController.h"
#include "store/rewards/LevelUpRewardController.h"
#include "store/rewards/LevelUpWindow.h"
#include "store/rewards/RewardManager.h"
#include "store/rewards/RewardWindow.h"

namespace Quornix::Store {

using Engine::GameObject;

namespace {

using Foundation::AddChild;
using Foundation::AddChildObject;

// A chest model whose full opening glows, then ends by deactivating the model.
ChestItem* AddChestModel(GameObject& parent, const std::string& name) {
    // The reward window builds four of these and the chest window three. The fields are filled
    // here because ChestItem gets its animator and effects from outside rather than by a search in
    // this function.
    GameObject* model = AddChildObject(parent, name);
    auto* anim = model->AddComponent<Engine::Animator>();
    anim->AddState("Idle", Engine::AnimationClip(1, true));
    // Half a second long and not looping; the third argument names Idle as the state that follows,
    // so a swaying chest comes to rest by itself.
    anim->AddState("Sway", Engine::AnimationClip(0.5, false), "Idle");
    // The glow falls inside the clip and the deactivation exactly at its end, so kOpeningGlowAt
    // has to stay below kOpeningLength when either is changed. The events name their handlers as
    // plain strings, so a renamed handler would not be caught by the compiler.
    anim->AddState(std::string(ChestItem::OPEN_FULL_KEY),
                   Engine::AnimationClip(StoreTemplates::kOpeningLength, false,
                                         {{StoreTemplates::kOpeningGlowAt, "ShowOpenGlowEffect", {}},
                                          {StoreTemplates::kOpeningLength, "DisableMyself", {}}}));
    anim->AddTriggerTransition(std::string(ChestItem::START_OPEN_KEY), "Sway");
    // The same string is both the trigger and the state it leads to, so the two cannot drift apart
    // when the constant changes.
    anim->AddTriggerTransition(std::string(ChestItem::OPEN_FULL_KEY), std::string(ChestItem::OPEN_FULL_KEY));
    auto* item = model->AddComponent<ChestItem>();
    item->_animationController = anim;
    item->_glow = AddChild<UI::TweenScale>(*model, "Glow");
    item->_flash = AddChild<UI::TweenScale>(*model, "Flash");
    // The windows hold several models side by side. Left active, they would all be there from the
    // moment the window is created.
    model->SetActive(false);
    return item;
}

// A card's own animation: it comes in (`appearEvent` fires as it lands), waits for the player's tap and
// goes out, the out clip sending `outEvents`; the last one removes the card.
void AddCardAnimation(GameObject& go, const std::string& appearEvent,
                      std::vector<Engine::AnimationEvent> outEvents) {
    // The path is Appear, Wait, Out: Appear passes on to Wait by itself, Wait loops for as long as
    // the player likes, and only the tap's trigger leads to Out. The amount card and the item card
    // use this helper.
    auto* anim = go.AddComponent<Engine::Animator>();
    std::vector<Engine::AnimationEvent> appear;
    // An empty name means a card with nothing to do on landing: the amount card passes one and
    // gets an Appear clip without events. The item card's event is placed at kCardAppearLength,
    // the last moment of the clip.
    if (!appearEvent.empty()) appear.push_back({StoreTemplates::kCardAppearLength, appearEvent, {}});
    anim->AddState(
        "Appear", Engine::AnimationClip(StoreTemplates::kCardAppearLength, false, std::move(appear)), "Wait");
    anim->AddState("Wait", Engine::AnimationClip(1, true));
    // Out names no state to follow it, unlike Appear, so the card's end depends on the caller's
    // events. Both callers place HideThisReward at kCardOutLength; without such an event the card
    // would stay after its clip has run.
    anim->AddState("Out", Engine::AnimationClip(StoreTemplates::kCardOutLength, false, std::move(outEvents)));
    // The third argument ties the trigger to Wait. A tap that cut Appear short would also cut off
    // the landing event at its end.
    anim->AddTriggerTransition("Out", "Out", "Wait");
    // The card's root becomes the button, so callers of this helper add none of their own. The two
    // cards without an animator wire their buttons themselves.
    auto* tap = go.AddComponent<UI::Button>();
    // The handler keeps a plain pointer to the animator. Animator and button sit on the same
    // object, so they go away together.
    tap->onClick.Add([anim] { anim->SetTrigger("Out"); });
}

// Registers four reward cards and two small flying pieces. The reward window knows the cards only
// by the path constants it stores in _gold, _card, _reward and _levelUpReward, so a card
// registered under another path would not be found from there.
void RegisterRewardCards(Engine::Resources& resources) {
    resources.RegisterTemplate(std::string(StoreTemplates::kGoldGemCard), [](GameObject& go) {
        go.AddComponent<UI::Widget>();
        auto* card = go.AddComponent<BankRewardGoldGemController>();
        // This card has no animator, so the tap reaches OnClick at once instead of starting an out
        // clip.
        go.AddComponent<UI::Button>()->onClick.Add([card] { card->OnClick(); });
        card->rewardPicture = AddChild<UI::UITexture>(go, "Picture");
        card->rewardIcon = AddChild<UI::Sprite>(go, "Icon");
        card->rewardLabel = AddChild<UI::Label>(go, "Amount");
    });
    resources.RegisterTemplate(std::string(StoreTemplates::kAmountCard), [](GameObject& go) {
        go.AddComponent<UI::Widget>();
        auto* card = go.AddComponent<ChestRewardGoldController>();
        card->_goldLabel = AddChild<UI::Label>(go, "Amount");
        card->_expLabel = AddChild<UI::Label>(go, "Experience");
        // The experience label and picture start hidden, while the gold and gem pictures and the
        // currency icon are all active as built. Code that sets the card up has to allow for this
        // uneven start.
        card->_expLabel->gameObject()->SetActive(false);
        card->_rewardPictureGold = AddChildObject(go, "Gold");
        card->_rewardPictureGem = AddChildObject(go, "Gems");
        card->_rewardPictureExp = AddChildObject(go, "ExperiencePicture");
        card->_rewardPictureExp->SetActive(false);
        card->_rewardIcon = AddChildObject(go, "CurrencyIcon");
        // The empty name leaves out the landing event. When the card goes out, DisableCollider is
        // sent at time 0 and HideThisReward at the end of the clip, so the card is removed only
        // after it has played its way out.
        AddCardAnimation(
            go, {}, {{0, "DisableCollider", {}}, {StoreTemplates::kCardOutLength, "HideThisReward", {}}});
    });
    resources.RegisterTemplate(std::string(StoreTemplates::kItemCard), [](GameObject& go) {
        go.AddComponent<UI::Widget>();
        auto* card = go.AddComponent<ChestRewardCardController>();
        card->_background = AddChild<UI::UITexture>(go, "Background");
        card->_character = AddChild<UI::UITexture>(go, "Picture");
        card->_categoryIcon = AddChild<UI::Sprite>(go, "Category");
        card->_cardAddetLabel = AddChild<UI::Label>(go, "Added");
        card->_level = AddChild<UI::Label>(go, "Level");
        card->_filling = AddChild<UI::Sprite>(go, "Bar");
        card->_fillingLabel = AddChild<UI::Label>(go, "BarLabel");
        card->_fillBakground = AddChildObject(go, "BarBackground");
        card->_addesTicketLabelStar = AddChildObject(go, "AddedStar");
        // Only the star starts hidden; the added count beside it, _cardAddetLabel, is active from
        // the start.
        card->_addesTicketLabelStar->SetActive(false);
        card->_startPoint = AddChildObject(go, "StarsFrom");
        card->_finishPoint = AddChildObject(go, "StarsTo");
        // This is a template path, not a child. Only the text is stored here, so it does not
        // matter that kFlyingSparkle is registered further down.
        card->_littleStar1 = std::string(StoreTemplates::kFlyingSparkle);
        card->_ticketsTweenScale = AddChild<UI::TweenScale>(go, "CountPulse");
        // An opaque green: 0.9 in the green channel against 0.3 in red and blue, with alpha at 1.
        card->_fullColor = Engine::Color{0.3f, 0.9f, 0.3f, 1};
        // The count-up starts when the card has landed, not while it is still moving. On the way
        // out HideAddedTickets and DisableCollider are both sent at time 0, and the removal waits
        // for kCardOutLength.
        AddCardAnimation(go, "StartTicketCountUpAnimation",
                         {{0, "HideAddedTickets", {}},
                          {0, "DisableCollider", {}},
                          {StoreTemplates::kCardOutLength, "HideThisReward", {}}});
    });
    resources.RegisterTemplate(std::string(StoreTemplates::kNewMapCard), [](GameObject& go) {
        go.AddComponent<UI::Widget>();
        auto* card = go.AddComponent<LevelUpRewardController>();
        card->_background = AddChildObject(go, "Background");
        card->_backgroundStar = AddChildObject(go, "Star");
        card->_rewardPicture = AddChild<UI::UITexture>(go, "Picture");
        card->_rewardSubText = AddChild<UI::Label>(go, "Text");
        // As with the gold and gem card there is no out clip: the tap calls Hidereward directly.
        go.AddComponent<UI::Button>()->onClick.Add([card] { card->Hidereward(); });
    });
    // The builder does not look at the path, so coin and sparkle get the same structure and differ
    // only in the name they are registered under. A piece that needs parts of its own would have
    // to leave this loop.
    for (std::string_view path : {StoreTemplates::kFlyingCoin, StoreTemplates::kFlyingSparkle}) {
        resources.RegisterTemplate(std::string(path), [](GameObject& go) {
            auto* sprite = go.AddComponent<UI::Sprite>();
            auto* fade = go.AddComponent<UI::TweenAlpha>();
            // The fade waits disabled so that it does not run from the moment the piece is
            // created. The mover gets it in its alpha field and can reach it from there.
            fade->SetEnabled(false);
            auto* mover = go.AddComponent<Foundation::LittleStarMover>();
            mover->sprite = sprite;
            mover->alpha = fade;
        });
    }
}

// Registers the reward, level-up and chest windows and the currency bar. Each builder first adds a
// panel to the root, then the component whose fields the rest of the builder fills.
void RegisterWindows(Engine::Resources& resources) {
    resources.RegisterTemplate(std::string(StoreTemplates::kRewardWindow), [](GameObject& go) {
        go.AddComponent<UI::Panel>();
        auto* window = go.AddComponent<RewardWindow>();
        window->_rewardContainer = AddChildObject(go, "Rewards");
        window->_woodChest = AddChestModel(go, "WoodChest");
        window->_blueChest = AddChestModel(go, "BlueChest");
        window->_pinkChest = AddChestModel(go, "PinkChest");
        window->_redChest = AddChestModel(go, "RedChest");
        // The window holds the paths of its four cards, not the cards themselves, so cards are
        // made from these templates when they are needed and building the window creates none.
        window->_gold = std::string(StoreTemplates::kAmountCard);
        window->_card = std::string(StoreTemplates::kItemCard);
        window->_reward = std::string(StoreTemplates::kGoldGemCard);
        window->_levelUpReward = std::string(StoreTemplates::kNewMapCard);
        auto* background = AddChild<UI::Button>(go, "Background");
        background->gameObject()->AddComponent<UI::Sprite>();
        // No click handler is attached here, unlike most buttons in these builders; the window
        // reaches the button through _backgroundButton.
        window->_backgroundButton = background;
    });
    resources.RegisterTemplate(std::string(StoreTemplates::kLevelUpWindow), [](GameObject& go) {
        go.AddComponent<UI::Panel>();
        auto* window = go.AddComponent<LevelUpWindow>();
        window->levelLabel = AddChild<UI::Label>(go, "Level");
        window->RankLabel = AddChild<UI::Label>(go, "Rank");
        auto* shield = AddChild<UI::Button>(go, "Shield");
        GameObject& shieldObject = *shield->gameObject();
        shieldObject.AddComponent<UI::Sprite>();
        shield->onClick.Add([window] { window->LevelShiedDisable(); });
        window->mainShield = &shieldObject;
        // The shield takes the tap only once it has come in: its appear animation enables its collider.
        auto* collider = shieldObject.AddComponent<Engine::BoxCollider>();
        collider->SetIsTrigger(true);
        collider->SetEnabled(false);
        window->mainShieldCollider = collider;
        // The shield carries two scale tweens. This one sets only where the scale starts, at half
        // size, and the one below only where it ends, also at half size; the other ends keep the
        // component's defaults. Both last kShieldAppearLength, so a change of that constant alters
        // coming and going alike.
        auto* appear = shieldObject.AddComponent<UI::TweenScale>();
        appear->from = Engine::Vector3(0.5f);
        appear->duration = StoreTemplates::kShieldAppearLength;
        // Without this callback the collider would stay disabled and the tap that calls
        // LevelShiedDisable would not get through.
        appear->onFinished.Add([window] { window->ShieldBoxColliderSetActive(); });
        auto* leave = shieldObject.AddComponent<UI::TweenScale>();
        leave->to = Engine::Vector3(0.5f);
        leave->duration = StoreTemplates::kShieldAppearLength;
        // Both tweens are of the same type on the same object, so a lookup by type could not tell
        // them apart. They are handed over by name instead: appear for showing, leave for hiding.
        auto* scale = AddChild<Foundation::TweenScaleController>(go, "Scale");
        scale->scaleShowOn = appear;
        scale->scaleHideOn = leave;
        window->scaleController = scale;
    });
    resources.RegisterTemplate(std::string(StoreTemplates::kChestWindow), [](GameObject& go) {
        go.AddComponent<UI::Panel>();
        auto* window = go.AddComponent<ChestWindow>();
        window->_cameraForChest = AddChild<Engine::Camera>(go, "ChestCamera");
        // The order is wood, blue, pink, at indices 0, 1 and 2. Code that picks a chest by index
        // relies on it, so a new model belongs at the end. The red chest exists only in the reward
        // window.
        window->_chests = {AddChestModel(go, "WoodChest"), AddChestModel(go, "BlueChest"),
                           AddChestModel(go, "PinkChest")};
        // This helper captures the root by reference, which is fine because it is used only while
        // the builder runs. The click handlers further down live on after that, so they copy the
        // window pointer instead.
        const auto button = [&go](const std::string& name) {
            auto* b = AddChild<UI::Button>(go, name);
            b->gameObject()->AddComponent<UI::Sprite>();
            return b;
        };
        auto* timer = AddChild<ChestTimer>(go, "Timer");
        // The clock label sits on the timer's own object, so switching that object off hides the
        // text and stops the timer together. The same arrangement is used for the chest slot and
        // the winstreak widget.
        timer->_clock = timer->gameObject()->AddComponent<UI::Label>();
        timer->gameObject()->SetActive(false);
        window->_chestTimer = timer;
        window->_anotherActive = AddChildObject(go, "AnotherOpening");
        window->_tapToStart = AddChildObject(go, "TapToStart");
        auto* info = AddChild<SpeedUpInfoController>(go, "SpeedUpInfo");
        info->_label = info->gameObject()->AddComponent<UI::Label>();
        // Scale and fade are children of the info object, so they are switched on and off with it,
        // while the label is on the object itself.
        info->_tweenScale = AddChild<UI::TweenScale>(*info->gameObject(), "Scale");
        info->_tweenAlpha = AddChild<UI::TweenAlpha>(*info->gameObject(), "Fade");
        window->_speedUpInfo = info;
        window->_buttonOpen = button("OpenButton");
        window->_buttonOpenWithGems = button("GemsButton");
        // The price hangs under the gems button and so moves and hides with it.
        window->_gemsPrice = AddChild<UI::Label>(*window->_buttonOpenWithGems->gameObject(), "Price");
        auto* speedUp = button("SpeedUpButton");
        window->_buttonSpeedUp = speedUp;
        // The controller sits on the speed-up button's own object, and its text, icon and lock-out
        // clock are children of that button. The window keeps both the button and the controller,
        // since they are separate fields with separate uses.
        auto* controller = speedUp->gameObject()->AddComponent<SpeedUpButtonController>();
        controller->_button = speedUp;
        controller->_text = AddChild<UI::Label>(*speedUp->gameObject(), "Text");
        controller->_icon = AddChild<UI::Sprite>(*speedUp->gameObject(), "Icon");
        auto* lockOut = AddChild<SpeedUpButtonTimer>(*speedUp->gameObject(), "LockOut");
        lockOut->_clock = lockOut->gameObject()->AddComponent<UI::Label>();
        controller->_timer = lockOut;
        window->_speedUpController = controller;
        window->_buttonTap = button("TapButton");
        window->_chestBackground = AddChildObject(go, "ChestBackground");
        window->buttonBack = button("BackButton");
        // The handlers are attached last because most of the buttons are reached through the
        // window's fields. Moved above the assignments, these lines would go through references
        // that are still empty.
        window->_buttonOpen->onClick.Add([window] { window->OnButtonOpenClick(); });
        window->_buttonOpenWithGems->onClick.Add([window] { window->OnButtonOpenGemsClick(); });
        speedUp->onClick.Add([window] { window->OnButtonSpeedUpClick(); });
        window->_buttonTap->onClick.Add([window] { window->OnTapToStartClick(); });
        window->buttonBack->onClick.Add([window] { window->OnButtonBackClick(); });
    });
    resources.RegisterTemplate(std::string(StoreTemplates::kCurrencyWidget), [](GameObject& go) {
        auto* panel = go.AddComponent<UI::Panel>();
        // The panel and the bar's component are on the root, while all that is seen hangs on this
        // child. The child can therefore be switched off without also switching off the component
        // that has to turn it on again.
        GameObject* widget = AddChildObject(go, "Widget");
        auto* bank = AddChild<UI::Button>(*widget, "BankButton");
        bank->gameObject()->AddComponent<UI::Sprite>();
        auto* rank = AddChild<UI::Button>(*widget, "RankButton");
        rank->gameObject()->AddComponent<UI::Sprite>();
        auto* bar = go.AddComponent<CurrencyWidget>();
        bar->_widgetPanel = panel;
        bar->_widget = widget;
        bar->_toBankButton = bank;
        bar->_levelButton = rank;
        bank->onClick.Add([bar] { bar->OnBankButtonClick(); });
        rank->onClick.Add([bar] { bar->OnRankButtonClick(); });
        bar->_rankWidgetHider = AddChild<UI::TweenPosition>(*widget, "RankPart");
        bar->_goldLabel = AddChild<UI::Label>(*widget, "Gold");
        bar->_gemsLabel = AddChild<UI::Label>(*widget, "Gems");
        bar->_goldTweenScale = AddChild<UI::TweenScale>(*widget, "GoldIcon");
        bar->_gemsTweenScale = AddChild<UI::TweenScale>(*widget, "GemsIcon");
        bar->_widgetTable = AddChild<UI::Table>(*widget, "Table");
        bar->_username = AddChild<UI::Label>(*widget, "Name");
        bar->_rankIcon = AddChild<UI::UITexture>(*widget, "RankIcon");
        bar->_expValue = AddChild<UI::Label>(*widget, "Experience");
        auto* fill = AddChild<UI::Sprite>(*widget, "ExperienceFill");
        // A filled sprite can be drawn in part, so the experience bar can show a share of the
        // level without a change to the sprite's size.
        fill->type = UI::SpriteType::Filled;
        bar->_expFill = fill;
        // Index 0 is the coin and index 1 the sparkle; both are template paths, registered with
        // the reward cards.
        bar->_bankRewardAnimPrefs = {std::string(StoreTemplates::kFlyingCoin),
                                     std::string(StoreTemplates::kFlyingSparkle)};
    });
}

void RegisterWinstreakWidget(Engine::Resources& resources) {
    resources.RegisterTemplate(std::string(StoreTemplates::kWinstreakWidget), [](GameObject& go) {
        go.AddComponent<UI::Widget>();
        auto* anim = go.AddComponent<Engine::Animator>();
        anim->AddState("Idle", Engine::AnimationClip(1, true));
        // JUMP_ID serves three times: as the state, as the event at the very end of its clip and
        // as the trigger that starts it. The clip plays once, reports its end after kJumpOutLength
        // and goes back to Idle.
        anim->AddState(std::string(WinstreakWidget::JUMP_ID),
                       Engine::AnimationClip(
                           StoreTemplates::kJumpOutLength, false,
                           {{StoreTemplates::kJumpOutLength, std::string(WinstreakWidget::JUMP_ID), {}}}),
                       "Idle");
        anim->AddTriggerTransition(std::string(WinstreakWidget::JUMP_ID),
                                   std::string(WinstreakWidget::JUMP_ID));
        auto* widget = go.AddComponent<WinstreakWidget>();
        widget->_anim = anim;
        widget->_available = AddChildObject(go, "Available");
        widget->_notAvailable = AddChildObject(go, "NotAvailable");
        widget->_chestProgress = AddChildObject(go, "Progress");
        widget->_chestProgressLabel = AddChild<UI::Label>(*widget->_chestProgress, "Count");
        // The count animation starts disabled and calls NextEvent when it finishes. The widget's
        // next step thus waits for kCountAnimationLength, and if the tween were enabled here,
        // NextEvent could come before anything had been counted.
        auto* count = AddChild<UI::TweenScale>(*widget->_chestProgress, "CountAnimation");
        count->duration = StoreTemplates::kCountAnimationLength;
        count->SetEnabled(false);
        count->onFinished.Add([widget] { widget->NextEvent(); });
        widget->_progressAnimation = count;
        auto* timer = AddChild<ChestTimer>(go, "Timer");
        timer->_clock = timer->gameObject()->AddComponent<UI::Label>();
        timer->gameObject()->SetActive(false);
        widget->_winstreakTimer = timer;
        // This is the same label as the timer's clock, not a second one. Text written through
        // either field shows in the same place, and the last writer wins.
        widget->_timerText = timer->_clock;
        go.AddComponent<UI::Button>()->onClick.Add([widget] { widget->ClickOnWidget(); });
        widget->_collider = AddChildObject(go, "Blocker");
        widget->_collider->SetActive(false);
    });
}

// A road item; milestones carry a rank title and icon of their own.
void BuildRankItem(GameObject& go, bool milestone) {
    // One function builds both kinds of road item, so a field added before the milestone part
    // exists on either kind.
    go.AddComponent<UI::Widget>();
    auto* item = go.AddComponent<RankItemController>();
    item->background = AddChild<UI::UITexture>(go, "Background");
    item->rankScores = AddChild<UI::Label>(go, "Scores");
    auto* bar = AddChild<UI::UITexture>(go, "ProgressBar");
    bar->width = StoreTemplates::kRankBarWidth;
    item->progressSlider = bar;
    item->currentScore = AddChild<UI::Label>(*bar->gameObject(), "CurrentScore");
    // Amount and currency icon are children of the table, which arranges them, so neither is given
    // a position here.
    auto* rewards = AddChild<UI::Table>(go, "RewardTable");
    item->rewardTable = rewards;
    item->currencyAmount = AddChild<UI::Label>(*rewards->gameObject(), "Amount");
    item->currencyIcon = AddChild<UI::Sprite>(*rewards->gameObject(), "CurrencyIcon");
    item->cardItemBack = AddChild<UI::UITexture>(go, "CardBack");
    // Here the whole object is switched off, so showing the card back later takes SetActive on its
    // game object.
    item->cardItemBack->gameObject()->SetActive(false);
    item->itemPicture = AddChild<UI::UITexture>(go, "Picture");
    item->itemName = AddChild<UI::Label>(go, "Name");
    // Each entry pairs the address of a field with the name of the child to create, so writing
    // through the pointer fills the item directly. Only the first entry spells out std::pair: the
    // list's type is deduced from it, and the other fields must have the same type.
    for (auto [ref, name] : {std::pair{&item->itemCheckMark, "CheckMark"},
                             {&item->specIconChar, "HeroCategory"},
                             {&item->specIconWeapon, "WeaponCategory"}}) {
        *ref = AddChild<UI::Sprite>(go, name);
        // Only the sprite is disabled, its object stays active. Showing one of these marks
        // therefore takes SetEnabled on the sprite; SetActive on the object would change nothing.
        ref->Get()->SetEnabled(false);
    }
    // Plain items leave rankLabel and rankIcon unset, so code that handles both kinds has to check
    // these two before using them.
    if (milestone) {
        item->rankLabel = AddChild<UI::Label>(go, "RankTitle");
        item->rankIcon = AddChild<UI::UITexture>(go, "RankIcon");
        item->rankIcon->SetEnabled(false);
    }
}

void RegisterRankRoad(Engine::Resources& resources) {
    // The two templates differ only in the flag passed on, which decides whether the rank title
    // and icon are added.
    resources.RegisterTemplate(std::string(StoreTemplates::kRankRewardItem),
                               [](GameObject& go) { BuildRankItem(go, false); });
    resources.RegisterTemplate(std::string(StoreTemplates::kRankMilestoneItem),
                               [](GameObject& go) { BuildRankItem(go, true); });
    resources.RegisterTemplate(std::string(StoreTemplates::kBattlePassWindow), [](GameObject& go) {
        go.AddComponent<UI::Panel>();
        auto* window = go.AddComponent<BattlePassWindow>();
        // The road is filled from these two templates, plain items and milestones, which are
        // registered just above under the same constants.
        window->rewardItem = std::string(StoreTemplates::kRankRewardItem);
        window->rankItem = std::string(StoreTemplates::kRankMilestoneItem);
        auto* strip = AddChild<UI::Panel>(go, "ScrollPanel");
        window->scrollPanel = strip;
        // The scroll view shares the panel's object, and the road below it holds both grid and
        // background, so they scroll as one. The button to rank up and the back button hang on the
        // root and stay in place.
        window->scrollView = strip->gameObject()->AddComponent<UI::ScrollView>();
        GameObject* road = AddChildObject(*strip->gameObject(), "Roadmap");
        window->roadmap = road;
        window->gridBackground = AddChild<UI::Widget>(*road, "GridBackground");
        auto* grid = AddChild<UI::Grid>(*road, "RoadmapGrid");
        // Neighbouring items are 250 units apart, so the fourth one lies 3 x 250 = 750 units from
        // the first.
        grid->cellWidth = 250;
        window->roadmapGrid = grid;
        auto* button = AddChild<UI::Button>(go, "RankUpButton");
        button->gameObject()->AddComponent<UI::Sprite>();
        window->rankUpButton = button;
        auto* price = AddChild<UI::Table>(*button->gameObject(), "Price");
        window->rankUpAmountTable = price;
        window->rankupAmount = AddChild<UI::Label>(*price->gameObject(), "Amount");
        button->onClick.Add([window] { window->OnRankUpButtonClick(); });
        AddChild<UI::Button>(go, "BackButton")->onClick.Add([window] { window->Hide(); });
    });
}

// Adds a button with a sprite on the same object, so that it has a picture of its own. The new
// object belongs to the parent's tree; the returned pointer is only for wiring and for hanging
// labels below it.
UI::Button* AddButtonWith(GameObject& parent, const std::string& name) {
    auto* button = AddChild<UI::Button>(parent, name);
    button->gameObject()->AddComponent<UI::Sprite>();
    return button;
}

void RegisterProductCards(Engine::Resources& resources) {
    resources.RegisterTemplate(std::string(StoreTemplates::kProductSimple), [](GameObject& go) {
        go.AddComponent<UI::Widget>();
        auto* card = go.AddComponent<ProductSimple>();
        // The simple card and the booster card get no click handler in their builders; the button
        // is reached through _buyButton. The chest and offer cards attach theirs here.
        card->_buyButton = AddButtonWith(go, "BuyButton");
        card->_price = AddChild<UI::Label>(*card->_buyButton->gameObject(), "Price");
        card->_currency = AddChild<UI::Label>(*card->_buyButton->gameObject(), "Currency");
        card->GoldIcon = AddChildObject(go, "GoldIcon");
        card->GemsIcon = AddChildObject(go, "GemsIcon");
        card->CurencyIcon = AddChildObject(go, "CurrencyIcon");
        card->itemTexture = AddChild<UI::UITexture>(go, "Picture");
        card->_vfx = AddChildObject(go, "Effect");
        card->_headerReward = AddChild<UI::Label>(go, "Reward");
    });
    resources.RegisterTemplate(std::string(StoreTemplates::kProductChest), [](GameObject& go) {
        go.AddComponent<UI::Widget>();
        auto* card = go.AddComponent<ProductChest>();
        card->_buyButton = AddButtonWith(go, "BuyButton");
        card->_buyButton->onClick.Add([card] { card->OnBuyClick(); });
        card->_priceTable = AddChild<UI::Table>(*card->_buyButton->gameObject(), "PriceTable");
        card->_price = AddChild<UI::Label>(*card->_priceTable->gameObject(), "Price");
        card->_headerReward = AddChild<UI::Label>(go, "Title");
        // The header is the object of the title label itself, so switching it off hides the title.
        card->_header = card->_headerReward->gameObject();
        GameObject* pictures = AddChildObject(go, "Chests");
        // Only the parent of the pictures is kept, so a picture has to be found by its name or its
        // place among the children: Simple, Middle, Epic. None is shown until one is switched on.
        for (const char* name : {"Simple", "Middle", "Epic"})
            AddChildObject(*pictures, name)->SetActive(false);
        card->_RewardParent = pictures;
        card->_infolGrayOutPanel = AddChild<UI::Panel>(go, "GrayOut");
        // Panel and object are kept side by side, here and for the bubble below, so that the
        // panel's settings and the active state can both be reached without a lookup.
        card->_infoGrayOut = card->_infolGrayOutPanel->gameObject();
        card->_infoGrayOut->SetActive(false);
        card->_visualPanel = AddChild<UI::Panel>(go, "Bubble");
        card->_infoVisual = card->_visualPanel->gameObject();
        card->_grid = AddChild<UI::Table>(*card->_infoVisual, "Cards");
        // Each entry gives two fields to fill and the name of the child. The first pass, for
        // example, creates SimpleCards, stores it in _greenCard and puts its Count label in
        // _greenCardCount. Green, blue and purple stand for Simple, Middle and Epic, and the offer
        // window uses the same pairing.
        for (auto [widget, count, name] :
             {std::tuple{&card->_greenCard, &card->_greenCardCount, "SimpleCards"},
              {&card->_blueCard, &card->_blueCardCount, "MiddleCards"},
              {&card->_purpleCard, &card->_purpleCardCount, "EpicCards"}}) {
            GameObject* cards = AddChildObject(*card->_grid->gameObject(), name);
            *widget = cards;
            *count = AddChild<UI::Label>(*cards, "Count");
        }
        // The bubble starts hidden, like the gray-out. It is switched off as a whole, so the card
        // groups inside stay active and appear with it.
        card->_infoVisual->SetActive(false);
        auto* info = AddButtonWith(go, "InfoButton");
        info->onClick.Add([card] { card->ShowInfo(); });
        card->_infoIcon = info->gameObject();
        card->_backs = {AddChild<UI::Sprite>(go, "Back0"), AddChild<UI::Sprite>(go, "Back1")};
    });
    resources.RegisterTemplate(std::string(StoreTemplates::kProductOffer), [](GameObject& go) {
        go.AddComponent<UI::Widget>();
        auto* card = go.AddComponent<ProductOffer>();
        // The settings are on the card's own object, so they are created and removed with it.
        card->_settings = go.AddComponent<OfferContentSettings>();
        card->_header = AddChild<UI::Label>(go, "Title");
        card->_contentBackground = AddChild<UI::Widget>(go, "ContentBackground");
        card->_generalBackground = AddChild<GradientTexture>(go, "Background");
        card->_discountValue = AddChild<UI::Label>(go, "Discount");
        auto* buy = AddButtonWith(go, "BuyButton");
        buy->onClick.Add([card] { card->OnBuyOffer(); });
        card->_priceValue = AddChild<UI::Label>(*buy->gameObject(), "Price");
        AddButtonWith(go, "InfoButton")->onClick.Add([card] { card->ShowInfo(); });
        // Chest, gold and card each have a parent object with their details below it, so one kind
        // of content can be switched as a whole. All three are active as built, and the card has
        // to be narrowed down to what the offer holds.
        card->_chestItem = AddChildObject(go, "Chest");
        card->_chesTexture = AddChild<UI::UITexture>(*card->_chestItem, "Picture");
        card->_goldItem = AddChildObject(go, "Gold");
        card->_goldPerDay = AddChild<UI::Label>(*card->_goldItem, "Total");
        card->_dayCountFull = AddChild<UI::Label>(*card->_goldItem, "Days");
        card->_cardItem = AddChildObject(go, "Card");
        card->_cardTexture = AddChild<UI::UITexture>(*card->_cardItem, "Picture");
        card->_cardBackground = AddChild<UI::UITexture>(*card->_cardItem, "Background");
        card->_iconCategory = AddChild<UI::Sprite>(*card->_cardItem, "Category");
    });
    resources.RegisterTemplate(std::string(StoreTemplates::kProductBooster), [](GameObject& go) {
        go.AddComponent<UI::Widget>();
        auto* card = go.AddComponent<ProductBooster>();
        card->_headerLabel = AddChild<UI::Label>(go, "Title");
        card->_buyButton = AddButtonWith(go, "BuyButton");
        card->_buyButtonLabel = AddChild<UI::Label>(*card->_buyButton->gameObject(), "Price");
        card->_cardActive = AddChildObject(go, "OnSale");
        card->_background1 = AddChild<UI::UITexture>(*card->_cardActive, "Back");
        card->_background2 = AddChild<UI::UITexture>(*card->_cardActive, "RarityBack");
        card->_hero = AddChild<UI::UITexture>(*card->_cardActive, "Icon");
        card->_cardInactive = AddChildObject(go, "Bought");
        // The card has two faces, OnSale and Bought, each with its own icon. It starts with OnSale
        // active and Bought hidden; whoever switches one has to switch the other too, as nothing
        // here links them.
        card->_cardInactive->SetActive(false);
        card->_heroInactive = AddChild<UI::UITexture>(*card->_cardInactive, "Icon");
        // The countdown hangs on the card itself and not under either face, so it is not hidden
        // when the faces change.
        auto* countdown = AddChild<BoosterTimer>(go, "Countdown");
        countdown->timer = AddChild<UI::Label>(*countdown->gameObject(), "Time");
        countdown->someText = AddChild<UI::Label>(*countdown->gameObject(), "Caption");
        countdown->_clock = AddChild<UI::Label>(*countdown->gameObject(), "Clock");
    });
}

// One pad of the bank's strip and its category button, in strip order.
UI::Grid* AddPad(GameObject& table, const std::string& name, Engine::Ref<UI::Widget>& background) {
    // Two results come back: the grid as the return value and the background through the
    // reference, which is the window's own field. The background is a sibling of the grid, so it
    // is not arranged as one of its cells.
    GameObject* pad = AddChildObject(table, name);
    background = AddChild<UI::Widget>(*pad, "Background");
    auto* grid = AddChild<UI::Grid>(*pad, "Grid");
    // All pads use the width of an offer card, whatever they hold, so a change to kOfferCardWidth
    // moves the cards on each of them.
    grid->cellWidth = BankWindow::kOfferCardWidth;
    return grid;
}

UI::Button* AddCategoryButton(GameObject& strip, const std::string& name, float x) {
    auto* button = AddButtonWith(strip, name);
    // Underline and label are given to the focus component, not to the window, so the window needs
    // no more than the button to deal with a category.
    auto* focus = button->gameObject()->AddComponent<Foundation::FocusOnButton>();
    focus->_bottom = AddChild<UI::Sprite>(*button->gameObject(), "Underline");
    focus->_label = AddChild<UI::Label>(*button->gameObject(), "Label");
    button->transform()->SetLocalPosition({x, 0, 0});
    return button;
}

void RegisterBank(Engine::Resources& resources) {
    RegisterProductCards(resources);
    resources.RegisterTemplate(std::string(StoreTemplates::kBankWindow), [](GameObject& go) {
        go.AddComponent<UI::Panel>();
        auto* window = go.AddComponent<BankWindow>();
        // The bank keeps paths for simple, chest and offer cards; the pads start out empty.
        window->productSimpleTemplate = std::string(StoreTemplates::kProductSimple);
        window->productChestTemplate = std::string(StoreTemplates::kProductChest);
        window->productOfferTemplate = std::string(StoreTemplates::kProductOffer);
        auto* strip = AddChild<UI::Panel>(go, "Strip");
        window->scrollView = strip->gameObject()->AddComponent<UI::ScrollView>();
        auto* table = AddChild<UI::Table>(*strip->gameObject(), "Products");
        window->tableProduct = table;
        // The pads are added offers first and gold last, the reverse of the CategoryType values:
        // Offers is 3 but the first child, Gold is 0 but the last. A category value therefore
        // cannot serve as a child index as it stands.
        window->offersGrid = AddPad(*table->gameObject(), "Offers", window->offersGridBackground);
        window->chestsGrid = AddPad(*table->gameObject(), "Chests", window->chestsGridBackground);
        window->gemsGrid = AddPad(*table->gameObject(), "Gems", window->gemsGridBackground);
        window->goldGrid = AddPad(*table->gameObject(), "Gold", window->goldGridBackground);
        GameObject* buttons = AddChildObject(go, "Categories");
        // The buttons follow the order of the pads and lie 200 units apart, centred on 0: -300,
        // -100, 100, 300. A fifth button at the same spacing would need all positions changed, to
        // run from -400 to 400.
        window->offersButton = AddCategoryButton(*buttons, "OffersButton", -300);
        window->chestButton = AddCategoryButton(*buttons, "ChestsButton", -100);
        window->gemsButton = AddCategoryButton(*buttons, "GemsButton", 100);
        window->goldButton = AddCategoryButton(*buttons, "CoinsButton", 300);
        // Each button selects its pad through the window, so the buttons know nothing of the
        // scroll view or the other pads.
        window->offersButton->onClick.Add([window] { window->SelectOffersPad(); });
        window->chestButton->onClick.Add([window] { window->SelectChestPad(); });
        window->gemsButton->onClick.Add([window] { window->SelectGemsPad(); });
        window->goldButton->onClick.Add([window] { window->SelectGoldPad(); });
        AddButtonWith(go, "BackButton")->onClick.Add([window] { window->Hide(); });
    });
}

// Builds the gold and gem counters shared by the chest and hero pads. Pad can be any component
// with the four fields used here; the names are checked when the template is compiled for it. The
// gold pad has other fields and is built by hand. Each count hangs under its own currency object,
// so hiding the object hides the number.
template <class Pad>
Pad* AddCurrencyPad(GameObject& parent, const std::string& name) {
    auto* pad = AddChild<Pad>(parent, name);
    GameObject& go = *pad->gameObject();
    pad->_goldWidget = AddChildObject(go, "Gold");
    pad->_goldCount = AddChild<UI::Label>(*pad->_goldWidget, "Count");
    pad->_gemsWidget = AddChildObject(go, "Gems");
    pad->_gemsCount = AddChild<UI::Label>(*pad->_gemsWidget, "Count");
    return pad;
}

void RegisterOfferWindow(Engine::Resources& resources) {
    resources.RegisterTemplate(std::string(StoreTemplates::kOfferWindow), [](GameObject& go) {
        go.AddComponent<UI::Panel>();
        auto* window = go.AddComponent<OfferWindow>();
        window->_header = AddChild<UI::Label>(go, "Title");
        window->_headerBackground = AddChild<UI::Widget>(go, "HeaderBackground");
        window->_contentBackground = AddChild<UI::Widget>(go, "ContentBackground");
        window->_generalBackground = AddChild<GradientTexture>(go, "Background");
        window->_flashBackground = AddChild<UI::Widget>(go, "Flash");
        // The window has three pads for its possible contents. Each has its own component and its
        // own children, so the details of one can change without touching the others.
        auto* chest = AddCurrencyPad<OfferWindowChest>(go, "ChestPad");
        chest->_chestImage = AddChild<UI::UITexture>(*chest->gameObject(), "Chest");
        // The colours pair with the rarities as on the bank's chest card. Each pass creates a card
        // item with its texture on the same object and its count below, then stores it through the
        // pointer in the chest pad's field.
        for (auto [card, name] : {std::pair{&chest->_greenCard, "SimpleCards"},
                                  {&chest->_blueCard, "MiddleCards"},
                                  {&chest->_purpleCard, "EpicCards"}}) {
            auto* item = AddChild<OfferWindowCardItem>(*chest->gameObject(), name);
            item->_cardImage = item->gameObject()->AddComponent<UI::UITexture>();
            item->_cardsCount = AddChild<UI::Label>(*item->gameObject(), "Count");
            *card = item;
        }
        window->_chestPad = chest;
        auto* hero = AddCurrencyPad<OfferWindowItem>(go, "HeroPad");
        hero->_charPoint = AddChildObject(*hero->gameObject(), "HeroPoint");
        // The camera is a child of the hero pad, so it is switched off with the pad and does not
        // draw while another content is shown.
        hero->_cameraFor3D = AddChild<Engine::Camera>(*hero->gameObject(), "HeroCamera");
        window->_itemPad = hero;
        auto* gold = AddChild<OfferWindowGold>(go, "GoldPad");
        gold->_instantGoldValue = AddChild<UI::Label>(*gold->gameObject(), "Instant");
        gold->_goldMaximum = AddChild<UI::Label>(*gold->gameObject(), "Maximum");
        gold->_dayCountFull = AddChild<UI::Label>(*gold->gameObject(), "Days");
        window->_goldPad = gold;
        // The window starts with no pad showing, so the one that fits the offer has to be switched
        // on. A new pad must join this list, or it would be visible from the start beside the
        // others.
        for (GameObject* pad : {chest->gameObject(), hero->gameObject(), gold->gameObject()})
            pad->SetActive(false);
        window->_discountValue = AddChild<UI::Label>(go, "Discount");
        auto* buy = AddButtonWith(go, "BuyButton");
        window->_priceValue = AddChild<UI::Label>(*buy->gameObject(), "Price");
        buy->onClick.Add([window] { window->OnButtonBuyClick(); });
        window->_showScaler = AddChild<UI::TweenScale>(go, "ShowScale");
        // Disabled so that the scaling does not run by itself on creation; the window starts it
        // through _showScaler.
        window->_showScaler->SetEnabled(false);
        AddButtonWith(go, "CloseButton")->onClick.Add([window] { window->Hide(); });
    });
}

void RegisterChestSlot(Engine::Resources& resources) {
    resources.RegisterTemplate(std::string(StoreTemplates::kChestSlot), [](GameObject& go) {
        auto* anim = go.AddComponent<Engine::Animator>();
        anim->AddState(std::string(ChestInSlot::IDLE_STATE), Engine::AnimationClip(1, true));
        // Shake loops and names no state to follow it, and no trigger here leads back to Idle.
        // Once a new chest has set it off, it goes on until IDLE_STATE is played by name.
        anim->AddState("Shake", Engine::AnimationClip(1, true));
        anim->AddTriggerTransition(std::string(ChestInSlot::NEW_CHEST_TRIGGER), "Shake");
        auto* slot = go.AddComponent<ChestInSlot>();
        slot->_anim = anim;
        go.AddComponent<UI::Widget>();
        go.AddComponent<UI::Button>()->onClick.Add([slot] { slot->OnChestClick(); });
        slot->_empty = AddChildObject(go, "Empty");
        // Whatever belongs to a chest hangs under this object: the three pictures, the timer and
        // the ready mark. One switch is thus enough to turn the slot from empty to occupied.
        GameObject* occupied = AddChildObject(go, "Chest");
        slot->_noEmpty = occupied;
        // The three pictures are all active as built and hidden only by their parent, so the slot
        // has to choose one when a chest goes in.
        slot->_woodChest = AddChildObject(*occupied, "Wood");
        slot->_blueChest = AddChildObject(*occupied, "Blue");
        slot->_pinkChest = AddChildObject(*occupied, "Pink");
        auto* timer = AddChild<ChestTimer>(*occupied, "Timer");
        timer->_clock = timer->gameObject()->AddComponent<UI::Label>();
        // Timer and ready mark both start off, so an occupied slot shows neither until its state
        // has been set.
        timer->gameObject()->SetActive(false);
        slot->_timer = timer;
        slot->_readyLabel = AddChildObject(*occupied, "Ready");
        slot->_readyLabel->SetActive(false);
        // The slot starts empty: the chest part is off while the Empty object stays on. The click
        // is on the root, so it reaches OnChestClick in either state.
        occupied->SetActive(false);
    });
}

}  // namespace

// The builders in this group of functions only store the paths of other templates and instantiate
// none, so their calls can stand in any order. What matters is that they have all run before the
// main menu is put together.
void StoreTemplates::RegisterTemplates(Engine::Resources& resources) {
    RegisterRewardCards(resources);
    RegisterWindows(resources);
    RegisterChestSlot(resources);
    RegisterWinstreakWidget(resources);
    RegisterRankRoad(resources);
    RegisterBank(resources);
    RegisterOfferWindow(resources);
    RegisterHeroStore(resources);
}

// Returns paths, not windows, as fresh strings the caller may keep. A new main menu window needs
// an entry here as well as its registration. The currency bar is not listed because AddToMainMenu
// creates it directly.
std::vector<std::string> StoreTemplates::MainMenuWindows() {
    return {std::string(kRewardWindow),     std::string(kLevelUpWindow), std::string(kChestWindow),
            std::string(kBattlePassWindow), std::string(kBankWindow),    std::string(kOfferWindow),
            std::string(kHeroStoreWindow)};
}

// Gives each manager a child object of its own under the UI root, then makes the currency bar from
// its template. The template must be registered by then, and the result is not kept: the bar lives
// in the root's tree.
void StoreTemplates::AddToMainMenu(GameObject& uiRoot) {
    AddChild<RewardManager>(uiRoot, "RewardManager");
    AddChild<LevelUpController>(uiRoot, "LevelUpController");
    AddChild<BattlePassController>(uiRoot, "BattlePassController");
    AddChild<Foundation::ConnectionWatcher>(uiRoot, "ConnectionWatcher");
    // The first bar made stays for the run; a later one removes itself.
    Engine::Application::Require().GetResources().Instantiate(kCurrencyWidget, uiRoot.transform());
}

// Builds the button directly rather than from a template, so it needs no registration. The widget
// shares the button's object, which lets its tweens move and scale the button itself; the button
// is returned so that the caller can go on arranging it.
UI::Button* StoreTemplates::AddOfferWidget(GameObject& mainMenuWindow) {
    auto* button = AddChild<UI::Button>(mainMenuWindow, "OffersButton");
    button->gameObject()->AddComponent<UI::Sprite>();
    auto* widget = button->gameObject()->AddComponent<OfferWidget>();
    widget->_vfx = AddChildObject(*button->gameObject(), "Highlight");
    widget->_moveTweener = button->gameObject()->AddComponent<UI::TweenPosition>();
    // Both tweens start disabled, so the button keeps still until the widget enables one of them.
    widget->_moveTweener->SetEnabled(false);
    widget->_scaleTweener = button->gameObject()->AddComponent<UI::TweenScale>();
    widget->_scaleTweener->SetEnabled(false);
    button->onClick.Add([widget] { widget->OnClickButton(); });
    return button;
}

// Builds the row of chest slots and the winstreak widget and returns the strip's component with
// its slots filled in. Both templates have to be registered first.
MainMenuWindowChests* StoreTemplates::AddChestStrip(GameObject& mainMenuWindow) {
    GameObject* strip = AddChildObject(mainMenuWindow, "ChestsTable");
    auto* table = strip->AddComponent<UI::Table>();
    auto* chests = strip->AddComponent<MainMenuWindowChests>();
    chests->_chestTable = table;
    Engine::Resources& resources = Engine::Application::Require().GetResources();
    for (int i = 0; i < kChestSlotViews; ++i) {
        GameObject* view = resources.Instantiate(kChestSlot, strip->transform());
        // A view that could not be made is left out, so the list can be shorter than
        // kChestSlotViews and its indices can differ from the names. If the second view failed,
        // ChestSlot2 would stand at index 1.
        if (!view) continue;
        view->SetName("ChestSlot" + std::to_string(i));
        chests->_chests.emplace_back(view->GetComponent<ChestInSlot>());
    }
    // The winstreak widget hangs on the menu window and not on the strip, so the table does not
    // arrange it as one more slot. If it cannot be made, the strip is still returned.
    if (GameObject* streak = resources.Instantiate(kWinstreakWidget, mainMenuWindow.transform()))
        streak->SetName("WinstreakWidget");
    return chests;
}

}  // namespace Quornix::Store
