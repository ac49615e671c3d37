/*
 * Pins the byte layout of the battle's network records and checks the small typed helpers around
 * them. The escort, arena and name records are written, compared with hand-made bytes and read
 * back, and damaged input has to give no record instead of a half-filled one. The same kinds of
 * record are then registered with a client and carried through the message codec inside a property
 * table, where a failed read drops the message. The remaining tests cover the instantiation data
 * of heroes, the reusable argument array for remote calls and the typed lookup of properties.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/net/BattleNetworkTypes.h"
#include "battle/net/PropManagers.h"
#include "battle/net/RpcBucket.h"
#include "heroes/HeroGlobalData.h"
#include "heroes/PlayerInstantData.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/NetworkClient.h"

namespace Quornix::Testing {

using namespace Battle;
using Heroes::PlayerInstantData;

namespace {

using Net::Bytes;

// The id takes two bytes and each counter four, high byte first. 300 is 0x012C and becomes 01 2C,
// and the whole escort record is 2 + 4 * 4 = 18 bytes.
TEST(BattleNetworkTypes, EscortAndArenaRecordsByteForByte) {
    EscortHeroData escort(300);
    escort.Kills = 2;
    const Bytes expected = {0x01, 0x2C, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(EscortHeroData::SerializeEscortHeroData(escort), expected);
    EXPECT_EQ(EscortHeroData::DeserializeEscortHeroData(expected), escort);

    // The id -1 travels as FF FF and must be sign-extended when read, or it would come back as
    // 65535.
    EscortHeroData negative(-1);
    negative.EscortPoints = -2;
    const Bytes bytes = EscortHeroData::SerializeEscortHeroData(negative);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(EscortHeroData::DeserializeEscortHeroData(bytes)->PlayerID, -1);
    EXPECT_EQ(EscortHeroData::DeserializeEscortHeroData(bytes)->EscortPoints, -2);

    ArenaHeroData arena(7);
    arena.Score = 0x01020304;
    EXPECT_EQ(ArenaHeroData::SerializeArenaHeroData(arena), (Bytes{0, 7, 1, 2, 3, 4}));
    EXPECT_EQ(ArenaHeroData::DeserializeArenaHeroData({0, 7, 1, 2, 3, 4}), arena);

    // Ids keep their low 16 bits.
    EXPECT_EQ(EscortHeroData(70000).PlayerID, 4464);
    // 70000 - 65536 = 4464. The cut is already visible in the constructed record, before anything
    // is written.
    EXPECT_EQ(ArenaHeroData(70000).PlayerID, 4464);
    EXPECT_EQ(HeroNameTeamRatingData(70000).PlayerID, 4464);
}

// Id, team, rating and name length form a fixed header of 2 + 4 + 4 + 4 = 14 bytes, and the name
// follows without a terminator. Rating 1000 is written as 00 00 03 E8. An empty name therefore
// still costs the 14 bytes.
TEST(BattleNetworkTypes, NameTeamRatingPutsTheNicknameLast) {
    HeroNameTeamRatingData data(5, "abc");
    data.Team = 2;
    data.Rating = 1000;
    const Bytes expected = {0, 5, 0, 0, 0, 2, 0, 0, 0x03, 0xE8, 0, 0, 0, 3, 'a', 'b', 'c'};
    EXPECT_EQ(HeroNameTeamRatingData::SerializeHeroNameAndTeamData(data), expected);
    EXPECT_EQ(HeroNameTeamRatingData::DeserializeHeroNameAndTeamData(expected), data);

    const HeroNameTeamRatingData empty;
    const Bytes fourteen = HeroNameTeamRatingData::SerializeHeroNameAndTeamData(empty);
    EXPECT_EQ(fourteen.size(), 14u);
    EXPECT_EQ(HeroNameTeamRatingData::DeserializeHeroNameAndTeamData(fourteen)->Nickname, "");

    // Bytes, not letters: "Ёж" is four bytes of UTF-8.
    const HeroNameTeamRatingData russian(1, "\xD0\x81\xD0\xB6");
    const Bytes utf8 = HeroNameTeamRatingData::SerializeHeroNameAndTeamData(russian);
    // 14 + 4 = 18, and index 13 is the lowest byte of the length.
    EXPECT_EQ(utf8.size(), 18u);
    EXPECT_EQ(utf8[13], 4);
    EXPECT_EQ(HeroNameTeamRatingData::DeserializeHeroNameAndTeamData(utf8)->Nickname, russian.Nickname);
}

TEST(BattleNetworkTypes, ShortOrLyingInputGivesNoRecord) {
    const Bytes abc = {0, 5, 0, 0, 0, 2, 0, 0, 0x03, 0xE8, 0, 0, 0, 3, 'a', 'b', 'c'};
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Each case spoils one thing in a good record. Index 13 promises 9 name bytes where 3 follow;
    // FF at index 10 turns the length into 0xFF000003, which is negative as a signed number; the
    // extra 'd' is a fourth byte after a length of 3; and 12 bytes end inside the length field
    // itself.
    Bytes pastEnd = abc;
    pastEnd[13] = 9;
    Bytes negative = abc;
    negative[10] = 0xFF;
    Bytes over = abc;
    over.push_back('d');
    const Case cases[] = {{"length past the end", pastEnd},
                          {"negative length", negative},
                          {"bytes left over", over},
                          {"header cut", Bytes(abc.begin(), abc.begin() + 12)},
                          {"empty", {}}};
    for (const auto& c : cases)
        EXPECT_FALSE(HeroNameTeamRatingData::DeserializeHeroNameAndTeamData(c.bytes)) << c.what;
    // The fixed records accept their exact size only: one byte less or more than 18 is refused,
    // and so are 5 bytes where an arena record needs 6.
    EXPECT_FALSE(EscortHeroData::DeserializeEscortHeroData(Bytes(17, 0)));
    EXPECT_FALSE(EscortHeroData::DeserializeEscortHeroData(Bytes(19, 0)));
    EXPECT_FALSE(ArenaHeroData::DeserializeArenaHeroData(Bytes(5, 0)));
    // A hero identity with a team nobody knows.
    Bytes hero = Heroes::HeroGlobalData::Write({});
    // The size stays right, so the refusal has to come from checking the value.
    hero[5] = 9;
    EXPECT_FALSE(Heroes::HeroGlobalData::Read(hero));
}

// Registered in the order h, e, a, n; arrays of them travel inside room properties and a record with a
// bad length drops its message.
TEST(BattleNetworkTypes, RegisteredTypesTravelInsideProperties) {
    Net::NetworkClient client;
    ASSERT_TRUE(RegisterBattleNetworkTypes(client));
    EXPECT_TRUE(RegisterBattleNetworkTypes(client)) << "registering again changes nothing";
    for (std::uint8_t code : {'h', 'e', 'a', 'n'}) EXPECT_TRUE(client.Types().Has(code)) << code;
    HeroNameTeamRatingData named(3, "Zed");
    named.Team = 1;
    Net::Msg::SetRoomProperties m;
    m.properties = {
        {"H", Net::Value::CustomArray(EscortHeroData::NetworkTypeCode, std::vector<EscortHeroData>(6))},
        {"NTR", Net::Value::CustomArray(HeroNameTeamRatingData::NetworkTypeCode,
                                        std::vector<HeroNameTeamRatingData>{named})}};
    // Both directions get the client's type table, because the codec needs the functions
    // registered under a code to write or read a custom array.
    const Bytes packet = Net::MessageCodec::Encode(m, &client.Types());
    auto decoded = Net::MessageCodec::Decode(packet, &client.Types());
    ASSERT_EQ(decoded.messages.size(), 1u);
    const auto& table = std::get<Net::Msg::SetRoomProperties>(decoded.messages[0]).properties;
    EXPECT_EQ(table.at("H").As<std::vector<EscortHeroData>>()->size(), 6u);
    EXPECT_EQ(table.at("NTR").As<std::vector<HeroNameTeamRatingData>>()->at(0), named);

    // The same packet with the nickname's length raised: refused, not read past the end.
    Bytes bad = packet;
    const Bytes zed = {'Z', 'e', 'd'};
    // The length stands right before the name, so the byte in front of 'Z' is its low byte, 3.
    // Making it 4 claims one byte more than the record has.
    auto at = std::search(bad.begin(), bad.end(), zed.begin(), zed.end());
    ASSERT_NE(at, bad.end());
    *(at - 1) = 4;
    decoded = Net::MessageCodec::Decode(bad, &client.Types());
    EXPECT_TRUE(decoded.messages.empty());
    EXPECT_FALSE(decoded.errors.empty());
}

TEST(PlayerInstantData, ConstructGivesSevenEntriesForPlayersAndEightForBots) {
    // The last argument chooses the form: PlayerCommanderIndex marks a human player, and the array
    // then has no commander entry.
    const auto player = PlayerInstantData::Construct(Heroes::Team::TeamTwo, "Ann", 12, 3, 4, 5, 6,
                                                     PlayerInstantData::PlayerCommanderIndex);
    ASSERT_EQ(player.size(), PlayerInstantData::DATA_SIZE_FOR_PLAYERS);
    EXPECT_EQ(player[PlayerInstantData::TEAM_NUMBER_INDEX].As<std::int32_t>(), 2);
    EXPECT_EQ(player[PlayerInstantData::NAME_INDEX].As<std::string>(), "Ann");
    EXPECT_EQ(player[PlayerInstantData::ID_INDEX].As<std::int16_t>(), 12);
    EXPECT_EQ(player[PlayerInstantData::CHARACTER_LEVEL_INDEX].As<std::int32_t>(), 6);
    EXPECT_FALSE(PlayerInstantData::Parse(player)->IsBot());
    // Commander 0 is a real index and must not be mistaken for a missing one, so this array gets
    // the eighth entry.
    const auto bot = PlayerInstantData::Construct(Heroes::Team::TeamOne, "Bot", 900, 3, 4, 5, 6, 0);
    ASSERT_EQ(bot.size(), PlayerInstantData::DATA_SIZE_FOR_BOTS);
    EXPECT_EQ(bot[PlayerInstantData::COMMANDOR_INDEX].As<std::uint8_t>(), 0);
    EXPECT_TRUE(PlayerInstantData::Parse(bot)->IsBot());
    EXPECT_EQ(PlayerInstantData::Parse(bot)->botCommanderIndex, 0);
}

TEST(RpcBucket, TypedSlotsReuseOneArray) {
    RpcBucket<std::int32_t, std::int32_t, float> three;
    EXPECT_EQ(three.Datas().size(), 3u);
    EXPECT_FALSE(three.Arg1()) << "empty until written";
    // The address is kept to prove that writing a slot changes the array in place and does not
    // replace it.
    const Net::ValueArray* array = &three.Datas();
    three.Arg1(4);
    three.Arg2(7);
    three.Arg3(0.5f);
    EXPECT_EQ(three.Arg1(), 4);
    EXPECT_EQ(three.Arg3(), 0.5f);
    three.Arg1(5);
    EXPECT_EQ(&three.Datas(), array);
    // Only the first slot was rewritten; 7 and 0.5 remain from the earlier calls.
    EXPECT_EQ(three.Datas(),
              (Net::ValueArray{Net::Value(std::int32_t{5}), Net::Value(std::int32_t{7}), Net::Value(0.5f)}));
    RpcBucket<bool, std::int32_t, float, Engine::Vector3> four;
    four.Arg4(Engine::Vector3(1, 2, 3));
    EXPECT_EQ(four.Datas().size(), 4u);
    EXPECT_EQ(four.Arg4(), Engine::Vector3(1, 2, 3));
    RpcBucket<Heroes::HeroGlobalData> custom;
    Heroes::HeroGlobalData hero;
    hero.PlayerID = 9;
    custom.Arg1(hero);
    EXPECT_EQ(custom.Arg1()->PlayerID, 9);
}

TEST(PropManagers, ReadsOneTypedPropertyOrNone) {
    Net::Player player;
    player.customProperties = {{"Team", Net::Value(std::int32_t{2})}, {"Nick", Net::Value("a")}};
    EXPECT_EQ(PropManagers::GetCustomProperties<std::int32_t>(player, "Team"), 2);
    // A value of another type and a missing key look the same to the caller: both give nothing.
    EXPECT_FALSE(PropManagers::GetCustomProperties<std::int32_t>(player, "Nick"));
    EXPECT_FALSE(PropManagers::GetCustomProperties<std::int32_t>(player, "CP"));
    Net::Room room;
    room.options.customRoomProperties = {{"RM", Net::Value(std::int32_t{4242})}};
    EXPECT_EQ(PropManagers::GetCustomProperties<std::int32_t>(room, "RM"), 4242);
}

}  // namespace
}  // namespace Quornix::Testing
