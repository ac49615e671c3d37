#include <gtest/gtest.h>

#include "arena/ArenaModeController.h"
#include "arena/ArenaTemplates.h"
#include "arena/ArenaUIController.h"
#include "arena/RescuedCharacters.h"
#include "backend/records/Json.h"
#include "data/ProfileController.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/storage/Preferences.h"
#include "platform/net/NetworkView.h"
#include "store/chests/ChestsController.h"
#include "tests/fixtures/client/InventoryFixture.h"

namespace Quornix::Testing {
namespace {

namespace N = VantrelLab::Nivorn;
using Arena::ArenaModeController;
using Arena::ArenaUIController;
using Arena::RescuedCharactersController;

// The arena's parts that read the signed-in player: the hero slots, the chest slots and the profile.
class ArenaProfileTest : public InventoryFixture {
protected:
    void SetUp() override { SetUpInventory(); }
    static std::shared_ptr<N::Chests::ChestProfileRelation> ChestIn(int slot) {
        auto chest = std::make_shared<N::Chests::ChestProfileRelation>();
        chest->Slot = slot;
        chest->Chest = std::make_shared<N::Chests::ChestItemModel>();
        return chest;
    }
    ArenaUIController* BuildHud() {
        Engine::GameObject* o = Engine::GameObject::Create("ArenaUIController");
        Arena::ArenaTemplates::BuildHud(*o);
        app.Step(kFrame);
        return o->GetComponent<ArenaUIController>();
    }
    ArenaModeController* BuildMode() {
        Engine::GameObject* o = Engine::GameObject::Create("ArenaMode");
        o->AddComponent<Net::NetworkView>()->SetViewId(2);
        return o->AddComponent<ArenaModeController>();
    }
};

// The player's one slot (hero 1 with weapon 1001) gives the first arena character, its weapon by its
// script number less 1000; two different basic characters fill the three.
TEST_F(ArenaProfileTest, TheHeroSlotsGiveTheArenaCharactersAndBasicOnesFillTheRest) {
    auto* rescued = Engine::GameObject::Create("Rescued")->AddComponent<RescuedCharactersController>();
    rescued->CreateArenaSlots();
    const auto& slots = rescued->ArenaSlots();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0].characterId, 1);
    EXPECT_EQ(slots[0].weaponID, 1);
    const auto& basic = RescuedCharactersController::_basicCharacters;
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_NE(std::find(basic.begin(), basic.end(), slots[i].characterId), basic.end());
    EXPECT_NE(slots[1].characterId, slots[2].characterId);
    EXPECT_EQ(slots[1].chatacterLvl, 0);
}

// Three chests in slots 0 to 2: the chest round asks for nothing and shows the exploding chest with the
// all-busy label; the panel lays its table out once for each of those chests.
TEST_F(ArenaProfileTest, WithEveryChestSlotTakenTheChestRoundAsksForNothingAndExplodes) {
    auto& chests = Store::ChestsController::Current()->Data();
    chests = {ChestIn(0), ChestIn(1), ChestIn(2), ChestIn(7)};
    ArenaUIController* hud = BuildHud();
    ASSERT_NE(hud, nullptr);
    ArenaModeController* mode = BuildMode();
    backend.Clear();
    for (int round = 1; round <= 3; ++round) mode->NextRound(round);
    app.Step(kFrame);
    EXPECT_EQ(backend.Count("ChestsPlayer/AddChest"), 0);
    EXPECT_EQ(hud->CurrentChestIndex(), 1);
    EXPECT_EQ(hud->_chestUIController->LastSlot(), -1);
    EXPECT_TRUE(hud->_chestUIController->_allSlotsAreBusy->gameObject()->ActiveSelf());
    EXPECT_GE(hud->_chestUIController->Layouts(), 3);
    EXPECT_EQ(hud->_chestUIController->Layouts() % 3, 0) << "once per chest in slots 0 to 2";
}

// The end routine takes the backend's special-chest count when it differs, stores it under
// "WinstreakAddOne" and fetches the chest slots again.
TEST_F(ArenaProfileTest, TheEndTakesTheBackendsSpecialChestCountAndReloadsTheChests) {
    auto profile = Data::UserData::profileController()->CurrentProfile();
    ASSERT_TRUE(profile);
    profile->SpecialChestVictoriesCount = 1;
    auto fresh = std::make_shared<N::Profile>(*profile);
    fresh->SpecialChestVictoriesCount = 4;
    backend.On("ProfilesPlayer/GetCurrentProfile", N::WriteJson(*fresh));
    ArenaUIController* hud = BuildHud();
    ArenaModeController* mode = BuildMode();
    backend.Clear();
    mode->EndMode();
    ASSERT_TRUE(Pump([&] { return mode->IsEnded(); }));
    ASSERT_TRUE(Pump([&] { return backend.Count("ChestsPlayer/GetProperties") == 1; }));
    EXPECT_EQ(profile->SpecialChestVictoriesCount, 4);
    EXPECT_EQ(Engine::Preferences::Current().GetInt(Foundation::PlayerPrefsController::WINSTREAK_ADD_ONE), 4);
    EXPECT_TRUE(hud->_endGameUI->ActiveSelf());
}

}  // namespace
}  // namespace Quornix::Testing
