/*
 * Builds the arena HUD as a tree of objects in code and registers the templates for mobs and
 * rescued characters. BuildHud creates the parts under the arena object, adds ArenaUIController to
 * that object after them and then hands it references to the parts. The helpers above it each
 * build one composite part with its children already wired, so BuildHud only has to place and
 * collect them.
 */
#include "arena/ArenaTemplates.h"

#include <string>

#include "ai/mobs/MobTemplates.h"
#include "arena/ArenaUIController.h"
#include "arena/RescuedCharacters.h"
#include "foundation/util/TemplateBuilding.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"

namespace Quornix::Arena {

using Foundation::AddChild;
using Foundation::AddChildObject;

namespace {

// Adds a named child, sets its active state and returns a reference ready to be stored in a
// component's field.
Engine::Ref<Engine::GameObject> ChildRef(Engine::GameObject& parent, const char* name, bool active = true) {
    Engine::GameObject* child = AddChildObject(parent, name);
    child->SetActive(active);
    return Engine::Ref<Engine::GameObject>(child);
}

// The number is used twice, in the object's name and as the inner label's text; the outer label
// and the one with the cup get no text here.
Battle::CircleWithNumberUI* BuildCircle(Engine::GameObject& parent, int number) {
    auto* circle = AddChild<Battle::CircleWithNumberUI>(parent, "Circle" + std::to_string(number));
    Engine::GameObject& o = *circle->gameObject();
    circle->_innerCircle.Reset(AddChild<UI::Sprite>(o, "Inner"));
    circle->_outerCircle.Reset(AddChild<UI::Sprite>(o, "Outer"));
    circle->_cup.Reset(AddChild<UI::Sprite>(o, "Cup"));
    circle->_innerNumber.Reset(AddChild<UI::Label>(o, "InnerNumber"));
    circle->_innerNumber->text = std::to_string(number);
    circle->_outerNumber.Reset(AddChild<UI::Label>(o, "OuterNumber"));
    circle->_numberWithCup.Reset(AddChild<UI::Label>(o, "NumberWithCup"));
    // The cup and its number start hidden, leaving the plain circle as the initial look.
    circle->_cup->gameObject()->SetActive(false);
    circle->_numberWithCup->gameObject()->SetActive(false);
    return circle;
}

// All six children start inactive, so a new shower displays neither a chest nor an effect until
// one of them is switched on.
Store::ChestShower* BuildChestShower(Engine::GameObject& parent, int index) {
    Engine::GameObject* o = AddChildObject(parent, "ChestShower" + std::to_string(index));
    auto* shower = o->AddComponent<Store::ChestShower>();
    shower->_emptyChest = ChildRef(*o, "Empty", false);
    shower->_woodChest = ChildRef(*o, "Wood", false);
    shower->_blueChest = ChildRef(*o, "Blue", false);
    shower->_pinkChest = ChildRef(*o, "Pink", false);
    shower->woodDestroyingVFX = ChildRef(*o, "WoodDestroying", false);
    shower->blueDestroyingVFX = ChildRef(*o, "BlueDestroying", false);
    return shower;
}

// Unlike in BuildChestShower, the children stay active, even the opposites "Empty" and "NoEmpty".
// Nothing of this shows at first because BuildHud switches off the table that holds the slots.
Store::ChestInSlot* BuildChestSlot(Engine::GameObject& parent, int index) {
    Engine::GameObject* o = AddChildObject(parent, "ChestSlot" + std::to_string(index));
    auto* slot = o->AddComponent<Store::ChestInSlot>();
    slot->_empty = ChildRef(*o, "Empty");
    slot->_noEmpty = ChildRef(*o, "NoEmpty");
    slot->_woodChest = ChildRef(*o, "Wood");
    slot->_blueChest = ChildRef(*o, "Blue");
    slot->_pinkChest = ChildRef(*o, "Pink");
    slot->_readyLabel = ChildRef(*o, "Ready");
    return slot;
}

}  // namespace

void ArenaTemplates::Register(Engine::Resources& resources) {
    AI::MobTemplates::Register(resources);
    RescuedCharacter::RegisterTemplate(resources);
}

void ArenaTemplates::BuildHud(Engine::GameObject& arenaObject) {
    // The controller marks a HUD that is already built; without this check a second call would add
    // every part again.
    if (arenaObject.GetComponent<ArenaUIController>()) return;
    // The parts first: the HUD finds them set when it wakes.
    Engine::GameObject* circles = AddChildObject(arenaObject, "Rounds");
    std::vector<Engine::Ref<Battle::CircleWithNumberUI>> circleRefs;
    std::vector<Engine::Ref<UI::Sprite>> ribbons;
    // Numbers start at 1 but list positions at 0, so circle 3 and ribbon 3 both sit at index 2.
    // Both lists grow in the same pass and must stay equally long for this to hold.
    for (int number = 1; number <= CircleCount; ++number) {
        circleRefs.emplace_back(BuildCircle(*circles, number));
        ribbons.emplace_back(AddChild<UI::Sprite>(*circles, "Ribbon" + std::to_string(number)));
    }
    std::vector<Engine::Ref<Store::ChestShower>> showers;
    Engine::GameObject* chests = AddChildObject(arenaObject, "Chests");
    for (int i = 0; i < ChestShowerCount; ++i) showers.emplace_back(BuildChestShower(*chests, i));

    auto* panel = AddChild<ArenaChestUIController>(arenaObject, "ChestPanel");
    auto* table = AddChild<UI::Table>(*panel->gameObject(), "ChestTable");
    // Three slots, as many as ChestRoutine in ArenaModeController counts before it stops asking
    // for chests.
    for (int i = 0; i < 3; ++i) panel->_chestSlot[static_cast<std::size_t>(i)].Reset(BuildChestSlot(*table->gameObject(), i));
    panel->_chestTable.Reset(table);
    panel->_allSlotsAreBusy.Reset(AddChild<UI::Label>(*panel->gameObject(), "AllSlotsAreBusy"));
    // The notice and the table both start hidden, so the panel favours neither the full nor the
    // free case before a chest round.
    panel->_allSlotsAreBusy->gameObject()->SetActive(false);
    table->gameObject()->SetActive(false);

    auto* wave = AddChild<UI::Label>(arenaObject, "WaveLabel");
    wave->gameObject()->SetActive(false);
    auto* timer = AddChild<UI::Sprite>(arenaObject, "Timer");
    // A filled sprite can be drawn in part, which lets it show a share of the time.
    timer->type = UI::SpriteType::Filled;
    timer->gameObject()->SetActive(false);
    auto* continueButton = Foundation::AddButton(arenaObject, "ContinueButton");
    continueButton->gameObject()->SetActive(false);
    // The pause controls and the cheat button below are left active, while the wave label, timer,
    // continue button and end view start switched off.
    Engine::GameObject* pauseControls = AddChildObject(arenaObject, "BasicPauseMenu");
    Engine::GameObject* endView = AddChildObject(arenaObject, "EndGameUI");
    endView->SetActive(false);
    auto* lives = AddChild<UI::Label>(arenaObject, "ExtraLives");
    lives->text = "0";
    auto* score = AddChild<UI::Label>(arenaObject, "Score");
    // Matches the score of 0 with which ArenaModeController starts, so the label is right before
    // the first RefreshScore.
    score->text = "0";
    Engine::GameObject* cheat = AddChildObject(arenaObject, "CheatRespawnButton");

    auto* hud = arenaObject.AddComponent<ArenaUIController>();
    // The three lists are moved into the controller, so the local ones must not be read after
    // this. The single parts are passed as references to objects that already hang in the tree.
    hud->_circles = std::move(circleRefs);
    hud->_ribbons = std::move(ribbons);
    hud->_chestShowers = std::move(showers);
    hud->_chestUIController.Reset(panel);
    hud->_waveLabel.Reset(wave);
    hud->_timer.Reset(timer);
    hud->_continueButton.Reset(continueButton);
    hud->_basicPauseMenuUI.Reset(pauseControls);
    hud->_endGameUI.Reset(endView);
    hud->_extraLifeLabel.Reset(lives);
    hud->_scoreLabel.Reset(score);
    hud->_cheatRespawnButton.Reset(cheat);
}

}  // namespace Quornix::Arena
