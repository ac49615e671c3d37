/*
 * Checks the rules that reading and writing records as JSON must keep, whatever the record: how
 * member names match, which values are refused and with what path, how enums, malformed bodies and
 * deep nesting are handled, and what text is written. Bodies go through ReadRecord for a record or
 * ReadError for the text of an error; ReadJson is used where the result itself matters, since it
 * tells apart a value, an error and neither of the two. The last groups check text forms,
 * comparers and the table of record types. The tests share no changing state, so their order does
 * not matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>

#include "backend/records/Records.h"
#include "tests/backend/RecordTestHelpers.h"

namespace Quornix::Testing {

namespace {

using namespace VantrelLab::Nivorn;

// Kept in lower case because Guid::ToString writes lower case, and BareBodies compares its result
// with this text.
constexpr const char* SomeGuid = "6f9619ff-8b86-d011-b42d-00c04fc964ff";

TEST(RecordMatchingTest, MembersMatchExactlyThenIgnoringCaseAndUnknownOnesAreSkipped) {
    // Exp is spelled as the field is, while the other known members differ in case; the rating
    // flag differs in its first letter, as the field begins with a small i. NoSuchMember holds an
    // object with an array inside, so skipping has to pass over a whole nested value.
    const auto profile = ReadRecord<Profile>(
        R"({"softcurrencycount": 120, "HARDCURRENCYCOUNT": 7, "Exp": 3, "NoSuchMember": {"deep": [1, 2]},
            "IsGoogleStoreRatingSet": true})");
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->SoftCurrencyCount, 120);
    EXPECT_EQ(profile->HardCurrencyCount, 7);
    EXPECT_EQ(profile->Exp, 3);
    EXPECT_TRUE(profile->isGoogleStoreRatingSet);
    EXPECT_EQ(profile->Level, 0);
}

TEST(RecordMatchingTest, TheCyrillicLetterOfTheResetTimeMatchesOnlyItself) {
    // The field name contains the Cyrillic small letter ve, which is D0 B2 in UTF-8; its capital
    // is D0 92. The letter ends its own literal because a hex escape takes in all hex digits that
    // follow, and the C of CountResetTime is one.
    const std::string cyrillic = "SpecialRewar\xD0\xB2";
    const std::string capital = "specialrewar\xD0\x92";
    const auto exact =
        ReadRecord<Battles::BattleSettings>("{\"" + cyrillic + "CountResetTime\": \"2021-05-01T00:00:00Z\"}");
    const auto folded =
        ReadRecord<Battles::BattleSettings>("{\"" + capital + "countresettime\": \"2021-05-01T00:00:00Z\"}");
    const auto latin =
        ReadRecord<Battles::BattleSettings>(R"({"SpecialRewarbCountResetTime": "2021-05-01T00:00:00Z"})");
    ASSERT_TRUE(exact && folded && latin);
    EXPECT_EQ(exact->SpecialRewarвCountResetTime->ToString(), "2021-05-01T00:00:00Z");
    // Ignoring case has to reach beyond ASCII here, since the two forms of the letter differ in
    // their second byte.
    EXPECT_TRUE(folded->SpecialRewarвCountResetTime);
    // The Latin b is a different letter, so this member counts as unknown and is skipped: the body
    // still reads, but the date has no value.
    EXPECT_FALSE(latin->SpecialRewarвCountResetTime);
    EXPECT_NE(WriteJson(*exact).find(cyrillic + "CountResetTime"), std::string::npos);
}

TEST(RecordMatchingTest, AnAbsentOptionalGuidDiffersFromTheEmptyGuid) {
    // ItemId may have no value, which is a different state from a GUID of zeros. Leaving the
    // member out and giving it null both lead to the first state.
    const auto absent = ReadRecord<Weapons::WeaponLevelModel>("{}");
    const auto empty =
        ReadRecord<Weapons::WeaponLevelModel>(R"({"ItemId": "00000000-0000-0000-0000-000000000000"})");
    const auto null = ReadRecord<Weapons::WeaponLevelModel>(R"({"ItemId": null})");
    EXPECT_FALSE(absent->ItemId);
    ASSERT_TRUE(empty->ItemId);
    EXPECT_TRUE(empty->ItemId->IsEmpty());
    EXPECT_FALSE(null->ItemId);
}

TEST(RecordMatchingTest, NullIsAcceptedWhereAFieldMayHaveNoValue) {
    // These members are texts, lists, nested records and an optional GUID, which can all be
    // without a value. The next test shows the opposite for numbers, flags, plain GUIDs and dates,
    // where null is an error.
    const auto item = ReadRecord<Characters::CharacterItemModel>(
        R"({"Name": null, "UltimateWeaponId": null, "UltimateWeapon": null, "AvailableWeapons": null,
            "Levels": null, "TemporaryEffect": null})");
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->Name);
    EXPECT_FALSE(item->UltimateWeapon);
    EXPECT_FALSE(item->AvailableWeapons);
    EXPECT_FALSE(item->Levels);
}

TEST(RecordStrictnessTest, BadValuesFailTheWholeBodyWithTheirPath) {
    struct Case {
        const char* body;
        // A fragment the error has to contain: the path with its colon, in some rows followed by
        // the start of the message.
        const char* path;
    };
    // The numbers sit just past an edge: 2147483648 and -2147483649 are one beyond the 32-bit
    // range, and 18446744073709551616 is 2 to the power of 64. 2.0 is refused although its value
    // is whole, because it is written as a real number. February 30 has the shape of a date but is
    // no calendar day.
    const Case cases[] = {
        {R"({"Exp": null})", "$.Exp:"},
        {R"({"IsBanned": null})", "$.IsBanned:"},
        {R"({"Id": null})", "$.Id:"},
        {R"({"CreationDate": null})", "$.CreationDate:"},
        {R"({"Exp": 2147483648})", "$.Exp: the number 2147483648 is outside the 32-bit range"},
        {R"({"Exp": -2147483649})", "$.Exp:"},
        {R"({"Exp": 18446744073709551616})", "$.Exp:"},
        {R"({"Exp": 1.5})", "$.Exp: expected a whole number, found 1.5"},
        {R"({"Exp": 99999999999999999999999})", "$.Exp: expected a whole number, found 9.999999999999999e+22"},
        {R"({"Exp": 2.0})", "$.Exp:"},
        {R"({"Exp": "5"})", "$.Exp: expected a whole number, found string"},
        {R"({"IsBanned": 1})", "$.IsBanned: expected true or false"},
        {R"({"Name": 5})", "$.Name: expected a text"},
        {R"({"Id": "not-a-guid"})", "$.Id: 'not-a-guid' is not a GUID"},
        {R"({"CreationDate": "yesterday"})", "$.CreationDate:"},
        {R"({"CreationDate": 0})", "$.CreationDate:"},
        {R"({"SpecialChestReplenishedDate": "2021-02-30T00:00:00"})", "$.SpecialChestReplenishedDate:"},
    };
    for (const Case& c : cases) {
        const std::string error = ReadError<Profile>(c.body);
        // This kind marks a body that is valid JSON with a value that does not fit, as opposed to
        // JsonSyntaxErrorKind for text that is not JSON at all.
        EXPECT_NE(error.find(JsonRecordErrorKind), std::string::npos) << c.body;
        EXPECT_NE(error.find(c.path), std::string::npos) << c.body << " gave " << error;
    }
}

TEST(RecordStrictnessTest, RealNumbersAreThirtyTwoBit) {
    // A whole number is accepted for a real member, although a real number is refused for a whole
    // one.
    EXPECT_FLOAT_EQ(ReadRecord<Weapons::WeaponLevelModel>(R"({"Damage": 12})")->Damage, 12.0f);
    EXPECT_FLOAT_EQ(ReadRecord<Weapons::WeaponLevelModel>(R"({"Damage": -0.25})")->Damage, -0.25f);
    // The largest float is about 3.403e38, so 3.4e38 still fits. 1e39 and -1e300 fit in a double
    // but not in a float, and have to be reported instead of being narrowed.
    EXPECT_FLOAT_EQ(ReadRecord<Weapons::WeaponLevelModel>(R"({"Damage": 3.4e38})")->Damage, 3.4e38f);
    EXPECT_NE(ReadError<Weapons::WeaponLevelModel>(R"({"Damage": 1e39})").find("$.Damage:"),
              std::string::npos);
    EXPECT_NE(ReadError<Weapons::WeaponLevelModel>(R"({"Damage": -1e300})").find("$.Damage:"),
              std::string::npos);
    EXPECT_NE(ReadError<Weapons::WeaponLevelModel>(R"({"Damage": "1"})").find("$.Damage:"),
              std::string::npos);
}

TEST(RecordStrictnessTest, PathsReachIntoNestedRecordsAndArrays) {
    // Indexes count from zero, so the path names the second level of the second hero. 3000000000
    // is above 2147483647, while the values before it read without complaint.
    const std::string error = ReadError<RecordList<Characters::CharacterItemModel>>(
        R"([{}, {"Levels": [{"CharacterHP": 1}, {"CharacterHP": 3000000000}]}])");
    EXPECT_NE(error.find("$[1].Levels[1].CharacterHP:"), std::string::npos) << error;
}

TEST(RecordStrictnessTest, AHoleInAnArrayOfRecordsFailsTheBody) {
    // A list member may be null as a whole, but not one of its elements: code that walks a list
    // dereferences its elements directly, and a hole would be a null pointer there.
    EXPECT_NE(ReadError<RecordList<Weapons::WeaponItemModel>>("[{}, null]")
                  .find("$[1]: null in an array of records"),
              std::string::npos);
    const std::string nested = ReadError<Chests::ChestItemModel>(R"({"ChestActions": [null]})");
    EXPECT_NE(nested.find("$.ChestActions[0]:"), std::string::npos) << nested;
}

TEST(RecordStrictnessTest, ShapesThatDoNotFitFail) {
    EXPECT_NE(ReadError<Profile>("[]").find("expected an object, found array"), std::string::npos);
    EXPECT_NE(ReadError<Profile>("42").find("expected an object"), std::string::npos);
    // An empty object is not taken for an empty array, and below an empty array is not taken for a
    // record.
    EXPECT_NE(ReadError<Weapons::WeaponItemModel>(R"({"Levels": {}})").find("$.Levels: expected an array"),
              std::string::npos);
    EXPECT_NE(
        ReadError<Characters::CharacterItemModel>(R"({"UltimateWeapon": []})").find("$.UltimateWeapon:"),
        std::string::npos);
}

TEST(EnumReadingTest, ReadsNumbersAndNamesAndKeepsUnnamedNumbers) {
    struct Case {
        const char* body;
        std::int32_t condition;
    };
    // A name matches in any case and gives the same value as its number. The numbers 3, -7 and
    // 2147483647 are kept as they come, so a value the enum has no name for does not fail the
    // body.
    const Case cases[] = {
        {R"({"Condition": 2})", 2},
        {R"({"Condition": "Fear"})", 2},
        {R"({"Condition": "fEAR"})", 2},
        {R"({"Condition": 3})", 3},
        {R"({"Condition": -7})", -7},
        {R"({"Condition": "MinigunPowerUp"})", 18},
        {R"({"Condition": 2147483647})", 2147483647},
    };
    for (const Case& c : cases) {
        const auto effect = ReadRecord<Weapons::TemporaryEffectItemModel>(c.body);
        ASSERT_TRUE(effect) << c.body;
        EXPECT_EQ(static_cast<std::int32_t>(effect->Condition), c.condition) << c.body;
    }
    // A number without a name is written as its digits, so logs still show the value.
    EXPECT_EQ(EnumName(static_cast<Conditions>(3)), "3");
    // The name comes back letter for letter as the enumerator is spelled.
    EXPECT_EQ(EnumName(Conditions::DemonSwotd), "DemonSwotd");
}

TEST(EnumReadingTest, UnknownNamesAndNonWholeNumbersFail) {
    // A text of digits is looked up as a name, so "3" fails although the bare number 3 reads.
    // 4294967296 is 2 to the power of 32 and would turn into 0 if it were cut to 32 bits.
    for (const char* body :
         {R"({"Condition": "Frozen"})", R"({"Condition": "3"})", R"({"Condition": 1.0})",
          R"({"Condition": 4294967296})", R"({"Condition": null})", R"({"Condition": true})"}) {
        const std::string error = ReadError<Weapons::TemporaryEffectItemModel>(body);
        EXPECT_NE(error.find("$.Condition:"), std::string::npos) << body << " gave " << error;
    }
    EXPECT_NE(ReadError<Weapons::TemporaryEffectItemModel>(R"({"Condition": "Frozen"})")
                  .find("'Frozen' is not a name of VantrelLab.Nivorn.Conditions"),
              std::string::npos);
}

TEST(MalformedBodyTest, NothingMalformedThrowsOrCrashes) {
    // Two hundred thousand open brackets: code that recursed once per level could run out of stack
    // here instead of returning an error.
    const std::string deep(200000, '[');
    // C3 begins a two-byte UTF-8 sequence, but 28 is an opening parenthesis and cannot continue
    // it.
    const std::string invalidUtf8 = "{\"Name\": \"\xC3\x28\"}";
    const std::string truncated = R"({"Name": "Bo)";
    // The body of two control bytes is given with its length, because its first byte is zero and
    // would otherwise end the string.
    for (const std::string& body :
         {std::string("<html><body>502 Bad Gateway</body></html>"), truncated, deep, invalidUtf8,
          std::string("{\"Exp\": 1} trailing"), std::string("\x00\x01", 2), std::string("{\"Exp\": NaN}"),
          std::string("[1,2,]")}) {
        const auto result = ReadJson<std::shared_ptr<Profile>>(body);
        // The label is cut to 40 characters so that a failure on the bracket body does not flood
        // the log.
        ASSERT_FALSE(result.Ok()) << body.substr(0, 40);
        EXPECT_EQ(result.error->kind, JsonSyntaxErrorKind) << body.substr(0, 40);
        EXPECT_FALSE(result.error->message.empty());
    }
}

TEST(MalformedBodyTest, EmptyBlankAndNullBodiesHaveNoValueAndNoError) {
    // Success and having a value are separate answers: a body of blanks or null reads without
    // error and yet gives nothing, so a caller has to check HasValue before it dereferences value.
    for (const char* body : {"", "   \r\n\t", "null", " null "}) {
        const auto record = ReadJson<std::shared_ptr<Profile>>(body);
        EXPECT_TRUE(record.Ok()) << body;
        EXPECT_FALSE(record.HasValue()) << body;
        const auto number = ReadJson<std::int32_t>(body);
        EXPECT_TRUE(number.Ok() && !number.HasValue()) << body;
    }
}

// A body with spare capacity is parsed where it lies: what lies past its end never counts, so a body cut
// short stays malformed even when the spare bytes would complete it.
TEST(MalformedBodyTest, BytesPastTheBodyInItsSpareCapacityNeverCount) {
    const auto withSpare = [](std::string body, std::string_view spare) {
        const std::size_t size = body.size();
        // Reserving first gives the string at least JsonTextPadding bytes of room past its text.
        // Returning the parameter moves it and so keeps this buffer, whereas a copy would be free
        // to allocate just what the text needs.
        body.reserve(size + JsonTextPadding + spare.size());
        body.append(spare);
        body.resize(size);  // the spare bytes stay in the buffer, past the end
        return body;
    };
    const auto record = ReadJson<std::shared_ptr<Profile>>(withSpare(R"({"Exp": 12})", ", \"Level\": 9}"));
    ASSERT_TRUE(record.HasValue());
    EXPECT_EQ((*record.value)->Exp, 12);
    EXPECT_EQ((*record.value)->Level, 0);
    const auto number = ReadJson<std::int32_t>(withSpare("12", "345"));
    ASSERT_TRUE(number.HasValue());
    EXPECT_EQ(*number.value, 12);
    // The first entry spells out its type so that the loop can deduce the element type; the bare
    // braces after it are converted to that pair.
    for (const auto& [body, spare] : {std::pair<std::string, std::string_view>{R"({"Exp": 1)", "}"},
                                      {R"({"Name": "Bo)", "b\"}"}, {R"([{"Exp": 1})", "]"}}) {
        const auto cut = ReadJson<RecordList<Profile>>(withSpare(body, spare));
        ASSERT_FALSE(cut.Ok()) << body;
        EXPECT_EQ(cut.error->kind, JsonSyntaxErrorKind) << body;
    }
}

// Builds an effect whose property carries an effect, depth times over.
std::string NestedEffect(int depth) {
    // A depth of 1 gives one effect with one property that carries the empty effect {}, so a depth
    // of n holds n + 1 effects.
    std::string body;
    for (int i = 0; i < depth; ++i) body += R"({"Name": "level", "Properties": [{"PropertyTemporary": )";
    body += "{}";
    for (int i = 0; i < depth; ++i) body += "}]}";
    return body;
}

TEST(MalformedBodyTest, RecordNestingIsBoundedWithoutFailingRealGraphs) {
    const auto effect = ReadRecord<Weapons::TemporaryEffectItemModel>(NestedEffect(20));
    ASSERT_TRUE(effect);
    int depth = 0;
    // Walks down the single chain and stops at the innermost effect, which has no Properties, so
    // the count equals the depth asked for.
    for (auto current = effect; current && current->Properties;
         current = (*current->Properties)[0]->PropertyTemporary) {
        ++depth;
    }
    EXPECT_EQ(depth, 20);
    // The exact limit is not fixed by this test: 20 levels of effects have to pass and 100 have to
    // fail.
    EXPECT_NE(ReadError<Weapons::TemporaryEffectItemModel>(NestedEffect(100)).find("nested deeper than"),
              std::string::npos);
}

TEST(RecordWritingTest, WritesDeclarationOrderLowerCaseGuidsRawUtf8AndShortFloats) {
    // The GUID is parsed from capitals to show that writing turns it into lower case.
    Characters::CharacterWeaponRelation relation(*Guid::Parse("6F9619FF-8B86-D011-B42D-00C04FC964FF"),
                                                 Guid{});
    EXPECT_EQ(
        WriteJson(relation),
        R"({"CharacterId":"6f9619ff-8b86-d011-b42d-00c04fc964ff","WeaponId":"00000000-0000-0000-0000-000000000000"})");

    Nicks::NickTemplateModel nick;
    nick.Name = "Кубик";
    EXPECT_EQ(WriteJson(nick), R"({"Id":"00000000-0000-0000-0000-000000000000","Name":"Кубик"})");

    Progress::ProgressRankSettings rank;
    // 0.1f widened to a double would print as 0.10000000149011612, so the shortest text that fits
    // a float has to be chosen. The 2.0 below keeps its fraction and so stays visibly a real
    // number.
    rank.RankUpGemsPerExp = 0.1f;
    EXPECT_EQ(WriteJson(rank), R"({"RankUpGemsPerExp":0.1})");
    rank.RankUpGemsPerExp = 2.0f;
    EXPECT_EQ(WriteJson(rank), R"({"RankUpGemsPerExp":2.0})");
}

TEST(RecordWritingTest, TextsThatAreNotUtf8AreWrittenWithoutThrowing) {
    Nicks::NickTemplateModel nick;
    // The bytes FF and FE do not occur in UTF-8 at all. What is written in their place is left
    // open; the result just has to be valid JSON.
    nick.Name = std::string("\xFF\xFE", 2);
    const std::string written = WriteJson(nick);
    EXPECT_TRUE(ReadJson<Json>(written).Ok()) << written;
}

TEST(RecordWritingTest, BareBodies) {
    EXPECT_EQ(WriteJson(*Guid::Parse(SomeGuid)), std::string("\"") + SomeGuid + "\"");
    EXPECT_EQ(WriteJson(std::int32_t{2}), "2");
    // Enums are written as numbers, although the Pyro line below shows that they can be read by
    // name too.
    EXPECT_EQ(WriteJson(ClassCategory::Electro), "4");
    EXPECT_EQ(WriteJson(std::string("Иван")), "\"Иван\"");
    EXPECT_EQ(ReadJson<Guid>(std::string("\"") + SomeGuid + "\"").value->ToString(), SomeGuid);
    EXPECT_EQ(*ReadJson<ClassCategory>("\"Pyro\"").value, ClassCategory::Pyro);
    EXPECT_EQ(*ReadJson<std::string>("\"Иван\"").value, "Иван");
}

TEST(RecordWritingTest, TypeNamesForLogs) {
    // The name is that of the record, not of the pointer holding it; a list adds a pair of
    // brackets, and plain types go by their .NET names.
    EXPECT_EQ(JsonTypeName<std::shared_ptr<Profile>>(), "VantrelLab.Nivorn.Profile");
    EXPECT_EQ(JsonTypeName<RecordList<Weapons::WeaponItemModel>>(),
              "VantrelLab.Nivorn.Weapons.WeaponItemModel[]");
    EXPECT_EQ(JsonTypeName<std::int32_t>(), "System.Int32");
    EXPECT_EQ(JsonTypeName<ClassCategory>(), "VantrelLab.Nivorn.ClassCategory");
}

TEST(RepositoryTest, TextForms) {
    Weapons::WeaponLevelModel level;
    level.LevelNumber = 12;
    EXPECT_EQ(level.ToString(), "lvl 12");
    level.LevelNumber = 3;
    EXPECT_EQ(level.ToString(), "lvl 3");
    Characters::CharacterItemModel hero;
    EXPECT_EQ(hero.ToString(), "");
    hero.Name = "Crabby";
    // The call goes through the base type to show that the text form also works where just the
    // RepositoryItemModel part is known.
    const Repository::RepositoryItemModel& item = hero;
    EXPECT_EQ(item.ToString(), "Crabby");
}

TEST(RepositoryTest, ComparersLookAtIdentityOnly) {
    const Guid id = Guid::New();
    Weapons::WeaponItemModel a, b;
    a.Id = b.Id = id;
    a.Name = "Minigun";
    b.Name = "Flamethrower";
    EXPECT_TRUE(WeaponItemsComparer{}.Equals(a, b));
    // The hash is 0 even for an item with a fresh Id. Equal items thus hash alike, as a hashed
    // container requires, and telling items apart is left to Equals.
    EXPECT_EQ(WeaponItemsComparer{}.GetHashCode(a), 0u);
    b.Id = Guid::New();
    EXPECT_FALSE(WeaponItemsComparer{}.Equals(a, b));

    const Guid hero = Guid::New();
    // first and second share the hero and differ in the weapon, so both ids have to take part in
    // the comparison.
    Characters::CharacterWeaponRelation first(hero, Guid::New()), second(hero, Guid::New()), same = first;
    EXPECT_FALSE(CharacterWeaponRelationComparer{}.Equals(first, second));
    EXPECT_TRUE(CharacterWeaponRelationComparer{}.Equals(first, same));

    // The comparer serves as both the hash and the equality of the set. x and y keep their default
    // Ids, which are equal, so the different name does not make y a second entry.
    std::unordered_set<std::shared_ptr<Weapons::WeaponItemModel>, WeaponItemsComparer, WeaponItemsComparer>
        set;
    auto x = std::make_shared<Weapons::WeaponItemModel>(), y = std::make_shared<Weapons::WeaponItemModel>();
    y->Name = "other";
    set.insert(x);
    set.insert(y);
    EXPECT_EQ(set.size(), 1u);
    // Two null pointers count as equal, and a null pointer differs from any item, so the comparer
    // has to test for null before it looks at an Id.
    EXPECT_TRUE(WeaponItemsComparer{}(std::shared_ptr<Weapons::WeaponItemModel>{}, nullptr));
    EXPECT_FALSE(WeaponItemsComparer{}(x, nullptr));
}

TEST(RecordRegistryTest, EveryFullNameIsKnownOnceAndReadsAnEmptyObject) {
    std::unordered_set<std::string_view> names;
    for (const RecordType& type : AllRecordTypes()) {
        // insert reports false in second for a name already in the set, which is how a type
        // registered twice shows up.
        EXPECT_TRUE(names.insert(type.fullName).second) << type.fullName;
        // Addresses are compared, so the lookup has to return the table's own entry; the loop
        // takes type by reference for the same reason.
        EXPECT_EQ(FindRecordType(type.fullName), &type);
        // The prefix with its final dot is 18 characters long.
        EXPECT_EQ(type.fullName.substr(0, 18), "VantrelLab.Nivorn.");
        const auto read = type.read(Json::object());
        ASSERT_TRUE(read.Ok()) << type.fullName;
        ASSERT_TRUE(read.HasValue()) << type.fullName;
        EXPECT_EQ(read.value->TypeName(), type.fullName);
    }
    EXPECT_EQ(FindRecordType("VantrelLab.Nivorn.Offers.NoSuchReward"), nullptr);
    // Type names are matched with their case, unlike the member names of a body.
    EXPECT_EQ(FindRecordType("vantrellab.nivorn.profile"), nullptr);
    EXPECT_EQ(FullNameOf<Offers::GemRewardinfo>(), "VantrelLab.Nivorn.Offers.GemRewardinfo");
    EXPECT_NE(FindRecordType("VantrelLab.Nivorn.Weapons.WeaponItemModel"), nullptr);
}

}  // namespace

}  // namespace Quornix::Testing
