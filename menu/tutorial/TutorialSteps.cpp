/*
 * Implements the single steps from which the menu tutorials are assembled. A step is a coroutine
 * that finds its window, often limits the interface and highlights a target, suspends until the
 * player has acted, and then mostly undoes its changes. Waiting is done either by polling the
 * window manager or through an event handler that sets a shared flag. Windows and cards can
 * disappear during a wait, so what is needed afterwards is held by a Ref or looked up again.
 * Several steps end at once when their window or data is absent, which lets the tutorial move on.
 */
#include "menu/tutorial/TutorialSteps.h"

#include <memory>

#include "battle/LevelModeControllerAbstract.h"
#include "battle/UIRootGame.h"
#include "battle/results/EscortResultController.h"
#include "data/UserData.h"
#include "data/inventory/CharacterTickets.h"
#include "data/inventory/WeaponsController.h"
#include "effects/visuals/OutlinePulsator.h"
#include "foundation/widgets/TutorialElementPulsation.h"
#include "foundation/windows/SpeakerWindow.h"
#include "foundation/windows/WindowManager.h"
#include "menu/MainMenuWindow.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/ui/Button.h"
#include "store/CurrencyWidget.h"
#include "store/chests/ChestInSlot.h"
#include "store/chests/ChestWindow.h"
#include "store/chests/MainMenuWindowChests.h"
#include "store/herostore/HeroStoreWindow.h"
#include "store/herostore/HeroStoreWindowItem.h"
#include "store/herostore/StoreItemTable.h"
#include "store/rewards/RewardWindow.h"

namespace Quornix::Education::ZarnMetaTutorial::Steps {

namespace {
using Engine::Vector3;

// Pulsation runs between kNormalScale and the maximum given here: the battle button grows by up to
// 20 percent, a store card by up to 7.5 percent.
constexpr float kBattleButtonSpeed = 7;
constexpr Vector3 kBattleButtonMax{1.2f, 1.2f, 1.2f};
constexpr float kCardSpeed = 4;
constexpr Vector3 kCardMax{1.075f, 1.075f, 1.075f};
constexpr Vector3 kNormalScale{1, 1, 1};

// Looks a window up by type without asking whether it is on top; OnTop is the test for that. The
// result can be null, so callers check it.
template <class T>
T* Registered() {
    auto* manager = Foundation::WindowManager::Instance();
    return manager ? manager->GetWindowByType<T>() : nullptr;
}

// The cast also accepts windows derived from T, and gives false when there is no top window.
template <class T>
bool OnTop() {
    auto* manager = Foundation::WindowManager::Instance();
    return manager && dynamic_cast<T*>(manager->TopWindow()) != nullptr;
}

// Does nothing without the currency bar. Steps call it in pairs, false before a wait and true
// after it, so an exit added between the two would leave the buttons disabled.
void CurrencyButtons(bool enabled) {
    if (Store::CurrencyWidget* bar = Store::CurrencyWidget::Instance()) bar->SetEnableButtons(enabled);
}

// Finds the window anew at each call, so a step can reopen the way back after a wait without
// keeping a pointer to a window that may have gone.
void ChestWindowBack(bool enabled) {
    if (Store::ChestWindow* window = Registered<Store::ChestWindow>()) window->SetActiveBackButton(enabled);
}

Store::MainMenuWindowChests* ChestStrip(Menu::MainMenuWindow* window) {
    return window ? window->gameObject()->GetComponentInChildren<Store::MainMenuWindowChests>(true) : nullptr;
}

// A one-shot wait on an event: the handler only sets the flag and goes with the connection.
template <class... Args>
Engine::Routine WaitFor(Engine::Event<Args...>& event) {
    // The flag is shared with the handler instead of living only in the coroutine's frame. An
    // event raised before the connection is made is not noticed, so callers do their preparations
    // first and wait last.
    auto fired = std::make_shared<bool>(false);
    Engine::Connection handler = event.Connect([fired](Args...) { *fired = true; });
    {
        Engine::WaitUntil wait{[fired] { return *fired; }};
        co_await wait;
    }
}

Store::StoreItemTable* StoreTable() {
    Store::HeroStoreWindow* store = Registered<Store::HeroStoreWindow>();
    return store ? store->ItemsTable() : nullptr;
}

// The object that carries the mesh of a slot's hero model: the model is the anchor's child after the shadow.
Engine::GameObject* SlotModelMesh(const Menu::MainMenuWindow& window, ClassCategory category) {
    Engine::GameObject* anchor = window.GetParentFromCategory(category);
    Engine::Transform* slot = anchor ? anchor->transform() : nullptr;
    // With the shadow at index n the model sits at n + 1, so the anchor needs at least n + 2
    // children. Fewer means that no model stands in the slot.
    if (!slot || slot->ChildCount() <= Menu::MainMenuWindow::CHAR_SHADOW_INDEX + 1) return nullptr;
    Engine::GameObject* model = slot->GetChild(Menu::MainMenuWindow::CHAR_SHADOW_INDEX + 1)->gameObject();
    // The renderer may sit deeper than the model's root. The object that holds it is returned,
    // because the outline component is added to that object.
    Engine::Renderer* mesh = model->GetComponentInChildren<Engine::Renderer>();
    return mesh ? mesh->gameObject() : nullptr;
}

// Highlights the card the table finds, once it has one, until the card raises its event. A refill of the
// grid destroys the cards: the highlight then goes onto the new card that the table finds.
Engine::Routine HighlightUntil(Engine::Ref<Store::StoreItemTable> table,
                               std::function<Store::HeroStoreWindowItem*(const Store::StoreItemTable&)> find,
                               std::function<Engine::Event<int>&(Store::HeroStoreWindowItem&)> event) {
    // One pass of the loop serves one card object. The flag lives outside the loop and is set only
    // by the card's event, so a pass that ended because the card was destroyed leads to another
    // search.
    auto fired = std::make_shared<bool>(false);
    while (!*fired) {
        // Goes through the Ref at each poll and reports no card once the table is gone, so a
        // destroyed table is not dereferenced.
        const auto found = [table, find]() -> Store::HeroStoreWindowItem* {
            const Store::StoreItemTable* t = table.Get();
            return t ? find(*t) : nullptr;
        };
        {
            Engine::WaitUntil wait{[found] { return found() != nullptr; }};
            co_await wait;
        }
        Store::HeroStoreWindowItem* card = found();
        Engine::Ref<Store::HeroStoreWindowItem> held(card);
        // Local to the pass, so the connection to a destroyed card is dropped before the next card
        // gets its own.
        Engine::Connection handler = event(*card).Connect([fired](int) { *fired = true; });
        Engine::Ref<UIScripts::TutorialElementPulsation> pulse(
            card->gameObject()->AddComponent<UIScripts::TutorialElementPulsation>()->SetParametres(
                kCardSpeed, kNormalScale, kCardMax));
        {
            // Two ways out: the player acted, or the card was destroyed by a refill. The loop
            // condition tells them apart afterwards.
            Engine::WaitUntil wait{[fired, held] { return *fired || !held; }};
            co_await wait;
        }
        // After the event the card is still there and has to stop pulsing; after a refill the
        // component went with its card and the Ref is empty.
        if (UIScripts::TutorialElementPulsation* p = pulse.Get()) Engine::Object::Destroy(p);
    }
}
}  // namespace

// ---- speech and menu ----

Engine::Routine SpeakerWindowStep::Step() {
    Engine::Ref<SpeakerWindow> window(SpeakerWindow::ShowWindow(_msg));
    {
        // A destroyed window counts as closed; otherwise the speech would hold up the tutorial for
        // good.
        Engine::WaitUntil wait{[window] { return !window || window->IsInactive(); }};
        co_await wait;
    }
}

std::string SpeakerWindowStep::ToString() const {
    std::string text = "SpeakerWindowStep";
    for (const std::string& msg : _msg) text += " " + msg;
    return text;
}

Engine::Routine OpenMainMenuWindowStep::Step() {
    {
        Engine::WaitUntil wait{[] { return OnTop<Menu::MainMenuWindow>(); }};
        co_await wait;
    }
}

Engine::Routine GoBattaleButtonPulseStep::Step() {
    Menu::MainMenuWindow* window = Registered<Menu::MainMenuWindow>();
    if (!window) co_return;
    // Blocking is optional: with false the rest of the menu stays usable and the button merely
    // pulses, yet the step still lasts until the battle button is clicked.
    if (IsBlockUI) {
        window->DisableNotStartButton();
        CurrencyButtons(false);
    }
    // Nothing is undone: the click starts a battle, and the window is built again after it.
    if (UI::Button* battle = window->StartBattleButton())
        battle->gameObject()->AddComponent<UIScripts::TutorialElementPulsation>()->SetParametres(
            kBattleButtonSpeed, kNormalScale, kBattleButtonMax);
    co_await WaitFor(window->StartBattleButtonClicked);
}

Engine::Routine SceneLoadStep::Step() {
    auto& scenes = Engine::Application::Require().Scenes();
    // A scene that is already active will not announce its load again, so it must be checked
    // first. No suspension separates this check from the connection below, so a load cannot slip
    // in between.
    if (scenes.ActiveScene().BuildIndex() == _sceneId) co_return;
    auto loaded = std::make_shared<bool>(false);
    Engine::Connection handler =
        scenes.SceneLoaded().Connect([loaded, id = _sceneId](Engine::Scene& scene, Engine::LoadSceneMode) {
            if (scene.BuildIndex() == id) *loaded = true;
        });
    {
        Engine::WaitUntil wait{[loaded] { return *loaded; }};
        co_await wait;
    }
}

Engine::Routine SetUiCameraDepthStep::Step() {
    // Without a battle interface or its camera the step changes nothing and still ends normally.
    if (Battle::UIRootGame* root = Battle::UIRootGame::Instance())
        if (Engine::Camera* camera = root->UICamera.Get()) camera->depth = static_cast<float>(_depth);
    co_return;
}

// ---- battle ----

Engine::Routine EducationBattleStep::Step() {
    // The event is reached through a static function, so the step can connect right after the
    // battle button's click, before a result controller exists. A battle that doesn't raise it
    // leaves the step waiting into the next one.
    co_await WaitFor(Battle::EscortResultController::ChestGetted());
}

// One pass follows one round: wait for the window to show, to hide and to show again. Every wait
// also ends when the round or scene ends, and then the count starts afresh. For example, shown,
// hidden, round over: the third wait returns at once, over() is true and the loop begins again.
// Shown, hidden, shown ends the step.
Engine::Routine HeroDieStep::Step() {
    while (true) {
        // New flags for each pass, so the end of an earlier round cannot cut the next pass short.
        auto roundEnded = std::make_shared<bool>(false);
        auto sceneChanged = std::make_shared<bool>(false);
        {
            Engine::WaitUntil wait{[] {
                Battle::UIRootGame* root = Battle::UIRootGame::Instance();
                return root && root->respawnWindowController.Get();
            }};
            co_await wait;
        }
        Engine::Connection sceneHandler = Engine::Application::Require().Scenes().SceneLoaded().Connect(
            [sceneChanged](Engine::Scene&, Engine::LoadSceneMode) { *sceneChanged = true; });
        // Stays unconnected when there is no mode controller; then only a scene change can break
        // off the pass.
        Engine::Connection roundHandler;
        if (Battle::LevelModeControllerAbstract* mode = Battle::LevelModeControllerAbstract::Instance())
            roundHandler = mode->OnEndRound.Connect([roundEnded] { *roundEnded = true; });
        // Resolves the interface root at each poll instead of keeping a pointer, since a scene
        // change replaces it. No root or no controller reads as not showing.
        const auto showing = [] {
            Battle::UIRootGame* root = Battle::UIRootGame::Instance();
            Battle::RespawnWindowController* respawn = root ? root->respawnWindowController.Get() : nullptr;
            return respawn && respawn->IsRespawnWindowActive;
        };
        // A scene change takes the window away with it: the pass ends and the next one starts over.
        const auto over = [roundEnded, sceneChanged] { return *roundEnded || *sceneChanged; };
        if (!showing()) {
            Engine::WaitUntil wait{[&] { return showing() || over(); }};
            co_await wait;
        }
        {
            Engine::WaitUntil wait{[&] { return !showing() || over(); }};
            co_await wait;
        }
        {
            Engine::WaitUntil wait{[&] { return showing() || over(); }};
            co_await wait;
        }
        sceneHandler.Disconnect();
        roundHandler.Disconnect();
        // Checked after all three waits, because they return in the same way whether the window
        // changed or the round ended. If both happened, the round's end wins and the pass is
        // repeated.
        if (!over()) co_return;
    }
}

// ---- chests ----

Engine::Routine ShakeChestStep::Step() {
    Menu::MainMenuWindow* window = Registered<Menu::MainMenuWindow>();
    Store::MainMenuWindowChests* strip = ChestStrip(window);
    Store::ChestInSlot* slot = strip ? strip->FirstChest() : nullptr;
    // Must come before anything is disabled: leaving later without a chest would keep the whole
    // menu locked.
    if (!window || !slot) co_return;
    Engine::Ref<Menu::MainMenuWindow> menu(window);
    window->DisableAll();
    CurrencyButtons(false);
    slot->ShakeChest();
    co_await WaitFor(slot->Clicked);
    // The window may have been destroyed during the wait, so it is reached through the Ref and not
    // through the pointer from the start.
    if (Menu::MainMenuWindow* w = menu.Get()) w->EnableAll();
    CurrencyButtons(true);
    // Ends the step a frame after the click, so the following step does not begin in the middle of
    // the click's handling.
    co_await Engine::NextFrame{};
}

Engine::Routine ChestTapStep::Step() {
    Store::ChestWindow* window = Registered<Store::ChestWindow>();
    if (!window) co_return;
    auto tapped = std::make_shared<bool>(false);
    // Connected before the buttons are locked and the wait begins, so a tap from here on is
    // caught.
    Engine::Connection handler = window->ChestTapped().Connect([tapped] { *tapped = true; });
    window->SetActiveBackButton(false);
    CurrencyButtons(false);
    {
        Engine::WaitUntil wait{[tapped] { return *tapped; }};
        co_await wait;
    }
    CurrencyButtons(true);
    ChestWindowBack(true);
}

Engine::Routine WaitRewardWindowStep::Step() {
    // ChestTapStep reopened the way back when it ended, so it is closed again here for the time
    // until the reward window appears.
    ChestWindowBack(false);
    CurrencyButtons(false);
    {
        Engine::WaitUntil wait{[] { return OnTop<Store::RewardWindow>(); }};
        co_await wait;
    }
    CurrencyButtons(true);
    ChestWindowBack(true);
}

// ---- hero store ----

Engine::Routine PulsateHero::Step() {
    // The category is asked for when the step runs, not when the tutorial is built, because the
    // inventory changes in between. No category ends the step with the menu untouched.
    const std::optional<ClassCategory> category = _getCategory ? _getCategory() : std::nullopt;
    if (!category) co_return;
    Menu::MainMenuWindow* window = Registered<Menu::MainMenuWindow>();
    if (!window) co_return;
    Engine::Ref<Menu::MainMenuWindow> menu(window);
    CurrencyButtons(false);
    // The order matters: everything is disabled first, then the slots alone are opened again. The
    // other way round the player could not tap the hero.
    window->DisableAll();
    window->SetActiveSlots(true);
    Engine::Ref<Store::MainMenuWindowChests> strip(ChestStrip(window));
    if (strip) strip->gameObject()->SetActive(false);
    // Stays empty when the slot has no model. The step then runs without an outline but still
    // waits for the store.
    Engine::Ref<Effects::OutlinePulsator> outline;
    if (Engine::GameObject* mesh = SlotModelMesh(*window, *category))
        outline = mesh->AddComponent<Effects::OutlinePulsator>();
    const ClassCategory wanted = *category;
    {
        // Opening another slot's store does not end the step. If the wanted category is A and the
        // player opens B, the outline and the locks remain until A's store is on top.
        Engine::WaitUntil wait{[wanted] {
            auto* manager = Foundation::WindowManager::Instance();
            auto* store = manager ? dynamic_cast<Store::HeroStoreWindow*>(manager->TopWindow()) : nullptr;
            return store && store->Category() == wanted;
        }};
        co_await wait;
    }
    // Undoes the changes made before the wait. Outline, strip and menu are held by Refs, as any of
    // them may have been destroyed meanwhile.
    if (Effects::OutlinePulsator* o = outline.Get()) Engine::Object::Destroy(o);
    CurrencyButtons(true);
    if (strip) strip->gameObject()->SetActive(true);
    if (Menu::MainMenuWindow* w = menu.Get()) w->EnableAll();
}

Engine::Routine SelectNewWeapon::Step() {
    Engine::Ref<Store::StoreItemTable> table(StoreTable());
    if (!table) co_return;
    co_await WaitFor(table->WeaponTabOpened);
    // Asked only after the tab has opened, so the answer reflects the inventory at that moment.
    // The slot pulse before this step uses the same category query, which keeps the opened store
    // and the card in agreement.
    const Data::WeaponsController* weapons = Data::UserData::weaponsController();
    const std::optional<ClassCategory> category =
        weapons ? weapons->GetCategoryWithJustTwoWeapons() : std::nullopt;
    const std::optional<VantrelLab::Nivorn::Guid> weapon =
        category ? weapons->GetLastAddedWeaponInCategory(*category) : std::nullopt;
    if (!weapon) co_return;
    const VantrelLab::Nivorn::Guid id = *weapon;
    // Searches by weapon id, so after a refill the highlight lands on the new card of the same
    // weapon. Selecting the card ends it.
    co_await HighlightUntil(
        table, [id](const Store::StoreItemTable& t) { return t.GetWindowItemByWeaponID(id); },
        [](Store::HeroStoreWindowItem& card) -> Engine::Event<int>& { return card.ItemSelected; });
}

Engine::Routine UpgradeHero::Step() {
    const Data::CharacterTickets* tickets = Data::UserData::characterTickets();
    // Without an upgradable hero the table would have no card to offer and the highlight would
    // wait on, so the step ends here instead.
    if (!tickets || !tickets->GetFirstCategoryWithUpgradableHero()) co_return;
    Engine::Ref<Store::StoreItemTable> table(StoreTable());
    if (!table) co_return;
    // The search is for the first upgradable card at that moment, so after a refill it may settle
    // on a different hero than before.
    co_await HighlightUntil(
        table, [](const Store::StoreItemTable& t) { return t.GetFirstUpgradable(); },
        [](Store::HeroStoreWindowItem& card) -> Engine::Event<int>& { return card.ItemUpgraded; });
}

}  // namespace Quornix::Education::ZarnMetaTutorial::Steps
