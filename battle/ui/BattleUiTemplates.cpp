/*
 * Builds the battle interface as trees of game objects in code and registers each builder under a
 * resource path. BuildRoot adds the UIRootGame component first and passes it to the section
 * builders, which create their part of the tree and store references to it in that component.
 * Parts that wait for a game event, such as countdowns, logos and menus, are created inactive, and
 * their controllers switch them on later. The cards are left without models here;
 * HeroSlotsController fills them once the player's slots are known.
 */
#include "battle/ui/BattleUiTemplates.h"

#include <array>
#include <memory>
#include <string>

#include "battle/UIRootGame.h"
#include "battle/results/EscortStatisticPanelController.h"
#include "foundation/util/StaticUtilites.h"
#include "foundation/windows/InternetProblemWindow.h"
#include "heroes/InputController.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/rendering/Material.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/UICamera.h"

namespace Quornix::Battle {

namespace {
using ClassCategory = VantrelLab::Nivorn::ClassCategory;
// The order here is the order in which BuildCard appends, so it decides each card's index in
// _heroCards and _charObjectPlaces. Keep the number of entries equal to CardCount: a shorter list
// would still compile and leave value-initialised categories at the end.
constexpr std::array<ClassCategory, BattleUiTemplates::CardCount> CardCategories{
    ClassCategory::Firearm, ClassCategory::Melee, ClassCategory::Expolde, ClassCategory::Electro};

// Callers add components after this returns, so a child made with active set to false receives
// them while it is already inactive.
Engine::GameObject* Child(Engine::GameObject& parent, std::string name, bool active = true) {
    auto* child = Engine::GameObject::Create(std::move(name));
    child->transform()->SetParent(parent.transform(), false);
    child->SetActive(active);
    return child;
}

// Returns the new component, not its object; callers that need the object go back through
// gameObject() or transform(), as BuildRoot does with the UI camera.
template <class T>
T* ChildWith(Engine::GameObject& parent, std::string name, bool active = true) {
    return Child(parent, std::move(name), active)->AddComponent<T>();
}

Engine::Ref<Engine::GameObject> Ref(Engine::GameObject* object) {
    return Engine::Ref<Engine::GameObject>(object);
}

// The label sits on the same object as the timer, so activating that one object shows the text
// together with the component that drives it.
RespawnPlayerTimer* Countdown(Engine::GameObject& parent, std::string name) {
    auto* object = Child(parent, std::move(name), false);
    auto* timer = object->AddComponent<RespawnPlayerTimer>();
    timer->timerText.Reset(object->AddComponent<UI::Label>());
    return timer;
}

// A card and its model place, empty until the cards are built from the slots.
void BuildCard(Engine::GameObject& screen, HeroSlotsController& slots, ClassCategory category) {
    // The category's icon name is the suffix of both the card and its place, which lets the two be
    // paired by name in the object tree.
    const std::string name = Foundation::StaticUtilites::GetSpecIconByCategory(category);
    auto* cardObject = Child(screen, "Card_" + name);
    auto* card = cardObject->AddComponent<HeroCardSlot>();
    // HeroSlotsController finds the card for a slot by this value, so it has to be set before the
    // cards are built.
    card->category = category;
    card->_background.Reset(cardObject->AddComponent<UI::UITexture>());
    card->_specializationIcon.Reset(ChildWith<UI::Sprite>(*cardObject, "SpecIcon"));
    card->_canChooseVFX = Ref(Child(*cardObject, "CanChooseVFX", false));
    card->_vfxCardsPainter.Reset(ChildWith<VfxCardsPainter>(*cardObject, "Vfx"));
    // Just the path is stored at this point. InitSlotData instantiates the stars once a model
    // supplies the point they hang from, and skips them when the path is empty.
    card->StarChiefTemplate = std::string(BattleUiTemplates::StarChief);
    // The place gets the hero's model when the cards are built.
    auto* place = Child(screen, "Place_" + name);
    // These two lists run in parallel: PlaceHero uses a card's index to look up its place. Append
    // to both together and in the same order, or heroes end up at another card's place.
    slots._heroCards.emplace_back(card);
    slots._charObjectPlaces.push_back(Ref(place));
}

// Both controllers sit on the window object, which is left active, while the screen, the choice
// blocker, the camera and the countdown start hidden. Showing or hiding the screen therefore
// leaves the controllers' own object alone.
void BuildRespawnWindow(Engine::GameObject& root, UIRootGame& ui) {
    auto* object = Child(root, "RespawnWindow");
    auto* window = object->AddComponent<RespawnWindowController>();
    auto* slots = object->AddComponent<HeroSlotsController>();
    auto* screen = Child(*object, "Screen", false);
    // The cards and model places are children of the screen, so they appear and disappear with it.
    for (ClassCategory category : CardCategories) BuildCard(*screen, *slots, category);
    window->_heroSlotController.Reset(slots);
    window->_respawnScreen = Ref(screen);
    window->_blockChooseHero = Ref(Child(*object, "BlockChooseHero", false));
    auto* camera = Child(*object, "RespawnCamera", false);
    camera->AddComponent<Engine::Camera>();
    window->_respawnCameraForHero = Ref(camera);
    window->_respawnTimer.Reset(Countdown(*object, "RespawnTimer"));
    ui.respawnWindowController.Reset(window);
}

// The timer and pause button are children of the HUD object rather than of the bar, so hiding the
// progress bar does not take them away.
void BuildEscortHud(Engine::GameObject& root, UIRootGame& ui) {
    auto* object = Child(root, "EscortUIController", false);
    auto* hud = object->AddComponent<EscortUIController>();
    auto* progress = Child(*object, "Progress");
    const auto fill = [&](const char* name) {
        auto* sprite = ChildWith<UI::Sprite>(*progress, name);
        // Filled mode makes the fill amount decide how much of the sprite is drawn; with 0 both
        // halves of the bar start empty.
        sprite->type = UI::SpriteType::Filled;
        sprite->SetFillAmount(0);
        return sprite;
    };
    hud->_progress = Ref(progress);
    hud->_firstFill.Reset(fill("FirstFill"));
    hud->_secondFill.Reset(fill("SecondFill"));
    // The bomb and the divider must share a parent, because EscortUIController computes the bomb's
    // local x from the divider's local x.
    hud->_bomb = Ref(Child(*progress, "Bomb"));
    hud->_divider = Ref(Child(*progress, "Divider"));
    hud->TimerLabel.Reset(ChildWith<UI::Label>(*object, "Timer"));
    hud->_pauseButton = Ref(Child(*object, "PauseButton"));
    ui._escortUIController = Ref(object);
}

void BuildEndLogo(Engine::GameObject& root, UIRootGame& ui) {
    auto* object = Child(root, "EndGameLogo");
    auto* logo = object->AddComponent<EndGameLogoController>();
    logo->_redBackground = Ref(Child(*object, "RedBackground", false));
    logo->_blueBackground = Ref(Child(*object, "BlueBackground", false));
    logo->_winLogo = Ref(Child(*object, "WinLogo", false));
    logo->_drawLogo = Ref(Child(*object, "DrawLogo", false));
    logo->_defeatLogo = Ref(Child(*object, "DefeatLogo", false));
    logo->_winText = Ref(Child(*object, "WinText", false));
    logo->_defeatText = Ref(Child(*object, "DefeatText", false));
    // The tween runs from transparent to white and is created disabled, so the intro does not play
    // until ShowAttackOrDefend enables it.
    const auto intro = [&](const char* name) {
        auto* tween = ChildWith<UI::TweenColor>(*object, name);
        tween->from = Engine::Color::Clear();
        tween->to = Engine::Color::White();
        tween->SetEnabled(false);
        return tween;
    };
    logo->_attackTween.Reset(intro("AttackIntro"));
    logo->_defendTween.Reset(intro("DefendIntro"));
    ui._endGameLogoController.Reset(logo);
}

// The menu and the escort menu inside it are both inactive, so both have to be activated before
// the statistics table can be seen. The arena menu is a sibling of the escort one under the same
// parent.
void BuildPauseMenu(Engine::GameObject& root, UIRootGame& ui) {
    auto* menu = Child(root, "PauseMenu", false);
    auto* escort = Child(*menu, "EscortPauseMenu", false);
    auto* table = Child(*escort, "Statistics");
    auto* panel = table->AddComponent<EscortStatisticPanelController>();
    panel->_allyGrid = Ref(Child(*table, "AllyGrid"));
    panel->_enemyGrid = Ref(Child(*table, "EnemyGrid"));
    // These calls go through the references assigned just above, so they have to stay after those
    // assignments.
    panel->_allyGrid->AddComponent<EscortResultRefrestGrid>();
    panel->_enemyGrid->AddComponent<EscortResultRefrestGrid>();
    ui._pauseMenuUI = Ref(menu);
    ui._escortPauseMenuUI = Ref(escort);
    ui._arenaPauseMenuUI = Ref(Child(*menu, "ArenaPauseMenu", false));
    ui._statisticPanel.Reset(panel);
}

void BuildRoot(Engine::GameObject& root) {
    root.SetTag("UI");
    // Must exist before any section builder runs, since each of them writes its references into
    // it.
    auto* ui = root.AddComponent<UIRootGame>();
    ui->_cameraResurrection.Reset(root.AddComponent<CameraResurrection>());
    auto* uiCamera = ChildWith<Engine::Camera>(root, "UICamera");
    // An orthographic size is half the view's height, so 1 gives a view two units high.
    uiCamera->orthographic = true;
    uiCamera->orthographicSize = 1;
    uiCamera->transform()->SetLocalPosition({0, 0, -10});
    ui->UICamera.Reset(uiCamera);
    // The touches on the battle interface go through it.
    root.SetLayer(Engine::LayerMask::NameToLayer("UI"));
    uiCamera->gameObject()->AddComponent<UI::UICamera>();
    auto* mapCamera = Child(root, "MapCamera");
    // The battle's world camera: what the overhead elements and billboards turn to.
    mapCamera->SetTag(Engine::Camera::MainCameraTag);
    mapCamera->AddComponent<Engine::Camera>();
    mapCamera->AddComponent<Engine::GrayscaleEffect>();
    ui->MapCameraTPS = Ref(mapCamera);
    // As a child of the map camera, the listener follows the camera's movement without any code of
    // its own.
    ui->_audioListenerTransform.Reset(Child(*mapCamera, "AudioListener")->transform());
    auto* base = Child(root, "BaseUI");
    ui->_baseUI = Ref(base);
    ui->ultaButtonController.Reset(ChildWith<Effects::Ulta::UltaButtonController>(*base, "UltaButton"));
    // The on-screen joystick and touch pad the local hero is steered with; the HUD shows and hides them.
    Heroes::InputController::Create(root.transform());
    ui->HitControl.Reset(ChildWith<HitPanelController>(root, "HitPanel"));
    ui->_hitPanel = Ref(Child(root, "HitPanelHud"));
    // The escort and arena parts live side by side in one root and start hidden, so neither mode's
    // set shows by default.
    ui->_escortBaseUI = Ref(Child(root, "EscortBaseUI", false));
    ui->_arenaBaseUI = Ref(Child(root, "ArenaBaseUI", false));
    ui->_arenaUIController = Ref(Child(root, "ArenaUIController", false));
    BuildEscortHud(root, *ui);
    BuildPauseMenu(root, *ui);
    auto* cheat = Child(root, "CheatPanel");
    cheat->AddComponent<TestPanelBase>();
    ui->_cheatPanel = Ref(cheat);
    ui->_pauseButton = Ref(Child(root, "PauseButton", false));
    ui->_defenceSideLabel = Ref(Child(root, "DefenceSideLabel", false));
    ui->_attackSideLabel = Ref(Child(root, "AttackSideLabel", false));
    BuildEndLogo(root, *ui);
    BuildRespawnWindow(root, *ui);
    // Separate from the RespawnTimer countdown, which hangs under the respawn window; this one
    // hangs directly on the root.
    ui->forceSpawnTimer.Reset(Countdown(root, "ForceSpawnTimer"));
}

// The panel starts at alpha 0, the value the fade starts from, so the window appears without a
// jump.
void BuildInternetProblemWindow(Engine::GameObject& go) {
    auto* panel = go.AddComponent<UI::Panel>();
    panel->alpha = 0;
    auto* fade = go.AddComponent<UI::TweenAlpha>();
    fade->from = 0;
    fade->to = 1;
    go.AddComponent<Foundation::InternetProblemWindow>()->internetProblemShower.Reset(fade);
}

void Add(Engine::Resources& resources, std::string_view path, Engine::Resources::TemplateBuilder build) {
    if (!resources.HasTemplate(path)) resources.RegisterTemplate(std::string(path), std::move(build));
}
}  // namespace

// Has to run before anything instantiates these paths; a card, for example, instantiates StarChief
// while it receives its hero.
void BattleUiTemplates::Register(Engine::Resources& resources) {
    Add(resources, Root, BuildRoot);
    Add(resources, Foundation::InternetProblemWindow::TemplatePath, BuildInternetProblemWindow);
    Add(resources, StarChief, [](Engine::GameObject& go) { go.AddComponent<Engine::ParticleSystem>(); });
    Add(resources, HitPanelController::HudPanelTemplatePath, &HudHelper::Build);
    Add(resources, HitPanelController::HitLabelTemplatePath, &HitLableController::Build);
    Add(resources, EscortStatisticPanelController::RowTemplatePath, &EscortResultElementController::Build);
    // The material's name doubles as its resource path, and HeroCardSlot loads it by that path
    // when a card's availability first changes.
    auto gray = std::make_shared<Engine::Material>();
    gray->name = HeroCardSlot::NotCanChooseMaterial;
    resources.RegisterAsset<Engine::Material>(HeroCardSlot::NotCanChooseMaterial, gray);
}

}  // namespace Quornix::Battle
