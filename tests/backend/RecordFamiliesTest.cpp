/*
 * Checks the records family by family against JSON bodies: profiles, heroes and weapons, effects,
 * chests, boosters, offers, ranks, settings, versions and texts. A typical test reads a body,
 * looks at the members whose spelling, enum value or absence is easy to get wrong, and hands the
 * body to ExpectRoundTrip. Computed members, such as a total, a caption or a version, have to
 * follow from the other members even when the body gives them a value of their own. Offers and
 * purchases carry a second JSON text, which GetReward turns into a record by the type name stored
 * beside it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/records/Records.h"
#include "tests/backend/RecordTestHelpers.h"

namespace Quornix::Testing {

namespace {

using namespace VantrelLab::Nivorn;

// Reading what was written gives the same text again: nothing is lost or changed on the way.
template <class T>
void ExpectRoundTrip(const std::string& body) {
    // The two written texts are compared with each other and not with the body, because the body
    // may name enums, order members differently or leave some out. A failed ASSERT returns from
    // this helper alone, and the calling test goes on.
    const auto first = ReadRecord<T>(body);
    ASSERT_TRUE(first);
    const std::string written = WriteJson(*first);
    const auto second = ReadRecord<T>(written);
    ASSERT_TRUE(second);
    EXPECT_EQ(WriteJson(*second), written);
}

// Lets a test look at one member of a written text, as in Parsed(...)["ChanceTotal"], without
// depending on the rest of it.
Json Parsed(const std::string& text) {
    return Json::parse(text);
}

// These ids are in lower case, the form ToString gives, so that tests can compare the texts
// directly.
const std::string HeroId = "11111111-2222-3333-4444-555555555555";
const std::string WeaponId = "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee";
const std::string ChestId = "0c0c0c0c-1d1d-2e2e-3f3f-404040404040";

TEST(ProfileRecordsTest, AFullProfileRoundTrips) {
    // The dates come in three forms: with milliseconds, without a zone mark, and with a plain Z.
    // The round trip has to carry each through unchanged from the first writing to the second.
    const std::string body = R"({"ShopHardCurrencyPurchases": 2, "isGoogleStoreRatingSet": true,
        "SoftCurrencyCount": 1500, "HardCurrencyCount": 40, "Id": ")" +
                             HeroId + R"(", "IsBanned": false,
        "Name": "Кубик", "CreationDate": "2021-03-04T05:06:07.123Z", "LastLoginDate": "2021-06-01T10:00:00",
        "SpecialChestReplenishedDate": "2021-06-02T00:00:00Z", "Exp": 340, "Level": 4, "Tier": 1, "Rank": 3,
        "OpenedSlotsCount": 4, "VictoryCount": 10, "DefeatCount": 5, "SpecialChestVictoriesCount": 2,
        "ShopRealCurrencyPurchases": 1, "IsChangedName": true, "EloRating": 1210, "IsEloCalibrated": true,
        "RewardReclaimed": false})";
    const auto profile = ReadRecord<Profile>(body);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->Name, "Кубик");
    // The milliseconds have to survive, so a date cannot be cut to whole seconds.
    EXPECT_EQ(profile->CreationDate.ToString(), "2021-03-04T05:06:07.123Z");
    EXPECT_EQ(profile->SpecialChestReplenishedDate->ToString(), "2021-06-02T00:00:00Z");
    EXPECT_EQ(profile->EloRating, 1210);
    ExpectRoundTrip<Profile>(body);
    // The written profile keeps the lower-case i of the store-rating flag.
    EXPECT_NE(WriteJson(*profile).find("\"isGoogleStoreRatingSet\":true"), std::string::npos);
}

TEST(ProfileRecordsTest, NoReplenishDateLeavesNothingToCountDownTo) {
    // The date may have no value, and both a missing member and null lead there. A default date in
    // its place would look like a real point in time to whoever counts down to it.
    EXPECT_FALSE(ReadRecord<Profile>(R"({"Exp": 1})")->SpecialChestReplenishedDate);
    EXPECT_FALSE(
        ReadRecord<Profile>(R"({"SpecialChestReplenishedDate": null})")->SpecialChestReplenishedDate);
}

TEST(ProfileRecordsTest, AccountRecords) {
    // Two different fresh GUIDs, so that a constructor that swapped its arguments would be caught.
    const Guid profile = Guid::New(), account = Guid::New();
    const Json written = Parsed(WriteJson(Profiles::ChangeOwnerRequest(profile, account)));
    EXPECT_EQ(written, Json({{"ProfileId", profile.ToString()}, {"NewAccountId", account.ToString()}}));
    EXPECT_TRUE(Profiles::ChangeOwnerRequest().ProfileId.IsEmpty());

    EXPECT_EQ(ReadRecord<Authorization::AccountSignInResponseData>(R"({"AccountId": ")" + HeroId + "\"}")
                  ->AccountId.ToString(),
              HeroId);
    // The body for this round trip is written from a built record, which ties the constructor's
    // three values to the members they are read back from.
    AccountInfo info("device-1", "Native", RecordList<Profile>{std::make_shared<Profile>()});
    EXPECT_EQ(info.Profiles->size(), 1u);
    ExpectRoundTrip<AccountInfo>(WriteJson(info));
}

// Built from HeroId and WeaponId while the program starts. Globals of one source file are
// initialised in the order they are written, so this has to stay below both.
const std::string HeroBody = R"({"Id": ")" + HeroId + R"(", "OriginId": "7", "ClientScriptId": "3",
    "Name": "Crabby", "LocalizationKeyPrefix": "hero.crabby", "Rarity": 2, "AccessTier": 1, "Category": "Pyro",
    "Levels": [{"Id": ")" + WeaponId +
                             R"(", "ItemId": ")" + HeroId + R"(", "LevelNumber": 1, "CharacterHP": 900,
                "UltimateHP": 0, "UltimateDamage": 40, "UltimateDuration": 4.5, "PowerLevel": 10}],
    "TemporaryEffect": [],
    "UltimateWeaponId": ")" + WeaponId +
                             R"(", "UltimateWeapon": {"Id": ")" + WeaponId + R"(", "Name": "Ulta"},
    "AvailableWeapons": [{"CharacterId": ")" +
                             HeroId + R"(", "WeaponId": ")" + WeaponId + R"("}],
    "BloodColor": 2, "UltimateTicksInterval": 0.25, "UltimateRecoveryBySecond": 1.5,
    "UltimateRecoveryByMurder": 20, "UltimateDistance": 8})";

TEST(HeroWeaponRecordsTest, AHeroWithLevelsAndWeaponsRoundTrips) {
    const auto hero = ReadRecord<Characters::CharacterItemModel>(HeroBody);
    ASSERT_TRUE(hero);
    // The category comes as a name, while rarity and blood colour come as the number 2, which
    // means Epic in one enum and Green in the other.
    EXPECT_EQ(hero->Category, ClassCategory::Pyro);
    EXPECT_EQ(hero->Rarity, RarityLevel::Epic);
    EXPECT_EQ(hero->BloodColor, BloodColor::Green);
    ASSERT_EQ(hero->Levels->size(), 1u);
    EXPECT_EQ((*hero->Levels)[0]->CharacterHP, 900);
    EXPECT_EQ((*hero->Levels)[0]->UltimateHP, 0);
    EXPECT_FLOAT_EQ((*hero->Levels)[0]->UltimateDuration, 4.5f);
    EXPECT_EQ((*hero->AvailableWeapons)[0]->WeaponId.ToString(), WeaponId);
    EXPECT_EQ(hero->UltimateWeapon->Name, "Ulta");
    // An empty array gives a list without elements, which is not the same as no list, so presence
    // and emptiness are checked separately.
    EXPECT_TRUE(hero->TemporaryEffect && hero->TemporaryEffect->empty());
    ExpectRoundTrip<Characters::CharacterItemModel>(HeroBody);
}

TEST(HeroWeaponRecordsTest, AHeroWithoutUltaWeaponOrWeaponsReadsWithoutThem) {
    const auto hero = ReadRecord<Characters::CharacterItemModel>(R"({"Name": "Plain"})");
    // Id and record of the ultimate weapon are separate members, and leaving both out of the body
    // has to leave both without a value.
    EXPECT_FALSE(hero->UltimateWeaponId);
    EXPECT_FALSE(hero->UltimateWeapon);
    EXPECT_FALSE(hero->AvailableWeapons);
    EXPECT_TRUE(
        ReadRecord<Characters::CharacterItemModel>(R"({"AvailableWeapons": []})")->AvailableWeapons->empty());
}

TEST(HeroWeaponRecordsTest, OwnershipRecordsCarryTheirItemAndLevel) {
    // The relation carries ids as well as the full item and level. The numbers with fractions,
    // such as 2.5 and 17.5, are exact in binary, so they come back unchanged.
    const std::string body = R"({"ItemId": ")" + WeaponId + R"(", "LevelId": ")" + HeroId +
                             R"(", "Category": 1, "AcquireOrder": 2,
        "Item": {"Id": ")" + WeaponId +
                             R"(", "Name": "Pistol", "IsSpecial": true, "Grip": "OnehandFirearms",
                 "FireRate": 2.5, "ExplosionTimer": 1.25, "SubTargetFireRate": 0.5, "BonusDamageMax": 30},
        "Level": {"LevelNumber": 4, "Damage": 17.5, "SubTargetDamage": 3, "PowerLevel": 44}})";
    const auto owned = ReadRecord<Weapons::WeaponProfileRelation>(body);
    // Item and Level are pointers that may be null, so the test stops here if one is missing
    // instead of dereferencing it below.
    ASSERT_TRUE(owned && owned->Item && owned->Level);
    EXPECT_TRUE(owned->Item->IsSpecial);
    EXPECT_EQ(owned->Item->Grip, Grip::OnehandFirearms);
    EXPECT_FLOAT_EQ(owned->Item->ExplosionTimer, 1.25f);
    EXPECT_FLOAT_EQ(owned->Level->Damage, 17.5f);
    EXPECT_EQ(owned->Level->ToString(), "lvl 4");
    EXPECT_EQ(owned->Category, ClassCategory::Firearm);
    // This line compiles only while the relation can be used as a ProfileProperty; the cast to
    // void below just silences the warning about an unused variable.
    const ProfileProperty& property = *owned;
    (void)property;
    ExpectRoundTrip<Weapons::WeaponProfileRelation>(body);
    // The whole hero is put in as a nested object, so lists inside a record inside a relation are
    // written and read again too. The empty Level stands for a level with nothing but defaults.
    ExpectRoundTrip<Characters::CharacterProfileRelation>(R"({"Item": )" + HeroBody + R"(, "Level": {}})");
    EXPECT_FALSE(ReadRecord<Characters::CharactersSettings>("{}")->FirstCharacterID);
}

TEST(TemporaryEffectRecordsTest, ANestedEffectGraphRoundTrips) {
    // An effect has properties, and a property may lead to damage over time or to a further effect
    // with properties of its own. Names and numbers of enums are mixed on purpose: TargetZone 5 is
    // FireExplosionDot, EndEffectBy 1 is HitCount, Icon 12 is Bleeding, and Property 16 is
    // Temporary.
    const std::string body = R"({"Name": "Burning blade", "Condition": "Fear", "StackGain": "Kill",
        "Target": "OneTimeSphereAroundMe_Ally", "TargetZone": 5, "Radius": 3.5, "EndEffectBy": 1, "Icon": 12,
        "TemporaryEffectActiveTime": 6,
        "Levels": [{"LevelNumber": 1, "LifeTime": 2.5, "StacksToActivate": 3, "StacksTimer": 1.5,
                    "MaxCopyCount": 2, "HitCountToFinish": 4}],
        "Properties": [
          {"Name": "burn", "Property": "DoT", "Call": "Start",
           "PropertyDoT": {"Name": "fire", "AdditionalEffect": "Burn", "Property": 1,
                           "Levels": [{"LevelNumber": 1, "LifeTimee": 3, "TickRate": 2, "DoTValue": 15,
                                       "Multiplier": 1}]},
           "Levels": [{"LevelNumber": 1, "PropertyValue": 250}]},
          {"Name": "inner", "Property": 16, "Call": 2,
           "PropertyTemporary": {"Name": "stunned", "Condition": 1,
                                 "Properties": [{"Property": "Stun", "Levels": [{"PropertyValue": 100}]}]}}]})";
    const auto effect = ReadRecord<Weapons::TemporaryEffectItemModel>(body);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->Condition, Conditions::Fear);
    EXPECT_EQ(effect->StackGain, StackGain::Kill);
    EXPECT_EQ(effect->Target, Target::OneTimeSphereAroundMe_Ally);
    EXPECT_EQ(effect->TargetZone, TargetZone::FireExplosionDot);
    EXPECT_EQ(effect->EndEffectBy, EndBy::HitCount);
    EXPECT_EQ(effect->Icon, TemporaryEffectIcon::Bleeding);
    // The inner star opens the list, which may have no value, and the outer one the pointer to its
    // first element. burn refers into effect, so effect has to outlive it.
    const auto& burn = *(*effect->Properties)[0];
    EXPECT_EQ(burn.Call, PropertyCall::Start);
    EXPECT_EQ(burn.PropertyDoT->AdditionalEffect, DoTAdditionalEffect::Burn);
    EXPECT_FLOAT_EQ((*burn.PropertyDoT->Levels)[0]->LifeTimee, 3.0f);
    EXPECT_EQ((*burn.Levels)[0]->PropertyValue, 250);
    const auto& inner = *(*effect->Properties)[1];
    EXPECT_EQ(inner.Property, TemporaryEffectProperty::Temporary);
    EXPECT_EQ((*inner.PropertyTemporary->Properties)[0]->Property, TemporaryEffectProperty::Stun);
    ExpectRoundTrip<Weapons::TemporaryEffectItemModel>(body);
}

TEST(TemporaryEffectRecordsTest, TheDamageDurationIsReadOnlyFromItsTwoEName) {
    // LifeTime with a single e at its end is an unknown member and is skipped, so LifeTimee keeps
    // its default of 0. TickRate shows that the rest of the body was still read.
    const auto level = ReadRecord<Weapons::DamageOverTimeLevelModel>(R"({"LifeTime": 9, "TickRate": 4})");
    EXPECT_EQ(level->LifeTimee, 0.0f);
    EXPECT_EQ(level->TickRate, 4.0f);
    // Ignoring case still applies: lifetimee matches, because it differs from the field in
    // capitals alone.
    EXPECT_EQ(ReadRecord<Weapons::DamageOverTimeLevelModel>(R"({"lifetimee": 9})")->LifeTimee, 9.0f);
}

TEST(ChestRecordsTest, ACatalogueChestRoundTripsWithItsTextForm) {
    // The first action is given by name and has an order; the second is given as the number 5,
    // which is Auto, and has null for its order.
    const std::string body = R"({"Id": ")" + ChestId + R"(", "Kind": "Cycled", "Number": 3, "Tier": 2,
        "Rarity": "Epic", "SoftCurrencyCount": 300, "HardCurrencyCount": 5, "ExperienceCount": 20,
        "ChestActions": [{"ChestActionType": "AddNewWeaponCard", "Category": 2, "AcquireOrder": 1, "Rarity": 2,
                          "CardCount": 4},
                         {"ChestActionType": 5, "AcquireOrder": null, "Rarity": 2, "CardCount": 6}],
        "WaitingTime": "03:00:00", "NextChestId": null})";
    const auto chest = ReadRecord<Chests::ChestItemModel>(body);
    ASSERT_TRUE(chest);
    // The text form is the tier, a slash and the name of the rarity. A chest with defaults gives
    // 0/Simple, as checked at the end.
    EXPECT_EQ(chest->ToString(), "2/Epic");
    EXPECT_EQ(chest->Kind, ChestKind::Cycled);
    // "03:00:00" is hours, minutes and seconds, so the span is 3 * 3600 = 10800 seconds.
    EXPECT_EQ(chest->WaitingTime, TimeSpan::FromSeconds(3 * 3600));
    EXPECT_EQ((*chest->ChestActions)[0]->AcquireOrder, 1);
    EXPECT_FALSE((*chest->ChestActions)[1]->AcquireOrder);
    EXPECT_EQ((*chest->ChestActions)[1]->ChestActionType, Chests::ChestActionTypes::Auto);
    ExpectRoundTrip<Chests::ChestItemModel>(body);

    Chests::ChestItemModel simple;
    EXPECT_EQ(simple.ToString(), "0/Simple");
}

TEST(ChestRecordsTest, CardRulesAreBuiltAndCopiedWithoutTheirIdentity) {
    Chests::ChestActionModel rule(Chests::ChestActionTypes::AddExistingLowest, RarityLevel::Middle, 5,
                                  ClassCategory::Melee, 2);
    EXPECT_EQ(rule.AcquireOrder, 2);
    // Both ids are set before copying; otherwise the empty ids of the copy would prove nothing,
    // since a new rule may start with empty ones.
    rule.Id = Guid::New();
    rule.ChestId = Guid::New();
    const auto copy = Chests::ChestActionModel::CopyRule(rule);
    EXPECT_TRUE(copy.Id.IsEmpty());
    EXPECT_TRUE(copy.ChestId.IsEmpty());
    EXPECT_EQ(copy.ChestActionType, rule.ChestActionType);
    EXPECT_EQ(copy.Rarity, RarityLevel::Middle);
    EXPECT_EQ(copy.CardCount, 5);
    EXPECT_EQ(copy.Category, ClassCategory::Melee);
    EXPECT_EQ(copy.AcquireOrder, 2);
    // The copy has the same type, rarity, count, category and order, and still differs, so the
    // comparer has to take the ids into account.
    EXPECT_FALSE(ChestActionComparer{}.Equals(rule, copy));
}

TEST(ChestRecordsTest, HeldChestsBySlotAndOpening) {
    // Slot 99 is still a regular slot while 100 and -1 are not, so a range check that is off by
    // one at the upper end fails here.
    const auto outside = ReadRecord<Chests::ChestProfileRelation>(R"({"Slot": -1})");
    const auto streak = ReadRecord<Chests::ChestProfileRelation>(R"({"Slot": 100})");
    // "1.00:00:00" is the form with days in front: one day and no hours.
    const auto regular = ReadRecord<Chests::ChestProfileRelation>(
        R"({"Slot": 99, "ReceivedTime": "2021-01-01T00:00:00Z", "WaitingTime": "1.00:00:00",
            "OpeningTime": "2021-01-02T00:00:00Z", "Chest": {"Tier": 1}})");
    EXPECT_FALSE(outside->IsInRegularSlot());
    EXPECT_FALSE(streak->IsInRegularSlot());
    EXPECT_TRUE(regular->IsInRegularSlot());
    EXPECT_FALSE(outside->OpeningTime);
    // Both dates are optionals and are opened before comparing, so that two points in time are
    // compared and not the presence of a value.
    EXPECT_LT(*regular->OpeningTime, *DateTime::Parse("2021-01-03T00:00:00Z"));
    EXPECT_EQ(regular->Chest->Tier, 1);
}

TEST(ChestRecordsTest, ContentEntriesAreBuiltFromTheirFourValues) {
    // The first reward spells its members in small letters and leaves out Position, which then
    // stays 0. The second uses the usual spelling and gives its type as a number.
    const auto content = ReadRecord<Chests::ChestContentInfo>(
        R"({"SoftCurrencyCount": 50, "HardCurrencyCount": 1, "ExperiencePoint": 12,
            "Rewards": [{"itemid": ")" +
        HeroId + R"(", "type": "Character", "ticketscount": 7},
                        {"Position": 2, "ItemId": ")" +
        WeaponId + R"(", "Type": 0, "TicketsCount": 3}]})");
    ASSERT_TRUE(content);
    const auto& first = *(*content->Rewards)[0];
    EXPECT_EQ(first.Position, 0);
    EXPECT_EQ(first.ItemId.ToString(), HeroId);
    EXPECT_EQ(first.Type, Chests::ChestRewardInfo::RewardType::Character);
    EXPECT_EQ(first.TicketsCount, 7);
    EXPECT_EQ((*content->Rewards)[1]->Position, 2);
    // The arguments are position, item, type and ticket count, in that order. Position and count
    // are both numbers, so the check on TicketsCount would catch the two being swapped.
    Chests::ChestRewardInfo built(1, Guid{}, Chests::ChestRewardInfo::RewardType::Weapon, 9);
    EXPECT_EQ(Parsed(WriteJson(built))["TicketsCount"], 9);
}

TEST(ChestRecordsTest, SettingsAndCycles) {
    const std::string body =
        R"({"MaxRegularChestCount": 4, "SpecilaChestTime": "12:00:00", "CostPerMinute": 0.5,
            "StandardReduceTime": "00:30:00"})";
    EXPECT_FLOAT_EQ(ReadRecord<Chests::ChestsSettings>(body)->CostPerMinute, 0.5f);
    ExpectRoundTrip<Chests::ChestsSettings>(body);
    ExpectRoundTrip<Cycles::CycleProfileRelation>(R"({"ProfileNextChestId": ")" + ChestId +
                                                  R"(", "ProfileNextChest": {"Kind": 2}})");
}

TEST(CardBoosterSlotRecordsTest, CardsAndPrices) {
    // The body is a bare array, so it is read as a list of records through ReadJson.
    const auto cards = ReadJson<RecordList<Tickets::TicketCharacterProfileRelation>>(
        R"([{"ItemId": ")" + HeroId + R"(", "Count": 12, "Item": {"Name": "Crabby"}}])");
    ASSERT_TRUE(cards.HasValue());
    EXPECT_EQ((*cards.value)[0]->Count, 12);
    EXPECT_EQ((*cards.value)[0]->Item->Name, "Crabby");

    // HeroId is parsed and printed again inside the text, which works because ToString gives the
    // same lower-case form. The rarity appears by name and the other values as plain digits.
    const Tickets::TicketPriceModel price(*Guid::Parse(HeroId), 3, RarityLevel::Epic, 500, 20);
    EXPECT_EQ(price.ToString(),
              "Ticket Id: " + HeroId + " Level: 3 Rarity: Epic CurrencyValue: 500 TicketsValue: 20");
    ExpectRoundTrip<Tickets::TicketPriceModel>(WriteJson(price));
}

TEST(CardBoosterSlotRecordsTest, TheChanceTotalIsWrittenAndNeverRead) {
    // The body claims a total of 7, but the sum 50 + 30 + 20 = 100 has to win, both when asked for
    // and when written.
    const auto rule = ReadRecord<Boosters::BoosterOfferModel>(
        R"({"ChanceSimple": 50, "ChanceMiddle": 30, "ChanceEpic": 20, "ChanceTotal": 7, "Activity": "Holiday"})");
    EXPECT_EQ(rule->ChanceTotal(), 100);
    EXPECT_EQ(rule->Activity, Boosters::BoosterActivityType::Holiday);
    EXPECT_EQ(Parsed(WriteJson(*rule))["ChanceTotal"], 100);
    Boosters::BoosterOfferModel huge;
    // 2,000,000,000 twice is 4,000,000,000, which is past the 32-bit range and wraps around: less
    // 4,294,967,296 it is -294,967,296. The sum has to wrap in a defined way, because plain signed
    // overflow would be undefined behaviour.
    huge.ChanceSimple = huge.ChanceMiddle = 2'000'000'000;
    EXPECT_EQ(huge.ChanceTotal(), -294'967'296);
}

TEST(CardBoosterSlotRecordsTest, BoostersRoundTrip) {
    ExpectRoundTrip<Boosters::BoosterWeaponProfileRelation>(
        R"({"ItemId": ")" + WeaponId + R"(", "State": "OnSale", "OfferTime": "2021-07-01T12:00:00Z",
            "Item": {"Name": "Axe"}})");
    ExpectRoundTrip<Boosters::BoosterRewardModel>(R"({"Rarity": 1, "Price": 90, "TicketsCount": 10})");
    const std::string settings = R"({"IsHollidayPeriod": true, "NextPeriodDate": "2021-07-02T00:00:00Z",
        "CurrentPeriodDate": null, "PeriodDuration": "7.00:00:00"})";
    const auto read = ReadRecord<Boosters::BoostersOffersSettings>(settings);
    EXPECT_FALSE(read->CurrentPeriodDate);
    // "7.00:00:00" is seven days, so 7 * 86400 = 604800 seconds.
    EXPECT_EQ(read->PeriodDuration, TimeSpan::FromSeconds(7 * 86400));
    ExpectRoundTrip<Boosters::BoostersOffersSettings>(settings);
}

TEST(CardBoosterSlotRecordsTest, SlotsAndTheirRequests) {
    // A slot may hold nothing, or a hero without a weapon, so the two ids are separate optionals
    // and the presence of one says nothing about the other.
    const auto empty = ReadRecord<Slots::SlotProfileRelation>(R"({"Category": 4})");
    EXPECT_FALSE(empty->CharacterId);
    const auto heroOnly =
        ReadRecord<Slots::SlotProfileRelation>(R"({"Category": 4, "CharacterId": ")" + HeroId + "\"}");
    EXPECT_TRUE(heroOnly->CharacterId);
    EXPECT_FALSE(heroOnly->WeaponId);

    const Guid weapon = *Guid::Parse(WeaponId);
    // The whole text is compared, so the order of the members and the category written as a number
    // are both fixed: Electro is 4, and Melee below is 2.
    EXPECT_EQ(WriteJson(Slots::SetWeaponInSlotRequest(weapon, ClassCategory::Electro)),
              R"({"WeaponId":")" + WeaponId + R"(","Category":4})");
    EXPECT_EQ(WriteJson(Slots::SetCharacterInSlotRequest(*Guid::Parse(HeroId), ClassCategory::Melee)),
              R"({"CharacterId":")" + HeroId + R"(","Category":2})");
}

TEST(EconomyRecordsTest, OfferPayloadsAreReadByTheirTypeName) {
    // RewardJson is a JSON text stored inside a JSON string, so its own quotes are escaped.
    // Reading the offer leaves it as text; it is parsed when GetReward is called, as the record
    // that RewardType names.
    const auto offer = ReadRecord<Offers::OfferModel>(
        R"({"Name": "Chest deal", "OfferTypeName": "ChestOffer", "Rarity": 2,
            "Conditions": [{"ConditionRule": "End", "OfferVariable": "Level", "OfferComparisons": "GreaterOrEqualTo",
                            "OfferValue": 5}],
            "RewardType": "VantrelLab.Nivorn.Offers.ChestOfferModel",
            "RewardJson": "{\"GoldAmount\": 100, \"GemAmount\": 20, \"ChestId\": \")" +
        ChestId + R"(\"}"})");
    ASSERT_TRUE(offer);
    EXPECT_EQ((*offer->Conditions)[0]->ConditionRule, Offers::OfferCondition::Rule::End);
    EXPECT_EQ((*offer->Conditions)[0]->OfferComparisons, Offers::OfferComparisons::GreaterOrEqualTo);
    const auto first = offer->GetReward();
    const auto second = offer->GetReward();
    ASSERT_TRUE(first.HasValue() && second.HasValue());
    // As gives a null pointer when the record is of another type, so the result is asserted before
    // its members are used.
    const auto payload = first.value->As<Offers::ChestOfferModel>();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->GoldAmount, 100);
    EXPECT_EQ(payload->GemAmount, 20);
    EXPECT_EQ(payload->ChestId.ToString(), ChestId);
    EXPECT_FALSE(first.value->Is<Offers::CharacterOfferModel>());
    // Each call reads the text again into a new, equal record.
    EXPECT_NE(second.value->As<Offers::ChestOfferModel>(), payload);
    EXPECT_EQ(WriteJson(*second.value->As<Offers::ChestOfferModel>()), WriteJson(*payload));
    // The typed form ignores the type name.
    EXPECT_EQ(offer->GetReward<Offers::GoldOfferModel>().value->get()->GoldAmount, 100);
}

TEST(EconomyRecordsTest, PayloadLookupOutcomes) {
    struct Case {
        Text typeName;
        Text json;
        bool ok;
        bool hasValue;
        // Looked at only in rows with a value, since there is no record to ask otherwise.
        bool untyped;
    };
    // An unknown or missing type name does not fail: the JSON is still handed over, but untyped.
    // With a known type, the JSON text null means no reward and no error, while a missing text,
    // broken JSON or a member of the wrong kind is an error.
    const Case cases[] = {
        {"VantrelLab.Nivorn.Offers.NoSuchReward", R"({"GoldAmount": 1})", true, true, true},
        {std::nullopt, R"({"GoldAmount": 1})", true, true, true},
        {"VantrelLab.Nivorn.Offers.GoldRewardInfo", "", true, false, false},
        {"VantrelLab.Nivorn.Offers.GoldRewardInfo", "null", true, false, false},
        {"VantrelLab.Nivorn.Offers.GoldRewardInfo", std::nullopt, false, false, false},
        {"VantrelLab.Nivorn.Offers.GoldRewardInfo", "{not json", false, false, false},
        {"VantrelLab.Nivorn.Offers.GoldRewardInfo", R"({"GoldAmount": "lots"})", false, false, false},
        {"VantrelLab.Nivorn.Offers.GoldRewardInfo", R"({"GoldAmount": 25})", true, true, false},
    };
    for (const Case& c : cases) {
        Economics::EconomicsPurchaseModel purchase;
        purchase.RewardType = c.typeName;
        purchase.RewardJson = c.json;
        const auto reward = purchase.GetReward();
        const std::string label = c.typeName.value_or("<null>") + " / " + c.json.value_or("<null>");
        EXPECT_EQ(reward.Ok(), c.ok) << label;
        EXPECT_EQ(reward.HasValue(), c.hasValue) << label;
        if (reward.HasValue()) {
            EXPECT_EQ(reward.value->IsUntyped(), c.untyped) << label;
            // As has to find the record exactly when the value is typed; an untyped one gives a
            // null pointer even if its JSON has the right members.
            EXPECT_EQ(reward.value->As<Offers::GoldRewardInfo>() != nullptr, !c.untyped) << label;
        }
    }
}

TEST(EconomyRecordsTest, LoginRewardsPurchasesAndPayloadRecords) {
    // A login reward keeps the type name in Key and the JSON text in Value, but resolves them
    // through GetReward as an offer does.
    const auto rewards = ReadJson<RecordList<Offers::LoginRewardModel>>(
        R"([{"Key": "VantrelLab.Nivorn.Offers.GoldRewardInfo", "Value": "{\"GoldAmount\": 75}"}])");
    ASSERT_TRUE(rewards.HasValue());
    EXPECT_EQ((*rewards.value)[0]->GetReward().value->As<Offers::GoldRewardInfo>()->GoldAmount, 75);

    // The purchase mixes a plain nested record, Profile, with a reward stored as text. That text
    // again holds a chest content with a list of rewards, so the checks below reach through both
    // kinds of nesting.
    const auto purchase = ReadRecord<Offers::OfferPurchaseModel>(
        R"({"ProductName": "gems_500", "Token": "t", "OrderId": "o", "State": "Canceled", "Type": 2,
            "Profile": {"Exp": 9}, "PurchaseTime": "2021-08-01T00:00:00Z",
            "RewardType": "VantrelLab.Nivorn.Offers.ChestOfferRewardInfo",
            "RewardJson": "{\"GoldAmount\":1,\"ChestContent\":{\"Rewards\":[{\"TicketsCount\":3}]},\"ChestRariry\":\"Epic\"}"})");
    ASSERT_TRUE(purchase);
    EXPECT_EQ(purchase->State, Billing::BillingPurchaseState::Canceled);
    EXPECT_EQ(purchase->Type, Billing::BillingPurchaseType::Promo);
    EXPECT_EQ(purchase->Profile->Exp, 9);
    const auto chestReward = purchase->GetReward().value->As<Offers::ChestOfferRewardInfo>();
    ASSERT_TRUE(chestReward);
    // The member is spelled ChestRariry in the body and in the record alike. A body with any other
    // spelling would be skipped as unknown and leave the default.
    EXPECT_EQ(chestReward->ChestRariry, RarityLevel::Epic);
    EXPECT_EQ((*chestReward->ChestContent->Rewards)[0]->TicketsCount, 3);

    // OfferTypeName is an enum in spite of its name, so it can be read from the number 0 here and
    // from the text ChestOffer in the offer test above.
    const auto gemPack = ReadRecord<Offers::OfferModel>(R"({"OfferTypeName": 0, "Price": 500})");
    EXPECT_EQ(gemPack->OfferTypeName, Offers::OfferVariats::RealToHardOffer);
    EXPECT_EQ(gemPack->Price, 500);

    EXPECT_EQ(WriteJson(Billing::BuyProductRequest("token-1", "gems_500")),
              R"({"Token":"token-1","ProductId":"gems_500"})");
    ExpectRoundTrip<Offers::OfferDailyGoldProfileRelation>(
        R"({"ProfielId": ")" + HeroId + R"(", "ExpireDate": "2021-09-01T00:00:00Z", "DailyGoldAmount": 30})");
    // ProfielId is the spelling the body has to use. It is checked directly, because a round trip
    // alone would also pass if the member were dropped on the first read.
    EXPECT_EQ(ReadRecord<Offers::OfferDailyGoldProfileRelation>(R"({"ProfielId": ")" + HeroId + "\"}")
                  ->ProfielId.ToString(),
              HeroId);
    ExpectRoundTrip<Offers::DailyGoldOfferModel>(
        R"({"InitialGoldAmount": 100, "DayCount": 30, "DailyGoldAmount": 50})");
    ExpectRoundTrip<Economics::EconomicsProductModel>(
        R"({"Name": "Gold", "Value": 1000, "Price": 50, "Shop": 1})");
    ExpectRoundTrip<ReclaimRewards::ReclaimItemModel>(R"({"ProviderKey": "p"})");
}

TEST(ProgressRecordsTest, RanksReadEachOptionalRewardOnItsOwn) {
    // A rank without these members has no event, reward or chest at all, rather than a reward of 0
    // or an empty id.
    const auto plain = ReadRecord<Progress::ProgressRankModel>(R"({"Number": 2, "Scores": 100})");
    EXPECT_FALSE(plain->Event);
    EXPECT_FALSE(plain->SoftReward);
    EXPECT_FALSE(plain->ChestId);
    // SoftReward is null next to a HardReward of 10, and CharacterId is given while WeaponId is
    // left out, so one optional cannot be taking its state from its neighbour.
    const std::string body =
        R"({"Number": 5, "Scores": 900, "MilestoneRank": true, "RankLocalizationKey": "rank.5",
        "Event": "UnlockCharacter", "SoftReward": null, "HardReward": 10, "CharacterId": ")" +
        HeroId + R"("})";
    const auto milestone = ReadRecord<Progress::ProgressRankModel>(body);
    EXPECT_EQ(milestone->Event, LevelUpEvents::UnlockCharacter);
    EXPECT_FALSE(milestone->SoftReward);
    EXPECT_EQ(milestone->HardReward, 10);
    EXPECT_EQ(milestone->CharacterId->ToString(), HeroId);
    EXPECT_FALSE(milestone->WeaponId);
    ExpectRoundTrip<Progress::ProgressRankModel>(body);
}

TEST(ProgressRecordsTest, TiersAndTheirCaption) {
    const auto tier = ReadRecord<Progress::ProgressTierModel>(
        R"({"Number": 2, "LowLevel": 5, "TopLevel": 9, "SimpleChestId": ")" + ChestId +
        R"(", "SimpleChest": {"Rarity": 0}, "Caption": "ignored"})");
    // The caption is put together from Number, LowLevel and TopLevel, here 2, 5 and 9. The text in
    // the body is dropped, while the computed one is written out.
    EXPECT_EQ(tier->Caption(), "2 (5 - 9)");
    EXPECT_FALSE(tier->EpicChestId);
    EXPECT_FALSE(tier->EpicChest);
    EXPECT_TRUE(tier->SimpleChest);
    EXPECT_EQ(Parsed(WriteJson(*tier))["Caption"], "2 (5 - 9)");
    Progress::ProgressTierModel first;
    first.LowLevel = 1;
    first.TopLevel = 4;
    EXPECT_EQ(first.Caption(), "0 (1 - 4)");
    ExpectRoundTrip<Progress::ProgressLevelModel>(R"({"Number": 3, "Scores": 250})");
    ExpectRoundTrip<Progress::ProgressSettings>(
        R"({"VictoryExp": 30, "DefeatExp": 10, "TicketUpgradeExp": 5})");
}

TEST(SettingsRecordsTest, BannedWordsArray) {
    struct Case {
        Text words;
        std::vector<std::string> array;
    };
    // Spaces are removed wherever they stand, so "very bad" becomes "verybad" and the blank after
    // "worse" goes too. Empty pieces between commas are kept: "a,,b" gives three entries and a
    // lone comma gives two. Without any Words the array has no entries at all.
    const Case cases[] = {
        {"bad,worse", {"bad", "worse"}},
        {"very bad, worse ", {"verybad", "worse"}},
        {"a,,b", {"a", "", "b"}},
        {"", {""}},
        {",", {"", ""}},
        {std::nullopt, {}},
    };
    for (const Case& c : cases) {
        Censure::CensureSettings settings;
        settings.Words = c.words;
        EXPECT_EQ(settings.WordsArray(), c.array) << c.words.value_or("<null>");
    }
    // WordsArray in the body is ignored, as the array is worked out from Words whenever it is
    // asked for.
    const auto read = ReadRecord<Censure::CensureSettings>(R"({"Words": "x,y", "WordsArray": ["z"]})");
    // The extra parentheses keep the comma in the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(read->WordsArray(), (std::vector<std::string>{"x", "y"}));
}

TEST(SettingsRecordsTest, BattleRulesExistEvenWhenTheReplyLeavesThemOut) {
    const auto settings = ReadRecord<Battles::BattleSettings>(R"({"VictoryForSpecialRewardCount": 3,
        "Defeat": {"AddChest": true}})");
    // Victory is missing from the body and still has to be a record with its defaults, so callers
    // can read settings->Victory->AddChest without a null check. Defeat shows that a given rule is
    // read in the usual way.
    ASSERT_TRUE(settings->Victory);
    EXPECT_FALSE(settings->Victory->AddChest);
    EXPECT_TRUE(settings->Defeat->AddChest);
    EXPECT_FALSE(settings->SpecialRewarвCountResetTime);
    const auto content =
        ReadRecord<Battles::BattleContentInfo>(R"({"ChestRelation": {"Slot": 2}, "SpecialReward": null})");
    EXPECT_EQ(content->ChestRelation->Slot, 2);
    // Unlike the battle rules, this nested record may be missing, and null leaves it so.
    EXPECT_FALSE(content->SpecialReward);
}

TEST(SettingsRecordsTest, AdvertisingAndTheSmallSettingsRoundTrip) {
    const std::string ads =
        R"({"Show": true, "StopShowAdvertisingAfterDonateForDays": 3, "WinsPeriod": "2,5,9",
        "WinsCountAfterShow": 10, "ShowWhenLosing": false, "WaitClickButtonAfterShow": true,
        "DelayGoToMainScreen": 1.5, "ShowAdvertisingAfterLevel": 3})";
    // WinsPeriod stays a single text; its commas are not split when the record is read.
    EXPECT_EQ(ReadRecord<Advertising::AdvertisingSettings>(ads)->WinsPeriod, "2,5,9");
    ExpectRoundTrip<Advertising::AdvertisingSettings>(ads);
    ExpectRoundTrip<Advertising::AdvertisingProfileRelation>(
        R"({"Advertising": {"Name": "CHESTS", "PauseBetweenAds": "00:05:00"}, "TotalViewCount": 4,
            "LastViewTime": "2021-01-01T00:00:00"})");
    ExpectRoundTrip<Nicks::NicksSettings>(R"({"ChangeNickPrice": 100})");
    EXPECT_EQ(
        ReadRecord<Settings::PermissionsSettings>(R"({"AllowClientVersion": "1.4.2"})")->AllowClientVersion,
        "1.4.2");
    ExpectRoundTrip<Announcement::ServerMaintenanceTime>(
        R"({"NextServerMaintenanceTime": "2021-10-10T03:00:00Z"})");
}

// Builds a version list from pairs of key and version text, keeping their order, which matters
// where two entries share a key. The texts have to be valid versions, since the parsed optional is
// opened at once.
RecordList<Versions::VersionDataModel> Models(
    std::initializer_list<std::pair<const char*, const char*>> entries) {
    RecordList<Versions::VersionDataModel> models;
    for (const auto& [key, version] : entries) {
        models.push_back(
            std::make_shared<Versions::VersionDataModel>(key, *VersionValue::Parse(version), DateTime{}));
    }
    return models;
}

TEST(VersionRecordsTest, RootAndDataSetVersions) {
    // Without an entry whose key is Root, the constructor falls back to StartVersion, 1.0.0.0.
    const Versions::AllVersionsResponseData noRoot(
        Models({{"VantrelLab.Nivorn.Mobs.MobItemModel", "2.0.0.0"}}));
    EXPECT_EQ(noRoot.Root, Versions::VersionDataModel::StartVersion);
    EXPECT_EQ(noRoot.Root->ToString(), "1.0.0.0");
    EXPECT_FALSE(noRoot.GetVersion<Weapons::WeaponItemModel>());
    // The typed form looks for the entry whose key is the full name of the record type.
    EXPECT_EQ(noRoot.GetVersion<Mobs::MobItemModel>()->ToString(), "2.0.0.0");

    const Versions::AllVersionsResponseData twice(
        Models({{"Root", "3.1.0.0"},
                {"VantrelLab.Nivorn.Weapons.WeaponItemModel", "1.2.0.0"},
                {"VantrelLab.Nivorn.Weapons.WeaponItemModel", "9.9.9.9"},
                {"Root", "4.0.0.0"}}));
    EXPECT_EQ(twice.Root->ToString(), "3.1.0.0");
    EXPECT_EQ(twice.GetVersion<Weapons::WeaponItemModel>()->ToString(), "1.2.0.0");
    EXPECT_GT(*twice.GetVersion<Weapons::WeaponItemModel>(), *VersionValue::Parse("1.1.9.9"));
    EXPECT_FALSE(Versions::AllVersionsResponseData().GetVersion("Root"));
}

TEST(VersionRecordsTest, RepliesRoundTripAndTheVersionMemberIsOnlyWritten) {
    const std::string body = R"({"Root": "5.0.1.0", "Models": [
        {"Key": "VantrelLab.Nivorn.Chests.ChestItemModel", "Major": 1, "Minor": 4, "Build": 0, "Revision": 2,
         "Version": "7.7.7.7", "LastChangeTime": "2021-11-11T11:11:11.5Z"}]})";
    const auto versions = ReadRecord<Versions::AllVersionsResponseData>(body);
    ASSERT_TRUE(versions);
    EXPECT_EQ(versions->Root->ToString(), "5.0.1.0");
    EXPECT_EQ(versions->GetVersion<Chests::ChestItemModel>()->ToString(), "1.4.0.2");
    EXPECT_EQ(Parsed(WriteJson(*versions))["Models"][0]["Version"], "1.4.0.2");
    ExpectRoundTrip<Versions::AllVersionsResponseData>(body);

    // Root may also come as an object of parts. Names again match in any case, and the missing
    // Revision counts as 0, which gives 2.1.3.0.
    const auto objectRoot =
        ReadRecord<Versions::AllVersionsResponseData>(R"({"Root": {"Major": 2, "minor": 1, "Build": 3}})");
    EXPECT_EQ(objectRoot->Root->ToString(), "2.1.3.0");
    // A Root with a negative part, or with a text that is no version, fails the whole reply
    // instead of falling back to StartVersion.
    EXPECT_FALSE(
        ReadJson<std::shared_ptr<Versions::AllVersionsResponseData>>(R"({"Root": {"Major": -1}})").Ok());
    EXPECT_FALSE(ReadJson<std::shared_ptr<Versions::AllVersionsResponseData>>(R"({"Root": "1.x"})").Ok());

    // In an entry of the list a negative part is no error: the record reads, but Version() has no
    // value and is written as null.
    const auto negative = ReadRecord<Versions::VersionDataModel>(R"({"Key": "Root", "Major": -1})");
    EXPECT_FALSE(negative->Version());
    EXPECT_EQ(Parsed(WriteJson(*negative))["Version"], nullptr);
}

TEST(TextMapMobTutorialRecordsTest, RowsRoundTrip) {
    // The texts cover scripts whose letters take two or three bytes in UTF-8 and one written from
    // right to left, so the round trip would expose any place that cuts or re-encodes them.
    const std::string row =
        R"({"Id": ")" + HeroId + R"(", "Key": "ui.play", "Description": "d", "AddIncrement": 4,
        "English": "Play", "Russian": "Играть", "German": "Spielen", "Spanish": "Jugar", "Korean": "플레이",
        "French": "Jouer", "Portuguese": "Jogar", "Japanese": "プレイ", "Italian": "Gioca", "Chinese": "玩",
        "Thai": "เล่น", "Arabic": "العب"})";
    const auto text = ReadRecord<Localization::LocalizationItemModel>(row);
    ExpectRoundTrip<Localization::LocalizationItemModel>(row);
    // Keyless gives a copy without Id, Description and AddIncrement. Key itself stays, whatever
    // the method's name suggests, and so do the translations checked below.
    const auto keyless = text->Keyless();
    EXPECT_TRUE(keyless.Id.IsEmpty());
    EXPECT_FALSE(keyless.Description);
    EXPECT_EQ(keyless.AddIncrement, 0);
    EXPECT_EQ(keyless.Key, "ui.play");
    EXPECT_EQ(keyless.Russian, "Играть");
    EXPECT_EQ(keyless.Arabic, "العب");

    // One enum comes by name and one by number; GameMode 3 is BirdFlue.
    const auto map = ReadRecord<MapsSettings::MapSettingsItemModel>(R"({"MapTheme": "Oil", "GameMode": 3})");
    EXPECT_EQ(map->MapTheme, MapsSettings::MapTheme::Oil);
    EXPECT_EQ(map->GameMode, MapsSettings::GameMode::BirdFlue);
    ExpectRoundTrip<Mobs::MobItemModel>(R"({"Name": "Boss", "Hp": 5000, "Speed": 2.5, "Radius3": 4})");

    EXPECT_EQ(WriteJson(Tutorial::TutorialState(Tutorial::TutorialVariants::SecondWeapon, true)),
              R"({"Tutorial":2,"State":true})");
    // One flag is set and another left out, so finishing one part of the tutorial must not show up
    // as finishing the other.
    const auto flags =
        ReadRecord<Tutorial::ProfileTutorialItemModel>(R"({"BattleAndChestTutorialComplete": true})");
    EXPECT_TRUE(flags->BattleAndChestTutorialComplete);
    EXPECT_FALSE(flags->CharacterUpgradeTutorialComplete);
}

TEST(TextMapMobTutorialRecordsTest, ServiceMessagesKeepWhatTheyWereBuiltWith) {
    const auto profile = std::make_shared<Profile>();
    const Battles::BattleResultMessage result(profile, Battles::BattleResultType::Win);
    // Pointers are compared, so the message has to hold the very profile it was given and not a
    // copy of it.
    EXPECT_EQ(result.Profile(), profile);
    EXPECT_EQ(result.Result(), Battles::BattleResultType::Win);
    const API::Messages::AddProgressScoresMessage scores(*Guid::Parse(HeroId), 40);
    // The whole object is compared, so the message must write these two members and nothing else.
    EXPECT_EQ(Parsed(WriteJson(scores)), Json({{"ProfileId", HeroId}, {"Score", 40}}));
    const Shared::Profiles::Messages::ProfileDeleteMessage deleted(profile);
    EXPECT_EQ(deleted.Profile(), profile);
}

TEST(RecordRegistryTest, EveryRecordTypeRoundTripsItsDefaultsThroughItsFullName) {
    for (const RecordType& type : AllRecordTypes()) {
        // An empty object gives a record with all its defaults, so a newly registered type is
        // covered here without a test of its own.
        const auto first = type.read(Json::object());
        ASSERT_TRUE(first.HasValue()) << type.fullName;
        const std::string written = type.write(*first.value).dump();
        // The type is looked up again by name, so the entry found that way has to read what this
        // entry wrote.
        const auto second = FindRecordType(type.fullName)->read(Json::parse(written));
        // The text after the check is evaluated only when it fails, so error is not dereferenced
        // while there is none.
        ASSERT_TRUE(second.Ok()) << type.fullName << ": " << written << "\n" << second.error->ToString();
        EXPECT_EQ(type.write(*second.value).dump(), written) << type.fullName;
        // An untyped value is not a record of this type, and write has to answer null for it
        // rather than treat its JSON as one.
        EXPECT_EQ(type.write(RecordValue::Untyped(Json::object())), nullptr) << type.fullName;
    }
}

}  // namespace

}  // namespace Quornix::Testing
