/*
 * Checks the local backend's accounts, sessions, profile ownership, catalogue and inventory
 * routes, and how it handles bad input. Calls mostly go through the client, which keeps the
 * session cookie between them; raw posts cover what the client would not send, such as an old
 * token or a malformed body. Some tests restart the backend on the same folder, on an edited copy
 * of the game data, or open its store directly to test ownership rules below the routes.
 */
#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/localbackend/ProfileStore.h"
#include "backend/client/api/ProfileClient.h"
#include "backend/records/Records.h"
#include "tests/fixtures/localbackend/LocalBackendFixture.h"

namespace Quornix::Testing {
namespace {

using N::Client::CookieAction;

// Binary mode keeps the bytes as they are, which the exact comparison of the localization file
// needs. A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using LocalBackendTest = LocalBackendFixture;

TEST_F(LocalBackendTest, SignInSetsTheSessionCookieAndLogoffEndsIt) {
    EXPECT_FALSE(N::Client::ServerSettings::Cookie());
    SignIn("device-a");
    const auto cookie = N::Client::ServerSettings::Cookie();
    ASSERT_TRUE(cookie);
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(cookie->rfind("QuornixSession=", 0), 0u) << *cookie;
    EXPECT_TRUE(Call<N::RecordList<N::Profile>>("ProfilesPlayer/GetProfiles"));

    // A second client with the same token is the same session; after the log-off it is refused.
    const std::string token = cookie->substr(0, cookie->find(';'));
    EXPECT_EQ(Post("ProfilesPlayer/GetProfiles", "{}", token)->status, 200);
    ASSERT_TRUE(Call<N::Client::EmptyResponseData>("NativeAuth/Logoff", CookieAction::Reset));
    EXPECT_FALSE(N::Client::ServerSettings::Cookie());
    // The client forgetting its cookie would not be enough: the old token sent by hand must be
    // refused too, so the session has ended on the server.
    EXPECT_EQ(Post("ProfilesPlayer/GetProfiles", "{}", token)->status, 401);
}

// Each route is tried without a cookie and with a made-up token, and both must give 401. The cases
// use raw posts, so no cookie from the client can slip in.
TEST_F(LocalBackendTest, RoutesThatNeedASessionRefuseWithoutOne) {
    for (const std::string route :
         {"ProfilesPlayer/GetProfiles", "ProfilesPlayer/GetCurrentProfile", "ProfilesPlayer/NewProfile",
          "SlotsPlayer/GetSlotCharacters", "CharactersPlayer/GetProperties", "WeaponPlayer/GetProperties",
          "TicketsPlayer/GetCharacterProperties", "TicketsPlayer/GetWeaponProperties",
          "BoostersPlayer/GetCharacterProperties", "ChestsPlayer/GetProperties",
          "AdvertisingPlayer/GetAllViews", "TutorialPlayer/GetProfileTutorialProgress"}) {
        SCOPED_TRACE(route);
        const auto none = Post(route, "{}");
        // The result is empty when no connection was made, so it is checked before the status is
        // read.
        ASSERT_TRUE(none);
        EXPECT_EQ(none->status, 401);
        EXPECT_NE(none->body.find("\"Message\""), std::string::npos);
        EXPECT_EQ(Post(route, "{}", "QuornixSession=0123456789abcdef")->status, 401);
    }
    // Through the client a refusal is an error with no data.
    EXPECT_FALSE(Call<N::Profile>("ProfilesPlayer/GetCurrentProfile"));
    // Shows that the refusal reached the caller as an exception, since lastError is set from
    // nothing else.
    EXPECT_FALSE(lastError.empty());
    // A login that was never registered gets no session.
    EXPECT_FALSE(Call<N::Authorization::AccountSignInResponseData>("NativeAuth/Login", std::string("nobody"),
                                                                   CookieAction::Save));
    EXPECT_FALSE(N::Client::ServerSettings::Cookie());
}

TEST_F(LocalBackendTest, FirstSignInCreatesAProfileAndTheNextFindsItAfterARestart) {
    SignIn("device-b");
    auto profiles = Call<N::RecordList<N::Profile>>("ProfilesPlayer/GetProfiles");
    ASSERT_TRUE(profiles);
    // Registering an account creates no profile; that takes the NewProfile call below.
    EXPECT_TRUE(profiles->empty());
    const auto created = Call<N::Profile>("ProfilesPlayer/NewProfile");
    ASSERT_TRUE(created);
    // Save stores the cookie of this reply, so the choice of profile must keep the session valid,
    // or the calls after it would be refused.
    ASSERT_TRUE(Call<N::Client::EmptyResponseData>("ProfilesPlayer/SetCurrentProfile", created->Id,
                                                   CookieAction::Save));
    ASSERT_TRUE(N::Client::ServerSettings::Cookie()) << "SetCurrentProfile must keep the session";
    const auto current = Call<N::Profile>("ProfilesPlayer/GetCurrentProfile");
    ASSERT_TRUE(current);
    EXPECT_EQ(current->Id, created->Id);
    EXPECT_EQ(current->SoftCurrencyCount, 500);
    EXPECT_EQ(current->Level, 1);

    // A restarted backend on the same store forgets sessions but keeps accounts and profiles.
    StartBackend();
    // The client still sends its old cookie here, and the new backend does not know that session.
    EXPECT_FALSE(Call<N::Profile>("ProfilesPlayer/GetCurrentProfile"));
    const auto exists =
        Call<N::Client::StructResponseData<bool>>("NativeAuth/CheckAccount", std::string("device-b"));
    ASSERT_TRUE(exists);
    // Because the account was kept, the next SignIn skips the registration and goes straight to
    // the login.
    EXPECT_TRUE(exists->Value);
    SignIn("device-b");
    profiles = Call<N::RecordList<N::Profile>>("ProfilesPlayer/GetProfiles");
    ASSERT_TRUE(profiles);
    ASSERT_EQ(profiles->size(), 1u);
    EXPECT_EQ(profiles->front()->Id, created->Id);
    EXPECT_EQ(profiles->front()->Name, created->Name);

    // The same login under another provider is another account.
    const auto google =
        Call<N::Client::StructResponseData<bool>>("GoogleAuth/CheckAccount", std::string("device-b"));
    ASSERT_TRUE(google);
    // The provider is part of an account's identity, so the same login text can stand for two
    // accounts.
    EXPECT_FALSE(google->Value);
    // The store holds no login in clear.
    EXPECT_EQ(ReadFile(dataDir / Quornix::LocalBackend::LocalBackend::StoreFileName).find("device-b"),
              std::string::npos);
}

// A stranger may neither choose, delete nor give away the profile. The owner may move it, but only
// with proof of a session from the receiving account, and afterwards the new owner has full
// control.
TEST_F(LocalBackendTest, ProfilesOfAnotherAccountCannotBeChosenDeletedOrMoved) {
    SignIn("device-owner");
    const auto mine = Call<N::Profile>("ProfilesPlayer/NewProfile");
    ASSERT_TRUE(mine);
    // Replaces the owner's session in the client, so the calls that follow act for the stranger
    // while naming the owner's profile.
    SignIn("device-stranger");
    EXPECT_FALSE(
        Call<N::Client::EmptyResponseData>("ProfilesPlayer/SetCurrentProfile", mine->Id, CookieAction::Save));
    EXPECT_FALSE(
        Call<N::Client::EmptyResponseData>("ProfilesPlayer/DeleteProfile", mine->Id, CookieAction::Save));
    const auto stranger = Call<N::Authorization::AccountSignInResponseData>("NativeAuth/Register",
                                                                            std::string("device-stranger"));
    // SignIn has already registered this login. Registering it again returns the account's data,
    // and the test needs the id from it: a valid target account leaves ownership as the reason for
    // the refusal.
    ASSERT_TRUE(stranger);
    EXPECT_FALSE(Call<N::Client::EmptyResponseData>(
        "ProfilesPlayer/ChangeOwner", N::Profiles::ChangeOwnerRequest(mine->Id, stranger->AccountId),
        CookieAction::Save));

    // The owner moves it to a game-services account with that account's consent, which then plays it.
    const auto google =
        Call<N::Authorization::AccountSignInResponseData>("GoogleAuth/Register", std::string("gp-1"));
    // The account now exists but has had no session, which is why the first attempt by the
    // rightful owner still fails.
    ASSERT_TRUE(google);
    SignIn("device-owner");
    EXPECT_FALSE(Call<N::Client::EmptyResponseData>(
        "ProfilesPlayer/ChangeOwner", N::Profiles::ChangeOwnerRequest(mine->Id, google->AccountId),
        CookieAction::Save))
        << "the new owner never signed in here";
    SignIn("gp-1", "GoogleAuth");
    // The receiving account's session cookie serves as its consent. It has to be copied before the
    // log-off, which clears it from the client.
    const std::string consent = N::Client::ServerSettings::Cookie().value_or("");
    ASSERT_TRUE(Call<N::Client::EmptyResponseData>("GoogleAuth/Logoff", CookieAction::Reset));
    SignIn("device-owner");
    auto move = N::Client::ProfileClient().ChangeOwnerAsync(mine->Id, google->AccountId, consent);
    // ChangeOwnerAsync carries the consent along with the request, which Call has no parameter
    // for, so the wait is done by hand.
    Finish(move);
    ASSERT_TRUE(move->Data()) << (move->Exception() ? move->Exception()->message : "");
    // The profile must leave the old owner's list and not just appear in the new one.
    EXPECT_TRUE(Call<N::RecordList<N::Profile>>("ProfilesPlayer/GetProfiles")->empty());
    SignIn("gp-1", "GoogleAuth");
    const auto moved = Call<N::RecordList<N::Profile>>("ProfilesPlayer/GetProfiles");
    ASSERT_TRUE(moved);
    ASSERT_EQ(moved->size(), 1u);
    EXPECT_EQ(moved->front()->Id, mine->Id);
    // Deleting was refused to a stranger above, so success here shows that the rights moved with
    // the profile.
    ASSERT_TRUE(
        Call<N::Client::EmptyResponseData>("ProfilesPlayer/DeleteProfile", mine->Id, CookieAction::Save));
    EXPECT_TRUE(Call<N::RecordList<N::Profile>>("ProfilesPlayer/GetProfiles")->empty());
}

// The move checks the owner and the new account in the same statement that moves the profile.
TEST_F(LocalBackendTest, AProfileMovesOnlyFromItsOwnerToAnAccountThatExists) {
    SignIn("device-mover");
    const auto mine = Call<N::Profile>("ProfilesPlayer/NewProfile");
    ASSERT_TRUE(mine);
    // Works on the store directly, because the routes would refuse some of these attempts before
    // they reached the store's own checks.
    const auto store = Quornix::LocalBackend::ProfileStore::Open(
        dataDir / Quornix::LocalBackend::LocalBackend::StoreFileName, [](std::string_view) {});
    ASSERT_TRUE(store);
    const auto owner = store->OwnerOf(mine->Id);
    const auto other = store->RegisterAccount("GoogleAuth", "gp-mover");
    ASSERT_TRUE(owner && other);
    // The arguments are the profile, the account it is expected to belong to, and the new account.
    // The first attempt names a wrong present owner, the second a target that does not exist.
    EXPECT_FALSE(store->ChangeOwner(mine->Id, *other, *other)) << "not the owner";
    EXPECT_FALSE(store->ChangeOwner(mine->Id, *owner, N::Guid::New())) << "no such account";
    // Both refusals must leave the profile where it was.
    EXPECT_EQ(store->OwnerOf(mine->Id), owner);
    EXPECT_TRUE(store->ChangeOwner(mine->Id, *owner, *other));
    EXPECT_EQ(store->OwnerOf(mine->Id), other);
    // The named owner is out of date after the first move, so repeating the request has no effect.
    // Without that comparison a late duplicate could take the profile from its new owner.
    EXPECT_FALSE(store->ChangeOwner(mine->Id, *owner, *other)) << "moved already";
}

// Decodes every listed catalogue reply into the record type the client uses, so a field that no
// longer fits shows up as missing data. No sign-in is done, so these routes must work without a
// session.
TEST_F(LocalBackendTest, EveryCatalogueRouteAnswersWhatTheClientReads) {
    // The record type cannot be deduced from the arguments, hence the operator() calls below that
    // name it. The counts are minimums, so the game data can grow without breaking the test.
    const auto expectList = [&]<class T>(std::string_view route, std::size_t atLeast) {
        SCOPED_TRACE(route);
        const auto list = Call<N::RecordList<T>>(route);
        ASSERT_TRUE(list) << lastError;
        EXPECT_GE(list->size(), atLeast);
    };
    // For routes that answer with a single record; it is enough that the reply decodes.
    const auto expectRecord = [&]<class T>(std::string_view route) {
        SCOPED_TRACE(route);
        EXPECT_TRUE(Call<T>(route)) << lastError;
    };
    expectList.operator()<N::Characters::CharacterItemModel>("CharactersPlayer/GetItems", 13);
    expectList.operator()<N::Characters::CharacterLevelModel>("CharactersPlayer/GetLevels", 13);
    expectList.operator()<N::Weapons::WeaponItemModel>("WeaponPlayer/GetItems", 40);
    expectList.operator()<N::Weapons::WeaponLevelModel>("WeaponPlayer/GetLevels", 40);
    expectList.operator()<N::Chests::ChestItemModel>("ChestsPlayer/GetChests", 9);
    expectList.operator()<N::Mobs::MobItemModel>("MobsPlayer/GetMobs", 1);
    expectList.operator()<N::Tickets::TicketPriceModel>("TicketsPlayer/GetPrices", 9);
    expectList.operator()<N::Progress::ProgressLevelModel>("ProgressLevelsPlayer/GetLevels", 2);
    expectList.operator()<N::Progress::ProgressTierModel>("ProgressLevelsPlayer/GetTiers", 1);
    expectList.operator()<N::Progress::ProgressRankModel>("ProgressLevelsPlayer/GetRanks", 2);
    expectList.operator()<N::Economics::EconomicsProductModel>("EconomicsPlayer/GetProducts", 1);
    expectList.operator()<N::Offers::OfferModel>("OfferPlayer/GetAllOffers", 1);
    expectList.operator()<N::Advertising::AdvertisingItemModel>("AdvertisingPlayer/GetAllAds", 1);
    expectList.operator()<N::Nicks::NickTemplateModel>("NicksPlayer/GetAllNicks", 1);
    expectRecord.operator()<N::Characters::CharactersSettings>("CharactersPlayer/GetSettings");
    expectRecord.operator()<N::Chests::ChestsSettings>("ChestsPlayer/GetSettings");
    expectRecord.operator()<N::Battles::BattleSettings>("BattlesPlayer/GetSettings");
    expectRecord.operator()<N::Progress::ProgressRankSettings>("ProgressLevelsPlayer/GetRanksSettings");
    expectRecord.operator()<N::Progress::ProgressSettings>("ProgressLevelsPlayer/GetSettings");
    expectRecord.operator()<N::Economics::RatingRewardSettings>("EconomicsPlayer/StoreRatingRewardSettings");
    expectRecord.operator()<N::Nicks::NicksSettings>("NicksPlayer/GetSettings");
    expectRecord.operator()<N::Censure::CensureSettings>("CensurePlayer/GetSettings");
    expectRecord.operator()<N::Settings::PermissionsSettings>("PermissionsPlayer/GetSettings");
    expectRecord.operator()<N::Advertising::AdvertisingSettings>("AdvertisingPlayer/GetSettings");
    expectRecord.operator()<N::Announcement::ServerMaintenanceTime>(
        "AnnouncementPlayer/GetServerMaintenanceTime");
    expectRecord.operator()<N::Versions::AllVersionsResponseData>("VersionsPlayer/GetAllVersions");
    expectRecord.operator()<N::Client::StructResponseData<N::DateTime>>("TimePlayer/GetServerTime");

    // Every hero the ultas name, with its ultimate weapon and effects joined in.
    const auto heroes = Call<N::RecordList<N::Characters::CharacterItemModel>>("CharactersPlayer/GetItems");
    ASSERT_TRUE(heroes);
    // The ids have gaps, so they are listed one by one. They are compared as text, because
    // ClientScriptId is a string.
    for (const int id : {0, 1, 3, 4, 5, 6, 7, 9, 10, 11, 12, 15, 17}) {
        SCOPED_TRACE(id);
        const auto found = std::find_if(heroes->begin(), heroes->end(), [&](const auto& hero) {
            return hero->ClientScriptId == std::to_string(id);
        });
        ASSERT_NE(found, heroes->end());
        EXPECT_FALSE((*found)->AvailableWeapons->empty());
        // The joined record must be there exactly when the hero has an id for it: an id without
        // its record, or a record without an id, fails.
        EXPECT_EQ((*found)->UltimateWeaponId.has_value(), (*found)->UltimateWeapon != nullptr);
    }
    const auto cop =
        std::find_if(heroes->begin(), heroes->end(), [](const auto& h) { return h->ClientScriptId == "0"; });
    // The result of the search needs no check against the end, because the loop above already
    // required a hero with id 0.
    ASSERT_TRUE((*cop)->TemporaryEffect);
    EXPECT_FALSE((*cop)->TemporaryEffect->empty());
}

// A new profile starts with one hero, two weapons, one slot holding that hero and the first
// weapon, two cards for one hero, and a chest in slot 0. The test then changes the slot and a
// tutorial flag through their routes.
TEST_F(LocalBackendTest, InventoryRoutesServeTheStartingInventory) {
    SignIn("device-c");
    const auto profile = Call<N::Profile>("ProfilesPlayer/NewProfile");
    ASSERT_TRUE(profile);
    ASSERT_TRUE(Call<N::Client::EmptyResponseData>("ProfilesPlayer/SetCurrentProfile", profile->Id,
                                                   CookieAction::Save));

    const auto heroes =
        Call<N::RecordList<N::Characters::CharacterProfileRelation>>("CharactersPlayer/GetProperties");
    ASSERT_TRUE(heroes);
    ASSERT_EQ(heroes->size(), 1u);
    const auto& hero = heroes->front();
    EXPECT_EQ(hero->Item->ClientScriptId, "0");
    ASSERT_TRUE(hero->Level);
    EXPECT_EQ(hero->Level->LevelNumber, 0);
    // The relation carries both the level's id and the joined level, and they must agree. Hero
    // levels count from 0.
    EXPECT_EQ(hero->LevelId, hero->Level->Id);

    const auto weapons = Call<N::RecordList<N::Weapons::WeaponProfileRelation>>("WeaponPlayer/GetProperties");
    ASSERT_TRUE(weapons);
    EXPECT_EQ(weapons->size(), 2u);
    const auto slots = Call<N::RecordList<N::Slots::SlotProfileRelation>>("SlotsPlayer/GetSlotCharacters");
    ASSERT_TRUE(slots);
    ASSERT_EQ(slots->size(), 1u);
    EXPECT_EQ(slots->front()->Category, N::ClassCategory::Firearm);
    EXPECT_EQ(slots->front()->CharacterId, hero->ItemId);
    // With the first weapon equipped, choosing the last one below is a real change and not a
    // repeat.
    EXPECT_EQ(slots->front()->WeaponId, weapons->front()->ItemId);

    const auto heroCards = Call<N::RecordList<N::Tickets::TicketCharacterProfileRelation>>(
        "TicketsPlayer/GetCharacterProperties");
    ASSERT_TRUE(heroCards);
    ASSERT_EQ(heroCards->size(), 1u);
    EXPECT_EQ(heroCards->front()->Count, 2);
    // For this and the next three lists the test asks just that the reply decodes; an empty list
    // passes.
    EXPECT_TRUE(
        Call<N::RecordList<N::Tickets::TicketWeaponProfileRelation>>("TicketsPlayer/GetWeaponProperties"));
    EXPECT_TRUE(Call<N::RecordList<N::Boosters::BoosterCharacterProfileRelation>>(
        "BoostersPlayer/GetCharacterProperties"));
    EXPECT_TRUE(
        Call<N::RecordList<N::Boosters::BoosterWeaponProfileRelation>>("BoostersPlayer/GetWeaponProperties"));
    EXPECT_TRUE(
        Call<N::RecordList<N::Advertising::AdvertisingProfileRelation>>("AdvertisingPlayer/GetAllViews"));
    const auto chests = Call<N::RecordList<N::Chests::ChestProfileRelation>>("ChestsPlayer/GetProperties");
    ASSERT_TRUE(chests);
    ASSERT_EQ(chests->size(), 1u);
    EXPECT_EQ(chests->front()->Slot, 0);
    ASSERT_TRUE(chests->front()->Chest);

    // Equipping the second weapon, then the tutorial flags.
    const auto slot = Call<N::Slots::SlotProfileRelation>(
        "SlotsPlayer/SetWeaponInSlot",
        N::Slots::SetWeaponInSlotRequest(weapons->back()->ItemId, N::ClassCategory::Firearm));
    ASSERT_TRUE(slot) << lastError;
    // The reply shows the slot after the change. The call below names a hero by a random id, which
    // the profile cannot own, and must be refused.
    EXPECT_EQ(slot->WeaponId, weapons->back()->ItemId);
    EXPECT_FALSE(Call<N::Slots::SlotProfileRelation>(
        "SlotsPlayer/SetCharacterInSlot",
        N::Slots::SetCharacterInSlotRequest(N::Guid::New(), N::ClassCategory::Firearm)));
    const auto flags = Call<N::Tutorial::ProfileTutorialItemModel>(
        "TutorialPlayer/SetProfileTutorialProgress",
        N::Tutorial::TutorialState(N::Tutorial::TutorialVariants::SecondWeapon, true));
    ASSERT_TRUE(flags);
    EXPECT_TRUE(flags->SecondWeaponTutorialComplete);
    // Setting one flag must leave the others as they were.
    EXPECT_FALSE(flags->BattleAndChestTutorialComplete);
}

// The client can tell from these versions which tables have changed, so raising one must not make
// others look new. Root is raised together with the table and so must grow as well.
TEST_F(LocalBackendTest, RaisingOneTableVersionChangesOnlyThatEntry) {
    const auto before = Call<N::Versions::AllVersionsResponseData>("VersionsPlayer/GetAllVersions");
    ASSERT_TRUE(before);
    // Lies inside the fixture's folder, so it is removed with it and the real game data stays
    // untouched.
    const auto copy = dataDir / "gamedata";
    std::filesystem::copy(Quornix::LocalBackend::LocalBackendOptions::DefaultGameDataDir(), copy);
    auto versions = N::Json::parse(ReadFile(copy / "data-versions.json"));
    for (auto& entry : versions) {
        // Keys are matched exactly, and the number is raised relative to its present value, so the
        // test does not depend on the current revisions.
        if (entry["Key"] == "VantrelLab.Nivorn.Progress.ProgressTierModel" || entry["Key"] == "Root")
            entry["Revision"] = entry["Revision"].get<int>() + 1;
    }
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the backend reads it.
    std::ofstream(copy / "data-versions.json") << versions.dump(1);
    // The versions are compared across a restart, since the changed folder is given to the backend
    // when it starts.
    StartBackend(copy);
    const auto after = Call<N::Versions::AllVersionsResponseData>("VersionsPlayer/GetAllVersions");
    ASSERT_TRUE(after);
    ASSERT_EQ(after->Models->size(), before->Models->size());
    EXPECT_LT(*before->Root, *after->Root);
    for (const auto& model : *before->Models) {
        SCOPED_TRACE(*model->Key);
        const auto now = after->GetVersion(*model->Key);
        // A key that vanished from the new reply fails here, before the comparison below reads its
        // version.
        ASSERT_TRUE(now);
        if (*model->Key == "VantrelLab.Nivorn.Progress.ProgressTierModel" || *model->Key == "Root") {
            EXPECT_LT(*model->Version(), *now);
        } else {
            EXPECT_EQ(*model->Version(), *now);
        }
    }
}

TEST_F(LocalBackendTest, LocalizationCsvArrivesAsSent) {
    const auto csv = Call<std::string>("LocalizationPlayer/GetCsv");
    ASSERT_TRUE(csv);
    const std::string file =
        ReadFile(Quornix::LocalBackend::LocalBackendOptions::DefaultGameDataDir() / "localization.csv");
    // The text must arrive byte for byte, so quotes, line ends and letters outside ASCII may not
    // be altered on the way.
    EXPECT_EQ(*csv, file);
    // The first line names the columns. The keys below are searched with a line break before and a
    // comma after, so they must fill the first column and cannot match inside a translation.
    EXPECT_EQ(csv->rfind("Key,Russian,English\n", 0), 0u);
    for (const std::string key :
         {"Msg_WrongVersion,", "ui.openstorewindow.download,", "ui.general.notenoughgold,"})
        EXPECT_NE(csv->find("\n" + key), std::string::npos) << key;
}

// An unknown route gives 404 and names itself in the reply; a known one with an unusable body
// gives 400 with an error record. After all of these the backend must still answer a normal
// request.
TEST_F(LocalBackendTest, UnknownRoutesAndMalformedBodiesGetClearErrors) {
    const auto unknown = Post("NoSuchPlayer/Nothing", "{}");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    EXPECT_NE(unknown->body.find("NoSuchPlayer/Nothing"), std::string::npos);
    EXPECT_EQ(Post("", "{}")->status, 404);

    struct Case {
        std::string route;
        std::string body;
    };
    // An unclosed object, a number where a string is needed, markup instead of JSON, and no body
    // at all. The third case shows that a broken body is refused even on a route that otherwise
    // needs no input.
    for (const auto& [route, body] : std::vector<Case>{{"NativeAuth/Login", "{\"unclosed"},
                                                       {"NativeAuth/Register", "42"},
                                                       {"TimePlayer/GetServerTime", "<html>"},
                                                       {"NativeAuth/CheckAccount", ""}}) {
        SCOPED_TRACE(route + " " + body);
        const auto reply = Post(route, body);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400);
        // The error reply must itself be valid JSON, with a class name and a readable message.
        const auto error = N::Json::parse(reply->body);
        EXPECT_TRUE(error.contains("ClassName"));
        EXPECT_FALSE(error.value("Message", "").empty());
    }
    SignIn("device-d");
    ASSERT_TRUE(Call<N::Profile>("ProfilesPlayer/NewProfile"));
    const auto token =
        N::Client::ServerSettings::Cookie()->substr(0, N::Client::ServerSettings::Cookie()->find(';'));
    // The token is valid, so the refusal comes from the body: 400 and not 401. The first body is a
    // string that is no id, the second has a number in the id field.
    EXPECT_EQ(Post("ProfilesPlayer/SetCurrentProfile", "\"not-a-guid\"", token)->status, 400);
    EXPECT_EQ(Post("SlotsPlayer/SetWeaponInSlot", "{\"WeaponId\":7}", token)->status, 400);
    // The backend still answers.
    EXPECT_TRUE(Call<N::Client::StructResponseData<N::DateTime>>("TimePlayer/GetServerTime"));
}

// Start must return nothing and explain itself in the error text, instead of running with part of
// the data.
TEST_F(LocalBackendTest, BrokenGameDataStopsTheStartWithTheReason) {
    const auto copy = dataDir / "broken";
    std::filesystem::copy(Quornix::LocalBackend::LocalBackendOptions::DefaultGameDataDir(), copy);
    // Opening the stream empties the copied file first. The new text is well-formed JSON, so what
    // fails is the id inside it, not the parsing.
    std::ofstream(copy / "heroes.json") << "[{\"Id\":\"not a guid\"}]";
    // Built by hand, because StartBackend asserts that the start succeeds, and here it must not.
    Quornix::LocalBackend::LocalBackendOptions options;
    options.dataDir = dataDir;
    options.gameDataDir = copy;
    options.log = [](std::string_view) {};
    std::string error;
    EXPECT_FALSE(Quornix::LocalBackend::LocalBackend::Start(options, &error));
    // Naming the file tells whoever edits the game data where to look.
    EXPECT_NE(error.find("heroes.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace Quornix::Testing
