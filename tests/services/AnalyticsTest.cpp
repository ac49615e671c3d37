/*
 * Checks what the analytics service records: event names and parameters exactly as given, the
 * start options, and whether an event came before the start. Start takes effect within the call
 * when the key is well formed, so no frame is stepped here. Events logged earlier are kept and
 * marked, not dropped.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/Application.h"
#include "platform/services/Analytics.h"

using namespace Quornix;
using namespace Quornix::Services;

namespace Quornix::Testing {

namespace {

constexpr const char* Key = "ABCDEFGHIJ0123456789";

TEST(Analytics, RecordsExactNamesAndTextParameters) {
    Engine::Application app;
    Analytics& analytics = Analytics::Current();
    analytics.Start({Key, true, true, AnalyticsLogLevel::Warning});
    ASSERT_TRUE(analytics.IsStarted());
    analytics.LogEvent("BuyChest", {{"Chest Rarity :", "Epic"}, {"Player Level :", "5"}});
    // The same name with fewer parameters must stay a separate entry, neither merged with the
    // first nor filled in from it.
    analytics.LogEvent("BuyChest", {{"Chest Rarity :", "Epic"}});
    analytics.LogEvent("SpecialLevelUP3");
    EXPECT_EQ(analytics.EventNames(), (std::vector<std::string>{"BuyChest", "BuyChest", "SpecialLevelUP3"}));
    auto chests = analytics.EventsNamed("BuyChest");
    ASSERT_EQ(chests.size(), 2u);
    EXPECT_EQ(*chests[0].parameters,
              (AnalyticsParameters{{"Chest Rarity :", "Epic"}, {"Player Level :", "5"}}));
    EXPECT_EQ(*chests[1].parameters, (AnalyticsParameters{{"Chest Rarity :", "Epic"}}));
    // An event without parameters holds no map at all, which is different from holding an empty
    // one.
    EXPECT_FALSE(analytics.Events()[2].parameters) << "a parameterless event passes no map";
    EXPECT_FALSE(analytics.Events()[0].beforeStart);
    const auto& options = analytics.StartOptions();
    EXPECT_TRUE(options.crashReporting);
    EXPECT_TRUE(options.logging);
    EXPECT_EQ(options.logLevel, AnalyticsLogLevel::Warning);
}

TEST(Analytics, KeyIsCheckedAndNeverLogged) {
    Engine::Application app;
    app.GetLog().StartCapture();
    Analytics& analytics = Analytics::Current();
    // The accepted key has twenty capitals and digits; these are empty, in lower case, one short
    // and one too long.
    for (const char* bad : {"", "abcdefghij0123456789", "ABCDEFGHIJ012345678", "ABCDEFGHIJ0123456789X"}) {
        analytics.Start({bad, true, true, AnalyticsLogLevel::Warning});
        EXPECT_FALSE(analytics.IsStarted()) << bad;
    }
    analytics.LogEvent("Player start session", {{"Player level :", "1"}});
    EXPECT_TRUE(analytics.Events()[0].beforeStart);
    analytics.Start({Key, true, true, AnalyticsLogLevel::Warning});
    EXPECT_TRUE(analytics.IsStarted());
    // Looked for only after the accepted start, so that call is covered too. The event name must
    // appear, which shows the log was capturing.
    EXPECT_FALSE(app.GetLog().Contains(Key));
    EXPECT_TRUE(app.GetLog().Contains("Player start session"));
}

}  // namespace

}  // namespace Quornix::Testing
