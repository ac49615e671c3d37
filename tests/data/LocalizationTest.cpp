/*
 * Covers the path of the texts from a CSV reply to the strings in use. The first test parses CSV
 * alone; the others run the start-up step that weighs three versions: built-in, saved copy and
 * server. Depending on these the step keeps the built-in texts, reads the saved file or downloads
 * a new one. Each test sets the versions and files, calls Run, and then checks the requests, the
 * stored version, the file and the text in use, since these four must stay in agreement.
 */
#include <filesystem>

#include "data/LocalizationVersionCheck.h"
#include "data/ServerData.h"
#include "data/localization/BuiltInTextsVersion.h"
#include "data/localization/LocalizationCsv.h"
#include "data/localization/LocalizationStore.h"
#include "platform/engine/core/FileStore.h"
#include "platform/ui/Localization.h"
#include "tests/fixtures/data/DataFixture.h"

namespace Quornix::Testing {

using Data::DataVersion;
using Data::LocalizationCsv;
using State = Foundation::GameStartStep::State;

TEST(LocalizationCsvTest, QuotesDoubledQuotesLineBreaksAndEscapes) {
    const auto rows = LocalizationCsv::Parse(
        "Key,Russian,English\r\n"
        "plain,Привет,Hello\n"
        "comma,\"a, b\",\"c, d\"\n"
        "quote,\"say \"\"hi\"\"\",x\n"
        "multi,\"line one\nline two\",y\n"
        "escape,first\\nsecond,z\n"
        ",skipped,row\n"
        "\n"
        "last,\"\",end");
    ASSERT_TRUE(rows);
    // The input holds nine records, counting the blank line, and eight rows come back, so exactly
    // one record leaves no row. The record "multi" spans two lines but is one row, because its
    // line break is inside quotes.
    ASSERT_EQ(rows->size(), 8u);
    // The header ends in \r\n, and the last name must come out without the \r, or the language
    // "English" would not be found by name.
    EXPECT_EQ((*rows)[0], (std::vector<std::string>{"Key", "Russian", "English"}));
    EXPECT_EQ((*rows)[2], (std::vector<std::string>{"comma", "a, b", "c, d"}));
    EXPECT_EQ((*rows)[3][1], "say \"hi\"");
    EXPECT_EQ((*rows)[4][1], "line one\nline two");
    // The file holds a backslash followed by the letter n, which the parser turns into a real line
    // break.
    EXPECT_EQ((*rows)[5][1], "first\nsecond");
    // An empty quoted field is kept as an empty string, and the last record needs no line end.
    EXPECT_EQ((*rows)[7], (std::vector<std::string>{"last", "", "end"}));
    // A quote left open makes the whole parse fail; the rows read before it are not returned.
    EXPECT_FALSE(LocalizationCsv::Parse("Key,English\nopen,\"never closed\n"));
}

class LocalizationTest : public DataFixture {
protected:
    void SetUp() override {
        UI::Localization::Set("English", "greeting", "built-in");
        Data::BuiltInTextsVersion::Set(*DataVersion::Parse("1.0.0.5"));
        backend->On("LocalizationPlayer/GetCsv",
                    "Key,Russian,English\ngreeting,Привет,\"Hello, \"\"server\"\"\"\n");
    }
    void ServerTextVersion(Nv::VersionValue v) {
        auto versions = DefaultVersions();
        versions[std::string(Data::LocalizationStore::LocalizationFullName)] = v;
        // The list is put in place without a request, so a total of 0 in a test means that the
        // step itself sent nothing.
        Data::ServerData::SetAllVersions(std::make_shared<Nv::Versions::AllVersionsResponseData>(
            *Nv::ReadJson<Nv::Versions::AllVersionsResponseData>(VersionsJson(versions)).value));
    }
    // Writes the version and the file separately, as the step looks at both; a test can leave one
    // out to make the pair inconsistent.
    void Save(const std::string& version, const std::string& csv) {
        Prefs().SetString("SavedLocalizationVersion", version);
        app->Files().WriteAllText("SavedLocalization.csv", csv);
    }
    State Run() {
        // Each call creates a new step, so a test can run the check twice within one application.
        // If ten frames are not enough the result is IN_PROGRESS, which no test accepts.
        auto* step = Add<Data::LocalizationVersionCheck>("Texts");
        step->ProcessStep();
        StepUntil([&] { return step->state != State::IN_PROGRESS; }, 10);
        return step->state;
    }
};

TEST_F(LocalizationTest, BuiltInEqualToServerUsesBuiltInWithoutFileOrRequest) {
    ServerTextVersion(V(1, 0, 0, 5));
    EXPECT_EQ(Run(), State::SUCCESS);
    EXPECT_EQ(backend->Total(), 0u);
    EXPECT_FALSE(app->Files().Exists("SavedLocalization.csv"));
    EXPECT_EQ(UI::Localization::Get("greeting"), "built-in");
    EXPECT_TRUE(LogHas("LOCALIZATION: Using Build-In Localization (ver. 1.0.0.5)"));
}

TEST_F(LocalizationTest, SavedCopyAsNewAsTheServerIsUsedWithoutRequest) {
    ServerTextVersion(V(1, 0, 0, 7));
    Save("1.0.0.7", "Key,English\ngreeting,saved\n");
    EXPECT_EQ(Run(), State::SUCCESS);
    EXPECT_EQ(backend->Total(), 0u);
    EXPECT_EQ(UI::Localization::Get("greeting"), "saved");
}

TEST_F(LocalizationTest, OlderSavedCopyIsReplacedByADownload) {
    ServerTextVersion(V(1, 0, 0, 7));
    Save("1.0.0.6", "Key,English\ngreeting,saved\n");
    EXPECT_EQ(Run(), State::SUCCESS);
    EXPECT_EQ(backend->Count("LocalizationPlayer/GetCsv"), 1);
    // The file keeps the reply exactly as received, quotes included, and is parsed again when it
    // is next used.
    EXPECT_EQ(*app->Files().ReadAllText("SavedLocalization.csv"), backend->Body("LocalizationPlayer/GetCsv"));
    EXPECT_EQ(Prefs().GetString("SavedLocalizationVersion"), "1.0.0.7");
    EXPECT_EQ(UI::Localization::Get("greeting"), "Hello, \"server\"");
    // Both language columns were taken over from the download, so switching needs no further
    // request.
    EXPECT_TRUE(UI::Localization::SetLanguage("Russian"));
    EXPECT_EQ(UI::Localization::Get("greeting"), "Привет");
}

TEST_F(LocalizationTest, SavedVersionWithoutItsFileDownloads) {
    ServerTextVersion(V(1, 0, 0, 7));
    // The stored version alone would pass as current, but there is no file behind it, so the step
    // has to download.
    Prefs().SetString("SavedLocalizationVersion", "1.0.0.7");
    EXPECT_EQ(Run(), State::SUCCESS);
    EXPECT_EQ(backend->Count("LocalizationPlayer/GetCsv"), 1);
    EXPECT_TRUE(app->Files().Exists("SavedLocalization.csv"));
}

TEST_F(LocalizationTest, NoServerEntryMeansBuiltIn) {
    Data::ServerData::SetAllVersions(nullptr);
    // Zero is the lowest built-in version here, yet without a server version to compare with it is
    // still enough and nothing is requested.
    Data::BuiltInTextsVersion::Set(DataVersion::Zero());
    EXPECT_EQ(Run(), State::SUCCESS);
    EXPECT_EQ(backend->Total(), 0u);
}

TEST_F(LocalizationTest, UnreadableSavedVersionDownloadsAndAFailedDownloadKeepsEverything) {
    ServerTextVersion(V(1, 0, 0, 7));
    // "seven" can't be parsed as a version, so the saved copy can't be shown to be current and is
    // treated as needing a download.
    Save("seven", "Key,English\ngreeting,saved\n");
    backend->Refuse("LocalizationPlayer/GetCsv");
    EXPECT_EQ(Run(), State::FAILED);
    EXPECT_EQ(Prefs().GetString("SavedLocalizationVersion"), "seven");
    EXPECT_EQ(*app->Files().ReadAllText("SavedLocalization.csv"), "Key,English\ngreeting,saved\n");
    // After the refusal the saved texts are not used as a substitute: the built-in text stays in
    // use.
    EXPECT_EQ(UI::Localization::Get("greeting"), "built-in");
    // A reply that is no table does not replace the saved copy either, but start-up goes on.
    backend->MendAll();
    backend->On("LocalizationPlayer/GetCsv", "\"broken");
    // A refused request gives FAILED, but a reply that arrives and can't be read gives SUCCESS. In
    // both cases the file is left untouched.
    EXPECT_EQ(Run(), State::SUCCESS);
    EXPECT_EQ(*app->Files().ReadAllText("SavedLocalization.csv"), "Key,English\ngreeting,saved\n");
}

// A downloaded text that is no table keeps the saved copy, its version and the texts in use, and the
// step still succeeds: retrying would fetch the same reply again and hold start-up for good.
TEST_F(LocalizationTest, ADownloadThatIsNoTableKeepsEverythingAndTheStepSucceeds) {
    struct Case {
        const char* name;
        std::string reply;
    };
    // The last two replies parse as CSV but have a single column, so there is no language to take
    // texts from. The parser alone can't reject them; the columns have to be checked too.
    const Case cases[] = {
        {"quote never closed", "Key,English\ngreeting,\"open\n"},
        {"empty body", ""},
        {"header without a language", "Key\ngreeting\n"},
        {"html error page", "<html><body>502 Bad Gateway</body></html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The versions, the saved copy and the text in use are set anew for each case, so that one
        // case can't pass on the leftovers of another.
        ServerTextVersion(V(1, 0, 0, 7));
        Save("1.0.0.6", "Key,English\ngreeting,saved\n");
        UI::Localization::Set("English", "greeting", "in use");
        backend->On("LocalizationPlayer/GetCsv", c.reply);
        // Resets the counts, so that the expected single download belongs to this case only.
        backend->Clear();
        EXPECT_EQ(Run(), State::SUCCESS);
        EXPECT_EQ(backend->Count("LocalizationPlayer/GetCsv"), 1);
        EXPECT_EQ(*app->Files().ReadAllText("SavedLocalization.csv"), "Key,English\ngreeting,saved\n");
        EXPECT_EQ(Prefs().GetString("SavedLocalizationVersion"), "1.0.0.6");
        EXPECT_EQ(UI::Localization::Get("greeting"), "in use");
        EXPECT_TRUE(LogHas("The downloaded texts are not a table"));
    }
    // The saved copy is still older, so the next start asks again and takes a good reply.
    backend->On("LocalizationPlayer/GetCsv", "Key,English\ngreeting,fixed\n");
    EXPECT_EQ(Run(), State::SUCCESS);
    EXPECT_EQ(Prefs().GetString("SavedLocalizationVersion"), "1.0.0.7");
    EXPECT_EQ(UI::Localization::Get("greeting"), "fixed");
}

// A store that cannot keep the downloaded texts (here a folder stands where the file goes) still puts
// them in use for this run; no version is stored, so the next start downloads them again.
TEST_F(LocalizationTest, TextsThatCannotBeSavedAreUsedForThisRunOnly) {
    ServerTextVersion(V(1, 0, 0, 7));
    // A folder with the file's name makes the write fail without touching permissions.
    std::filesystem::create_directories(app->Files().PersistentDataPath() / "SavedLocalization.csv");
    EXPECT_EQ(Run(), State::SUCCESS);
    EXPECT_EQ(UI::Localization::Get("greeting"), "Hello, \"server\"");
    // With no version stored the next check finds nothing current, which is what leads to the
    // second download counted below.
    EXPECT_FALSE(Prefs().HasKey("SavedLocalizationVersion"));
    EXPECT_TRUE(LogHas("they are used for this run only"));
    EXPECT_EQ(Run(), State::SUCCESS);
    EXPECT_EQ(backend->Count("LocalizationPlayer/GetCsv"), 2);
}

}  // namespace Quornix::Testing
