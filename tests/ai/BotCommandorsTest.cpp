/*
 * Checks how bot commanders are numbered, built, written as text, shared between clients and asked
 * for their next bot. Ids carry the side and the commander, and a record turns one bot into one
 * line of text. The controller gathers these lines, the master publishes them to the room, and the
 * other clients read them back. Reading adds only what is not yet known, so a client that skips a
 * list still ends with the same commanders. Further tests cover the generator, which draws on the
 * loaded game data, and the choice of the bot to spawn by role.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ai/BotCommandorAndTeamGenerator.h"
#include "ai/BotTeamRecord.h"
#include "ai/EscortBotBehaviourModelSetter.h"
#include "data/ItemUtilites.h"
#include "data/ServerData.h"
#include "data/decorators/ItemId.h"
#include "heroes/WeaponEnums.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/net/Network.h"
#include "tests/fixtures/battle/WeaponWorld.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {
namespace {

using AI::BotCommandorController;
using AI::BotIds;
using AI::BotTeamRecord;
using AI::EscortBot;
using AI::EscortBotCommandor;

// Gives three bots with characters 6 to 8 and weapons 14 to 16, so the records of one commander
// differ. The side is set once the bots are in, and the tests read the ids, which contain the
// side, only after that.
std::unique_ptr<EscortBotCommandor> Commandor(int team, std::uint8_t index, const std::string& nick) {
    auto commandor = std::make_unique<EscortBotCommandor>(index);
    for (int i = 0; i < 3; ++i) {
        auto bot = std::make_shared<EscortBot>();
        bot->nickname = nick + std::to_string(i);
        bot->generalData.SetChar(6 + i, 2);
        bot->generalData.SetWeapon(14 + i, 3);
        commandor->AddBotToTeam(bot);
    }
    commandor->SetTeam(team);
    return commandor;
}

TEST(BotIds, IdsAndKeysStayOutOfThePlayersRangeAndKeysFollowTheCommander) {
    std::set<int> keys;
    for (int team : {1, 2})
        for (int commandor = 0; commandor <= BotIds::MaxCommanderIndex; ++commandor)
            for (int count : {0, 1, 999, 1000, 12345}) {
                // The counts of 1000 and 12345 check that a growing count keeps to its own part of
                // the id and does not run into the side or the commander.
                const auto id = BotIds::MakeId(team, commandor, count);
                ASSERT_TRUE(id) << team << " " << commandor;
                EXPECT_GE(*id, BotIds::IdBase);
                EXPECT_TRUE(BotIds::IsBotId(*id));
                EXPECT_EQ(BotIds::TeamOf(*id), team);
                EXPECT_EQ(BotIds::CommandorOf(*id), commandor);
                // The key leaves the count out: ids made with 0 and with 12345 for one commander
                // share the key of the id made with 7.
                const int key = BotIds::KeyOf(*id);
                EXPECT_GE(key, 1000) << "a key never meets a player id (1..999) nor 0";
                EXPECT_LT(key, 1100);
                EXPECT_EQ(key, BotIds::KeyOf(*BotIds::MakeId(team, commandor, 7)))
                    << "every life of one commander counts under one key";
                keys.insert(key);
            }
    // Two sides with ten commanders each, indices 0 to 9, make the 20 keys.
    EXPECT_EQ(keys.size(), 20u) << "each commander of each side its own key";
    // An id below the bots' range is its own key and comes back unchanged, 0 included.
    for (std::int16_t player : {std::int16_t{0}, std::int16_t{10}, std::int16_t{29}, std::int16_t{999}})
        EXPECT_EQ(BotIds::KeyOf(player), player);
    // Input out of range gives an empty result instead of a clamped id: sides 0 and 3, and an
    // index one past the highest.
    EXPECT_FALSE(BotIds::MakeId(0, 1, 0));
    EXPECT_FALSE(BotIds::MakeId(3, 1, 0));
    EXPECT_FALSE(BotIds::MakeId(1, BotIds::MaxCommanderIndex + 1, 0));
}

TEST(BotIds, ACommandorsBotsGetDistinctIdsOfItsSide) {
    Engine::Application app;
    auto commandor = Commandor(2, 1, "a");
    // A set drops repeats, so a size of 3 at the end means that no two of the bots share an id.
    std::set<std::int16_t> ids;
    for (const auto& bot : commandor->GetBotTeam()) {
        EXPECT_NE(bot->ID, 0);
        EXPECT_EQ(BotIds::TeamOf(bot->ID), 2);
        EXPECT_EQ(BotIds::CommandorOf(bot->ID), 1);
        ids.insert(bot->ID);
    }
    EXPECT_EQ(ids.size(), 3u);
}

TEST(BotTeamRecord, TextFormReadsBackAndBadTextsAreRefused) {
    const BotTeamRecord record(10217, 2, "Alpha", 14, 6, 3, 4, 1);
    // The text starts with the side and the nick, while the constructor takes the id first. The
    // next to last field, 4, is read back below as the character's level.
    EXPECT_EQ(record.Serialize(), "2:Alpha:10217:14:6:3:4:1");
    const auto back = BotTeamRecord::ParseToNewItem(record.Serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Serialize(), record.Serialize());
    EXPECT_EQ(back->generalData.GetCharLvl(), 4);

    // The nick is free text among fields split by colons. Written as it is, this one would give
    // nine fields instead of eight and move the rest out of place.
    const BotTeamRecord colon(10001, 1, "a:b", 1, 2, 3, 4, 0);
    EXPECT_TRUE(BotTeamRecord::ParseToNewItem(colon.Serialize()))
        << "a ':' in the nick cannot break the text";

    // In turn: nothing, seven fields, nine fields, a side that is no number, an id that is too
    // large, an index that is too large, and a number with a space inside. The id of 40000 does
    // not fit 16 signed bits, which end at 32767, and 300 does not fit the 8 bits of an index,
    // which end at 255.
    for (const char* bad :
         {"", "2:Alpha:217:14:6:3:4", "2:Alpha:217:14:6:3:4:1:9", "x:Alpha:217:14:6:3:4:1",
          "2:Alpha:40000:14:6:3:4:1", "2:Alpha:217:14:6:3:4:300", "2:Alpha:217:1 4:6:3:4:1"})
        EXPECT_FALSE(BotTeamRecord::ParseToNewItem(bad)) << bad;
}

TEST(BotCommandors, ASideGetsCommandorsForItsFreePlacesOfAtMostThree) {
    struct Case {
        int players, places;
        std::vector<std::uint8_t> indices;
    };
    // The indices run from the number of players up to the places, which are cut to three: 1
    // player of 6 places gives {1, 2}. As many players as places, or more, leave none, and a
    // negative number of players counts as 0.
    for (const Case& c : std::vector<Case>{{2, 3, {2}},
                                           {0, 3, {0, 1, 2}},
                                           {3, 3, {}},
                                           {5, 3, {}},
                                           {0, 6, {0, 1, 2}},
                                           {1, 6, {1, 2}},
                                           {-1, 3, {0, 1, 2}}})
        EXPECT_EQ(BotCommandorController::CommandorIndicesFor(c.players, c.places), c.indices)
            << c.players << " of " << c.places;
}

// Two controllers share one application without a room, so records pass between them as plain
// lists. Members are built in the order of their declaration, so app has to stand before the
// controllers that need it.
class Controller : public ::testing::Test {
protected:
    Engine::Application app;
    BotCommandorController* master =
        Engine::GameObject::Create("Master")->AddComponent<BotCommandorController>();
    BotCommandorController* other =
        Engine::GameObject::Create("Other")->AddComponent<BotCommandorController>();
};

TEST_F(Controller, ReadingIsCumulativeSoTwoLeavesLoseNoCommandor) {
    master->AddCommandor(Commandor(1, 2, "t1c2-"));
    for (std::uint8_t i : {0, 1, 2}) master->AddCommandor(Commandor(2, i, "t2-"));
    const auto first = master->AllRecords();
    // Four commanders with three bots each make 12 records.
    ASSERT_EQ(first.size(), 12u);
    // The result is the number of records that were new, so the same list gives 12 the first time
    // and 0 the second.
    EXPECT_EQ(other->ReadRecords(first), 12);
    EXPECT_EQ(other->ReadRecords(first), 0) << "a second reading adds nothing";

    // Two players of side 1 leave one after the other; the other client reads only the last list.
    for (int leave = 0; leave < 2; ++leave) {
        // Side 1 has one commander so far, so two leaves fill it up to three and leave no index
        // for another.
        const auto index = master->ReplacementIndex(1);
        ASSERT_TRUE(index);
        EXPECT_TRUE(master->AddCommandor(Commandor(1, *index, "r")));
    }
    EXPECT_FALSE(master->ReplacementIndex(1)) << "a side of three commanders has no free place";
    // Index 7 is taken by nobody; the refusal comes from the side being full.
    EXPECT_FALSE(master->AddCommandor(Commandor(1, 7, "x")));
    // The reader never saw the list made after the first leave. The last list holds both new
    // commanders, so it catches up in one reading: 2 x 3 = 6 records.
    EXPECT_EQ(other->ReadRecords(master->AllRecords()), 6);
    EXPECT_EQ(other->GetCommandorTeamByNumber(1).size(), 3u);
    EXPECT_EQ(other->AllRecords(), master->AllRecords());
    for (const auto& text : master->AllRecords()) {
        const auto record = BotTeamRecord::ParseToNewItem(text);
        ASSERT_TRUE(record);
        EXPECT_NE(other->GetBotData(record->ID), nullptr) << text;
        EXPECT_NE(
            other->GetBotData(record->ID, record->commandorIndex, static_cast<Heroes::Team>(record->team)),
            nullptr);
    }
}

TEST_F(Controller, ASideWithoutCommandorsTakesItsReplacementAbovePlayersPlaces) {
    EXPECT_EQ(master->ReplacementIndex(2),
              std::optional<std::uint8_t>(BotCommandorController::MaxPlacesInTeam));
    master->AddCommandor(Commandor(2, 1, "a"));
    master->AddCommandor(Commandor(2, 2, "b"));
    // Index 0 is free but is not offered, because the low indices belong to places that players
    // may hold. With 1 and 2 taken the answer is 3.
    EXPECT_EQ(master->ReplacementIndex(2), std::optional<std::uint8_t>(3));
    EXPECT_FALSE(master->AddCommandor(Commandor(2, 2, "c"))) << "an index of the side is not taken twice";
}

TEST(BotCommandorsInRoom, OnlyTheMasterWritesTheBotsAndEveryClientReadsThem) {
    RoomRig rig(2);
    ASSERT_TRUE(rig.Room(2));
    BotCommandorController* controllers[2] = {};
    for (int i = 0; i < 2; ++i)
        controllers[i] = rig.On(i, [] {
            return Engine::GameObject::Create("Commanders")->AddComponent<BotCommandorController>();
        });
    rig.On(1, [&] {
        // This commander is of side 1 and known to client 1 alone. The last checks look at side 2,
        // so what client 1 has there can only have come from the room.
        controllers[1]->AddCommandor(Commandor(1, 0, "stray"));
        EXPECT_FALSE(controllers[1]->Publish()) << "a client that is not the master writes nothing";
    });
    rig.Settle();
    // Nothing to read on the master shows that the refused Publish left no list in the room.
    EXPECT_FALSE(rig.On(0, [&] { return controllers[0]->TryReadRoom(); }));

    rig.On(0, [&] {
        controllers[0]->AddCommandor(Commandor(2, 1, "m"));
        EXPECT_TRUE(controllers[0]->Publish());
    });
    // The published list needs this exchange to reach client 1 before it is read there.
    rig.Settle();
    ASSERT_TRUE(rig.On(1, [&] { return controllers[1]->TryReadRoom(); }));
    EXPECT_EQ(controllers[1]->GetCommandorTeamByNumber(2).size(), 1u);
    EXPECT_EQ(controllers[1]->GetCommandorTeamByNumber(2)[0]->GetBotTeam().size(), 3u);
}

AI::BotCommandorController::CommandorMaker NamedMaker() {
    // The number of the bot follows that of the side, so side 1 gets the nicks g10, g11 and g12.
    // Commanders of one side share these nicks, and the bots are told apart by their ids.
    return [](const AI::TeamInfo& info, std::uint8_t index) {
        return Commandor(info.teamNumber, index, "g" + std::to_string(info.teamNumber));
    };
}

TEST(BotCommandorsInRoom, TheMastersTeamsReachEveryClientAndALeaveAddsOneCommandorEverywhere) {
    RoomRig rig(3);
    ASSERT_TRUE(rig.Room(3));
    std::vector<AI::BotCommandorController*> controllers;
    std::vector<int> readies(3, 0);
    for (int i = 0; i < 3; ++i)
        controllers.push_back(rig.On(i, [&] {
            auto* c = Engine::GameObject::Create("Commanders")->AddComponent<AI::BotCommandorController>();
            c->SetCommandorMaker(NamedMaker());
            // The client's number is copied, since the loop variable is gone when a later signal
            // comes; the counts are shared by reference and live until the test ends. Signals that
            // carry false are not counted.
            c->OnBotTeamReady.Add([&readies, i](bool ok) {
                if (ok) ++readies[static_cast<std::size_t>(i)];
            });
            return c;
        }));
    // Two players on three places leave one commander a side, so the two sides make 2 x 3 = 6
    // records.
    const AI::TeamInfo one{1, 2, 3, 3}, two{2, 2, 3, 3};
    // The others come to their ready stage before the master's list arrives.
    for (int i : {1, 2, 0})
        rig.On(i, [&] { controllers[static_cast<std::size_t>(i)]->PrepareTeams(one, two, 3); });
    rig.Settle();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(readies[static_cast<std::size_t>(i)], 1) << i;
        EXPECT_EQ(controllers[static_cast<std::size_t>(i)]->AllRecords(), controllers[0]->AllRecords()) << i;
    }
    EXPECT_EQ(controllers[0]->AllRecords().size(), 6u);

    // Two leaves of side 2 in a row: a non-master's handling writes nothing, and no commander is lost.
    for (int leave = 0; leave < 2; ++leave) {
        // Each client handles the same leave, the master last, so the others act before there is a
        // new list for them to read.
        for (int i : {1, 2, 0})
            rig.On(i, [&] { controllers[static_cast<std::size_t>(i)]->PlayerInTeamDisconnected(2); });
        // Asked before Settle: the property has to be visible on the master as soon as the leave
        // has been handled.
        EXPECT_TRUE(rig.Client(0).CurrentRoom()->Get<bool>("CD").value_or(false));
        rig.Settle();
    }
    EXPECT_EQ(controllers[0]->GetCommandorTeamByNumber(2).size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // One signal for the first teams and one for each of the two leaves, 1 + 2 = 3. A higher
        // number would mean that a client took the same list as new twice.
        EXPECT_EQ(readies[static_cast<std::size_t>(i)], 3) << i;
        EXPECT_EQ(controllers[static_cast<std::size_t>(i)]->AllRecords(), controllers[0]->AllRecords()) << i;
    }
    // After the round nothing changes.
    for (int i = 0; i < 3; ++i)
        rig.On(i, [&] {
            // The round has to be ended first. After that a leave adds no commander and raises no
            // signal, so side 1 stays at one and the counts stay at 3.
            controllers[static_cast<std::size_t>(i)]->RoundEnd();
            controllers[static_cast<std::size_t>(i)]->PlayerInTeamDisconnected(1);
        });
    rig.Settle();
    EXPECT_EQ(controllers[0]->GetCommandorTeamByNumber(1).size(), 1u);
    EXPECT_EQ(readies, (std::vector<int>{3, 3, 3}));
}

TEST(BotGenerator, LevelsScatterAroundThePowerWithinTheRaritysLevels) {
    Engine::Application app;
    struct Case {
        int power, maxLevel, low, high;
    };
    // The level lies within 1 of the power and is then held between 0 and the highest level. Power
    // 3 gives 2 to 4; power 14 would give 13 to 15 and becomes 10; power -1 would give -2 to 0 and
    // becomes 0.
    for (const Case& c : std::vector<Case>{{3, 10, 2, 4},
                                           {0, 10, 0, 1},
                                           {-1, 10, 0, 0},
                                           {-2, 10, 0, 0},
                                           {-7, 10, 0, 0},
                                           {10, 10, 9, 10},
                                           {14, 10, 10, 10},
                                           {5, 0, 0, 0}}) {
        std::set<int> seen;
        // Both ends of the range have to turn up, not merely remain unbroken, so the draw is
        // repeated often enough that missing one by chance is very unlikely.
        for (int i = 0; i < 200; ++i)
            seen.insert(AI::BotCommandorAndTeamGenerator::GetRandomLevel(c.power, 1, c.maxLevel));
        EXPECT_EQ(*seen.begin(), c.low) << c.power << " of " << c.maxLevel;
        EXPECT_EQ(*seen.rbegin(), c.high) << c.power << " of " << c.maxLevel;
    }
}

TEST(BotGenerator, AnEmptyCatalogueGivesACommandorWithoutBotsNotACrash) {
    Engine::Application app;
    AI::BotCommandorAndTeamGenerator generator;
    // No game data is loaded in this test. The caller still gets a commander with the index it
    // asked for, and has to be ready for an empty list of bots.
    auto commandor = generator.GenerateBotCommandor(2, 2, 1);
    ASSERT_NE(commandor, nullptr);
    EXPECT_EQ(commandor->commandorIndex, 1);
    EXPECT_TRUE(commandor->GetBotTeam().empty());
}

// Makes commander 0 of side 1 with one bot for each weapon, in the order given, so that tests can
// name a bot by its position.
std::unique_ptr<EscortBotCommandor> Armed(std::vector<Heroes::WeaponID> weapons) {
    auto commandor = std::make_unique<EscortBotCommandor>(0);
    for (auto weapon : weapons) {
        auto bot = std::make_shared<EscortBot>();
        bot->generalData.SetWeapon(static_cast<int>(weapon), 1);
        commandor->AddBotToTeam(bot);
    }
    commandor->SetTeam(1);
    return commandor;
}

TEST(BotCommandorRespawn, ADefenderSendsItsBestDefendingWeaponAndAnAttackerItsFirstBot) {
    Engine::Application app;
    using W = Heroes::WeaponID;
    auto defender = Armed({W::Uzi, W::ChickenBazooka, W::GeneralGrenade});
    // The role has to be set before a bot is asked for, as it decides the choice: the same three
    // weapons send the grenade for a defender and the gun, which is merely first, for an attacker.
    defender->SetCurrentBehaviourModel(AI::BehaviourModel::Defender);
    EXPECT_EQ(defender->TryGetBotForSpawn(), defender->GetBotTeam()[2])
        << "a grenade before a rocket and a gun";
    // A dead bot drops out of the choice, so the next request falls to the second best weapon.
    defender->GetBotTeam()[2]->Death();
    EXPECT_EQ(defender->GetCurrentBot(), nullptr) << "its death clears the bot in fight";
    EXPECT_EQ(defender->TryGetBotForSpawn(), defender->GetBotTeam()[1]) << "a rocket before a gun";

    auto attacker = Armed({W::Uzi, W::ChickenBazooka, W::GeneralGrenade});
    attacker->SetCurrentBehaviourModel(AI::BehaviourModel::Attack);
    EXPECT_EQ(attacker->TryGetBotForSpawn(), attacker->GetBotTeam()[0]);
    // Setting the commander's role passes it on to its bots, including those not yet sent.
    for (const auto& bot : attacker->GetBotTeam()) EXPECT_EQ(bot->GetBehaviour(), AI::BehaviourModel::Attack);

    std::vector<std::pair<int, int>> deaths;
    auto connection =
        attacker->OnBotDeath.Connect([&](std::uint8_t index, int team) { deaths.emplace_back(index, team); });
    for (const auto& bot : attacker->GetBotTeam()) bot->Death();
    EXPECT_EQ(deaths.size(), 3u);
    // The handler gets the commander's index and its side, here 0 and 1, and not the bot's id.
    EXPECT_EQ(deaths.front(), std::make_pair(0, 1));
    EXPECT_FALSE(attacker->CanRespawnAnyone());
    // With the whole team dead this call returns null and brings nobody back. GetClosestRespawnBot
    // does: it makes the bots available again, picks one and sets it as the bot in fight.
    EXPECT_EQ(attacker->TryGetBotForSpawn(), nullptr);
    const auto next = attacker->GetClosestRespawnBot();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(attacker->GetCurrentBot(), next);
    EXPECT_TRUE(attacker->CanRespawnAnyone()) << "all three are available again once all died";
}

// The developer aids: the better defender of two bots, and one log line per bot of a side.
TEST(BotCommandorAids, CompareWeaponByRoleAndShowTeam) {
    Engine::Application app;
    ASSERT_TRUE(LoadFixtureGameData());
    using W = Heroes::WeaponID;
    auto commandor = Armed({W::Uzi, W::GeneralGrenade, W::Uzi});
    const auto& bots = commandor->GetBotTeam();
    EXPECT_EQ(EscortBotCommandor::CompareWeaponByRole(bots[0], bots[1]), bots[1])
        << "the grenade defends better";
    // Asked in both orders, so the answer has to come from the weapon and not from the position.
    // Position counts only between equal weapons.
    EXPECT_EQ(EscortBotCommandor::CompareWeaponByRole(bots[1], bots[0]), bots[1]);
    EXPECT_EQ(EscortBotCommandor::CompareWeaponByRole(bots[0], bots[2]), bots[0]) << "a tie keeps the first";

    std::vector<std::unique_ptr<EscortBotCommandor>> side;
    side.push_back(std::move(commandor));
    side.push_back(Armed({W::ChickenBazooka}));
    // An empty place in the side; ShowTeam has to pass over it and write neither a line nor a rule
    // for it.
    side.push_back(nullptr);
    app.GetLog().StartCapture();
    AI::BotCommandorController::ShowTeam(side);
    int lines = 0, rules = 0;
    for (const auto& line : app.GetLog().Captured()) {
        if (line.level != Engine::LogLevel::Warning) continue;
        // The comparisons add 0 or 1. Three bots and one bot make the 4 lines, and the two
        // commanders that are not null make the 2 rules.
        lines += line.text.starts_with("Bot ID = ");
        rules += line.text == "------------";
    }
    EXPECT_EQ(lines, 4) << "one line per bot";
    EXPECT_EQ(rules, 2) << "one rule per commander";
    // The first commander now belongs to the list, and commandor was left null by the move, so its
    // bot is reached through side[0].
    EXPECT_TRUE(
        app.GetLog().Contains("Bot ID = " + std::to_string(side[0]->GetBotTeam()[0]->ID) + ", name = "));
}

TEST(BotCommandorRespawn, RoleValuesFollowTheAttackLogic) {
    // The values do not rise with the logic: 3 gives the highest, 4, while 4 gives 3. The answer
    // is -1 for 5 and 10, and also for numbers outside the table's range such as -1 and 42.
    const std::vector<std::pair<int, int>> table{{0, 0}, {1, 2}, {2, 3}, {3, 4},   {4, 3},   {5, -1}, {6, 1},
                                                 {7, 1}, {8, 1}, {9, 2}, {10, -1}, {-1, -1}, {42, -1}};
    for (auto [logic, role] : table)
        EXPECT_EQ(EscortBotCommandor::GetRoleByAttackLogic(logic), role) << logic;
}

TEST(BotGenerator, ACommandorsBotsTakeDistinctClassesWhileThePowerHasThemAndAZeroPowerTheLowestRarities) {
    Engine::Application app;
    ASSERT_TRUE(LoadFixtureGameData());
    // Lets the test find a bot's class from its character id. A power of 100 is meant to reach
    // well past the powers tried below; characters whose id does not read as a number are left
    // out.
    std::map<int, VantrelLab::Nivorn::ClassCategory> classOf;
    for (const auto& hero : Data::ServerData::Characters().GetPowerChars(100))
        if (auto id = Data::ItemId::ToNumber(hero->ClientScriptId)) classOf[*id] = hero->Category;
    // Counts the different classes among characters up to one above the power. This bounds how
    // many classes three bots can have between them.
    auto classesWithin = [&](int power) {
        std::set<VantrelLab::Nivorn::ClassCategory> within;
        for (const auto& hero : Data::ServerData::Characters().GetPowerChars(power + 1))
            within.insert(hero->Category);
        return within.size();
    };
    AI::BotCommandorAndTeamGenerator generator;
    // The choice is random, so each power is tried with ten commanders.
    for (int power : {0, 10})
        for (int round = 0; round < 10; ++round) {
            auto commandor = generator.GenerateBotCommandor(power, power, 1);
            ASSERT_EQ(commandor->GetBotTeam().size(), 3u)
                << "three lives whatever the catalogue within the power";
            std::set<VantrelLab::Nivorn::ClassCategory> classes;
            for (const auto& bot : commandor->GetBotTeam()) {
                const auto& data = bot->generalData;
                // Checked first, because operator[] on the map would add an unknown id with a
                // default class and hide the mistake.
                ASSERT_TRUE(classOf.contains(data.GetSkinId()));
                classes.insert(classOf[data.GetSkinId()]);
                // The list is made anew for the same power and character and still has to contain
                // the bot's weapon, so it must not lose possible weapons from one call to the
                // next.
                const auto weapons =
                    AI::BotCommandorAndTeamGenerator::FillRandomWeapons(power, data.GetSkinId());
                ASSERT_FALSE(weapons.empty());
                EXPECT_NE(std::find(weapons.begin(), weapons.end(), data.GetWeaponId()), weapons.end());
                EXPECT_EQ(bot->commandorIndex, 1);
                EXPECT_FALSE(bot->nickname.empty());
                // The bounds that follow hold for power 0 alone, where the level can reach 0 + 1 =
                // 1 at most.
                if (power != 0) continue;
                EXPECT_LE(Foundation::StaticUtilites::GetOffsetRarity(
                              Data::ServerData::GetRarityByID(Data::ItemType::Char, data.GetSkinId())),
                          1);
                EXPECT_LE(data.GetCharLvl(), 1);
            }
            // A class may repeat only when fewer than three are within reach: with two of them,
            // the three bots have to cover both.
            EXPECT_EQ(classes.size(), std::min<std::size_t>(3, classesWithin(power))) << power;
        }
}

}  // namespace
}  // namespace Quornix::Testing
