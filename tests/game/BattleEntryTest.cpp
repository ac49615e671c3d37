/*
 * Follows one player from the main menu into a battle and checks that the hero made there matches
 * the profile's slot. The fixture starts a local backend and holds an in-process relay, so the
 * real client runs without an outside server. The test reads a filled slot, joins an Escort
 * battle, waits for that slot's card and clicks it. The hero and weapon ids read in the menu are
 * the reference for both the card and the spawned hero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/game/BattleSceneSetup.h"
#include "battle/LevelController.h"
#include "battle/LevelModeControllerAbstract.h"
#include "battle/PlayerSpawner.h"
#include "battle/UIRootGame.h"
#include "battle/net/MultiplayerManager.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "data/inventory/SlotsController.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/WeaponsStaticLib.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/net/InProcessNetwork.h"
#include "platform/net/Network.h"
#include "tests/fixtures/client/ClientLaunchFixture.h"

namespace Quornix::Testing {
namespace {

using VantrelLab::Nivorn::ClassCategory;

// The whole client against the local backend, on an in-process relay: its own profile's slots fill the
// battle's hero cards.
class BattleEntryTest : public ClientLaunchFixture {
protected:
    // The backend is started here so that it is up before a test body creates its client.
    BattleEntryTest() : ClientLaunchFixture("quornix-battle-entry") { StartBackend(); }
    // The client goes before the relay it plays on.
    ~BattleEntryTest() override { client.reset(); }

    // Shared with the client's network settings, so both hold the same relay.
    std::shared_ptr<Net::InProcessNetwork> relay = std::make_shared<Net::InProcessNetwork>(7);
};

TEST_F(BattleEntryTest, AHeroChosenOnItsCardEntersTheBattleWithItsSlotsWeapon) {
    NewClient();
    // Set before the first step, so the client already has the relay when it begins to connect.
    Net::Network::Of(client->app).GetClient().Settings().inProcess = relay;
    // Both conditions are needed: the slots read next come from the user data, not from the menu.
    ASSERT_TRUE(StepUntil([&] { return client->InMainMenu() && Data::UserData::IsReady(); }))
        << "the client reaches its main menu";
    Data::SlotsController* slots = Data::UserData::slotsController();
    ASSERT_NE(slots, nullptr);
    std::optional<ClassCategory> filled;
    // A slot may be empty or have no hero. The loop does not stop at a match, so with several
    // filled slots the last one is used.
    for (const auto& slot : slots->GetData())
        if (slot && slot->CharacterId) filled = slot->Category;
    ASSERT_TRUE(filled) << "a new profile has a hero in a slot";
    // Read before the battle starts, so the later checks compare against the profile and not
    // against the battle's own state.
    const int heroId = slots->GetEquipedCharacterID(*filled);
    const int weaponId = slots->GetEquipedWeaponID(*filled);

    // Past the tutorial battle: the player's own profile otherwise.
    Battle::MultiplayerManager* manager = Battle::MultiplayerManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Must be in place before the join below. It changes only educationComplete, and a missing
    // player is passed on as it is.
    manager->playerSource = [] {
        auto player = Battle::MultiplayerManager::ReadSignedInPlayer();
        if (player) player->educationComplete = true;
        return player;
    };
    manager->JoinToMapByMode(Battle::GameModeType::Escort);
    ASSERT_TRUE(StepUntil([] { return Battle::LevelController::Instance() != nullptr; }, 3000));
    EXPECT_EQ(client->app.Scenes().ActiveScene().Name(), Game::BattleSceneSetup::kEscortMap);
    Battle::UIRootGame* ui = Battle::UIRootGame::Instance();
    ASSERT_NE(ui, nullptr);
    Battle::HeroCardSlot* card = nullptr;
    // The card is looked up again on each try, because CardOf can return null until the card is
    // built. The pointer found last is the one used below.
    ASSERT_TRUE(StepUntil(
        [&] {
            card = ui->respawnWindowController->_heroSlotController->CardOf(*filled);
            return card && card->IsHeroInSlot();
        },
        60))
        << "the slot's card is built";
    EXPECT_EQ(card->Refs().characterID, heroId);
    EXPECT_EQ(card->Refs().weaponID, weaponId);

    // The player needs a team before the click, and one frame passes in between.
    Battle::LevelModeControllerAbstract::AddPlayerToTeam(Net::Network::Client().LocalPlayer()->actorNumber,
                                                         1);
    Frame();
    Engine::GameObject* hero = nullptr;
    // Connected before the click, since the check right after it runs without another step: the
    // hero has to be created inside OnClick itself.
    const Engine::Connection created = Battle::PlayerSpawner::Instance()->OnPlayerCreated.Connect(
        [&](Engine::GameObject* made) { hero = made; });
    card->OnClick();
    ASSERT_NE(hero, nullptr) << "the tap makes the hero";
    EXPECT_EQ(ui->SelectedCategory(), *filled);
    EXPECT_FALSE(ui->respawnWindowController->IsRespawnWindowActive);
    EXPECT_FALSE(Battle::PlayerSpawner::Instance()->IsForceRespawn());
    // A raw pointer could not tell whether the hero was destroyed during the next steps; the Ref
    // is what the assertion after them tests.
    Engine::Ref<Engine::GameObject> alive(hero);
    // The condition is never true, so this simply runs to its limit of 10 and the result is
    // ignored.
    StepUntil([] { return false; }, 10);
    ASSERT_TRUE(alive);
    auto* weapons = hero->GetComponentInChildren<Heroes::WeaponSystem>(true);
    ASSERT_NE(weapons, nullptr);
    // Both ids go through ClientTableId so that they are compared in the same form.
    EXPECT_EQ(Heroes::WeaponsStaticLib::ClientTableId(weapons->WeaponData().WeaponID()),
              Heroes::WeaponsStaticLib::ClientTableId(weaponId))
        << "the hero carries the slot's weapon";
    EXPECT_EQ(weapons->WeaponData().WeaponLevel(),
              Data::UserData::GetItemLevelByID(weaponId, Data::ItemType::Weapon))
        << "at the level the player owns";
    EXPECT_NE(weapons->Action(), nullptr) << "the weapon is loaded and ready";
}

}  // namespace
}  // namespace Quornix::Testing
