/*
 * Starts the client with a HeadlessPlayer attached and checks, through its counters and the
 * captured log, that it accepts the terms once and then presses battle once.
 */
#include <gtest/gtest.h>

#include "app/game/HeadlessPlayer.h"
#include "tests/fixtures/client/StartupRig.h"

namespace Quornix::Testing {
namespace {

class HeadlessPlayerTest : public StartupRig {};

TEST_F(HeadlessPlayerTest, TicksAndAcceptsTheTermsThenPressesTheBattleButtonOnce) {
    Game::HeadlessPlayer player(app);
    StartClient();
    ASSERT_TRUE(StepUntil([&] { return player.TermsAccepted() == 1; }));
    ASSERT_TRUE(StepUntil([&] { return player.BattlePresses() == 1; }));
    EXPECT_EQ(LogCount("[Player] Accepts the terms"), 1);
    EXPECT_EQ(LogCount("[Player] Presses the battle button"), 1);
    // A further second with the menu up gives a repeated press time to show.
    Seconds(1);
    EXPECT_EQ(player.BattlePresses(), 1) << "one press while the menu stays up";
    EXPECT_EQ(player.TermsAccepted(), 1);
}

}  // namespace
}  // namespace Quornix::Testing
