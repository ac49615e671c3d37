// A whole escort battle of six headless players, played twice with one seed, gives the same battle frame
// by frame: every client's stage, crab progress, winner and every hero's kills and deaths.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fixtures/game/WholeBattle.h"

namespace Quornix::Testing {

namespace {

const std::vector<int> Ratings = {1000, 1150, 1050, 1125, 1025, 1100};

struct Battle {
    std::vector<std::string> frames;
    int winner = 0;
};

// Coarse frames keep the six clients' three minutes short; the fixed steps stay as they are.
Battle Play(std::uint64_t seed, int maxFrames) {
    WholeBattle battle(6, QuietRoom(seed), 0.1);
    Battle out;
    if (!battle.Start(Ratings)) return out;
    battle.afterFrame = [&](int frame) { out.frames.push_back(battle.TraceFrame(frame)); };
    out.winner = battle.PlayToTheEnd(maxFrames).winner;
    return out;
}

// The first frame where two battles part, or empty when they are the same.
std::string FirstDifference(const Battle& a, const Battle& b) {
    const std::size_t n = std::min(a.frames.size(), b.frames.size());
    std::size_t i = 0;
    while (i < n && a.frames[i] == b.frames[i]) ++i;
    if (i == n && a.frames.size() == b.frames.size()) return {};
    return "frame " + std::to_string(i) + " of " + std::to_string(a.frames.size()) + " / " +
           std::to_string(b.frames.size()) + "\nfirst:\n" + (i < a.frames.size() ? a.frames[i] : "(end)") +
           "second:\n" + (i < b.frames.size() ? b.frames[i] : "(end)");
}

}  // namespace

TEST(EscortDeterminism, OneSeedReplaysTheSameBattleFrameByFrame) {
    const Battle first = Play(7, 2400);
    const Battle second = Play(7, 2400);

    ASSERT_FALSE(first.frames.empty());
    EXPECT_NE(first.winner, 0) << "the battle should be played out";
    EXPECT_NE(first.frames.front(), first.frames.back()) << "the trace should follow the battle";
    EXPECT_EQ(FirstDifference(first, second), "");
}

}  // namespace Quornix::Testing
