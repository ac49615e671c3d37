/*
 * Drives a whole client against the local backend and checks what happens between the end of an
 * escort round and the way back to the menu. A round is faked by filling the shared battle record
 * and loading the result scene. The first press on its continue button then sends the report, and
 * the second leaves the scene. The tests follow that path through the chest event, the button's
 * state and the session counters, and compare them with the profile store the backend writes. The
 * client has to be launched before a round is ended, and replies are awaited by stepping frames. A
 * separate test covers the enemy rating average on plain data.
 */
#include <gtest/gtest.h>

#include "app/game/ResultSceneSetup.h"
#include "app/localbackend/ProfileStore.h"
#include "backend/elo/EloManager.h"
#include "battle/escort/EscortBattleController.h"
#include "battle/escort/EscortModeController.h"
#include "battle/results/EscortResultController.h"
#include "data/ServerData.h"
#include "data/UserData.h"
#include "foundation/settings/PlayerPrefsController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/storage/Preferences.h"
#include "store/chests/ChestShower.h"
#include "store/chests/ChestsController.h"
#include "store/chests/SpeedUpInfoController.h"
#include "tests/fixtures/client/ClientLaunchFixture.h"

namespace Quornix::Testing {
namespace {

namespace N = VantrelLab::Nivorn;
using Battle::EscortHeroData;
using Battle::EscortResultController;
using Battle::HeroNameTeamRatingData;

// The Unix epoch, used as the time of chests that a test puts straight into the store.
const N::DateTime kLongAgo = *N::DateTime::FromUnixMilliseconds(0);
// The fixture's middle chest of tier 1.
const N::Guid kMiddleChest = *N::Guid::Parse("92ded628-8a4a-5c2a-a7ff-16387ad80fa8");

// Holds every call of one route unanswered and passes the others on.
class HoldingTransport final : public N::Client::Transport::INivornClient {
public:
    using Result = N::Client::Transport::NivornResult;
    // `held` is compared with the whole action name, so it must be the full route, such as
    // "BattlesPlayer/Victory".
    HoldingTransport(std::shared_ptr<CountingTransport> next, std::string held)
        : next(std::move(next)), held(std::move(held)) {}
    void Send(std::string_view action, const std::string& data,
              std::function<void(Result)> callback) override {
        // A held request is not forwarded either, so the backend does not learn of it. To the
        // caller this looks like a reply that is still on its way, not like a refusal.
        if (action == held) {
            unanswered.push_back(std::move(callback));
            return;
        }
        next->Send(action, data, std::move(callback));
    }
    // Held callbacks are neither run nor removed, so this counts every request made on the held
    // route, repeats included.
    std::size_t Unanswered() const { return unanswered.size(); }

private:
    std::shared_ptr<CountingTransport> next;
    std::string held;
    std::vector<std::function<void(Result)>> unanswered;
};

HeroNameTeamRatingData Entry(std::int16_t id, std::string nick, int team, int rating) {
    HeroNameTeamRatingData entry(id);
    entry.Nickname = std::move(nick);
    entry.Team = team;
    entry.Rating = rating;
    return entry;
}

// The local player (5) fights for `myTeam` with an ally and an ally bot against three players rated
// 1000, 1001 and 1003, a bot and an empty place.
std::vector<HeroNameTeamRatingData> Names(int myTeam) {
    // Teams are 1 and 2. The empty place in the list below has team 0 and so belongs to neither
    // side.
    const int enemy = myTeam == 1 ? 2 : 1;
    return {Entry(5, "Me", myTeam, 1000),      Entry(6, "Friend", myTeam, 990),
            Entry(1001, "AllyBot", myTeam, 0), Entry(8, "A", enemy, 1000),
            Entry(9, "B", enemy, 1001),        Entry(11, "C", enemy, 1003),
            Entry(1002, "EnemyBot", enemy, 0), Entry(0, "", 0, 0)};
}

// Calls the average directly, without a client or a backend.
TEST(EscortResultRating, TheEnemiesAverageCountsRealEnemiesOnly) {
    struct Case {
        std::vector<HeroNameTeamRatingData> names;
        int myTeam;
        int average;
    };
    // The three rated enemies give (1000 + 1001 + 1003) / 3 = 1001.33, expected as 1001. Counting
    // the enemy bot's 0 as a fourth rating would give 3004 / 4 = 751, and letting allies in would
    // shift the result too. The last two cases have no real enemy at all and expect 0, so the
    // division must not be reached with a count of zero.
    const std::vector<Case> cases = {
        {{Entry(8, "A", 1, 1000), Entry(9, "B", 1, 1001), Entry(11, "C", 1, 1003)}, 2, 1001},
        {Names(2), 2, 1001},
        {Names(1), 1, 1001},
        {{Entry(5, "Me", 2, 1000), Entry(0, "", 0, 0), Entry(1002, "Bot", 1, 0)}, 2, 0},
        {{}, 2, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(EscortResultController::AverageEnemyRating(cases[i].names, cases[i].myTeam),
                  cases[i].average)
            << "case " << i;
}

// The whole client against the local backend: the round's end state is written as the escort mode
// writes it, and the mode's result scene is loaded.
class ResultSceneTest : public ClientLaunchFixture {
protected:
    // The backend has to run before a client is made, because both `Launch` and `PrepareProfile`
    // wait for a sign-in that ends in the main menu.
    ResultSceneTest() : ClientLaunchFixture("quornix-result") { StartBackend(); }

    void Launch() {
        NewClient();
        ASSERT_TRUE(StepUntil([&] { return client->InMainMenu() && Data::UserData::IsReady(); }));
        ASSERT_TRUE(Profile());
        // Connected only once the menu is reached, so `chestsGot` counts the events of the round
        // under test. The connection is kept in a member to last beyond this method.
        chestGetted = EscortResultController::ChestGetted().Connect([this] { ++chestsGot; });
    }
    // Null while there is no profile controller. The tests dereference the result without a check
    // because `Launch` has already asserted it.
    std::shared_ptr<N::Profile> Profile() {
        auto* profiles = Data::UserData::profileController();
        return profiles ? profiles->CurrentProfile() : nullptr;
    }
    // A first launch makes the profile; `change` then edits its store behind the client's back.
    void PrepareProfile(const std::function<void(LocalBackend::ProfileStore&, const N::Guid&)>& change) {
        NewClient();
        ASSERT_TRUE(StepUntil([&] { return client->InMainMenu() && Data::UserData::IsReady(); }));
        // The id is copied before the client goes, since the profile is reached through the
        // client's data. The client is destroyed before the edit, so the next `Launch` is the
        // first to read the changed store.
        const N::Guid profile = Profile()->Id;
        client.reset();
        change(*Store(), profile);
    }
    // Opens the backend's own store file anew on each call, so a test reads what was really
    // written and not what the client believes.
    std::unique_ptr<LocalBackend::ProfileStore> Store() {
        return LocalBackend::ProfileStore::Open(root / "backend" / LocalBackend::LocalBackend::StoreFileName,
                                                [](std::string_view) {});
    }
    // Leaves the record as a finished battle would and returns the result scene's controller, or
    // null if none was found. Victory or defeat follows from the two teams: (2, 2) is a win, (1,
    // 2) a loss.
    EscortResultController* EndRound(int winTeam, int myTeam) {
        Battle::EscortBattleController& record = Battle::EscortBattleController::Current();
        record.NameTeamsRating = Names(myTeam);
        std::vector<EscortHeroData> heroes;
        for (const auto& n : *record.NameTeamsRating) {
            EscortHeroData hero(n.PlayerID);
            // Each entry gets a hero record, the empty place too. The local player has 2 kills and
            // the others 1, so the local player's row differs from the rest.
            hero.Kills = n.PlayerID == 5 ? 2 : 1;
            heroes.push_back(hero);
        }
        record.escortHeroes = heroes;
        record.EscortLastBattleWinTeam = winTeam;
        record.EscortLastBattleMyTeam = myTeam;
        record.EscortLastBattlePlayerID = 5;
        // The record must be complete by now, because the scene takes the round's outcome from it.
        client->app.Scenes().LoadScene(Battle::EscortModeController::ResultScenaName);
        Frame();
        Frame();
        return Engine::GameObject::FindObjectOfType<EscortResultController>();
    }
    static bool ContinueEnabled(EscortResultController& result) {
        return result._continueButton->IsEnabled();
    }
    // Seconds of frames until Continue is enabled again; -1 when it never is.
    double SecondsUntilContinue(EscortResultController& result) {
        // Counts checks of the condition and turns them into seconds with the fixture's frame
        // length. The time runs from this call, not from the press on Continue.
        int frames = 0;
        const bool enabled = StepUntil(
            [&] {
                ++frames;
                return ContinueEnabled(result);
            },
            500);
        return enabled ? frames * kFrame : -1;
    }
    // A key that was not written reads as 0, so an unmarked slot and one written as 0 look the
    // same here.
    static int NewChestKey(int slot) {
        return Engine::Preferences::Current().GetInt(
            Foundation::PlayerPrefsController::NewChestInSlotKey(slot), 0);
    }
    std::string SceneName() { return client->app.Scenes().ActiveScene().Name(); }

    int chestsGot = 0;
    Engine::Connection chestGetted;
};

TEST_F(ResultSceneTest, AVictoryIsReportedWithItsChestAndRatingAndContinueWaitsForThePresentation) {
    Launch();
    // Taken before the round because the test checks the increase by one, not an absolute number.
    const int battles = Data::UserData::BattleCountInOneGame();
    EscortResultController* result = EndRound(2, 2);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->IsVictory());
    ASSERT_TRUE(result->winLogo);
    EXPECT_TRUE(result->winLogo->ActiveSelf());
    EXPECT_FALSE(result->defeatLogo->ActiveSelf());
    EXPECT_EQ(result->backgroundTexture->mainTexture, EscortResultController::WIN_BACKGROUND_NAME);
    // `Names` gives three entries on the player's side (the player, an ally, an ally bot) and four
    // on the other (three players and a bot).
    EXPECT_EQ(result->_statisticPanelController->Rows(true).size(), 3u);
    EXPECT_EQ(result->_statisticPanelController->Rows(false).size(), 4u) << "the empty place has no row";
    EXPECT_FALSE(result->_chestPanel->ActiveSelf());
    ASSERT_TRUE(ContinueEnabled(*result));

    // No frame is stepped between the press and the next checks, so the button and the panels must
    // change within the click itself. A second click in the same frame would otherwise find
    // Continue still enabled.
    result->_continueButton->onClick.Invoke();
    EXPECT_FALSE(ContinueEnabled(*result)) << "disabled from the first press";
    EXPECT_TRUE(result->_chestPanel->ActiveSelf());
    EXPECT_FALSE(result->_teamResultPanel->ActiveSelf());
    EXPECT_EQ(Data::UserData::BattleCountInOneGame(), battles) << "nothing counted before the reply";
    ASSERT_TRUE(StepUntil([&] { return chestsGot == 1; }, 500));
    EXPECT_EQ(Data::UserData::BattleCountInOneGame(), battles + 1);
    EXPECT_EQ(Data::UserData::VictoryCountInOneGame(), 1);
    EXPECT_TRUE(Data::UserData::isWinCountIncrease());
    EXPECT_EQ(NewChestKey(1), 1) << "the victory's chest went to the first free slot";
    EXPECT_EQ(NewChestKey(0), 0) << "slot 0 keeps its chest";
    EXPECT_EQ(NewChestKey(2), 0);
    EXPECT_EQ(result->_currencyReward->text, "40") << "the fixture's simple chest holds 40 gold";
    EXPECT_EQ(result->_levelReward->text, "10");
    EXPECT_TRUE(result->chestStar->ActiveSelf());
    auto* shower = Engine::GameObject::FindObjectOfType<Store::ChestShower>(true);
    ASSERT_NE(shower, nullptr);
    EXPECT_TRUE(shower->_woodChest->ActiveSelf()) << "a simple chest shows the wood model";
    auto* chests = Data::UserData::FindController<Store::ChestsController>();
    ASSERT_NE(chests, nullptr);
    // The starting chest in slot 0 and the new one in slot 1.
    EXPECT_EQ(chests->GetData().size(), 2u) << "the slot records were refreshed";
    EXPECT_FALSE(ContinueEnabled(*result)) << "the icons are still flying";

    // Four icons in and out, 0.2 s each, with a second between.
    EXPECT_GE(SecondsUntilContinue(*result), 2.4);
    // The last icon is still on its way; then each icon with an amount has reached the chest and shows
    // its star, and the one without (the fixture's chest holds no rare cards) never showed.
    for (int f = 0; f < 60; ++f) Frame();
    EXPECT_EQ(result->_blueCardReward->text, "0");
    for (const auto& icon : result->icons) {
        ASSERT_TRUE(icon);
        const bool shown = icon->Value() > 0;
        EXPECT_EQ(icon->_star->ActiveSelf(), shown) << icon->gameObject()->Name();
        EXPECT_EQ(icon->_icon->ActiveSelf(), !shown) << icon->gameObject()->Name();
        EXPECT_FLOAT_EQ(icon->transform()->LocalScale().x, shown ? icon->_newScale : 0.0f)
            << icon->gameObject()->Name();
    }
    // 1000 is the local player's rating and 1001 the enemies' average. The expected value comes
    // from the game's own formula, so this checks which numbers are fed in and that the result
    // arrives, not the formula.
    const int rating = N::Elo::EloManager::RatingRecalculation(1000, 1001, N::Battles::BattleResultType::Win);
    ASSERT_TRUE(StepUntil([&] { return Profile()->EloRating == rating; }, 200));

    // What the client holds is what the backend stored.
    const auto stored = Store()->GetProfile(Profile()->Id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->VictoryCount, 1);
    EXPECT_EQ(stored->Exp, 20);
    EXPECT_EQ(stored->EloRating, Profile()->EloRating);
    EXPECT_EQ(stored->SpecialChestVictoriesCount, Profile()->SpecialChestVictoriesCount);

    // The same button now leaves the scene, as the report was already sent by the first press.
    result->_continueButton->onClick.Invoke();
    EXPECT_EQ(SceneName(), Game::ResultSceneSetup::kVersionCheckScene);
    ASSERT_TRUE(StepUntil([&] { return client->InMainMenu(); }, 3000)) << "back through the version check";
}

TEST_F(ResultSceneTest, WithEverySlotHeldTheStandInChestBreaksAndContinueWaitsForIt) {
    // Slots 1 and 2 are held before the client signs in; slot 0 holds the starting chest.
    ASSERT_NO_FATAL_FAILURE(PrepareProfile([](LocalBackend::ProfileStore& store, const N::Guid& profile) {
        // Reuses the id of the starting chest, so the added slots hold a chest the game data
        // already knows.
        const N::Guid chest = store.Chests(profile).front().chestId;
        EXPECT_TRUE(store.AddChest(profile, 1, chest, kLongAgo));
        EXPECT_TRUE(store.AddChest(profile, 2, chest, kLongAgo));
    }));
    Launch();
    // Team 1 wins here, so victory is also covered for the other side.
    EscortResultController* result = EndRound(1, 1);
    ASSERT_NE(result, nullptr);
    result->HideWindow();
    // The chest event comes even though no slot could take the chest.
    ASSERT_TRUE(StepUntil([&] { return chestsGot == 1; }, 500));
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(NewChestKey(slot), 0) << "no slot changed: " << slot;
    EXPECT_FALSE(result->chestStar->ActiveSelf());
    auto* info = Engine::GameObject::FindObjectOfType<Store::SpeedUpInfoController>(true);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Shown(), 1) << "the slots-busy text";
    EXPECT_FALSE(ContinueEnabled(*result));
    // The bound is a little under 2 s because the measuring starts only after the event has been
    // noticed, when part of the wait may have passed.
    EXPECT_GE(SecondsUntilContinue(*result), 1.9) << "the stand-in breaks after 2 s";
    EXPECT_EQ(Store()->GetProfile(Profile()->Id)->VictoryCount, 1);
}

TEST_F(ResultSceneTest, ASlotThatHeldAnotherChestIsMarkedAndOneThatKeepsItsChestIsNot) {
    // Kept outside the callback because the chest is removed from the store again after the
    // launch.
    N::Guid profile;
    ASSERT_NO_FATAL_FAILURE(PrepareProfile([&](LocalBackend::ProfileStore& store, const N::Guid& id) {
        profile = id;
        EXPECT_TRUE(store.AddChest(id, 1, kMiddleChest, kLongAgo));
    }));
    // The launch must lie between adding and removing the chest: the client then remembers a
    // middle chest in slot 1 while the store has that slot free. The victory's chest lands there,
    // so slot 1 is taken both before and after. Only a comparison of the chests themselves can
    // tell that it is new.
    Launch();
    // The middle chest leaves slot 1 after the client has read its slots (opened on another device).
    ASSERT_TRUE(Store()->RemoveChest(profile, 1));
    EscortResultController* result = EndRound(2, 2);
    ASSERT_NE(result, nullptr);
    result->HideWindow();
    ASSERT_TRUE(StepUntil([&] { return chestsGot == 1; }, 500));
    EXPECT_EQ(NewChestKey(0), 0) << "the same chest as before";
    EXPECT_EQ(NewChestKey(1), 1) << "the victory's simple chest took the middle chest's place";
    EXPECT_EQ(NewChestKey(2), 0) << "empty";
}

TEST_F(ResultSceneTest, AFailedSlotRefreshShowsNoChestYetTellsTheChestCameAndAFailedRatingChangesNothing) {
    Launch();
    auto* chests = Data::UserData::FindController<Store::ChestsController>();
    ASSERT_NE(chests, nullptr);
    // A copy, so that a later change to the controller's records would show in the comparison.
    const auto before = chests->GetData();
    // Only the slot refresh and the rating call are refused. The victory report still goes
    // through, which lets the test tell its effects from theirs.
    client->transport->Refuse("ChestsPlayer/GetProperties");
    client->transport->Refuse("EloPlayer/RatingCalculate");
    N::Client::ServerSettings::SetCustomClient(client->transport);
    EscortResultController* result = EndRound(2, 2);
    ASSERT_NE(result, nullptr);
    result->HideWindow();
    ASSERT_TRUE(StepUntil([&] { return chestsGot == 1; }, 500))
        << "raised whether the refresh succeeded or not";
    EXPECT_EQ(chests->GetData(), before) << "the slot records stay as they were";
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(NewChestKey(slot), 0) << slot;
    EXPECT_FALSE(result->chestStar->ActiveSelf());
    // With no chest to present there is nothing to wait for, so Continue is back by the time the
    // event is seen.
    EXPECT_TRUE(ContinueEnabled(*result));
    // Gives the refused rating call time to be handled, so the unchanged 1000 below is not just
    // read too early.
    for (int f = 0; f < 10; ++f) Frame();
    EXPECT_EQ(Profile()->EloRating, 1000);
    const auto stored = Store()->GetProfile(Profile()->Id);
    EXPECT_EQ(stored->EloRating, 1000);
    EXPECT_EQ(stored->VictoryCount, 1) << "the victory itself was reported";
    EXPECT_EQ(Data::UserData::VictoryCountInOneGame(), 1);
    // The custom client is a static setting that outlasts this test's objects, so it is cleared
    // for the tests that follow.
    N::Client::ServerSettings::SetCustomClient(nullptr);
}

TEST_F(ResultSceneTest, AReportStillUnansweredAfterItsWaitIsAFailure) {
    Launch();
    const int battles = Data::UserData::BattleCountInOneGame();
    // Wraps the client's transport, so just the victory report hangs. The test keeps its own
    // pointer to count the held requests afterwards.
    const auto holding = std::make_shared<HoldingTransport>(client->transport, "BattlesPlayer/Victory");
    N::Client::ServerSettings::SetCustomClient(holding);
    EscortResultController* result = EndRound(2, 2);
    ASSERT_NE(result, nullptr);
    result->HideWindow();
    // These frames, the 98 s step and the 1.5 s step add up around the 100 s limit: the first two
    // must stay below it and the third must cross it. The 50 frames therefore have to last between
    // about 0.5 and 2 s, which matters if the fixture's frame length changes.
    for (int f = 0; f < 50; ++f) Frame();
    EXPECT_FALSE(ContinueEnabled(*result)) << "waiting for the reply";
    client->Frame(98);
    EXPECT_FALSE(ContinueEnabled(*result)) << "still within the 100 s";
    client->Frame(1.5);
    Frame();
    Frame();
    EXPECT_TRUE(ContinueEnabled(*result)) << "the player may go on";
    // Exactly one also shows that running out of time did not send the report again.
    EXPECT_EQ(holding->Unanswered(), 1u) << "the reply never came";
    EXPECT_EQ(Data::UserData::BattleCountInOneGame(), battles);
    EXPECT_EQ(Data::UserData::VictoryCountInOneGame(), 0);
    EXPECT_EQ(Profile()->SpecialChestVictoriesCount, 0);
    EXPECT_EQ(chestsGot, 0);
    N::Client::ServerSettings::SetCustomClient(nullptr);
}

TEST_F(ResultSceneTest, ADefeatGrantsNoChestAndContinueComesBackWithTheReply) {
    Launch();
    // A precondition: with this rule switched on, a defeat would be expected to bring a chest and
    // the checks below would not fit.
    ASSERT_FALSE(Data::ServerData::Consts().Battle.IsAddChestDefeat) << "the fixture's rule";
    EscortResultController* result = EndRound(1, 2);
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->IsVictory());
    EXPECT_TRUE(result->defeatLogo->ActiveSelf());
    EXPECT_EQ(result->backgroundTexture->mainTexture, EscortResultController::DEFEAT_BACKGROUND_NAME);
    result->HideWindow();
    // There is no chest event to wait for after this defeat, so the button's return marks the end
    // of the report.
    ASSERT_TRUE(StepUntil([&] { return ContinueEnabled(*result); }, 500));
    const int rating =
        N::Elo::EloManager::RatingRecalculation(1000, 1001, N::Battles::BattleResultType::Lose);
    ASSERT_TRUE(StepUntil([&] { return Profile()->EloRating == rating; }, 200));
    EXPECT_EQ(chestsGot, 0) << "no chest rule, no chest event";
    EXPECT_EQ(Data::UserData::VictoryCountInOneGame(), 0);
    EXPECT_EQ(Store()->GetProfile(Profile()->Id)->DefeatCount, 1);
    result->HideWindow();
    EXPECT_EQ(SceneName(), Game::ResultSceneSetup::kVersionCheckScene);
}

// The backend restarts during the battle and forgets the session: the report meets a 401, the client
// signs in again, and the victory and the rating reach the backend once each after the new sign-in.
TEST_F(ResultSceneTest, AReportRefusedForALostSessionIsSentOnceMoreAfterTheNewSignIn) {
    Launch();
    // Copied before the restart, so the store lookups below do not depend on the client's profile
    // while it signs in again.
    const N::Guid profile = Profile()->Id;
    // The new backend takes the old port, so the running client finds it at the address it already
    // uses.
    const int port = backend->Port();
    StartBackend(port);
    EscortResultController* result = EndRound(2, 2);
    ASSERT_NE(result, nullptr);
    result->HideWindow();
    ASSERT_TRUE(StepUntil([&] { return ContinueEnabled(*result); }, 3000));
    // The rating may reach the store later than Continue comes back, so it is awaited separately.
    ASSERT_TRUE(StepUntil([&] { return Store()->GetProfile(profile)->EloRating != 1000; }, 3000));
    // Leaves time for a repeated report to arrive. Without these frames, a duplicate could come in
    // after the count of one had been checked.
    for (int f = 0; f < 100; ++f) Frame();
    const auto store = Store();
    const auto stored = store->GetProfile(profile);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->VictoryCount, 1);
    EXPECT_EQ(store->BattleResults(profile).size(), 1u) << "reported once";
    EXPECT_EQ(stored->EloRating,
              N::Elo::EloManager::RatingRecalculation(1000, 1001, N::Battles::BattleResultType::Win));
    EXPECT_EQ(Data::UserData::VictoryCountInOneGame(), 1);
}

TEST_F(ResultSceneTest, AFailedReportCountsNothingAndLetsThePlayerGoOn) {
    Launch();
    const int battles = Data::UserData::BattleCountInOneGame();
    EscortResultController* result = EndRound(2, 2);
    ASSERT_NE(result, nullptr);
    // Stopped after the scene is up and before the press, so the report is the call that finds no
    // server.
    backend.reset();
    result->HideWindow();
    ASSERT_TRUE(StepUntil([&] { return ContinueEnabled(*result); }, 3000));
    EXPECT_EQ(Data::UserData::BattleCountInOneGame(), battles);
    EXPECT_EQ(Data::UserData::VictoryCountInOneGame(), 0);
    EXPECT_FALSE(Data::UserData::isWinCountIncrease());
    EXPECT_EQ(chestsGot, 0);
    EXPECT_EQ(Profile()->EloRating, 1000);
    // The second press has to leave the scene without a backend too. The test stops at the version
    // check scene and does not wait for the main menu.
    result->HideWindow();
    EXPECT_EQ(SceneName(), Game::ResultSceneSetup::kVersionCheckScene);
}

}  // namespace
}  // namespace Quornix::Testing
