/*
 * Checks the parts of the battle tutorial one at a time, each on objects the test builds for
 * itself: the speaking guide, the turning stage with its thumb hint, the spawn points, the escort
 * score, the slow motion and the bots. Game time moves only when a test steps the application,
 * directly or through the fixture's helper, so a wait is a count of fixed frames. The stages are
 * updated by hand as well, which makes the order of setting input, updating and stepping part of
 * each scenario.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game/SceneSetup.h"
#include "backend/records/Repository.h"
#include "battle/RespawnPoint.h"
#include "battle/escort/KrabController.h"
#include "data/ServerData.h"
#include "education/EducationRespawnSystem.h"
#include "education/EducationStages.h"
#include "education/EducationTemplates.h"
#include "education/EscortEducationController.h"
#include "education/EscortEducationFabric.h"
#include "education/WarHorseGuide.h"
#include "heroes/InputController.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "tests/fixtures/battle/WeaponWorld.h"

namespace Quornix::Testing {
namespace {

using Education::WarHorseGuide;
using Engine::GameObject;
using State = WarHorseGuide::HorseState;

// Seconds per step; the waits below are multiples of it, so 0.45 s is 9 frames and 0.3 s is 6.
constexpr double kFrame = 0.05;

// One application with the game's engine modules, stepped by hand.
class EducationPartsTest : public ::testing::Test {
protected:
    // The scope is built from the application, so app must stay declared before it; members are
    // also destroyed in reverse, which ends the scope first.
    EducationPartsTest() : app(Game::SceneSetup::Settings()), scope(app) { app.GetLog().StartCapture(); }
    // Runs the callback before each step, so what it sets is in place when time advances. The
    // small tolerance absorbs the rounding of the summed time: twelve additions of 0.05 may land
    // just under 0.6, and without it a thirteenth frame would run.
    void Seconds(double seconds, const std::function<void()>& eachFrame = {}) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            if (eachFrame) eachFrame();
            app.Step(kFrame);
        }
    }
    Education::EscortEducationController* MakeMode() {
        return GameObject::Create("EducationMode")->AddComponent<Education::EscortEducationController>();
    }
    Engine::Application app;
    Engine::Application::Scope scope;
};

// The waiting second is counted anew for each text. The first tap comes 1.4 s after the start but
// less than a second into the first text, since the guide has to appear first; at 1.7 s the tap is
// accepted.
TEST_F(EducationPartsTest, TheGuideTakesATapOnlyAfterATextHasBeenUpASecondAndRunsItsActionOnceGone) {
    Education::EducationTemplates::Register(app.GetResources());
    auto* holder = GameObject::Create("WarHorseParent")->AddComponent<Education::WarHorseParentController>();
    holder->StartEducation();
    WarHorseGuide* guide = holder->Guide();
    ASSERT_NE(guide, nullptr);
    int after = 0;
    holder->StartAppear({"one", "two"}, [&] { ++after; });
    Seconds(0.6);
    ASSERT_EQ(guide->State(), State::Idling) << "appeared and speaking the first text";
    Seconds(0.8);
    guide->Proceed();
    EXPECT_EQ(guide->CurrentTextIndex(), 0) << "a tap within the first second is ignored";
    Seconds(0.3);
    guide->Proceed();
    EXPECT_EQ(guide->CurrentTextIndex(), 1) << "after a second the tap moves on";
    Seconds(0.3);
    // Only 0.3 s into the second text, so this tap must be ignored. The index alone can't show
    // that, as there is no third text; the action count still being 0 a second later does, because
    // an accepted tap would have sent the guide away and run the action by then.
    guide->Proceed();
    EXPECT_EQ(guide->CurrentTextIndex(), 1);
    Seconds(1);
    EXPECT_EQ(after, 0) << "both texts are spoken before the action";
    guide->Proceed();
    Seconds(1);
    EXPECT_TRUE(holder->IsInactive());
    EXPECT_FALSE(holder->IsHorseActive());
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(guide) << "the holder's guide stays for the next speech";
}

// One row of the turning test: the turns are fed in order, one for each stage update, and the
// result is read after the last. The name becomes part of the test's name, so it must be unique
// and hold only letters and digits.
struct TurnCase {
    const char* name;
    std::vector<float> turns;
    bool complete;
};

class TurningStageTest : public EducationPartsTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurningStageTest, TheTurningStageEndsOnlyWhenBothWaysPassTen) {
    MakeMode();
    Heroes::InputController* input = Heroes::InputController::Create();
    auto* stage = GameObject::Create("Turn")->AddComponent<Education::Stage1_JoystickRotate>();
    app.Step(kFrame);
    stage->StartStage();
    // No step runs between the updates, so the outcome depends on the turn values alone and not on
    // elapsed time.
    for (float turn : GetParam().turns) {
        input->touchpad->RotateX = turn;
        stage->UpdateStage();
    }
    EXPECT_EQ(stage->ConditionsExecuted(), GetParam().complete);
}

// The two directions are totalled apart and each must go beyond 10. Thirty turns of 5 make 150 one
// way and still fail; 5, 5, -5, -5, -0.5 reaches 10.5 one way but exactly 10 the other and fails;
// 6, 6, -6, -6 gives 12 both ways and passes, though its net turn is 0.
INSTANTIATE_TEST_SUITE_P(Turns, TurningStageTest,
                         ::testing::Values(TurnCase{"OneWayOnly", std::vector<float>(30, 5.0f), false},
                                           TurnCase{"OtherWayOnly", std::vector<float>(30, -5.0f), false},
                                           TurnCase{"BothWaysShort", {5, 5, -5, -5}, false},
                                           TurnCase{"ExactlyTenIsNotPast", {5, 5, -5, -5, -0.5f}, false},
                                           TurnCase{"BothWaysPastTen", {6, 6, -6, -6}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EducationPartsTest, TheThumbShowsAfterHalfASecondWithoutTurningAndHidesAtTheFirstTurn) {
    auto* mode = MakeMode();
    Heroes::InputController* input = Heroes::InputController::Create();
    GameObject* hint = GameObject::Create("RightThumb");
    GameObject* thumb = GameObject::Create("Thumb");
    thumb->transform()->SetParent(hint->transform(), false);
    auto* thumbs = hint->AddComponent<Education::EducationRightThumbController>();
    thumbs->_thumbGO = thumb;
    // The stage is never handed the hint itself; the mode is the link between them, so this has to
    // be set before the stage is updated.
    mode->RightThumbControl = thumbs;
    auto* stage = GameObject::Create("Turn")->AddComponent<Education::Stage1_JoystickRotate>();
    app.Step(kFrame);
    stage->StartStage();
    // Clears the turn left over from the last input, then updates the stage; passed to Seconds, it
    // runs once before each frame.
    const auto still = [&] {
        input->touchpad->RotateX = 0;
        stage->UpdateStage();
    };
    stage->UpdateStage();
    EXPECT_TRUE(thumbs->IsThumbActive()) << "the hint shows once the guide has gone";
    input->touchpad->RotateX = 2;
    stage->UpdateStage();
    EXPECT_FALSE(thumbs->IsThumbActive()) << "and hides at the first turn";
    // Nine frames without turning stay short of the half second; the four after them bring the
    // total to 0.65 s, clearly past it, so neither check sits on the boundary.
    Seconds(0.45, still);
    EXPECT_FALSE(thumbs->IsThumbActive()) << "not before half a second";
    Seconds(0.2, still);
    EXPECT_TRUE(thumbs->IsThumbActive());
    input->touchpad->RotateX = 2;
    stage->UpdateStage();
    EXPECT_FALSE(thumbs->IsThumbActive());
}

TEST_F(EducationPartsTest, SpawnsAlternateBetweenTheLastAndTheFirstPointOfATeam) {
    auto* system = GameObject::Create("RespawnSystem")->AddComponent<Education::EducationRespawnSystem>();
    // The x coordinate serves as the point's identity in the checks below.
    const auto point = [](float x) {
        GameObject* go = GameObject::Create("Point");
        go->transform()->SetPosition({x, 0, 0});
        return Engine::Ref<Battle::RespawnPoint>(go->AddComponent<Battle::RespawnPoint>());
    };
    system->_respawnPointsTeamOne = {point(1), point(2), point(3)};
    system->_respawnPointsTeamTwo = {point(-1)};
    std::vector<float> teamOne;
    for (int i = 0; i < 4; ++i) teamOne.push_back(system->GetRespawnPoint(1)->Position().x);
    EXPECT_EQ(teamOne, (std::vector<float>{3, 1, 3, 1})) << "the middle point is never used";
    // Three calls on purpose: if the index merely flipped whenever a point was found, the last
    // check below would be the eighth such call and get 1, not 3.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(system->GetRespawnPoint(2)->Position().x, -1) << "a single point";
    EXPECT_EQ(system->GetRespawnPoint(3), nullptr);
    // One index serves both teams: team two's single point left it at 1, so team one starts at its end.
    EXPECT_EQ(system->GetRespawnPoint(1)->Position().x, 3);
}

TEST_F(EducationPartsTest, EscortPointsGoOnlyToHeroesWithinSixAndAHalfMetresAndKillsNeedAnotherKiller) {
    auto* mode = MakeMode();
    GameObject* crab = GameObject::Create("Krab");
    mode->KrabControl = crab->AddComponent<Battle::KrabController>();
    // The crab is never moved from the origin, so x is the hero's distance from it. Entries keep
    // the order of registration, which is why index 0 is hero 11 and index 2 is hero 13.
    const auto hero = [&](std::int16_t id, float x) {
        GameObject* go = GameObject::Create("Hero" + std::to_string(id));
        go->transform()->SetPosition({x, 0, 0});
        mode->OnSomebodyAwake(id, go->transform(), Heroes::Team::TeamOne);
    };
    hero(11, 6.4f);
    hero(12, 6.6f);
    // 6.5 has an exact float value, so this hero stands precisely on the limit.
    hero(13, 6.5f);
    mode->CountEscortPoints();
    mode->CountEscortPoints();
    // Kept as a reference across the calls below, which only works because it shows the mode's
    // live list and not a copy.
    const auto& entries = mode->EscortHeroEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].EscortPoints, 2);
    EXPECT_EQ(entries[1].EscortPoints, 0) << "farther than 6.5 m";
    EXPECT_EQ(entries[2].EscortPoints, 2) << "the edge counts";

    // The killer comes first, the victim second. Id 0 belongs to no registered hero, so hero 11
    // gets a death and nobody a kill; the third call gives 11 its second death and 13 its kill.
    mode->KillDeathCounter(0, 11);
    mode->KillDeathCounter(12, 12);
    mode->KillDeathCounter(13, 11);
    EXPECT_EQ(entries[0].Death, 2);
    EXPECT_EQ(entries[1].Death, 1);
    EXPECT_EQ(entries[1].Kills, 0) << "killing oneself is no kill";
    EXPECT_EQ(entries[2].Kills, 1);
}

TEST_F(EducationPartsTest, TheVictorysSlowMotionEndsWithTheScene) {
    auto* mode = MakeMode();
    Education::EscortEducationController::SlowTime();
    // Compared as floats because 0.4f widened to double differs from the double 0.4.
    EXPECT_FLOAT_EQ(static_cast<float>(Engine::Time::TimeScale()), 0.4f);
    Engine::Object::Destroy(mode->gameObject());
    // The step lets the destruction take effect; the scale is checked only after it.
    app.Step(kFrame);
    EXPECT_DOUBLE_EQ(Engine::Time::TimeScale(), 1);
}

TEST_F(EducationPartsTest, ATutorialBotCarriesItsHerosFirstWeaponOrALaterSimpleOne) {
    ASSERT_TRUE(LoadFixtureGameData());
    using VantrelLab::Nivorn::RarityLevel;
    for (int hero : {10, 6, 9, 17}) {
        SCOPED_TRACE(hero);
        const std::vector<int> weapons = Education::EscortEducationFabric::FillRandomWeapons(1, hero);
        const auto relations = Data::ServerData::Characters().GetAvailableWeapons(hero);
        ASSERT_TRUE(relations && *relations && !(*relations)->empty());
        const auto first =
            Data::ServerData::GetItemModel(Data::ItemType::Weapon, (*relations)->front()->WeaponId);
        ASSERT_TRUE(first);
        ASSERT_FALSE(weapons.empty());
        EXPECT_EQ(std::to_string(weapons.front()), *first->ClientScriptId) << "the first is always there";
        // Starts at 1 because the hero's first weapon is granted whatever its rarity.
        for (std::size_t i = 1; i < weapons.size(); ++i)
            EXPECT_EQ(Data::ServerData::GetRarityByID(Data::ItemType::Weapon, weapons[i]),
                      RarityLevel::Simple);
    }
    // Each bot takes the next id of the run, above every player's.
    const std::int16_t count = Education::EscortEducationFabric::NextCount();
    EXPECT_EQ(count, 1) << "a fresh application starts at 1";
    EXPECT_GT(Education::EscortEducationFabric::IdOf(count), 999);
    const AI::BotTeamRecord record = Education::EscortEducationFabric::MakeRecord(10, 1005);
    // The record must be listed before GetBot can find it by its id.
    Education::EscortEducationFabric::FillListSpawnedBots(record);
    EXPECT_EQ(Education::EscortEducationFabric::NextCount(), 2);
    const auto info = Education::EscortEducationFabric::GetBot(record.ID);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->nickname, "enemy " + std::to_string(record.ID));
    EXPECT_EQ(info->team, 1);
}

}  // namespace
}  // namespace Quornix::Testing
