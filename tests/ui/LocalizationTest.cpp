/*
 * Exercises a string table loaded from CSV text: quoting, language choice, key lookup and
 * placeholder filling, then refused input and table lifetime. Everything goes through static
 * Localization calls that work on the live Application's table, so each test creates an
 * Application before its first call. Later checks build on the language and table left by earlier
 * ones in the same test.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/Application.h"
#include "platform/ui/Localization.h"

namespace Quornix::Testing {

using Quornix::UI::Localization;

TEST(LocalizationTest, LoadsCsvWithQuotesAndPicksTheCurrentLanguage) {
    Quornix::Engine::Application app;
    // Row ends mix \r\n and \n. The \\n in ui.lines reaches the loader as a backslash and an n,
    // and the lookup must return a real newline.
    ASSERT_TRUE(
        Localization::LoadCsv("KEY,English,Russian\r\n"
                              "ui.hello,Hello,Привет\n"
                              "ui.quote,\"Say \"\"hi\"\", friend\",\"Скажи, друг\"\n"
                              "ui.lines,One\\nTwo,\n"
                              "ui.players,\"{0}/{1} players\",\"{0}/{1} игроков\"\n"));
    EXPECT_EQ(Localization::Language(), "English");
    EXPECT_EQ(Localization::Get("ui.quote"), "Say \"hi\", friend");
    EXPECT_EQ(Localization::Get("ui.lines"), "One\nTwo");
    ASSERT_TRUE(Localization::SetLanguage("Russian"));
    EXPECT_EQ(Localization::Get("ui.hello"), "Привет");
    EXPECT_EQ(Localization::Get("ui.quote"), "Скажи, друг");
    EXPECT_EQ(Localization::Get("ui.lines"), "One\nTwo") << "an empty cell falls back to the first language";
    EXPECT_EQ(Localization::Get("ui.missing"), "ui.missing");
    EXPECT_EQ(Localization::Format("ui.players", {"2", "6"}), "2/6 игроков");
    // With one argument, only {0} is filled; {2} is out of range and {x} is not a number, so both
    // stay as written.
    EXPECT_EQ(Localization::FormatText("{0} {2} {x}", {"a"}), "a {2} {x}");
    EXPECT_EQ(Localization::KeysWithPrefix("ui.l"), (std::vector<std::string>{"ui.lines"}));
    EXPECT_FALSE(Localization::SetLanguage("Klingon"));
    EXPECT_EQ(Localization::Language(), "Russian");
}

TEST(LocalizationTest, AMalformedTableIsRefusedAndTheOldOneKept) {
    Quornix::Engine::Application app;
    // Capture has to start before the failing loads, or the final Contains would find no entry.
    app.GetLog().StartCapture();
    Localization::LoadCsv("KEY,English\nui.a,A\n");
    EXPECT_FALSE(Localization::LoadCsv("KEY,English\nui.a,\"open quote\n"));
    EXPECT_FALSE(Localization::LoadCsv("not,a,table\n"));
    EXPECT_FALSE(Localization::LoadCsv(""));
    EXPECT_EQ(Localization::Get("ui.a"), "A");
    EXPECT_TRUE(app.GetLog().Contains(Quornix::Engine::LogLevel::Error, "[Localization]"));
}

TEST(LocalizationTest, TablesArePerApplication) {
    {
        // The inner scope destroys this application before the next is built, so a surviving key
        // could only come from shared storage.
        Quornix::Engine::Application a;
        Localization::Set("English", "k", "one");
    }
    Quornix::Engine::Application b;
    EXPECT_FALSE(Localization::Exists("k"));
}

}  // namespace Quornix::Testing
