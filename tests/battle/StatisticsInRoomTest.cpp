/*
 * Follows the escort statistics from the room's properties to the texts in the pause menu. The
 * master publishes the score records and the names as two custom arrays, both clients receive
 * them, and each opens its own statistics window. The panel matches the records to the local
 * player, so the two clients must show the same numbers with the sides exchanged.
 */
#include <gtest/gtest.h>

#include "battle/UIRootGame.h"
#include "battle/net/BattleNetworkTypes.h"
#include "battle/net/MultiplayerManager.h"
#include "battle/results/EscortStatisticPanelController.h"
#include "battle/ui/BattleUiTemplates.h"
#include "platform/engine/core/Resources.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {

using namespace Battle;

namespace {

// Two players of an escort room: the master keeps "EP" and "NTR"; each client's pause menu shows them
// from its own side once a second.
TEST(EscortStatisticPanel, TheBattlesTableReadsTheRoomFromEachPlayersSide) {
    RoomRig rig(2);
    ASSERT_TRUE(rig.Room(2));
    std::vector<UIRootGame*> ui(2);
    for (int i = 0; i < 2; ++i)
        rig.On(i, [&] {
            // Registration comes first on both clients: the master needs the types to write the
            // arrays, the other client to read them.
            ASSERT_TRUE(RegisterBattleNetworkTypes(rig.Client(i)));
            rig.Client(i).SetLocalPlayerCustomProperties(
                {{"Team", Net::Value(std::int32_t{i + 1})},
                 {"ID", Net::Value(static_cast<std::int16_t>(i + 1))}});
            BattleUiTemplates::Register(Engine::Application::Require().GetResources());
            Engine::GameObject::Create("Manager")->AddComponent<MultiplayerManager>()->currentGameMode =
                GameModeType::Escort;
            ui[i] = Engine::Application::Require()
                        .GetResources()
                        .Instantiate(BattleUiTemplates::Root)
                        ->GetComponent<UIRootGame>();
        });
    rig.Settle();
    EscortHeroData one(1), two(2);
    one.Kills = 2;
    one.Death = 1;
    one.Assists = 3;
    one.EscortPoints = 12;
    two.Death = 3;
    two.EscortPoints = 4;
    HeroNameTeamRatingData oneName(1, "one"), twoName(2, "two");
    oneName.Team = 1;
    twoName.Team = 2;
    rig.On(0, [&] {
        rig.Client(0).SetRoomCustomProperties(
            {{"EP", Net::Value::CustomArray(EscortHeroData::NetworkTypeCode,
                                            std::vector<EscortHeroData>{one, EscortHeroData(0), two})},
             {"NTR", Net::Value::CustomArray(HeroNameTeamRatingData::NetworkTypeCode,
                                             std::vector<HeroNameTeamRatingData>{oneName, twoName})}});
    });
    rig.Settle();
    for (int i = 0; i < 2; ++i) rig.On(i, [&] { ui[i]->ShowStatisticOnClick(); });
    // 80 steps of 1/60 s are about 1.3 s, enough for one refresh of the table.
    rig.Step(80);
    for (int i = 0; i < 2; ++i)
        rig.On(i, [&] {
            SCOPED_TRACE(i);
            EscortStatisticPanelController& table = *ui[i]->_statisticPanel;
            // Stops this client's checks if the table is wrong, before front() is called on a list
            // that may be empty.
            ASSERT_EQ(table.Describe(), "1 : 1");
            EscortResultElementController* mine = table.Rows(true).front();
            EXPECT_TRUE(mine->ME);
            EXPECT_EQ(mine->_NicknameText->text, i == 0 ? "one" : "two");
            // The player who is "one" has 26 and "two" has 0, so the same figures change places
            // between the two clients.
            EXPECT_EQ(mine->_TotalText->text, i == 0 ? "26" : "0");
            EXPECT_EQ(table.Rows(false).front()->_TotalText->text, i == 0 ? "0" : "26");
            EXPECT_EQ(ui[i]->ShownBattleWindows(), (std::vector<std::string>{"Statistics 1 : 1"}));
        });
}

}  // namespace
}  // namespace Quornix::Testing
